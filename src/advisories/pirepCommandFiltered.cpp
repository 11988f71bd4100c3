// pirepCommand: the filtered listing: the answers of several requests merged,
// each report once, kept by kind and area, ordered by distance, cut to a
// limit, and printed as report lines, decoded blocks or one JSON array.

#include "advisories/pirepCommandParts.h"

#include <algorithm>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "command/ParsedCommand.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/AreaFilter.h"
#include "geo/GeoTools.h"
#include "net/ArrayAnswer.h"
#include "net/JsonUtil.h"
#include "net/TextAnswer.h"
#include "net/WebData.h"
#include "wxdecode/TempColor.h"

namespace pirepCommand {
namespace {

const std::string reportMark = "PIREP Text: ";

// One report that passed the filters: its decoded block or its JSON object,
// why it lies in the area and how far (0 without an area).
struct KeptReport {
    std::string text;
    std::string block;
    nlohmann::json object;
    std::string why;
    double distance = 0;
};

// The report texts met so far in the listing, letter case ignored.
class SeenReports {
public:
    // True the first time a text is met.
    bool FirstTime(const std::string& text) { return seen.insert(Strings::ToUpper(text)).second; }

private:
    std::unordered_set<std::string> seen;
};

struct KindMarkers {
    const char* kind;
    bool (*holds)(const std::string& prepared);
};

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

const KindMarkers kindTable[] = {
    {"turb", [](const std::string& t) { return has(t, " /TB ") && !has(t, " /TB NEG"); }},
    {"ice", [](const std::string& t) { return has(t, " /IC ") && !has(t, " /IC NEG"); }},
    {"cloud", [](const std::string& t) { return has(t, " /SK "); }},
    {"wx", [](const std::string& t) { return has(t, " /WX "); }},
    {"wind", [](const std::string& t) { return has(t, " /WV "); }},
    {"temp", [](const std::string& t) { return has(t, " /TA "); }},
    {"shear", [](const std::string& t) { return has(t, " WS ") || has(t, "LLWS") || has(t, "WIND SHEAR"); }},
    {"urgent", [](const std::string& t) { return has(t, " UUA "); }},
};

void readWantedKinds(PirepRun& run, const ParsedCommand& cmd) {
    run.wantedKinds.clear();
    for (const std::string& piece : Strings::Split(Strings::ToLower(cmd.Value("type", "")), ',')) {
        const std::string kind = Strings::Trim(piece);
        if (!kind.empty()) run.wantedKinds.push_back(kind);
    }
}

// The report lines of a decoded answer cut into blocks, each beginning at its
// "PIREP Text: " line.
std::vector<std::vector<std::string>> decodedBlocks(const std::string& answer) {
    std::vector<std::vector<std::string>> blocks;
    std::vector<std::string> current;
    for (const std::string& line : Strings::Lines(Strings::Trim(answer))) {
        if (Strings::StartsWithNoCase(line, reportMark) && !current.empty()) {
            blocks.push_back(current);
            current.clear();
        }
        current.push_back(line);
    }
    if (!current.empty()) blocks.push_back(current);
    return blocks;
}

// The position in a decoded block; false when it has none or when what
// stands there is no number ("." or "1.2.3") or no place on the globe, which counts as none.
bool decodedPosition(const std::string& block, double& lat, double& lon) {
    static const Regex location(R"(Location:\s*(-?[\d.]+) latitude,\s*(-?[\d.]+) longitude)", true);
    RegexMatch match;
    if (!location.Search(block, match)) return false;
    if (!ParsedCommand::IsNumber(match.Group(1)) || !ParsedCommand::IsNumber(match.Group(2))) return false;
    lat = ParsedCommand::ToDouble(match.Group(1));
    lon = ParsedCommand::ToDouble(match.Group(2));
    return GeoTools::AsPosition(lat, lon);
}

// False for an answer that does not open with a report (the sign-in page of a
// network, say): it is no list of reports at all.
bool collectDecoded(const PirepRun& run, const std::string& answer, SeenReports& seen, std::vector<KeptReport>& kept) {
    const std::vector<std::vector<std::string>> blocks = decodedBlocks(answer);
    if (blocks.empty() || !Strings::StartsWithNoCase(blocks.front().front(), reportMark)) return false;
    for (const std::vector<std::string>& lines : blocks) {
        KeptReport report;
        report.text = Strings::Trim(Strings::CharMid(lines.front(), Strings::CharLength(reportMark)));
        if (!seen.FirstTime(report.text) || !MatchesType(run, report.text)) continue;
        report.block = Strings::Join(lines, "\n");
        if (AreaFilter::Active(run.area)) {
            double lat = 0, lon = 0;
            if (!decodedPosition(report.block, lat, lon)) continue;
            if (!AreaFilter::AppliesToPoint(run.area, lat, lon, report.why, report.distance)) continue;
        }
        kept.push_back(std::move(report));
    }
    return true;
}

// A report carries its text: a list of values of which not one does is no
// answer of reports, and is said to be unreadable.
bool isReport(const nlohmann::json& element) { return JsonUtil::Member(element, "rawOb") != nullptr; }

void collectJson(const PirepRun& run, const std::vector<nlohmann::json>& elements, SeenReports& seen,
                 std::vector<KeptReport>& kept) {
    for (const nlohmann::json& element : elements) {
        KeptReport report;
        report.text = JsonUtil::Text(element, "rawOb", "");
        if (!seen.FirstTime(report.text) || !MatchesType(run, report.text)) continue;
        if (AreaFilter::Active(run.area)) {
            // A report without a readable position has no distance to anything.
            double lat = 0, lon = 0;
            if (!GeoTools::ReadPoint(element, lat, lon)) continue;
            if (!AreaFilter::AppliesToPoint(run.area, lat, lon, report.why, report.distance)) continue;
        }
        report.object = element;
        kept.push_back(std::move(report));
    }
}

// Reads the reports of one answer that is not blank; false after saying it could not be read.
bool collectAnswer(const PirepRun& run, const WebData::Answer& fetched, bool json, SeenReports& seen,
                   std::vector<KeptReport>& kept) {
    if (json) {
        std::vector<nlohmann::json> elements;
        if (!ArrayAnswer::ReadRecords(fetched, elements, isReport)) return false;
        collectJson(run, elements, seen, kept);
        return true;
    }
    std::string answer;
    if (!TextAnswer::Read(fetched, answer)) return false;
    if (collectDecoded(run, answer, seen, kept)) return true;
    WebData::PrintUnreadable(fetched.Address);
    return false;
}

// Fetches and reads every answer; false after printing why the listing cannot
// be trusted (a failed request or an unreadable answer spoils them all).
bool collect(const PirepRun& run, const std::vector<std::string>& paths, bool json, std::vector<KeptReport>& kept) {
    SeenReports seen;
    for (const std::string& path : paths) {
        const WebData::Answer fetched = WebData::AviationWeather(path);
        if (!fetched.Error.empty()) {
            WebData::PrintFailure(fetched.Error);
            return false;
        }
        if (!Strings::IsBlank(fetched.Body) && !collectAnswer(run, fetched, json, seen, kept)) return false;
    }
    return true;
}

void printNothingFound(const PirepRun& run) {
    std::string line = "No pilot reports found";
    if (AreaFilter::Active(run.area)) line += " " + AreaFilter::Description(run.area);
    if (!run.wantedKinds.empty()) line += " of the kind " + Strings::Join(run.wantedKinds, ", ");
    ConsoleOut::WriteLine(line + ".");
}

void printJson(const std::vector<KeptReport>& kept) {
    nlohmann::json array = nlohmann::json::array();
    for (const KeptReport& report : kept) array.push_back(report.object);
    ConsoleOut::WriteLine(array.dump());
}

void printText(const std::vector<KeptReport>& kept, bool decoded, const std::string& heading) {
    TextUtil::Heading(heading);
    for (const KeptReport& report : kept) {
        if (decoded) {
            for (const std::string& line : Strings::Split(report.block, '\n'))
                ConsoleOut::WriteLine(TempColor::ColorizePirepLine(line));
            if (!report.why.empty()) ConsoleOut::WriteLine("  Distance: " + report.why);
            continue;
        }
        std::string line = TempColor::ColorizePirepLine(report.text);
        if (!report.why.empty()) line += ShellFormat::Colourise("   " + report.why, ShellColor::Gray, ShellColor::Black);
        ConsoleOut::WriteLine(line);
    }
    ConsoleOut::WriteLine();
    ConsoleOut::WriteLine(std::to_string(kept.size()) + (kept.size() == 1 ? " pilot report." : " pilot reports."));
}

}  // namespace

void ShowFiltered(PirepRun& run, const ParsedCommand& cmd, const std::vector<std::string>& paths,
                  const std::string& heading) {
    readWantedKinds(run, cmd);
    const std::int64_t limit = cmd.IntegerValue("limit", 0);
    const bool json = cmd.Has("json");

    std::vector<KeptReport> kept;
    if (!collect(run, paths, json, kept)) return;
    // Reports at the same distance (every one, by state) keep the order received.
    if (AreaFilter::Active(run.area))
        std::stable_sort(kept.begin(), kept.end(),
                         [](const KeptReport& a, const KeptReport& b) { return a.distance < b.distance; });
    if (kept.empty()) {
        printNothingFound(run);
        return;
    }
    if (limit > 0 && static_cast<std::size_t>(limit) < kept.size()) kept.resize(static_cast<std::size_t>(limit));
    if (json) printJson(kept);
    else printText(kept, run.decoded, heading);
}

bool MatchesType(const PirepRun& run, const std::string& reportText) {
    if (run.wantedKinds.empty()) return true;
    const std::string prepared = " " + Strings::ReplaceAll(Strings::ToUpper(reportText), "/", " /") + " ";
    for (const std::string& wanted : run.wantedKinds)
        for (const KindMarkers& row : kindTable)
            if (Strings::EqualsNoCase(wanted, row.kind) && row.holds(prepared)) return true;
    return false;
}

}  // namespace pirepCommand
