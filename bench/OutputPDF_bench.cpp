// Exporting a long coloured output as a PDF (target: 2,000 lines in at most
// 0.5 s), beside the baseline of writing the same text as a plain text file.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/TextFiles.h"
#include "console/ConsoleOut.h"
#include "export/OutputPDF.h"

namespace {

// 2,000 lines of a METAR table in the console's colours, some long enough to wrap.
std::string colouredOutput() {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "\x1b[32;40;22;24mKTRI\x1b[0m 091453Z 00000KT 10SM CLR 11/04 A3020 RMK AO2 \x1b[33;40;1;24mSLP221\x1b[0m";
        if (i % 10 == 0) text += " T01110039 51014 and a remark long enough to wrap onto a second row of the box";
        text += "\r\n";
    }
    return text;
}

std::string scratchFile(const char* extension) {
    return "/tmp/quillwing_bench_" + std::to_string(getpid()) + extension;
}

void PdfOfTwoThousandColouredLines(benchmark::State& state) {
    const std::string text = colouredOutput();
    const std::string file = scratchFile(".pdf");
    for (auto _ : state)
        benchmark::DoNotOptimize(OutputPDF::Generate(file, "metar KTRI", "Command output", {"Run"}, {""}, {PackedBlocks::Of(text)}));
    std::remove(file.c_str());
}
BENCHMARK(PdfOfTwoThousandColouredLines)->Unit(benchmark::kMillisecond);

void TextFileOfTheSameLines(benchmark::State& state) {
    const std::string text = ConsoleOut::StripColors(colouredOutput());
    const std::string file = scratchFile(".txt");
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(TextFiles::ReplaceWhole(file, text, error));
    std::remove(file.c_str());
}
BENCHMARK(TextFileOfTheSameLines)->Unit(benchmark::kMillisecond);

}  // namespace
