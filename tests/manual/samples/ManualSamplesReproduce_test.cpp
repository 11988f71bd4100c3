// The stored outputs of the manual against what the commands print: every
// whole-program case (tests/e2e/cases) that runs a manual example line, or
// the line shown in its place, must print the stored lines, unless the
// stored text is known to differ from the command for a reason given here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "common/Regex.h"
#include "common/Strings.h"
#include "manual/samples/ManualSamples.h"

namespace fs = std::filesystem;

namespace {

const char* const windtempNote =
    "the manual's capture breaks the source note before \"issued\"; the command wraps it at the console width";

const char* const ownLineNotListed =
    "the manual's history ends before the line that asked for it; typed at the prompt, the line is stored before it "
    "runs and so is listed too";

const char* const forecastTimes =
    "the manual names the valid times of the winds-aloft forecasts; the command names the model they come from";

// Examples whose stored text is the manual's own and not what the command prints now.
const std::map<std::string, std::string> knownDifferences = {
    {"about", "the manual shows its own list of sources and the version of its capture"},
    {"about --version", "the manual shows the version of its capture, 1.0.0.35"},
    {"airportdata -c", "the case loads a short station list; the manual's capture had every country"},
    {"aircraft add n172sp --type \"Cessna 172S\" --speed 120 --burn 9 --fuel 53 --reserve 45 --altitude 8000 --climb 700",
     "the manual words the climb line \"from sea level to the cruise altitude\" and wraps the last note"},
    {"aircraft add n55 -y \"Beech Baron\" -s 190 -b 28 -f 136 -l FL100", "the same climb line wording"},
    {"aircraft show n172sp", "the same climb line wording"},
    {"aircraft edit n172sp --burn 8.5 --taxi 1.5", "the same climb line wording"},
    {"aircraft edit n172sp --clear taxi", "the same climb line wording"},
    {"aircraft delete skyhawk", "the manual shows the answer y typed after the question; piped answers are not echoed"},
    {"dataset delete night", "the manual shows the answer y typed after the question; piped answers are not echoed"},
    {"route delete home",
     "the manual shows no question, though without --yes the command asks \"Delete route 'home' (3 points)? (y/n): \" "
     "before it deletes"},
    {"history", ownLineNotListed},
    {"history -s metar", ownLineNotListed},
    {"windtemp KTRI", windtempNote},
    {"windtemp KTRI KATL KBNA", windtempNote},
    {"windtemp KATL --fcst 6", windtempNote},
    {"windtemp KATL --altitude 9000", windtempNote},
    {"windtemp 36.4,-82.4 -d", windtempNote},
    {"windtemp --level high KDEN --at 1800", windtempNote},
    {"route show home --aircraft n172sp", forecastTimes},
    {"route show home --aircraft n172sp --explain", forecastTimes},
    {"route show sewanee -t +45m --aircraft n172sp -l 6500", forecastTimes},
    {"info --near KTRI -r 5",
     "the manual's fix distances do not follow from the positions it prints (HIRAM at 36.4412N 082.4381W lies "
     "3.0 nm from KTRI's 36.4797N 082.3989W, not 2.8)"},
    {"info HMV",
     "the manual's stations near HMV do not follow from the positions printed in its other outputs (KTRI at "
     "36.4797N 082.3989W lies 13 NM from HMV, not 14)"},
    {"info 36.48,-82.40",
     "the manual's KVJI lies 22 NM from 36.48,-82.40; at the position its list near KTRI prints it lies 21"},
    {"airport --route home -r 10",
     "the manual's distances from the route do not follow from the positions it prints (KIPJ, KAND, KHKY and "
     "others differ by 0.1 to 0.4 NM), so its order differs too"},
    {"info --route home -r 15",
     "the manual's distances from the route do not follow from the positions it prints (the navaid ATL at 33.6292N "
     "084.4353W lies 0.6 NM from KATL's 33.6367N 084.4279W, the end of leg 2, not 10.4; KFQD at 35.4282N 081.9351W "
     "lies 26.6 NM from leg 1, not 14.6), so its order and its lists differ too; it also lists KCEU both as an "
     "airport and as a weather station"},
    {"taf -d KTRI KATL", "the manual shows the local times of KTRI's one period of a whole day; the command leaves them out"},
};

// A stretch of stored lines that the command prints otherwise: from the
// stored line `from` up to the next line `until`, which both hold again.
struct Stretch {
    std::string from, until;
};

struct KnownStretches {
    std::vector<Stretch> stretches;
    std::string reason;
};

const Stretch gairmetTable = {"HAZARD   TAG  PROD    FCST  VALID         SEV  ALTITUDE  DUE TO",
                              "36 G-AIRMET advisories."};

const char* const gairmetWords =
    "the manual shows the gairmet step as a table of the service's codes, a form the gairmet command does not have: "
    "it lists the advisories in words, grouped by hazard, as the manual's own gairmet examples show";

// Examples whose stored text differs from the command only in some stretches:
// the lines around them must still be what the command prints.
const std::map<std::string, KnownStretches> knownDifferentStretches = {
    {"dataset run morning", {{gairmetTable}, gairmetWords}},
    {"dataset run morning KBNA --export",
     {{{"  The station reports that it needs maintenance ($); its data may be unreliable.",
        "KCLT 302052Z 00000KT 10SM FEW250 27/09 A3018 RMK AO2 SLP228 T02720094"},
       gairmetTable},
      std::string(gairmetWords) +
          "; and under KBNA's raw report the manual gives the $ the decoded view's explaining sentence, where the "
          "raw view notes \"Maintenance flag ($).\", as the manual's metar -h 6 KTRI example shows"}},
    {"dataset run morning -o morning.txt", {{gairmetTable}, gairmetWords}},
};

// Leaves the known stretches out of both texts: each starts at the same line
// in both, since the lines before it agree, and ends before its `until` line.
void dropStretches(const std::vector<Stretch>& stretches, std::vector<std::string>& printed,
                   std::vector<std::string>& stored) {
    for (const Stretch& stretch : stretches) {
        auto from = std::find(stored.begin(), stored.end(), stretch.from);
        ASSERT_NE(from, stored.end()) << stretch.from;
        std::size_t start = from - stored.begin();
        stored.erase(from, std::find(from, stored.end(), stretch.until));
        if (printed.size() < start) return;
        printed.erase(printed.begin() + start, std::find(printed.begin() + start, printed.end(), stretch.until));
    }
}

// The lines shown in place of examples whose stored output they printed.
std::string exampleOf(const std::string& line) {
    for (const char* example : {"airsigmet --hazard=ice --level 12000", "cwa -z ts", "pirep -a 30000 KORD",
                                "airsigmet --near KORD --radius 300", "airsigmet --state IL",
                                "cwa --near KDEN --radius 200", "cwa --state CO"})
        if (ManualSamples::ShownAs(example) == line) return example;
    return line;
}

// The cases made to reproduce the manual's examples; others run the same
// lines against failing services or other saved data on purpose.
bool reproducesTheManual(const std::string& caseName) {
    static const std::set<std::string> others = {"stations_abb",         "stations_find",      "distance_leg_tables",
                                                 "distance_saved_route", "route_show_winds",   "route_show_aircraft",
                                                 "route_edit_sequence"};
    return caseName.find("_examples") != std::string::npos || others.count(caseName) > 0;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using PrintedLines = std::vector<std::pair<std::string, std::vector<std::string>>>;

std::vector<std::string> withoutEmptyEnds(std::vector<std::string> lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    return lines;
}

// What each step of a dataset run printed: the lines under its step line
// "=== [k/N] STEP ===", the run's summary line after the last step left out.
// A dataset run only prints the pages that the line would open at the prompt,
// as the manual's capture did, so the page examples reproduce as its steps.
PrintedLines stepsOfRun(const std::vector<std::string>& lines) {
    static const Regex stepLine(R"(^=== \[\d+/\d+\] (.*) ===$)");
    PrintedLines steps;
    RegexMatch match;
    for (const std::string& line : lines) {
        if (stepLine.Search(line, match)) steps.emplace_back(match.Group(1), std::vector<std::string>{});
        else if (!steps.empty()) steps.back().second.push_back(line);
    }
    if (!steps.empty()) {
        std::vector<std::string>& last = steps.back().second;
        last = withoutEmptyEnds(last);
        if (!last.empty()) last.pop_back();
    }
    for (auto& step : steps) step.second = withoutEmptyEnds(step.second);
    return steps;
}

// What the case printed for each of its input lines (and each step of a
// dataset run that is not a manual example itself), empty lines at both ends dropped.
PrintedLines printedPerLine(const fs::path& folder) {
    std::vector<std::string> inputs = Strings::Lines(readFile(folder / "input.txt"));
    std::string expected = readFile(folder / "expected.txt");
    static const Regex prompt(R"(\d\d-\d\d \d\d:\d\dZ \([^)]*\) > )");
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (const RegexMatch& match : prompt.FindAll(expected)) {
        pieces.push_back(expected.substr(from, match.Start() - from));
        from = match.End();
    }
    pieces.push_back(expected.substr(from));
    PrintedLines printed;
    for (std::size_t i = 0; i < inputs.size() && i + 1 < pieces.size(); ++i) {
        std::vector<std::string> lines;
        for (const std::string& line : Strings::Lines(pieces[i + 1])) {
            std::string kept = line;
            while (!kept.empty() && kept.back() == ' ') kept.pop_back();
            lines.push_back(kept);
        }
        printed.emplace_back(inputs[i], withoutEmptyEnds(lines));
        // A run that is an example of its own is compared whole; its steps
        // ran against that example's data, not the manual's step examples'.
        bool runIsAnExample = false;
        ManualSamples::Find(inputs[i], runIsAnExample);
        if (inputs[i].starts_with("dataset run ") && !runIsAnExample)
            for (auto& step : stepsOfRun(lines)) printed.push_back(std::move(step));
    }
    return printed;
}

TEST(ManualSamples, StoredOutputsAreWhatTheCommandsPrint) {
    std::set<std::string> reproduced;
    for (const auto& entry : fs::directory_iterator(fs::path(QUILLWING_TESTS_DIR) / "e2e" / "cases")) {
        if (!reproducesTheManual(entry.path().filename().string())) continue;
        for (auto& [line, printed] : printedPerLine(entry.path())) {
            std::string example = exampleOf(line);
            bool known = false;
            std::vector<std::string> stored = ManualSamples::Find(example, known);
            if (!known || knownDifferences.count(example)) continue;
            auto partly = knownDifferentStretches.find(example);
            if (partly != knownDifferentStretches.end())
                ASSERT_NO_FATAL_FAILURE(dropStretches(partly->second.stretches, printed, stored));
            // A cut output stores the first lines and a marker for the rest.
            const std::string& last = stored.back();
            if (last.rfind("... (", 0) == 0 && printed.size() >= stored.size()) {
                printed.resize(stored.size() - 1);
                printed.push_back(last);
            }
            EXPECT_EQ(printed, stored) << example << " in " << entry.path().filename();
            reproduced.insert(example);
        }
    }
    // The commands built so far reproduce at least the manual's examples of
    // metar, taf, pirep, gairmet, the advisories, the dataset runs (those apart
    // from their known stretches) and the pages only printed.
    for (const char* example : {"metar -d KTRI KATL", "taf --route home --summary", "pirep KORD", "gairmet", "isigmet", "cwa -z ts",
                                "airsigmet --state IL", "fcstdisc --list", "areafcst", "mis ZKC", "abb -c TS",
                                "distance KTRI KATL KDEN --speed 120", "dataset list", "find bristol",
                                "find --country=US --state=NY", "find --near KUOS -r 30 -s TN --limit 5",
                                "airport KTRI", "info KTRI HMV ACABE --brief", "wx KTRI KATL", "dataset run morning",
                                "dataset run morning KBNA --export", "dataset run morning -o morning.txt",
                                "chart gairmet", "chart turb ice", "chart --diagram KTRI", "airport KTRI --diagram",
                                "info KTRI --diagram", "gairmet --map", "history 100", "time", "time KTRI KATL"})
        EXPECT_TRUE(reproduced.count(example)) << example;
}

}  // namespace
