// Tokenizing and parsing the command lines users type most.
#include "command/CommandParser.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The ten lines are built once, on the first call, and every benchmark then shares them by
// reference, so building them never falls inside a timed loop.
const std::vector<std::string>& typicalLines() {
    static const std::vector<std::string> lines = {
        "export --pdf metar -d KTRI KATL",
        "route show home -l 8000 -s 120 -t 1830Z",
        "metar KTRI",
        "taf KTRI KATL -d",
        "metar KTRI -dr 09L --hours=3",
        "find --location \"New York\" --state NY",
        "airport KTRI --runways --freq",
        "pirep -n KTRI -r 100 --altitude 8000 -h 2",
        "convert 10 -km --mi",
        "windtemp KTRI KATL -l 9000 --at 1800Z",
    };
    return lines;
}

void BM_Tokenize(benchmark::State& state) {
    const auto& lines = typicalLines();
    for (auto _ : state)
        for (const auto& line : lines) benchmark::DoNotOptimize(CommandParser::Tokenize(line));
    // Items count lines, not iterations: 1,000 iterations of the ten lines report 10,000 items, so
    // the rate is per line.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_Tokenize);

// Parse tokenizes the line itself, so this is the whole cost of reading a line.
void BM_Parse(benchmark::State& state) {
    const auto& lines = typicalLines();
    for (auto _ : state)
        for (const auto& line : lines) benchmark::DoNotOptimize(CommandParser::Parse(line));
    // This is the same per-line count as BM_Tokenize, so the two rates compare directly and their
    // gap is what parsing adds beyond tokenizing.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_Parse);

void BM_ParseExportLine(benchmark::State& state) {
    // The line is built before the loop so only Parse is timed.
    const std::string line = "export --pdf metar -d KTRI KATL";
    for (auto _ : state) benchmark::DoNotOptimize(CommandParser::Parse(line));
    // One line is parsed per iteration, so items equal iterations.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseExportLine);

void BM_ParseRouteLine(benchmark::State& state) {
    const std::string line = "route show home -l 8000 -s 120 -t 1830Z";
    for (auto _ : state) benchmark::DoNotOptimize(CommandParser::Parse(line));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseRouteLine);

}  // namespace
