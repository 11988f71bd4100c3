// The raw-text work of a decoded METAR view over the real report corpus: present
// weather, cloud types, runway visual range and remarks decoded, the report
// tokens coloured. Reported as reports per second (items_per_second). And one
// forecast of megabytes coloured and written, at two sizes beside a baseline.

#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "wxdecode/TempColor.h"
#include "wxdecode/WeatherDecode.h"

namespace {

struct Report {
    std::string raw;
    std::string weather;    // the present-weather groups, as the service's wx_string gives them
    std::string remainder;  // the report after its wind group, as the coloured line hands it on
};

std::string fixture(const std::string& name) {
    std::ifstream file(std::string(QUILLWING_REPO_DIR) + "/tests/fixtures/reports/" + name, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

bool looksLikeWeather(const std::string& group) {
    static const char* codes[] = {"DZ", "RA", "SN", "SG", "IC", "PL", "GR", "GS", "UP", "BR", "FG",
                                  "FU", "VA", "DU", "SA", "HZ", "PY", "PO", "SQ", "FC", "SS", "DS",
                                  "TS", "SH", "FZ", "DR", "BL", "MI", "BC", "PR", "VC"};
    std::string_view rest = group;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) rest.remove_prefix(1);
    if (rest.size() < 2 || rest.size() % 2 != 0) return false;
    for (std::size_t at = 0; at < rest.size(); at += 2) {
        bool known = false;
        for (const char* code : codes) known = known || rest.substr(at, 2) == code;
        if (!known) return false;
    }
    return true;
}

Report reportOf(const std::string& raw) {
    Report report{raw, "", raw};
    std::size_t remarks = raw.find(" RMK ");
    std::vector<std::string> body = Strings::Split(raw.substr(0, remarks), ' ');
    std::vector<std::string> weather;
    for (const std::string& group : body)
        if (looksLikeWeather(group)) weather.push_back(group);
    report.weather = Strings::Join(weather, " ");
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (Strings::EndsWithNoCase(body[i], "KT") || Strings::EndsWithNoCase(body[i], "MPS")) {
            std::size_t offset = 0;
            for (std::size_t j = 0; j <= i; ++j) offset += body[j].size() + 1;
            report.remainder = offset < raw.size() ? raw.substr(offset) : "";
            break;
        }
    }
    return report;
}

std::vector<Report> corpus() {
    std::vector<Report> reports;
    for (const std::string& line : Strings::Split(fixture("metaf_real_reports.jsonl"), '\n')) {
        if (Strings::Trim(line).empty()) continue;
        std::string raw = nlohmann::json::parse(line).value("metar", "");
        if (!raw.empty()) reports.push_back(reportOf(raw));
    }
    for (const std::string& line : Strings::Split(fixture("metars_awc_2025-01-27.txt"), '\n'))
        if (!Strings::Trim(line).empty()) reports.push_back(reportOf(line));
    return reports;
}

void DecodedMetarRawTextWork(benchmark::State& state) {
    const std::vector<Report> reports = corpus();
    if (reports.empty()) {
        state.SkipWithError("the report corpus was not found");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const Report& report = reports[next];
        next = next + 1 == reports.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(WeatherDecode::DecodeWeather(report.weather));
        benchmark::DoNotOptimize(WeatherDecode::CloudTypes(report.raw));
        benchmark::DoNotOptimize(WeatherDecode::RunwayVisualRange(report.raw));
        std::string unrecognised;
        benchmark::DoNotOptimize(WeatherDecode::DecodeRemarks(report.raw, unrecognised));
        ConsoleOut::BeginCapture(true);
        TextUtil::FittedLine line;
        TempColor::PrintMetarRemainder(line, report.remainder);
        benchmark::DoNotOptimize(ConsoleOut::EndCaptureRaw());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["reports"] = static_cast<double>(reports.size());
}
BENCHMARK(DecodedMetarRawTextWork);

void ColouredTafOfCorpus(benchmark::State& state) {
    std::vector<std::string> tafs;
    std::vector<std::string> rows = Strings::Split(fixture("tafs_collected.tsv"), '\n');
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::vector<std::string> columns = Strings::Split(rows[i], '\t');
        if (columns.size() == 3) tafs.push_back(columns[2]);
    }
    if (tafs.empty()) {
        state.SkipWithError("the report corpus was not found");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        ConsoleOut::BeginCapture(true);
        TempColor::PrintTaf(tafs[next]);
        benchmark::DoNotOptimize(ConsoleOut::EndCaptureRaw());
        next = next + 1 == tafs.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(ColouredTafOfCorpus);

// A forecast of one line with the group repeated: "BKN020 " 1.2 million times
// is the 8.4 MB a forecast answer may hold under the size cap.
std::string longTaf(std::int64_t groups) {
    std::string taf = "TAF KTRI 091123Z 0912/1012 27006KT P6SM";
    taf.reserve(taf.size() + static_cast<std::size_t>(groups) * 7);
    for (std::int64_t i = 0; i < groups; ++i) taf += " BKN020";
    return taf;
}

// The long forecast coloured and written (into a capture), at N and 4N groups:
// the time must grow as the baseline's does, about 4x per 4x.
void LongTafColouredLine(benchmark::State& state) {
    const std::string taf = longTaf(state.range(0));
    for (auto _ : state) {
        ConsoleOut::BeginCapture(true);
        TempColor::PrintTaf(taf);
        benchmark::DoNotOptimize(ConsoleOut::EndCaptureRaw());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(taf.size()));
}
BENCHMARK(LongTafColouredLine)->Arg(300000)->Arg(1200000)->Unit(benchmark::kMillisecond);

// Baseline: the same text written into a capture group by group in white,
// with nothing else done: linear work over the same groups.
void LongTafWhiteGroupsBaseline(benchmark::State& state) {
    const std::string taf = longTaf(state.range(0));
    for (auto _ : state) {
        ConsoleOut::BeginCapture(true);
        std::string piece;
        for (const std::string& group : Strings::Split(taf, ' ')) {
            piece += TempColor::White(group) + " ";
            if (piece.size() >= 65536) {
                ConsoleOut::Write(piece);
                piece.clear();
            }
        }
        ConsoleOut::WriteLine(piece);
        benchmark::DoNotOptimize(ConsoleOut::EndCaptureRaw());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(taf.size()));
}
BENCHMARK(LongTafWhiteGroupsBaseline)->Arg(300000)->Arg(1200000)->Unit(benchmark::kMillisecond);

}  // namespace
