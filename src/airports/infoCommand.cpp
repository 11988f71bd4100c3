// The entries of info, airport and wx, the walk over the entries of a line,
// the topic set and the output grouped by kind.
#include "airports/infoCommand.h"
#include "airports/infoCommandParts.h"

#include "command/CommandRegistry.h"
#include "geo/GeoTools.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "prefs/Prefs.h"
#include "stations/findCommand.h"
#include "stations/nearCommand.h"
#include "wxdecode/WeatherDecode.h"

namespace infoCommand {

namespace {

// Each word is read as a flag by SetTopics. When none of them (and no --from) is given, the topic
// set stays empty and Wants then lets every section through.
const char* const topicWords[] = {"ident",  "contacts", "freq", "runways", "position", "sun",     "forecast", "airspace",
                                  "nearby", "nearest",  "wx",   "navfreq", "metar",    "reports", "variation"};
// Indexed by the same group number as groupTexts and groupCounts in ShowGroups, so the order here
// must match the group numbers that GroupCapture is given.
const char* const groupHeadings[] = {"POSITIONS", "AIRPORTS", "WEATHER STATIONS", "NAVAIDS", "FIXES"};

// With --near or --route there are no entries to look up one by one; the command becomes a listing
// around a place or along a route.
bool listMode(const ParsedCommand& command) { return command.Has("near") || command.Has("route"); }

// Two numbers in a row are one position: "info 36.48 -82.40".
std::vector<std::string> joinedTokens(const std::vector<std::string>& args) {
    // Only adjacent pairs are joined, left to right: "1 2 3" gives "1,2" and "3", and "KTRI 36.48
    // -82.40" gives "KTRI" and "36.48,-82.40".
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 < args.size() && ParsedCommand::IsNumber(args[i]) && ParsedCommand::IsNumber(args[i + 1])) {
            tokens.push_back(args[i] + "," + args[i + 1]);
            ++i;
        } else {
            tokens.push_back(args[i]);
        }
    }
    return tokens;
}

std::vector<std::string> entriesOf(const std::vector<std::string>& args) {
    // A joined or typed "lat,lon" is kept whole and not upper-cased. A token such as "36.48,
    // -82.40" fails the pattern because of its space and is split into two entries.
    static const Regex position(R"(^-?\d+(\.\d+)?,-?\d+(\.\d+)?$)");
    std::vector<std::string> entries;
    for (const std::string& token : joinedTokens(args)) {
        const std::string trimmed = Strings::Trim(token);
        if (position.IsMatch(trimmed)) {
            entries.push_back(trimmed);
            continue;
        }
        for (const std::string& piece : Strings::Split(token, ','))
            if (!Strings::IsBlank(piece)) entries.push_back(Strings::ToUpper(Strings::Trim(piece)));
    }
    return entries;
}

void printBriefTable(const CommandState& run) {
    ConsoleOut::WriteLine();
    TextUtil::PrintTable(TextUtil::Row("KIND", "ID", "NAME", "DETAIL", "POSITION", "ELEV(ft)"), run.briefRows,
                         "LLLLLR");
    ConsoleOut::WriteLine();
}

// A --from place that cannot be found is refused before any facility is shown.
bool locateFrom(CommandState& run) {
    // Resolved once, before any entry, so that every report of the line measures from the same
    // point.
    if (!run.topics.contains("from")) return true;
    std::string label;
    if (GeoTools::ResolvePoint(run.fromPoint, run.fromLatitude, run.fromLongitude, label)) return true;
    ShellFormat::WarnThenLineEnd("Could not locate '" + run.fromPoint + "'.");
    return false;
}

}  // namespace

// Kind "" means an entry may be any kind of facility or a position.
void InterpretInfoCommand(ParsedCommand& command) {
    if (listMode(command)) {
        nearCommand::Everything(command, "");
        return;
    }
    CommandState run;
    RunLookup(run, command, "");
}

void InterpretKindCommand(ParsedCommand& command, const std::string& kind) {
    CommandState run;
    // The --runway value is checked before list mode and before any lookup, so a bad runway stops
    // the command outright. It is kept trimmed and upper-cased: " 09l" becomes "09L".
    run.showRunwayWinds = command.Has("runway");
    if (run.showRunwayWinds) {
        const std::string asked = command.Value("runway", "");
        if (!asked.empty()) {
            double heading = 0;
            std::string name;
            if (!WeatherDecode::ParseRunway(asked, heading, name)) {
                ShellFormat::WarnThenLineEnd(
                    "--runway needs a runway number from 1 to 36, for example --runway 27 or --runway 09L. "
                    "See 'man airport'.");
                return;
            }
            run.runwayFilter = Strings::ToUpper(Strings::Trim(asked));
        }
    }
    // In list mode, airport hands its kind to the shared listing. wx lists stations near a place
    // and refuses identifiers typed beside --near.
    if (listMode(command)) {
        if (kind == "airport") {
            nearCommand::Everything(command, "airport");
        } else if (!command.Args.empty()) {
            ShellFormat::WarnThenLineEnd("Use --near by itself, without identifiers. See 'man " + command.Name + "'.");
        } else {
            findCommand::ShowStationsNear(command);
        }
        return;
    }
    RunLookup(run, command, kind);
}

void RunLookup(CommandState& run, const ParsedCommand& command, const std::string& kind) {
    const std::vector<std::string> entries = entriesOf(command.Args);
    // Blank or comma-only arguments leave no entries either, and get the same warning.
    if (entries.empty()) {
        if (kind.empty()) {
            ShellFormat::WarnThenLineEnd(
                "Specify one or more airports, navaids, fixes, stations or a lat,lon, for example: info KTRI. "
                "See 'man info'.");
        } else {
            const std::string word = CommandRegistry::Canonical(command.Name);
            ShellFormat::WarnThenLineEnd("Specify one or more " + KindPlural(kind) + ", for example: " + word + " " +
                                         KindExample(kind) + ". See 'man " + word + "'.");
        }
        return;
    }
    // Must come before locateFrom, which only looks for a --from place once SetTopics has put
    // "from" into the topic set.
    SetTopics(run, command);
    if (!locateFrom(run)) return;
    // Grouping needs two or more entries and neither --json nor --brief. Each report is then
    // captured and printed by kind in ShowGroups after the whole line has been looked up.
    run.grouping = entries.size() >= 2 && !command.Has("json") && !command.Has("brief");
    for (const std::string& entry : entries) {
        // Reset for each entry so that HasTopic records whether this entry, and not an earlier
        // one, showed an asked-for topic.
        run.topicApplied = false;
        ShowOne(run, entry, command.Has("json"), command, kind);
    }
    if (run.grouping) ShowGroups(run);
    // Brief rows from every entry are gathered and printed as one table at the end; without rows a
    // blank line closes the output.
    if (run.briefMode && !run.briefRows.empty())
        printBriefTable(run);
    else
        ConsoleOut::WriteLine();
}

void SetTopics(CommandState& run, const ParsedCommand& command) {
    for (const char* word : topicWords)
        if (command.Has(word)) run.topics.insert(word);
    if (command.Has("from")) {
        run.fromPoint = Strings::Trim(command.Value("from", ""));
        run.topics.insert("from");
    }
    run.briefMode = command.Has("brief");
}

// An empty topic set wants everything. Otherwise the answer comes from HasTopic, which also marks
// the entry as having shown a topic.
bool Wants(CommandState& run, const std::string& topic) { return run.topics.empty() || HasTopic(run, topic); }

bool HasTopic(CommandState& run, const std::string& topic) {
    if (!run.topics.contains(topic)) return false;
    run.topicApplied = true;
    return true;
}

std::string KindName(const std::string& kind) {
    const std::string k = Strings::ToLower(kind);
    if (k == "airport") return "an airport";
    if (k == "station") return "a weather station";
    if (k == "navaid") return "a navaid";
    if (k == "fix") return "a fix";
    return "an airport, weather station, navaid or fix";
}

std::string KindPlural(const std::string& kind) {
    const std::string k = Strings::ToLower(kind);
    if (k == "airport") return "airports";
    if (k == "station") return "weather stations";
    if (k == "navaid") return "navaids";
    if (k == "fix") return "fixes";
    return "facilities";
}

std::string KindExample(const std::string& kind) {
    const std::string k = Strings::ToLower(kind);
    if (k == "navaid") return "HMV";
    if (k == "fix") return "ACABE";
    return "KTRI";
}

// Output is captured only while grouping; otherwise reports go straight to the screen and Close
// does nothing.
GroupCapture::GroupCapture(CommandState& run, int group) : run(run), group(static_cast<std::size_t>(group)) {
    if (run.grouping) capture.emplace(true);
}

// Moves the captured text to its group and counts one report. The capture is then reset, so a
// second Close adds nothing.
void GroupCapture::Close() {
    if (!capture) return;
    run.groupTexts[group] += capture->TakeRaw();
    ++run.groupCounts[group];
    capture.reset();
}

void ShowGroups(const CommandState& run) {
    for (std::size_t group = 0; group < run.groupTexts.size(); ++group) {
        if (run.groupCounts[group] == 0) continue;
        ConsoleOut::WriteLine();
        ShellFormat::PrintCyanBold(std::string(groupHeadings[group]) + " (" +
                                   std::to_string(run.groupCounts[group]) + ")");
        ConsoleOut::WriteLine();
        std::string text = run.groupTexts[group];
        // Leading line ends of the first captured report are dropped, so the group's text starts
        // right under its heading and blank line.
        text.erase(0, text.find_first_not_of("\r\n"));
        // The reports were captured in colour; a screen without colour must not
        // get the colour sequences.
        if (!ConsoleOut::IsCapturing() && Prefs::ColorMode() == "off") text = ConsoleOut::StripColors(text);
        ConsoleOut::Write(text);
    }
}

}  // namespace infoCommand
