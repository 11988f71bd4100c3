/*
 * Finds the stored console output for a manual example line. Find takes the first word of the line
 * as the command word and calls that word's table function. Each table function passes its own
 * word to lookUp, which scans the built-in sample text for that word entry by entry and returns
 * the lines under the first "@@example " marker whose rest equals the example line exactly.
 * ShownAs is a separate fixed pairing of example lines with the lines whose output was actually
 * captured. Neither look-up keeps state between calls.
 */
#include "manual/samples/ManualSamples.h"

#include <array>
#include <string_view>
#include <utility>

#include "common/Strings.h"
#include "manual/samples/ManualSampleTexts.h"

namespace ManualSamples {
namespace {

// Includes the trailing blank, so a marker line's key is everything after "@@example " and a line
// without that blank is read as output.
constexpr std::string_view entryMarker = "@@example ";

using TableFunction = std::vector<std::string> (*)(const std::string&, bool&);

// The command words with stored outputs, in the order the look-up compares them.
const std::array<std::pair<std::string_view, TableFunction>, 29> tables = {{
    {"abb", Samples_abb},         {"about", Samples_about},       {"aircraft", Samples_aircraft},
    {"airport", Samples_airport}, {"airportdata", Samples_airportdata}, {"airsigmet", Samples_airsigmet},
    {"areafcst", Samples_areafcst}, {"chart", Samples_chart},     {"convert", Samples_convert},
    {"cwa", Samples_cwa},         {"dataset", Samples_dataset},   {"distance", Samples_distance},
    {"fcstdisc", Samples_fcstdisc}, {"feature", Samples_feature}, {"find", Samples_find},
    {"fuel", Samples_fuel},       {"gairmet", Samples_gairmet},   {"history", Samples_history},
    {"info", Samples_info},       {"isigmet", Samples_isigmet},   {"metar", Samples_metar},
    {"mis", Samples_mis},         {"obstacle", Samples_obstacle}, {"pirep", Samples_pirep},
    {"route", Samples_route},     {"taf", Samples_taf},           {"time", Samples_time},
    {"windtemp", Samples_windtemp}, {"wx", Samples_wx},
}};

// Example lines whose stored output was captured with the other line.
const std::array<std::pair<std::string_view, std::string_view>, 7> shownAs = {{
    {"airsigmet --hazard=ice --level 12000", "airsigmet --hazard=conv --level 12000"},
    {"cwa -z ts", "cwa -z turb"},
    {"pirep -a 30000 KORD", "pirep -a 30000 KATL"},
    {"airsigmet --near KORD --radius 300", "airsigmet --near KATL --radius 900"},
    {"airsigmet --state IL", "airsigmet --state TX"},
    {"cwa --near KDEN --radius 200", "cwa --near KSEA --radius 600"},
    {"cwa --state CO", "cwa --state OK"},
}};

// A linear search of the built-in files by exact, case-sensitive word.
std::string_view fileOf(std::string_view word) {
    for (const auto& [fileWord, text] : ManualSampleTexts::Files())
        if (fileWord == word) return text;
    // With no file for the word, the empty text makes lookUp end with known false.
    return {};
}

// The table function contract: the lines of the first entry whose key equals
// the whole example line, or an empty array with known False.
std::vector<std::string> lookUp(std::string_view word, const std::string& example, bool& known) {
    // Known stays true whenever an entry matches, even if that entry has no output lines, so the
    // caller can tell an empty stored output from no entry.
    known = true;
    std::vector<std::string> lines;
    bool inEntry = false;
    std::string_view text = fileOf(word);
    std::size_t start = 0;
    // For "a\nb\n" this yields "a" and "b" and then stops, because start reaches the size; a
    // trailing newline adds no empty output line.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Dropping a final carriage return lets files saved with CRLF endings match keys and give
        // clean output lines.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Lines before the first marker are never collected, since inEntry starts false.
        if (line.substr(0, entryMarker.size()) == entryMarker) {
            // The matching entry ends at the next marker; returning here means the first of any
            // duplicate keys wins.
            if (inEntry) return lines;
            // The key is compared with the example exactly as received, untrimmed and
            // case-sensitive, so "METAR KORD" only matches a key written "METAR KORD".
            inEntry = line.substr(entryMarker.size()) == example;
            continue;
        }
        if (inEntry) lines.emplace_back(line);
    }
    // The matching entry was the last in the file and ran to the end of the text.
    if (inEntry) return lines;
    known = false;
    return {};
}

// The table's word: the trimmed line up to its first blank, in lower case.
std::string commandWordOf(const std::string& example) {
    // Trimming first keeps leading blanks from producing an empty word: "  Metar KORD " becomes
    // "Metar KORD" and then "metar".
    std::string trimmed = Strings::Trim(example);
    // With no blank, find gives npos and substr takes the whole trimmed line; an empty example
    // gives "", which matches no table.
    return Strings::ToLower(trimmed.substr(0, trimmed.find(' ')));
}

}  // namespace

std::vector<std::string> Find(const std::string& example, bool& known) {
    // Cleared first, so a word with no table reports unknown; a table function sets it otherwise.
    known = false;
    std::string word = commandWordOf(example);
    // Only the word picks the table; the full untrimmed example goes on to be compared with the
    // keys.
    for (const auto& [tableWord, table] : tables)
        if (tableWord == word) return table(example, known);
    return {};
}

std::string ShownAs(const std::string& example) {
    // Exact comparison, so a line differing only in spacing or case gets "".
    for (const auto& [onPage, shown] : shownAs)
        if (onPage == example) return std::string(shown);
    return "";
}

// Each function passes its own word, which must equal the word of a sample file or lookUp finds no
// text.
std::vector<std::string> Samples_abb(const std::string& example, bool& known) { return lookUp("abb", example, known); }
std::vector<std::string> Samples_about(const std::string& example, bool& known) { return lookUp("about", example, known); }
std::vector<std::string> Samples_aircraft(const std::string& example, bool& known) { return lookUp("aircraft", example, known); }
std::vector<std::string> Samples_airport(const std::string& example, bool& known) { return lookUp("airport", example, known); }
std::vector<std::string> Samples_airportdata(const std::string& example, bool& known) { return lookUp("airportdata", example, known); }
std::vector<std::string> Samples_airsigmet(const std::string& example, bool& known) { return lookUp("airsigmet", example, known); }
std::vector<std::string> Samples_areafcst(const std::string& example, bool& known) { return lookUp("areafcst", example, known); }
std::vector<std::string> Samples_chart(const std::string& example, bool& known) { return lookUp("chart", example, known); }
std::vector<std::string> Samples_convert(const std::string& example, bool& known) { return lookUp("convert", example, known); }
std::vector<std::string> Samples_cwa(const std::string& example, bool& known) { return lookUp("cwa", example, known); }
std::vector<std::string> Samples_dataset(const std::string& example, bool& known) { return lookUp("dataset", example, known); }
std::vector<std::string> Samples_distance(const std::string& example, bool& known) { return lookUp("distance", example, known); }
std::vector<std::string> Samples_fcstdisc(const std::string& example, bool& known) { return lookUp("fcstdisc", example, known); }
std::vector<std::string> Samples_feature(const std::string& example, bool& known) { return lookUp("feature", example, known); }
std::vector<std::string> Samples_find(const std::string& example, bool& known) { return lookUp("find", example, known); }
std::vector<std::string> Samples_fuel(const std::string& example, bool& known) { return lookUp("fuel", example, known); }
std::vector<std::string> Samples_gairmet(const std::string& example, bool& known) { return lookUp("gairmet", example, known); }
std::vector<std::string> Samples_history(const std::string& example, bool& known) { return lookUp("history", example, known); }
std::vector<std::string> Samples_info(const std::string& example, bool& known) { return lookUp("info", example, known); }
std::vector<std::string> Samples_isigmet(const std::string& example, bool& known) { return lookUp("isigmet", example, known); }
std::vector<std::string> Samples_metar(const std::string& example, bool& known) { return lookUp("metar", example, known); }
std::vector<std::string> Samples_mis(const std::string& example, bool& known) { return lookUp("mis", example, known); }
std::vector<std::string> Samples_obstacle(const std::string& example, bool& known) { return lookUp("obstacle", example, known); }
std::vector<std::string> Samples_pirep(const std::string& example, bool& known) { return lookUp("pirep", example, known); }
std::vector<std::string> Samples_route(const std::string& example, bool& known) { return lookUp("route", example, known); }
std::vector<std::string> Samples_taf(const std::string& example, bool& known) { return lookUp("taf", example, known); }
std::vector<std::string> Samples_time(const std::string& example, bool& known) { return lookUp("time", example, known); }
std::vector<std::string> Samples_windtemp(const std::string& example, bool& known) { return lookUp("windtemp", example, known); }
std::vector<std::string> Samples_wx(const std::string& example, bool& known) { return lookUp("wx", example, known); }

}  // namespace ManualSamples
