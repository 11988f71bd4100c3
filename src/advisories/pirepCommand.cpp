// pirepCommand: the command's entry, its option checks, the request paths and
// the plain listing of the service's own text.

#include "advisories/pirepCommand.h"
#include "advisories/pirepCommandParts.h"

#include <algorithm>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "console/StationTable.h"
#include "common/NumberText.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/AreaFilter.h"
#include "geo/GeoToolsArea.h"
#include "net/TextAnswer.h"
#include "net/WebData.h"
#include "wxdecode/TempColor.h"

namespace pirepCommand {
namespace {

// Handed to AreaFilter::Prepare as the default radius for an area option; station requests use
// distanceText instead, so this value never reaches the id and distance keys.
constexpr double defaultRadiusNM = 25.0;

// Every value is trimmed here; WebData::Param encodes it, so a typed "&" or
// blank cannot add a key of its own to the request.
std::string option(const ParsedCommand& cmd, const char* name) { return Strings::Trim(cmd.Value(name, "")); }

// A checked number goes to the service as the number read, in plain digits:
// -d 1,000 asks for distance=1000, -h 1e1 for age=10.
std::string number(const ParsedCommand& cmd, const char* name) { return NumberText::PlainDigits(cmd.Value(name, "")); }

// The first option that fails ends the chain, so later options are not checked.
bool checkValues(const ParsedCommand& cmd) {
    if (!CommandParser::CheckChoice(cmd, "intensity", "lgt,mod,sev")) return false;
    if (!CommandParser::CheckNumber(cmd, "altitude")) return false;
    if (!CommandParser::CheckNumber(cmd, "distance")) return false;
    if (!CommandParser::CheckNumber(cmd, "hours")) return false;
    return CommandParser::CheckCount(cmd, "limit");
}

// Always returns false, so checkKinds can return its result directly as the refusal.
bool refuseKind(const std::string& kind) {
    ShellFormat::Warn("Invalid value '" + kind + "' for --type. Valid values: " + Strings::Join(ReportKinds, ", ") +
                      ".");
    return false;
}

// The --type value is lower-cased, split on commas and trimmed. Empty pieces are skipped, so
// "turb,,ice" passes, while the first unknown word is refused at once and named in the warning.
bool checkKinds(const ParsedCommand& cmd) {
    bool named = false;
    for (const std::string& piece : Strings::Split(Strings::ToLower(cmd.Value("type", "")), ',')) {
        const std::string kind = Strings::Trim(piece);
        if (kind.empty()) continue;
        named = true;
        if (std::find(ReportKinds.begin(), ReportKinds.end(), kind) == ReportKinds.end()) return refuseKind(kind);
    }
    // A --type that names no kind ("") is refused as any other word, never read as every kind.
    return named || !cmd.Has("type") || refuseKind(cmd.Value("type", ""));
}

// Only options that were given are checked, so the fallback 0 of DoubleValue never applies to an
// absent option. --distance must be strictly positive, while --hours may be 0.
bool checkRanges(const ParsedCommand& cmd) {
    if (cmd.Has("distance") && cmd.DoubleValue("distance", 0) <= 0) {
        ShellFormat::Warn("Option --distance must be greater than zero, but '" + cmd.Value("distance", "") +
                          "' was given.");
        return false;
    }
    if (cmd.Has("hours") && cmd.DoubleValue("hours", 0) < 0) {
        ShellFormat::Warn("Option --hours cannot be negative, but '" + cmd.Value("hours", "") + "' was given.");
        return false;
    }
    return true;
}

// Exactly one way of choosing reports: stations, a box, or an area filter.
bool checkChoiceOfReports(const PirepRun& run) {
    // Counts how many ways were given. For example, stations plus --bbox gives 2 and is refused as
    // a mixture, and nothing at all gives 0.
    const int ways =
        (run.stations.empty() ? 0 : 1) + (run.boxText.empty() ? 0 : 1) + (AreaFilter::Active(run.area) ? 1 : 0);
    if (ways == 0) {
        ShellFormat::Warn("Specify one or more stations, or --bbox, --near, --route or --state. See 'man pirep'.");
        return false;
    }
    if (ways > 1) {
        ShellFormat::Warn(
            "Give stations, or --bbox, or one of --near, --route and --state, not a mixture. See 'man pirep'.");
        return false;
    }
    return true;
}

// Any area filter, --type, --limit or --json needs the merged and filtered listing; otherwise the
// service's own text is printed as it comes.
bool filteredMode(const PirepRun& run, const ParsedCommand& cmd) {
    return AreaFilter::Active(run.area) || cmd.Has("type") || cmd.Has("limit") || cmd.Has("json");
}

// Each station gets its own request, with its id and the run's distance.
std::string stationKeys(const PirepRun& run, const std::string& station) {
    return WebData::Param("id", station) + WebData::Param("distance", run.distanceText);
}

std::string withinText(const PirepRun& run, const std::string& unit) {
    return TextUtil::WithCommas(run.distanceText) + " " + unit + " OF ";
}

// Raw text unless --decoded. A box makes a single request with no heading. Each known station
// makes its own request under its own heading, and an unknown station is reported and skipped.
void showPlain(const PirepRun& run) {
    const std::string format = run.decoded ? "decoded" : "raw";
    if (!run.boxText.empty()) {
        Show(RequestPath(run, format, WebData::Param("bbox", run.boxText)), "No pilot reports found in that area.", "");
        return;
    }
    for (const std::string& station : run.stations) {
        if (!StationTable::StationIsKnown(station)) {
            StationTable::PrintStationNotFound(station);
            continue;
        }
        Show(RequestPath(run, format, stationKeys(run, station)),
             "No pilot reports found within " + TextUtil::WithCommas(run.distanceText) + " sm of " + station + ".",
             "PILOT REPORTS WITHIN " + withinText(run, "SM") + station);
    }
}

// This listing asks only for decoded text or JSON, the two forms ShowFiltered reads. An area
// filter can yield several query boxes, and each box becomes one request.
void showFilteredListing(PirepRun& run, const ParsedCommand& cmd) {
    const std::string format = cmd.Has("json") ? "json" : "decoded";
    std::vector<std::string> paths;
    std::string heading = "PILOT REPORTS";
    if (AreaFilter::Active(run.area)) {
        for (const std::string& box : AreaFilter::QueryBoxes(run.area))
            paths.push_back(RequestPath(run, format, WebData::Param("bbox", box)));
        heading += " " + Strings::ToUpper(AreaFilter::Description(run.area));
    } else if (!run.boxText.empty()) {
        paths.push_back(RequestPath(run, format, WebData::Param("bbox", run.boxText)));
    } else {
        for (const std::string& station : run.stations) {
            if (StationTable::StationIsKnown(station))
                paths.push_back(RequestPath(run, format, stationKeys(run, station)));
            else StationTable::PrintStationNotFound(station);
        }
        // The heading names every station typed, the refused ones too.
        heading = "PILOT REPORTS WITHIN " + withinText(run, "SM") + Strings::ToUpper(Strings::Join(run.stations, " "));
    }
    // With no paths, only the area case prints a line here. When every station is unknown, their
    // not-found lines have already been printed.
    if (!paths.empty()) {
        ShowFiltered(run, cmd, paths, heading);
        return;
    }
    if (AreaFilter::Active(run.area))
        ConsoleOut::WriteLine("No pilot reports found " + AreaFilter::Description(run.area) + ".");
}

}  // namespace

// The format word comes first, then the run's common keys, then the place keys, so the paths of
// one run differ only at their end.
std::string RequestPath(const PirepRun& run, const std::string& format, const std::string& placeKeys) {
    return "pirep?format=" + format + run.commonParameters + placeKeys;
}

// Option values, kinds and ranges are checked before the box and area are read. The choice of
// reports is checked only once stations, box and area are all known.
void InterpretPirepCommand(ParsedCommand& cmd) {
    PirepRun run;
    if (!checkValues(cmd) || !checkKinds(cmd) || !checkRanges(cmd)) return;
    if (cmd.Has("bbox")) {
        GeoTools::SearchBox searchBox;
        if (!GeoTools::SearchArea(cmd, searchBox)) return;
        run.boxText = searchBox.box;
    }
    if (!AreaFilter::Prepare(cmd, defaultRadiusNM, true, run.area)) return;
    run.stations = cmd.StationList();
    if (!checkChoiceOfReports(run)) return;

    const std::string distance = number(cmd, "distance");
    // Without --distance, distanceText keeps its default of "100".
    if (!distance.empty()) run.distanceText = distance;
    run.decoded = cmd.Has("decoded") || cmd.Has("decode");
    const std::string hours = number(cmd, "hours");
    // The age defaults to "6" hours. The altitude goes in as the number read, and the intensity is
    // lower-cased, so "MOD" is sent as "mod".
    run.commonParameters = WebData::Param("age", hours.empty() ? "6" : hours) +
                           WebData::Param("level", number(cmd, "altitude")) +
                           WebData::Param("inten", Strings::ToLower(option(cmd, "intensity")));

    if (filteredMode(run, cmd)) showFilteredListing(run, cmd);
    else showPlain(run);
}

// TextAnswer::Retrieve is given the empty message, so an empty answer returns here with no heading
// and no trailing blank line.
void Show(const std::string& path, const std::string& emptyMessage, const std::string& heading) {
    const std::string answer = TextAnswer::Retrieve(path, emptyMessage);
    if (answer.empty()) return;
    if (!heading.empty()) TextUtil::Heading(heading);
    // The answer is trimmed first, so no blank lines lead or trail the colorized report lines.
    for (const std::string& line : Strings::Lines(Strings::Trim(answer)))
        ConsoleOut::WriteLine(TempColor::ColorizePirepLine(line));
    ConsoleOut::WriteLine();
}

}  // namespace pirepCommand
