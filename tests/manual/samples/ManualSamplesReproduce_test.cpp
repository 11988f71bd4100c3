// The stored outputs of the manual against what the commands print. Every
// stored example is named here with the whole-program case (tests/e2e/cases)
// that runs it, or the line shown in its place, and that case must print the
// stored lines. Where the stored text is known to differ from the command,
// the example also stands in the list of documented differences, which names
// the stretches of lines that differ and why; every other line is compared.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "common/Regex.h"
#include "common/Strings.h"
#include "common/Version.h"
#include "manual/samples/ManualSampleTexts.h"
#include "manual/samples/ManualSamples.h"

namespace fs = std::filesystem;

namespace {

// The examples each case reproduces, in the order the case runs them.
struct CaseExamples {
    // Folder under e2e/cases of the tests folder; printedPerLine reads its input.txt and
    // expected.txt.
    std::string caseName;
    // Each example is looked up among all the lines the case printed, so the order here is not
    // checked. Across the whole list, an example may be named by one case only.
    std::vector<std::string> examples;
};

// Drives the parameterised StoredExample test, one instance per entry.
const std::vector<CaseExamples> casesOfExamples = {
    {"about_examples", {"about", "about --version", "about --log"}},
    {"aircraft_examples",
     {"aircraft add n172sp --type \"Cessna 172S\" --speed 120 --burn 9 --fuel 53 --reserve 45 --altitude 8000 "
      "--climb 700",
      "aircraft add n55 -y \"Beech Baron\" -s 190 -b 28 -f 136 -l FL100", "aircraft list", "aircraft show n172sp",
      "aircraft edit n172sp --burn 8.5 --taxi 1.5", "aircraft edit n172sp --clear taxi", "aircraft copy n172sp skyhawk",
      "aircraft rename n55 baron", "aircraft default baron", "aircraft default --off", "aircraft delete skyhawk"}},
    {"airport_examples",
     {"airport KTRI", "airport KTRI KATL", "airport KATL --runway", "airport KTRI --charts", "airport KTRI --freq",
      "airport KTRI --runways --contacts", "airport KTRI --nearest", "airport KTRI KATL --brief",
      "airport KTRI --runway 27", "airport --near KTRI -r 25", "airport --route home -r 10", "airport KTRI --diagram"}},
    {"airportdata_examples", {"airportdata -c"}},
    {"airsigmet_examples",
     {"airsigmet", "airsigmet --hazard=ice --level 12000", "airsigmet --near KORD --radius 300",
      "airsigmet --route home", "airsigmet --state IL", "airsigmet -z conv"}},
    {"areafcst_examples", {"areafcst", "areafcst aksouth akpanhandle"}},
    {"chart_examples", {"chart --list", "chart --find ice", "chart gairmet", "chart turb ice", "chart --diagram KTRI"}},
    {"cwa_examples_alaska", {"cwa", "cwa -z ts", "cwa --near KDEN --radius 200"}},
    {"cwa_examples_units", {"cwa ZJX ZAB", "cwa --state CO"}},
    {"dataset_examples",
     {"dataset add trip --last 3", "dataset add morning \"metar ${1:KTRI} KCLT\" \"taf ${1:KTRI}\" \"airsigmet\"",
      "dataset list", "dataset show morning", "dataset edit morning --append \"windtemp\"",
      "dataset edit morning --insert 2 \"pirep\"", "dataset edit morning --replace 3 \"gairmet\"",
      "dataset edit morning --remove 2", "dataset copy morning evening", "dataset rename evening night",
      "dataset delete night"}},
    {"dataset_examples_runs",
     {"dataset run morning", "dataset run morning KBNA --export", "dataset run morning -o morning.txt"}},
    {"distance_leg_tables",
     {"distance KTRI KATL", "distance KTRI KCLT KATL", "distance 36.47,-82.40 KATL",
      "distance KTRI KATL KDEN --speed 120"}},
    {"distance_saved_route", {"distance --route home"}},
    {"fcstdisc_examples",
     {"fcstdisc KMRX", "fcstdisc --full KEAX", "fcstdisc --list", "fcstdisc --state TN",
      "fcstdisc --near KTRI --radius 150"}},
    {"feature_examples", {"feature --near KTRI", "feature -n KTRI -r 10", "feature --route home -r 5 --limit 3"}},
    {"find_examples", {"find --country=US --state=NY", "find --near KUOS -r 30 -s TN --limit 5"}},
    {"fuel_examples",
     {"fuel -d 250 -s 120 -b 9", "fuel -d 250 -s 120 -b 9 -w 15 -r 30", "fuel --route home -s 120 -b 9",
      "fuel --aircraft n172sp -d 250", "fuel --route home --aircraft n172sp -w 15"}},
    {"gairmet_examples",
     {"gairmet", "gairmet -z ice", "gairmet KDEN KORD", "gairmet --near KTRI --radius 50",
      "gairmet --near KTRI KATL KBNA", "gairmet --state TN", "gairmet --altitude 9000", "gairmet --at 1800 -z ice",
      "gairmet --route home", "gairmet -p sierra -f 3", "gairmet --map"}},
    {"history_examples", {"history 100", "history", "history -s metar"}},
    {"info_examples",
     {"info KTRI", "info HMV", "info 36.48,-82.40", "info KTRI KATL", "info BUSCH", "info KTRI --charts",
      "info --near KTRI -r 5", "info KTRI --freq", "info KTRI --runways --contacts", "info HMV --navfreq",
      "info BUSCH --from KTRI", "info KTRI HMV ACABE --brief", "info --route home -r 15", "info KTRI --diagram"}},
    {"info_examples_position", {"info 36.48,-82.40 --airspace --sun"}},
    {"isigmet_examples", {"isigmet", "isigmet --summary", "isigmet -z va", "isigmet LF"}},
    {"manual_examples_misc",
     {"taf KTRI", "taf -d KTRI KATL", "taf -d KATL --at 1800", "taf --summary KTRI KATL KDEN", "abb tempo",
      "convert -f 20", "convert -km 100", "convert -kt 120", "convert -sm -km 50"}},
    {"metar_examples_decoded", {"metar -d KTRI KATL", "metar -d KATL -h 3 --runway 8L", "metar -d KATL --runway"}},
    {"metar_examples_places", {"metar --route home --summary", "metar --near KTRI --radius 40 --count 3"}},
    {"metar_examples_raw", {"metar KTRI", "metar -h 6 KTRI", "metar KTRI,KCLT"}},
    {"metar_examples_summary", {"metar --summary KTRI KATL KBOS"}},
    {"mis_examples", {"mis", "mis ZKC"}},
    {"obstacle_examples",
     {"obstacle --near KTRI -r 5", "obstacle -n KTRI -r 10 -m 100", "obstacle --route home -r 2 --limit 3",
      "obstacle --near KTRI -r 10 --sort distance", "obstacle --near KTRI -r 10 --sort name --reverse"}},
    {"pirep_examples_places",
     {"pirep -e -n 36.5,-82.4 -r 30", "pirep --near KTRI --radius 50", "pirep --route home -r 40 --limit 5 --type turb",
      "pirep --state TN --limit 3"}},
    {"pirep_examples_stations",
     {"pirep KORD", "pirep -d 50 -h 3 KORD", "pirep -a 30000 KORD", "pirep -i lgt -d 200 KATL",
      "pirep -i mod --bbox 36,-90,42,-80"}},
    {"route_edit_sequence",
     {"route add home KTRI KCLT KATL", "route add --replace home KTRI KBNA KATL", "route add --append home KMEM",
      "route add --insert 2 home KCLT", "route add --remove home KBNA 3", "route edit -a home KBHM"}},
    {"route_examples_delete", {"route delete home"}},
    {"route_show_aircraft",
     {"route show home --aircraft n172sp", "route show home --aircraft n172sp --explain",
      "route show sewanee -t +45m --aircraft n172sp -l 6500"}},
    {"route_show_winds",
     {"route show home", "route show home -l 8000 -s 120", "route show home -t 1830Z -l FL080 -s 140",
      "route show sewanee -t +45m -l 6500 -s 110"}},
    {"stations_abb", {"abb ovc", "abb -c TS", "abb ta", "abb mtn obscn", "abb -- -tsra"}},
    {"stations_find", {"find bristol", "find -s TN -l bristol", "find --near KTRI -r 25"}},
    {"taf_examples_places", {"taf --route home --summary", "taf --near KTRI --radius 40 --count 2"}},
    {"taf_examples_runways", {"taf KATL --at 1800-2100 --runway 8L --limit 15", "taf KATL --at 1800 --runway"}},
    {"time_examples", {"time", "time KTRI KATL"}},
    {"windtemp_examples_decoded", {"windtemp KATL --altitude 9000", "windtemp 36.4,-82.4 -d"}},
    {"windtemp_examples_table",
     {"windtemp KTRI", "windtemp KTRI KATL KBNA", "windtemp KATL --fcst 6", "windtemp --level high KDEN --at 1800"}},
    {"wx_examples", {"wx KTRI", "wx KTRI KATL", "wx --near KTRI -r 25", "wx KTRI --metar", "wx KTRI --sun",
                     "wx KTRI KATL --brief"}},
};

// Takes the lines by value and trims empty lines from both ends, keeping inner empty lines. An
// all-empty input gives an empty vector.
std::vector<std::string> withoutEmptyEnds(std::vector<std::string> lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    return lines;
}

// The found flag is discarded. The stored lines are trimmed like the printed ones, so blank edges
// never cause a mismatch.
std::vector<std::string> storedOutput(const std::string& example) {
    bool known = false;
    return withoutEmptyEnds(ManualSamples::Find(example, known));
}

// A stretch of lines that the command prints otherwise than the manual: the
// stored lines from the line `from` up to the next line `until`, against the
// printed lines from the same place up to the same `until` line. Without
// `from` the stored text has no line there and the command prints lines it
// lacks; without `until` the stretch runs to the end of both.
struct Stretch {
    // With no from, the stored start is the until line, so the stretch is empty on the stored
    // side. With no until, the stretch runs to the end. The until line itself is never part of the
    // stretch and stays compared.
    std::optional<std::string> from, until;
};

// Both names are the same nullopt; they only make the tables read as "no stored line" at a start
// and "the end" at an end.
const std::nullopt_t noStoredLine = std::nullopt;
const std::nullopt_t theEnd = std::nullopt;

struct Difference {
    // Dropped in order by dropStretches; each must start at or after where the previous one
    // started.
    std::vector<Stretch> stretches;
    // Appears in no comparison; only its non-emptiness is checked.
    std::string reason;
};

// The climb line as stored, used as the start of climbWording.
const std::string climbLine = "  Time to climb:       0:11 from sea level to the cruise altitude, at a constant rate";
const std::string savedLine = "  Saved 2026-10-30 13:36, last changed 2026-10-30 13:36 (local time).";
// Runs from the stored climb line up to the saved line, which stays compared.
const Stretch climbWording = {climbLine, savedLine};
// Runs from the note's last stored line to the end of both texts.
const Stretch explainTail = {"  estimates only.", theEnd};
const char* const climbAndTail =
    "the manual words the climb line \"from sea level to the cruise altitude\" where the command says \"to the "
    "cruise altitude\", and ends with \"  estimates only.\", the last line of the note that only --explain prints";
const char* const explainTailOnly =
    "the manual ends with \"  estimates only.\", the last line of the note that only --explain prints";

// Runs to the end, so a note wrapped at a different place is not compared line by line.
const Stretch windtempNoteLines = {
    "Model forecast (NOAA GFS, via Open-Meteo), not an official FD bulletin; those are no longer", theEnd};
const char* const windtempNote =
    "the manual's capture breaks the source note before \"issued\"; the command wraps it at the console width";

// Paired with stretches that start at the stored control-character line or at the cut marker and
// run to the end.
const char* const bulletinEnd =
    "the manual's capture ends the discussion with the ETX that closes the bulletin, on a line of its own (among "
    "the lines it cuts, for the whole discussion); the command drops the control characters of an answer";

const char* const forecastTimes =
    "the manual names the valid times of the winds-aloft forecasts; the command names the model they come from";

// Ends before the advisory count line, so that line is still compared after the table is left out.
const Stretch gairmetTable = {"HAZARD   TAG  PROD    FCST  VALID         SEV  ALTITUDE  DUE TO",
                              "36 G-AIRMET advisories."};
const char* const gairmetWords =
    "the manual shows the gairmet step as a table of the service's codes, a form the gairmet command does not have: "
    "it lists the advisories in words, grouped by hazard, as the manual's own gairmet examples show";

const char* const answerNotEchoed =
    "the manual shows the answer y typed after the question, and the next message on a line of its own; a piped "
    "answer is not echoed, so the message follows the question on its line";

const char* const ownLineNotListed =
    "the manual's history ends before the line that asked for it; typed at the prompt, the line is stored before it "
    "runs and so is listed too, which moves the window of the last 50 by one";

// The rows of the manual's country list that hold a name other than the
// program's country table gives; each stretch runs up to the next row that agrees.
std::vector<Stretch> countryNameRows() {
    // Rows exactly as stored, two columns side by side. A stored line counts as named only when it
    // equals one of these strings.
    const std::vector<std::string> rows = {
        "AG Antigua and Barbuda             LA Lao People's Democratic Republic",
        "AL Albania                         LC Saint Lucia",
        "BA Bosnia and Herzegovina          MF Saint Martin",
        "BI Burundi                         MO Macao",
        "BL Saint Barthélemy                MQ Martinique",
        "BN Brunei Darussalam               MS Montserrat",
        "CD Congo, Democratic Republic of theNE Niger",
        "CG Congo                           NG Nigeria",
        "CI Cote d'Ivoire                   NL Netherlands",
        "CV Cabo Verde                      PE Peru",
        "CW Curacao                         PF French Polynesia",
        "CZ Czechia                         PK Pakistan",
        "DJ Djibouti                        PM Saint Pierre and Miquelon",
        "DM Dominica                        PS Palestine, State of",
    };
    // Evaluated while documentedDifferences is built, before any test runs.
    const std::vector<std::string> stored = storedOutput("airportdata -c");
    std::vector<Stretch> stretches;
    auto named = [&](const std::string& line) { return std::find(rows.begin(), rows.end(), line) != rows.end(); };
    // Each run of consecutive named rows becomes one stretch, ending before the first unnamed row,
    // or at the end when the run reaches the last line. Example: stored lines A (named), B
    // (named), C give the stretch {A, C}, and the loop resumes at C.
    for (auto row = stored.begin(); row != stored.end(); ++row) {
        if (!named(*row)) continue;
        auto next = std::find_if_not(row, stored.end(), named);
        stretches.push_back({*row, next == stored.end() ? std::nullopt : std::optional<std::string>(*next)});
        // row is itself named, so next lies past it and next - 1 is never before row; the
        // increment then lands on next.
        row = next - 1;
    }
    return stretches;
}

// Examples whose stored text differs from what the command prints, for the
// reason given; only the stretches named are left out of the comparison.
const std::map<std::string, Difference> documentedDifferences = {
    {"about",
     {{{noStoredLine, "Quillwing is an app for pilots who dig the command line."},
       {noStoredLine, "DATA FROM"},
       {"  Aviation Weather Center (aviationweather.gov): METARs, TAFs, advisories, pilot reports, stations,", ""},
       {"  Built with CMake (cmake.org), SQLite (sqlite.org), libcurl (curl.se), PCRE2 (pcre.org) and PoDoFo "
        "(podofo.github.io).",
        "  Magnetic variation: World Magnetic Model 2025 (NOAA / British Geological Survey)."}},
      "the manual's capture shows its own list of sources and the tools it was built with, and neither the banner "
      "nor the alpha notice that the command prints first"}},
    {"airportdata -c",
     {countryNameRows(),
      "the manual's capture names 16 of its countries otherwise than the program's country table (Bosnia and "
      "Herzegovina for Bosnia, Cote d'Ivoire for Ivory Coast, Saint Lucia for St. Lucia, Czechia for Czech Republic "
      "and so on)"}},
    {"aircraft add n172sp --type \"Cessna 172S\" --speed 120 --burn 9 --fuel 53 --reserve 45 --altitude 8000 "
     "--climb 700",
     {{climbWording, explainTail}, climbAndTail}},
    {"aircraft add n55 -y \"Beech Baron\" -s 190 -b 28 -f 136 -l FL100", {{explainTail}, explainTailOnly}},
    {"aircraft show n172sp", {{climbWording, explainTail}, climbAndTail}},
    {"aircraft edit n172sp --burn 8.5 --taxi 1.5", {{climbWording, explainTail}, climbAndTail}},
    {"aircraft edit n172sp --clear taxi", {{climbWording, explainTail}, climbAndTail}},
    {"aircraft delete skyhawk",
     {{{"Delete aircraft SKYHAWK (Cessna 172S)? (y/n): y",
        "  It had: 120 kt, 8.5 gal/hr, 53.0 gal usable, 45 min reserve, cruise 8,000 ft, 700 ft/min climb"}},
      answerNotEchoed}},
    {"fcstdisc KMRX", {{{"\x03", theEnd}}, bulletinEnd}},
    {"fcstdisc --full KEAX", {{{"... (8 more lines)", theEnd}}, bulletinEnd}},
    {"dataset delete night",
     {{{"Delete dataset NIGHT (4 steps)? (y/n): y",
        "  It had: metar ${1:KTRI} KCLT  |  gairmet  |  airsigmet  |  windtemp"}},
      answerNotEchoed}},
    {"route delete home",
     {{{"Route 'home' deleted.", theEnd}},
      "the manual shows no question, though without --yes the command asks \"Delete route 'home' (3 points)? "
      "(y/n): \" before it deletes"}},
    {"history",
     {{{"   83  airport wsss", "   84  abb ovc"}, {"  132  taf -d ktri", theEnd}}, ownLineNotListed}},
    {"history -s metar", {{{noStoredLine, theEnd}}, ownLineNotListed}},
    {"windtemp KTRI", {{windtempNoteLines}, windtempNote}},
    {"windtemp KTRI KATL KBNA", {{windtempNoteLines}, windtempNote}},
    {"windtemp KATL --fcst 6", {{windtempNoteLines}, windtempNote}},
    {"windtemp KATL --altitude 9000", {{windtempNoteLines}, windtempNote}},
    {"windtemp 36.4,-82.4 -d", {{windtempNoteLines}, windtempNote}},
    {"windtemp --level high KDEN --at 1800", {{windtempNoteLines}, windtempNote}},
    {"route show home --aircraft n172sp",
     {{{"  Winds aloft forecasts valid 10-30 18:00Z, 10-31 00:00Z, 10-31 12:00Z.", ""}}, forecastTimes}},
    {"route show home --aircraft n172sp --explain",
     {{{"  Winds aloft forecasts valid 10-30 18:00Z, 10-31 00:00Z, 10-31 12:00Z, interpolated for position,", ""}},
      forecastTimes}},
    {"route show sewanee -t +45m --aircraft n172sp -l 6500",
     {{{"  Winds aloft forecasts valid 10-30 18:00Z, 10-31 00:00Z, 10-31 12:00Z.", ""}}, forecastTimes}},
    {"info --near KTRI -r 5",
     {{{"HIRAM  RP    36.4412N 082.4381W  2.8 nm SW", ""}},
      "the manual's fix distances do not follow from the positions it prints (HIRAM at 36.4412N 082.4381W lies "
      "3.0 nm from KTRI's 36.4797N 082.3989W, not 2.8; ZUTKO at 36.5525N 082.3946W lies 4.4 nm, not 4.6; JOEYS, "
      "WUVUB and TRICS lie 0.2 to 0.5 nm farther than it says), so their order differs too"}},
    {"info HMV",
     {{{"    KTRI  Bristol/Tri-Cities Arpt            14 NM  W", "    KTNB  Boone/Watauga Med Cntr            27 NM  ESE"}},
      "the manual's stations near HMV do not follow from the positions printed in its other outputs (from HMV at "
      "36.4370N 082.1300W, KTRI at 36.4797N 082.3989W lies 13 NM W, not 14, and KVJI at 36.6872N 082.0370W lies "
      "16 NM NNE, not 18 N)"}},
    {"info 36.48,-82.40",
     {{{"    KVJI  Abingdon/Virginia Highlands Arpt  22 NM  NE", "    KGCY  Greeneville/Greene Cnty           26 NM  SW"}},
      "the manual's KVJI lies 22 NM from 36.48,-82.40; at the position its list near KTRI prints (36.6872N "
      "082.0370W) it lies 21"}},
    {"airport --route home -r 10",
     {{{"K0A9  Elizabethton Muni                METAR       36.3711N 082.1768W  3.5 NM from leg 1 (KTRI > KCLT)", ""}},
      "the manual's distances from the route do not follow from the positions it prints (KIPJ, KAND, KHKY and "
      "others differ by 0.1 to 0.4 NM), so its order differs too"}},
    {"info --route home -r 15",
     {{{"AIRPORTS (26)", "ID    NAME                    REPORTS  POSITION            FROM ROUTE"},
       {"K19A  Jefferson/Jackson Cnty  METAR    34.1740N 083.5610W  7.5 NM from leg 2 (KCLT > KATL)",
        "FIX    TYPE  POSITION            FROM ROUTE"},
       {"GIBSS  S     35.9953N 081.8387W  0.1 NM from leg 1 (KTRI > KCLT)", ""}},
      "the manual's distances from the route do not follow from the positions it prints (the navaid ATL at 33.6292N "
      "084.4353W lies 0.6 NM from KATL's 33.6367N 084.4279W, the end of leg 2, not 10.4; KFQD at 35.4282N 081.9351W "
      "lies 26.6 NM from leg 1, not 14.6), so its order, its lists, their counts and the widths of their columns "
      "differ too; it also lists KCEU both as an airport and as a weather station, and writes CLT's frequency "
      "115.0 where the command writes the service's number 115.0 as 115; the case's answers hold the fixes of the "
      "manual's outputs, not the 329 its heading counts"}},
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

// The version the manual's capture shows; the command shows the build's, as
// the cases show the temporary home's path as ~.
const std::string capturedVersion = "1.0.0.35";

// Reads the whole file in binary mode, so line endings reach the splitting code unchanged.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every example with a stored output, in the order of the sample files.
std::vector<std::string> storedExamples() {
    // A sample-file line starting with this marker names an example, and the rest of the line is
    // the example as typed. Examples come in the order Files() yields the files, then in line
    // order.
    const std::string marker = "@@example ";
    std::vector<std::string> examples;
    for (const auto& [word, text] : ManualSampleTexts::Files())
        for (const std::string& line : Strings::Lines(std::string(text)))
            if (line.starts_with(marker)) examples.push_back(line.substr(marker.size()));
    return examples;
}

// The example whose stored output the line prints: the line itself, or the
// example it is shown in place of.
std::string exampleOf(const std::string& line) {
    // Static, so the sample texts are scanned once, on the first call.
    static const std::vector<std::string> examples = storedExamples();
    for (const std::string& example : examples)
        if (ManualSamples::ShownAs(example) == line) return example;
    return line;
}

using PrintedLines = std::vector<std::pair<std::string, std::vector<std::string>>>;

// What each step of a dataset run printed: the lines under its step line
// "=== [k/N] STEP ===", the run's summary line after the last step left out.
// A dataset run only prints the pages that the line would open at the prompt,
// as the manual's capture did, so the page examples reproduce as its steps.
PrintedLines stepsOfRun(const std::vector<std::string>& lines) {
    // Group 1 captures the step's command; the step line itself is not kept among the step's
    // lines.
    static const Regex stepLine(R"(^=== \[\d+/\d+\] (.*) ===$)");
    PrintedLines steps;
    RegexMatch match;
    for (const std::string& line : lines) {
        // Lines before the first step line belong to no step and are dropped.
        if (stepLine.Search(line, match)) steps.emplace_back(match.Group(1), std::vector<std::string>{});
        else if (!steps.empty()) steps.back().second.push_back(line);
    }
    // Only the last step holds the run's closing summary. Example: last-step lines "a", "b", "",
    // "Summary", "" are trimmed to end at "Summary", the pop removes it, and the trim below leaves
    // "a", "b".
    if (!steps.empty()) {
        std::vector<std::string>& last = steps.back().second;
        last = withoutEmptyEnds(last);
        if (!last.empty()) last.pop_back();
    }
    for (auto& step : steps) step.second = withoutEmptyEnds(step.second);
    return steps;
}

// What the case printed for each of its input lines (and each step of a
// dataset run that is not a manual example itself), empty lines at both
// ends and blanks at line ends dropped, the build's version written as the
// capture's.
PrintedLines printedPerLine(const fs::path& folder) {
    // The version is rewritten to the captured one before splitting, so version lines compare
    // equal to the stored text.
    std::vector<std::string> inputs = Strings::Lines(readFile(folder / "input.txt"));
    std::string expected = Strings::ReplaceAll(readFile(folder / "expected.txt"),
                                               "Quillwing " + Version::CurrentAppVersion(), "Quillwing " + capturedVersion);
    // A prompt is two digits, a dash, two digits, a time ending in Z, a parenthesised part and " >
    // ". Splitting the transcript at every prompt gives the text before the first prompt, then one
    // piece per input line.
    static const Regex prompt(R"(\d\d-\d\d \d\d:\d\dZ \([^)]*\) > )");
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (const RegexMatch& match : prompt.FindAll(expected)) {
        pieces.push_back(expected.substr(from, match.Start() - from));
        from = match.End();
    }
    pieces.push_back(expected.substr(from));
    PrintedLines printed;
    // Piece i + 1 is the output of input i, and pieces[0] is skipped. Inputs with no prompt left
    // after them get no entry.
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
        // Called only for its flag: whether the whole run line has a stored output of its own.
        ManualSamples::Find(inputs[i], runIsAnExample);
        // Step entries follow the run's own entry, so a step such as a metar line can match its
        // stored example through exampleOf.
        if (inputs[i].starts_with("dataset run ") && !runIsAnExample)
            for (auto& step : stepsOfRun(lines)) printed.push_back(std::move(step));
    }
    return printed;
}

// A cut output stores its first lines and the marker "... (N more lines)"
// for the rest: the printed lines past the stored ones become that marker.
void cutLikeTheStored(std::vector<std::string>& printed, const std::vector<std::string>& stored) {
    // Only applies when the stored output ends with the marker; otherwise the printed lines are
    // compared whole.
    static const Regex marker(R"(^\.\.\. \(\d+ more lines\)$)");
    RegexMatch match;
    if (stored.empty() || !marker.Search(stored.back(), match)) return;
    // Example: 20 stored lines plus the marker give shown = 20. Then 28 printed lines keep their
    // first 20 and gain "... (8 more lines)". When no more than 20 were printed, nothing changes
    // and the comparison reports the difference.
    std::size_t shown = stored.size() - 1;
    if (printed.size() <= shown) return;
    std::size_t more = printed.size() - shown;
    printed.resize(shown);
    printed.push_back("... (" + std::to_string(more) + " more lines)");
}

// For failure messages; an absent end reads as (none).
std::string describe(const std::optional<std::string>& line) { return line ? "\"" + *line + "\"" : "(none)"; }

// Leaves the stretches out of both texts, in order; the lines before each
// agree, so a stretch starts at the same place in both. Fails when a
// stretch cannot be found or prints what the manual stores.
void dropStretches(const std::vector<Stretch>& stretches, std::vector<std::string>& printed,
                   std::vector<std::string>& stored) {
    // The start of the previous stretch. That stretch is erased from both texts, so the next one
    // is searched from the same index.
    std::size_t position = 0;
    for (const Stretch& stretch : stretches) {
        // Clamped to the stored size before an iterator is made from it.
        auto searchFrom = stored.begin() + static_cast<std::ptrdiff_t>(std::min(position, stored.size()));
        // With no from, the stored start is the until line, giving an empty stored stretch that
        // covers only lines the command prints in its place. With neither end, it is the end of
        // the stored text.
        auto storedStart = stretch.from ? std::find(searchFrom, stored.end(), *stretch.from)
                           : stretch.until ? std::find(searchFrom, stored.end(), *stretch.until)
                                           : stored.end();
        // A from line must be found, and without one an until line must be found; a stretch with
        // neither always passes.
        ASSERT_TRUE(stretch.from ? storedStart != stored.end() : !stretch.until || storedStart != stored.end())
            << "the stored output has no line " << describe(stretch.from ? stretch.from : stretch.until);
        auto storedEnd = stretch.until ? std::find(storedStart, stored.end(), *stretch.until) : stored.end();
        ASSERT_TRUE(!stretch.until || storedEnd != stored.end())
            << "the stored output has no line " << describe(stretch.until) << " after " << describe(stretch.from);
        // The printed stretch starts at the same index, which holds only when the lines before it
        // agree in both texts. If they do not, the final comparison fails.
        position = static_cast<std::size_t>(storedStart - stored.begin());
        ASSERT_LE(position, printed.size()) << "the command printed fewer lines than come before "
                                            << describe(stretch.from);
        auto printedStart = printed.begin() + static_cast<std::ptrdiff_t>(position);
        // The printed end is searched from the same start, so the two sides may differ in length,
        // for example a note wrapped into four printed lines against three stored.
        auto printedEnd = stretch.until ? std::find(printedStart, printed.end(), *stretch.until) : printed.end();
        ASSERT_TRUE(!stretch.until || printedEnd != printed.end())
            << "the command printed no line " << describe(stretch.until) << " after the stretch from "
            << describe(stretch.from);
        std::vector<std::string> storedPart(storedStart, storedEnd), printedPart(printedStart, printedEnd);
        // Each dropped stretch must still differ, so that a stretch that no longer differs is
        // reported.
        EXPECT_NE(storedPart, printedPart) << "the stretch from " << describe(stretch.from)
                                           << " now prints what the manual stores: take it out";
        stored.erase(storedStart, storedEnd);
        // After both erases, the lines following the stretch sit at the same index in both texts
        // again.
        printed.erase(printedStart, printedEnd);
    }
}

// Compares what the case printed for the example with the stored output,
// but for the stretches of a documented difference.
void expectStored(const std::string& example, std::vector<std::string> printed) {
    // For a listed example, the whole printed text must still differ from the stored one. Then the
    // stretches are removed, and a fatal failure in dropStretches stops here before misaligned
    // texts are compared.
    std::vector<std::string> stored = storedOutput(example);
    auto difference = documentedDifferences.find(example);
    if (difference != documentedDifferences.end()) {
        std::vector<std::string> whole = printed;
        // Cut like the stored text first, so an output that matches only after the cut is noticed
        // too.
        cutLikeTheStored(whole, stored);
        EXPECT_NE(whole, stored) << example << " now prints its stored output: take it out of the differences";
        ASSERT_NO_FATAL_FAILURE(dropStretches(difference->second.stretches, printed, stored)) << example;
    }
    // Cutting happens after the stretches are dropped, so only the remaining printed lines are
    // counted. For fcstdisc --full KEAX, the stretch from the marker to the end removes the marker
    // from the stored side, and no cut happens.
    cutLikeTheStored(printed, stored);
    EXPECT_EQ(printed, stored) << example;
}

// Names the case in test names and failure messages.
void PrintTo(const CaseExamples& named, std::ostream* out) { *out << named.caseName; }

// One instance per entry of casesOfExamples; PrintTo names the parameter after its case.
class StoredExample : public ::testing::TestWithParam<CaseExamples> {};

TEST_P(StoredExample, IsWhatItsCasePrints) {
    const CaseExamples& named = GetParam();
    // Cases are read from e2e/cases under the tests folder; a missing expected.txt ends the
    // instance.
    fs::path folder = fs::path(QUILLWING_TESTS_DIR) / "e2e" / "cases" / named.caseName;
    ASSERT_TRUE(fs::exists(folder / "expected.txt")) << "no case " << named.caseName;
    PrintedLines printed = printedPerLine(folder);
    // Every printed entry whose line maps to the example is compared, so an example the case runs
    // twice is checked twice. A count of zero fails.
    for (const std::string& example : named.examples) {
        std::size_t runs = 0;
        for (const auto& [line, lines] : printed) {
            if (exampleOf(line) != example) continue;
            ++runs;
            expectStored(example, lines);
        }
        EXPECT_GT(runs, 0u) << named.caseName << " does not run " << example;
    }
}

// Instances are named after caseName, so each case name must be a valid test name: letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StoredExample, ::testing::ValuesIn(casesOfExamples),
                         [](const auto& info) { return info.param.caseName; });

// Ties the cases to the sample files both ways. Every stored example is named by exactly one case,
// and every named example has a stored output. Each documented difference must be for a stored
// example and have stretches and a reason.
TEST(ManualSamples, EveryStoredExampleIsNamedWithOneCase) {
    std::map<std::string, int> named;
    for (const CaseExamples& entry : casesOfExamples)
        for (const std::string& example : entry.examples) ++named[example];
    const std::vector<std::string> stored = storedExamples();
    for (const std::string& example : stored) {
        auto found = named.find(example);
        // A count of 0 means no case runs the example; a count above 1 means two cases claim it.
        EXPECT_EQ(found == named.end() ? 0 : found->second, 1) << "cases naming " << example;
    }
    const std::set<std::string> storedSet(stored.begin(), stored.end());
    for (const auto& [example, count] : named) EXPECT_TRUE(storedSet.count(example)) << "no stored output: " << example;
    for (const auto& [example, difference] : documentedDifferences) {
        EXPECT_TRUE(storedSet.count(example)) << "no stored output: " << example;
        EXPECT_FALSE(difference.stretches.empty()) << example;
        EXPECT_FALSE(difference.reason.empty()) << example;
    }
}

}  // namespace
