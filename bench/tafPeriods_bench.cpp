// The period work of a TAF with a great many periods, as a hostile service
// may send one: the time must grow with the number of periods, not its square.
//   DerivePeriodsOfALongForecast/60000 and /240000: each period's kind, place
//     in the forecast and conditions; the second should take about 4 times the
//     first (a quadratic work: 16).
//   ScanPeriodsOfALongForecast: one look at each period's kind in the same
//     tables, the linear baseline measured in the same run.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "taf/tafCommandParts.h"

namespace {

constexpr double firstHour = 1794240000;

// An hour of a forecast, repeated: an FM period with its own wind, visibility
// and layers, a BECMG change that gives only a wind, and a TEMPO group.
std::vector<tafCommand::TafPeriod> forecastOf(std::size_t count) {
    std::vector<tafCommand::TafPeriod> periods(count);
    for (std::size_t i = 0; i < count; ++i) {
        tafCommand::TafPeriod& p = periods[i];
        const double hour = firstHour + 3600.0 * static_cast<double>(i / 3);
        if (i % 3 == 0) {
            p.changeIndicator = "FM";
            p.fromTime = hour;
            p.toTime = hour + 1800;
            p.windDir = "270";
            p.windSpeed = "10";
            p.visibility = "6+";
            p.clouds = "Broken at 2,500 agl";
            p.ceiling = 2500;
        } else if (i % 3 == 1) {
            p.changeIndicator = "BECMG";
            p.fromTime = hour + 1800;
            p.becomingTime = hour + 2400;
            p.toTime = hour + 3600;
            p.windDir = "300";
            p.windSpeed = "15";
        } else {
            p.changeIndicator = "TEMPO";
            p.fromTime = hour + 600;
            p.toTime = hour + 3000;
            p.visibility = "2";
        }
    }
    return periods;
}

tafCommand::TafValidity validityOf(std::size_t count) {
    return {firstHour, firstHour + 3600.0 * static_cast<double>(count / 3 + 1)};
}

void DerivePeriodsOfALongForecast(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::vector<tafCommand::TafPeriod> periods = forecastOf(count);
    for (auto _ : state) benchmark::DoNotOptimize(tafCommand::DerivePeriods(periods, validityOf(count)).size());
}
BENCHMARK(DerivePeriodsOfALongForecast)->Arg(60000)->Arg(240000)->Unit(benchmark::kMillisecond);

void ScanPeriodsOfALongForecast(benchmark::State& state) {
    const std::vector<tafCommand::TafPeriod> periods = forecastOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::size_t temporary = 0;
        for (const tafCommand::TafPeriod& period : periods) temporary += tafCommand::IsTemporary(period);
        benchmark::DoNotOptimize(temporary);
    }
}
BENCHMARK(ScanPeriodsOfALongForecast)->Arg(60000)->Arg(240000)->Unit(benchmark::kMillisecond);

}  // namespace
