// Web access: a batch is fetched in parallel, and a cached answer costs next
// to nothing.
//   FetchManyOfTwentySlowAnswers: 20 addresses, each answered after 100 ms;
//     at most 150 ms for the batch (serial fetching would take 2 s).
//   FetchFromTheCache: a repeated fetch within the answer's lifetime; at most 10 us.

#include <benchmark/benchmark.h>

#include "BenchServices.h"
#include "net/WebData.h"

namespace {

FakeServices::Server& services() { return BenchServices::Shared(); }

void FetchManyOfTwentySlowAnswers(benchmark::State& state) {
    std::vector<std::string> addresses;
    for (int i = 0; i < 20; ++i) {
        // Not a data-API address, so nothing is cached between iterations.
        addresses.push_back("https://timeapi.io/api/TimeZone/coordinate?latitude=" + std::to_string(30 + i) +
                            "&longitude=-82");
        services().Route(addresses.back(), {FakeServices::Reply(200, "{\"timeZone\":\"America/New_York\"}", 100)});
    }
    for (auto _ : state) {
        auto answers = WebData::FetchMany(addresses);
        if (answers.back().Body.empty()) state.SkipWithError(answers.back().Error.c_str());
        benchmark::DoNotOptimize(answers);
    }
}
BENCHMARK(FetchManyOfTwentySlowAnswers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void FetchFromTheCache(benchmark::State& state) {
    services();
    const std::string address = "https://aviationweather.gov/api/data/metar?ids=KTRI&format=json";
    WebData::Remember(address, "[{\"icaoId\":\"KTRI\",\"rawOb\":\"METAR KTRI 091453Z 00000KT 10SM CLR 12/01 A3012\"}]",
                      200);
    for (auto _ : state) benchmark::DoNotOptimize(WebData::FetchPlain(address));
}
BENCHMARK(FetchFromTheCache)->Unit(benchmark::kMicrosecond);

}  // namespace
