// Winds aloft for many places: a forecast of full 73-hour columns for 50 and
// for 200 places, asked for a hundred places a request and read into the
// column cache.
//   FetchOfManyPlaces/50 and /200: the second should take about 4 times the
//     first (200 places are 6.4 MB of answers in two requests).
//   LibraryParseOfTheSameAnswers: the baseline, the same answers read by the
//     JSON library alone.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "BenchServices.h"
#include "support/GfsAnswers.h"
#include "winds/GFSWinds.h"

namespace {

constexpr std::size_t placesPerRequest = 100;

std::vector<std::pair<double, double>> placesOf(std::int64_t count) {
    std::vector<std::pair<double, double>> places;
    for (std::int64_t i = 0; i < count; ++i)
        places.emplace_back(30 + static_cast<double>(i % 20) * 0.5, -100 + static_cast<double>(i / 20) * 0.5);
    return places;
}

// The answers of the requests for the places, with the address each answers.
std::vector<std::pair<std::string, std::string>> answersFor(const std::vector<std::pair<double, double>>& places) {
    const std::string item =
        GfsAnswers::Item("2026-11-09T14:00", 73, GfsAnswers::StandardLevels()).dump();
    std::vector<std::pair<std::string, std::string>> answers;
    for (std::size_t first = 0; first < places.size(); first += placesPerRequest) {
        const std::size_t end = std::min(places.size(), first + placesPerRequest);
        const std::vector<std::pair<double, double>> part(places.begin() + static_cast<std::ptrdiff_t>(first),
                                                          places.begin() + static_cast<std::ptrdiff_t>(end));
        std::string body = "[";
        for (std::size_t i = 0; i < part.size(); ++i) body += (i == 0 ? "" : ",") + item;
        answers.emplace_back(GfsAnswers::RequestURL(part), body + "]");
    }
    return answers;
}

void FetchOfManyPlaces(benchmark::State& state) {
    const auto places = placesOf(state.range(0));
    for (const auto& [address, body] : answersFor(places))
        BenchServices::Shared().Route(address, {FakeServices::Reply(200, body)});
    std::vector<double> latitudes, longitudes;
    for (const auto& [lat, lon] : places) {
        latitudes.push_back(lat);
        longitudes.push_back(lon);
    }
    for (auto _ : state) {
        GFSWinds::cachedPoints.clear();
        if (!GFSWinds::FetchPoints(latitudes, longitudes)) state.SkipWithError("not read");
    }
    GFSWinds::cachedPoints.clear();
}
BENCHMARK(FetchOfManyPlaces)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void LibraryParseOfTheSameAnswers(benchmark::State& state) {
    const auto answers = answersFor(placesOf(state.range(0)));
    for (auto _ : state)
        for (const auto& [address, body] : answers) benchmark::DoNotOptimize(nlohmann::json::parse(body).size());
}
BENCHMARK(LibraryParseOfTheSameAnswers)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
