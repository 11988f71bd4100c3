// The raw-text work of a decoded METAR view over the real report corpus: present
// weather, cloud types, runway visual range and remarks decoded, the report
// tokens coloured. Reported as reports per second (items_per_second). And one
// forecast of megabytes coloured and written, at two sizes beside a baseline.
// The raw lines' writer (the METAR after its wind group, the TAF) beside the
// writer it replaced, which built each line whole and wrote it once: a copy
// of that one is kept below as the baseline.

#include <benchmark/benchmark.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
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
        benchmark::DoNotOptimize(WeatherDecode::DecodeRemarks(report.raw, unrecognised, Units::Preferred()));
        ConsoleOut::BeginCapture(true);
        TextUtil::FittedLine line;
        TempColor::PrintMetarRemainder(line, report.remainder);
        benchmark::DoNotOptimize(ConsoleOut::EndCaptureRaw());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["reports"] = static_cast<double>(reports.size());
}
BENCHMARK(DecodedMetarRawTextWork);

std::vector<std::string> tafCorpus() {
    std::vector<std::string> tafs;
    std::vector<std::string> rows = Strings::Split(fixture("tafs_collected.tsv"), '\n');
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::vector<std::string> columns = Strings::Split(rows[i], '\t');
        if (columns.size() == 3) tafs.push_back(columns[2]);
    }
    return tafs;
}

// Each text of the corpus in turn written by the writer into a capture (as
// piped output, which nothing fits to a window); items are texts.
template <typename Writer>
void writtenInTurn(benchmark::State& state, const std::vector<std::string>& texts, Writer writer) {
    if (texts.empty()) {
        state.SkipWithError("the report corpus was not found");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        ConsoleOut::BeginCapture(true);
        writer(texts[next]);
        benchmark::DoNotOptimize(ConsoleOut::EndCaptureRaw());
        next = next + 1 == texts.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void ColouredTafOfCorpus(benchmark::State& state) { writtenInTurn(state, tafCorpus(), TempColor::PrintTaf); }
BENCHMARK(ColouredTafOfCorpus);

// The writer of raw lines before it wrote a word at a time (the commit before
// "Break raw METAR and TAF lines at their blanks on a narrow terminal"): the
// line built whole, then written once. Kept as it was, as the baseline.
namespace before {

// The pieces of a text between single blanks, empty pieces kept, all held at once.
std::vector<std::string_view> groups(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t blank = text.find(' '); blank != std::string_view::npos; blank = text.find(' ', start)) {
        pieces.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string coloured(const std::string& text, ShellColor colour) {
    return ShellFormat::Colourise(text, colour, ShellColor::Black);
}

std::string temperature(const std::string& text) {
    return TempColor::Colorize(text, TempColor::MetarTemperature(text));
}

std::string tafToken(const std::string& token, bool stationAllowed, bool& stationSeen) {
    static const Regex station("^[A-Z][A-Z0-9]{3}$", true);
    static const Regex issueTime("^(\\d{2})(\\d{4})Z$", true);
    static const Regex wind("^(\\d{3}|VRB)(\\d{2,3})(G\\d{2,3})?KT$", true);
    static const Regex temperatureForecast("^(T[XN])(M?\\d{2})(/.*)$", true);
    RegexMatch match;
    if (stationAllowed && !stationSeen && token.size() == 4 && station.IsMatch(token)) {
        stationSeen = true;
        return coloured(token, ShellColor::Green);
    }
    if (token.size() == 7 && issueTime.Search(token, match))
        return TempColor::White(match.Group(1)) + coloured(match.Group(2), ShellColor::Yellow) + TempColor::White("Z");
    if (token.size() >= 7 && wind.Search(token, match)) {
        std::string speed = match.Group(2);
        std::string text = TempColor::White(match.Group(1)) + coloured(speed, WeatherDecode::WindSpeedColor(speed));
        if (match.Matched(3)) {
            std::string gust = match.Group(3);
            text += coloured(gust, WeatherDecode::WindSpeedColor(gust.substr(1)));
        }
        return text + TempColor::White("KT");
    }
    if (token.size() >= 5 && temperatureForecast.Search(token, match))
        return TempColor::White(match.Group(1)) + temperature(match.Group(2)) + TempColor::White(match.Group(3));
    return TempColor::White(token);
}

void PrintMetarRemainder(const std::string& text) {
    static const Regex temperatures("^(M?\\d{2})/(M?\\d{2})?$", true);
    const std::string blank = TempColor::White(" ");
    const std::string slash = TempColor::White("/");
    std::string line;
    line.reserve(text.size() * 8);
    RegexMatch match;
    bool first = true;
    for (std::string_view token : groups(text)) {
        if (!first) line += blank;
        first = false;
        if (token.size() >= 3 && token.size() <= 7 && temperatures.Search(token, match)) {
            line += temperature(match.Group(1));
            line += slash;
            if (match.Length(2) > 0) line += temperature(match.Group(2));
        } else if (!token.empty()) {
            line += TempColor::White(std::string(token));
        }
    }
    ConsoleOut::Write(line);
    ConsoleOut::WriteLine("");
}

std::string ColorizeTaf(const std::string& text) {
    std::vector<std::string> lines = Strings::Lines(text);
    bool stationSeen = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::vector<std::string> tokens = Strings::Split(lines[index], ' ');
        for (std::string& token : tokens)
            if (!token.empty()) token = tafToken(token, index == 0, stationSeen);
        lines[index] = Strings::Join(tokens, " ");
    }
    return Strings::Join(lines, ConsoleOut::LineEnd);
}

// As the TAF command wrote a raw forecast.
void PrintTaf(const std::string& text) {
    const std::string broken = Strings::ReplaceAll(text, " FM", std::string(ConsoleOut::LineEnd) + "     FM");
    ConsoleOut::WriteLine(ColorizeTaf(broken));
}

}  // namespace before

std::vector<std::string> metarRemainders() {
    std::vector<std::string> remainders;
    for (const Report& report : corpus()) remainders.push_back(report.remainder);
    return remainders;
}

// The METAR after its wind group coloured and written, report by report of
// the corpus, as the raw and decoded views write it (the wind and the groups
// before it are a handful of words, the same in both writers).
void MetarRemainderWritten(benchmark::State& state) {
    writtenInTurn(state, metarRemainders(), [](const std::string& remainder) {
        TextUtil::FittedLine line;
        TempColor::PrintMetarRemainder(line, remainder);
    });
}
BENCHMARK(MetarRemainderWritten);

void MetarRemainderWrittenBeforeWordByWord(benchmark::State& state) {
    writtenInTurn(state, metarRemainders(), before::PrintMetarRemainder);
}
BENCHMARK(MetarRemainderWrittenBeforeWordByWord);

void ColouredTafOfCorpusBeforeWordByWord(benchmark::State& state) {
    writtenInTurn(state, tafCorpus(), before::PrintTaf);
}
BENCHMARK(ColouredTafOfCorpusBeforeWordByWord);

// Standard output on a terminal of so many columns while it lives (the
// program's screen path, lines fitted to the window); what is written there
// is read away and dropped.
class TerminalOutput {
public:
    explicit TerminalOutput(int columns) {
        winsize size{};
        size.ws_row = 50;
        size.ws_col = static_cast<unsigned short>(columns);
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return;
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        dup2(slave, STDOUT_FILENO);
        reader = std::thread([this] {
            char bytes[65536];
            while (read(master, bytes, sizeof bytes) > 0) {
            }
        });
    }
    ~TerminalOutput() {
        if (saved < 0) return;
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        close(slave);
        reader.join();
        close(master);
    }
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;
    bool Open() const { return saved >= 0; }

private:
    int master = -1, slave = -1, saved = -1;
    std::thread reader;
};

// Each text of the corpus in turn written by the writer on a terminal of
// state.range(0) columns: on 80 columns most TAF lines are broken, most
// METAR lines fit.
template <typename Writer>
void writtenOnATerminal(benchmark::State& state, const std::vector<std::string>& texts, Writer writer) {
    TerminalOutput terminal(static_cast<int>(state.range(0)));
    if (!terminal.Open()) {
        state.SkipWithError("no terminal could be opened");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        writer(texts[next]);
        next = next + 1 == texts.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void MetarRemainderOnATerminal(benchmark::State& state) {
    writtenOnATerminal(state, metarRemainders(), [](const std::string& remainder) {
        TextUtil::FittedLine line;
        TempColor::PrintMetarRemainder(line, remainder);
    });
}
BENCHMARK(MetarRemainderOnATerminal)->Arg(80);

void MetarRemainderOnATerminalBeforeWordByWord(benchmark::State& state) {
    writtenOnATerminal(state, metarRemainders(), before::PrintMetarRemainder);
}
BENCHMARK(MetarRemainderOnATerminalBeforeWordByWord)->Arg(80);

void TafOfCorpusOnATerminal(benchmark::State& state) { writtenOnATerminal(state, tafCorpus(), TempColor::PrintTaf); }
BENCHMARK(TafOfCorpusOnATerminal)->Arg(80);

void TafOfCorpusOnATerminalBeforeWordByWord(benchmark::State& state) {
    writtenOnATerminal(state, tafCorpus(), before::PrintTaf);
}
BENCHMARK(TafOfCorpusOnATerminalBeforeWordByWord)->Arg(80);

// A forecast of one line with the group repeated: "BKN020 " 1.2 million times
// is the 8.4 MB a forecast answer may hold under the size cap.
std::string longTaf(std::int64_t groups) {
    std::string taf = "TAF KTRI 091123Z 0912/1012 27006KT P6SM";
    taf.reserve(taf.size() + static_cast<std::size_t>(groups) * 7);
    for (std::int64_t i = 0; i < groups; ++i) taf += " BKN020";
    return taf;
}

// The long forecast coloured and written by the writer (into a capture).
void longTafWritten(benchmark::State& state, void (*writer)(const std::string&)) {
    const std::string taf = longTaf(state.range(0));
    for (auto _ : state) {
        ConsoleOut::BeginCapture(true);
        writer(taf);
        benchmark::DoNotOptimize(ConsoleOut::EndCaptureRaw());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(taf.size()));
}

// At N and 4N groups: the time must grow as the baseline's does, about 4x per 4x.
void LongTafColouredLine(benchmark::State& state) { longTafWritten(state, TempColor::PrintTaf); }
BENCHMARK(LongTafColouredLine)->Arg(300000)->Arg(1200000)->Unit(benchmark::kMillisecond);

// The same forecast by the writer before the word-at-a-time one.
void LongTafColouredLineBeforeWordByWord(benchmark::State& state) { longTafWritten(state, before::PrintTaf); }
BENCHMARK(LongTafColouredLineBeforeWordByWord)->Arg(300000)->Arg(1200000)->Unit(benchmark::kMillisecond);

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
