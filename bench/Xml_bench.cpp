// Reading XML answers of hostile shapes: the time must grow with the length,
// not its square.
//   ManyAttributesOnOneElement/25000 and /100000: the forecast of one airport
//     with that many attributes added to its data element (the parser alone
//     took 39 s for 100,000), refused unread; the second should take about 4
//     times the first.
//   ElementsAtTheAttributeLimit/900 and /3600: that many elements with the
//     most attributes an element may have, read whole; about 4 times too.
//   TinyElements/600000 and /2400000: that many empty elements (the second
//     at the size cap of an answer, 9.6 MB), refused once the tree would take
//     more than the parser may hold: both stop at the same size, so the
//     second grows by the scan of its longer text only.
//   ScanOfTheSameBytes: the baseline, one pass over the same texts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "common/Xml.h"

namespace {

std::string attributes(std::int64_t count) {
    std::string text;
    for (std::int64_t i = 1; i <= count; ++i) text += " a" + std::to_string(i) + "=\"1\"";
    return text;
}

std::string forecastWithAttributes(std::int64_t count) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response version=\"1.2\"><data num_results=\"1\"" +
           attributes(count) +
           "><TAF><raw_text>TAF KTRI 091123Z 0912/1012 27006KT P6SM SKC</raw_text><station_id>KTRI</station_id>"
           "</TAF></data></response>";
}

std::string elementsAtTheLimit(std::int64_t count) {
    const std::string element = "<e" + attributes(static_cast<std::int64_t>(Xml::MaxAttributes)) + "/>";
    std::string text = "<r>";
    for (std::int64_t i = 0; i < count; ++i) text += element;
    return text + "</r>";
}

void ManyAttributesOnOneElement(benchmark::State& state) {
    const std::string text = forecastWithAttributes(state.range(0));
    for (auto _ : state)
        if (Xml::Document::Parse(text).IsOpen()) state.SkipWithError("read, not refused");
}
BENCHMARK(ManyAttributesOnOneElement)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ElementsAtTheAttributeLimit(benchmark::State& state) {
    const std::string text = elementsAtTheLimit(state.range(0));
    for (auto _ : state)
        if (!Xml::Document::Parse(text).IsOpen()) state.SkipWithError("refused");
}
BENCHMARK(ElementsAtTheAttributeLimit)->Arg(900)->Arg(3600)->Unit(benchmark::kMillisecond);

std::string tinyElements(std::int64_t count) {
    std::string text = "<r>";
    text.reserve(static_cast<std::size_t>(count) * 4 + 8);
    for (std::int64_t i = 0; i < count; ++i) text += "<a/>";
    return text + "</r>";
}

void TinyElements(benchmark::State& state) {
    const std::string text = tinyElements(state.range(0));
    for (auto _ : state)
        if (Xml::Document::Parse(text).IsOpen()) state.SkipWithError("read, not refused");
}
BENCHMARK(TinyElements)->Arg(600000)->Arg(2400000)->Unit(benchmark::kMillisecond);

void ScanOfTheSameBytes(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    const std::string text = state.range(1) == 0   ? forecastWithAttributes(count)
                             : state.range(1) == 1 ? elementsAtTheLimit(count)
                                                   : tinyElements(count);
    for (auto _ : state) benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '='));
}
BENCHMARK(ScanOfTheSameBytes)
    ->Args({25000, 0})
    ->Args({100000, 0})
    ->Args({900, 1})
    ->Args({3600, 1})
    ->Args({600000, 2})
    ->Args({2400000, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
