// The gairmet matching pass: 500 advisories of the size and shape the service
// sends, matched against a station cache of 10,000 stations over North America,
// each applying advisory worded with its area lines. The baseline is the same
// scan without the bounding-box test, an exact point-in-area test of every
// station for every advisory; the ratio shows what the box test spares.
// Target: a pass of 500 advisories in at most 50 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "advisories/gairmetCommandParts.h"
#include "geo/GeoTools.h"

namespace {

constexpr int stationCount = 10000;
constexpr int advisoryCount = 500;

void fillStations(gairmetCommand::StationCache& cache) {
    static const char* const states[] = {"TN", "VA", "NC", "CO", "WA", "TX", "CA", "NY", "MT", "FL", "ON", "QC"};
    std::mt19937 random(20261109);
    std::uniform_real_distribution<double> latitude(20, 60), longitude(-130, -60);
    for (int i = 0; i < stationCount; ++i) {
        const char* state = states[random() % std::size(states)];
        const bool us = std::string(state) != "ON" && std::string(state) != "QC";
        const double lat = latitude(random), lon = longitude(random);
        cache.all.push_back({"K" + std::to_string(10000 + i), lat, lon, state, us, i % 3 == 0});
    }
}

// Areas of 12 corners around a centre, 1 to 4 degrees across, and one line in ten.
std::vector<nlohmann::json> advisories() {
    static const char* const hazards[] = {"ICE", "TURB-HI", "TURB-LO", "IFR", "MT_OBSC", "SFC_WND", "M_FZLVL"};
    std::mt19937 random(15);
    std::uniform_real_distribution<double> latitude(25, 55), longitude(-125, -65), size(0.5, 2);
    std::vector<nlohmann::json> rows;
    for (int i = 0; i < advisoryCount; ++i) {
        const double lat = latitude(random), lon = longitude(random), radius = size(random);
        const bool line = i % 10 == 0;
        nlohmann::json coords = nlohmann::json::array();
        const int corners = line ? 8 : 12;
        for (int k = 0; k <= corners; ++k) {
            const double angle = 2 * M_PI * k / corners;
            const double lineLat = lat + 0.3 * std::sin(k);
            coords.push_back({{"lat", line ? lineLat : lat + radius * std::sin(angle)},
                              {"lon", line ? lon + k * 1.5 : lon + radius * std::cos(angle)}});
        }
        rows.push_back({{"tag", std::to_string(1 + i % 9) + "E"},
                        {"hazard", line ? "FZLVL" : hazards[i % std::size(hazards)]},
                        {"geometryType", line ? "LINE" : "AREA"},
                        {"severity", "MOD"}, {"base", "SFC"}, {"top", "180"}, {"level", "080"},
                        {"due_to", "CIG BLW 010 VIS BLW 3SM PCPN BR"}, {"forecastHour", 0},
                        {"validTime", "2026-11-09T15:00:00.000Z"}, {"issueTime", 1794235500},
                        {"expireTime", 1794258000}, {"coords", coords}});
    }
    return rows;
}

gairmetCommand::GairmetRun preparedRun(const std::string& placeMode) {
    gairmetCommand::GairmetRun run;
    fillStations(run.stations);
    run.advisories = advisories();
    run.placeMode = placeMode;
    run.stateCodes = {"TN"};
    run.stationsLoaded = true;
    gairmetCommand::CollectValidTimes(run);
    return run;
}

void MatchFiveHundredAdvisoriesListingEvery(benchmark::State& state) {
    gairmetCommand::GairmetRun run = preparedRun("");
    for (auto _ : state) {
        gairmetCommand::MatchAdvisories(run);
        benchmark::DoNotOptimize(run.entries.data());
    }
    state.counters["entries"] = static_cast<double>(run.entries.size());
    state.SetItemsProcessed(state.iterations() * advisoryCount);
}
BENCHMARK(MatchFiveHundredAdvisoriesListingEvery)->Unit(benchmark::kMillisecond);

void MatchFiveHundredAdvisoriesToAState(benchmark::State& state) {
    gairmetCommand::GairmetRun run = preparedRun("state");
    for (auto _ : state) {
        gairmetCommand::MatchAdvisories(run);
        benchmark::DoNotOptimize(run.entries.data());
    }
    state.counters["entries"] = static_cast<double>(run.entries.size());
    state.SetItemsProcessed(state.iterations() * advisoryCount);
}
BENCHMARK(MatchFiveHundredAdvisoriesToAState)->Unit(benchmark::kMillisecond);

// Baseline: every station tested exactly against every area, no box test.
void BaselineExactTestOfEveryStation(benchmark::State& state) {
    gairmetCommand::GairmetRun run = preparedRun("");
    const auto& cache = run.stations;
    std::vector<std::vector<double>> lats, lons;
    for (const auto& row : run.advisories) {
        lats.emplace_back();
        lons.emplace_back();
        gairmetCommand::ParsePolygon(row, lats.back(), lons.back());
    }
    for (auto _ : state) {
        std::size_t inside = 0;
        for (std::size_t a = 0; a < lats.size(); ++a)
            for (const gairmetCommand::CachedStation& station : cache.all)
                inside += GeoTools::PointInPolygon(station.lat, station.lon, lats[a], lons[a]);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * advisoryCount);
}
BENCHMARK(BaselineExactTestOfEveryStation)->Unit(benchmark::kMillisecond);

}  // namespace
