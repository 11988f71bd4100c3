// Reading a JSON answer that is a long array of small values, as a hostile
// service may send: the time must grow with the length, not its square.
//   ReadArrayOfSmallObjects/10000 and /100000: the program's reader; the
//     second should take about 10 times the first (a quadratic read: 100).
//   LibraryParseOfSmallObjects: the same texts read by the JSON library alone,
//     without the program's limits: the baseline.
//   LibraryParseWithCallback: the library with a callback at every value, as
//     the program read before; shows the quadratic growth the reader avoids.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "net/JsonUtil.h"

namespace {

std::string arrayOfObjects(std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "{}" : ",{}";
    return text + "]";
}

void ReadArrayOfSmallObjects(benchmark::State& state) {
    const std::string text = arrayOfObjects(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<nlohmann::json> elements;
        if (!JsonUtil::ReadArray(text, elements)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(elements.size());
    }
}
BENCHMARK(ReadArrayOfSmallObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void LibraryParseOfSmallObjects(benchmark::State& state) {
    const std::string text = arrayOfObjects(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false).size());
}
BENCHMARK(LibraryParseOfSmallObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void LibraryParseWithCallback(benchmark::State& state) {
    const std::string text = arrayOfObjects(static_cast<std::size_t>(state.range(0)));
    const auto everyValue = [](int, nlohmann::json::parse_event_t, nlohmann::json&) { return true; };
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text, everyValue, false).size());
}
BENCHMARK(LibraryParseWithCallback)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
