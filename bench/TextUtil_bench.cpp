// Laying out console text: a station table of 100 rows and a long paragraph.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/TextUtil.h"

namespace {

std::vector<std::string> stationRows() {
    // One header row plus 100 station rows, 101 in all, each with six fields to match the six
    // letters of "LLLRRR".
    std::vector<std::string> rows{TextUtil::Row("ID", "Name", "State", "Elev", "Dist", "Brg")};
    for (int i = 0; i < 100; ++i)
        rows.push_back(TextUtil::Row("K" + std::to_string(1000 + i), "Municipal Airport number " + std::to_string(i),
                                     "TN", TextUtil::Fixed(500.0 + i * 37.5, 0), TextUtil::Fixed(i * 1.7, 1),
                                     TextUtil::Bearing(i * 11.0)));
    return rows;
}

std::string longParagraph() {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Ceilings lower to marginal conditions after sunset with visibility in mist near the coast. ";
    // Forty copies of one sentence make a single long line, and the final CRLF gives the wrap a
    // line end to handle as well.
    return text + "\r\n";
}

void AlignColumnsOfHundredRows(benchmark::State& state) {
    const std::vector<std::string> rows = stationRows();
    // "LLLRRR" has one letter per column of the rows.
    for (auto _ : state) benchmark::DoNotOptimize(TextUtil::AlignColumns(rows, "LLLRRR", 2));
}
BENCHMARK(AlignColumnsOfHundredRows);

void WrapProseOfLongParagraph(benchmark::State& state) {
    const std::string text = longParagraph();
    for (auto _ : state) benchmark::DoNotOptimize(TextUtil::WrapProse(text, 78));
    // Throughput is iterations times the paragraph's length in bytes, CRLF included.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(WrapProseOfLongParagraph);

}  // namespace
