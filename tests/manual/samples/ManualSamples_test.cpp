#include "manual/samples/ManualSamples.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>


namespace {

// One example line as the manual describes its stored output.
struct Described {
    std::string key;
    std::size_t lines = 0;
    std::string cut;                               // "no" when the output is not cut
    std::map<std::size_t, std::string> quoted;     // line number -> text
};

// The descriptions in tests/fixtures/manual/sample_quotes.txt, in manual order.
std::vector<Described> describedOutputs() {
    std::ifstream in(std::string(QUILLWING_TESTS_DIR) + "/fixtures/manual/sample_quotes.txt");
    std::vector<Described> all;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("@@example ", 0) == 0) {
            all.emplace_back();
            all.back().key = line.substr(10);
        } else if (line.rfind("lines ", 0) == 0) {
            all.back().lines = std::stoul(line.substr(6));
        } else if (line.rfind("cut ", 0) == 0) {
            all.back().cut = line.substr(4);
        } else {
            std::size_t blank = line.find(' ');
            all.back().quoted[std::stoul(line.substr(0, blank))] = line.substr(blank + 1);
        }
    }
    return all;
}

bool isCutMarker(const std::string& line) {
    return line.rfind("... (", 0) == 0 && line.size() > 17 && line.substr(line.size() - 12) == " more lines)";
}

TEST(ManualSamples, EveryExampleGivesItsDescribedOutput) {
    std::vector<Described> all = describedOutputs();
    ASSERT_EQ(all.size(), 186u);
    std::map<std::string, int> perWord;
    for (const Described& d : all) {
        bool known = false;
        std::vector<std::string> lines = ManualSamples::Find(d.key, known);
        EXPECT_TRUE(known) << d.key;
        ASSERT_EQ(lines.size(), d.lines) << d.key;
        for (const auto& [number, text] : d.quoted)
            EXPECT_EQ(lines[number - 1], text) << d.key << ", line " << number;
        if (d.cut == "no") {
            for (const std::string& line : lines) EXPECT_FALSE(isCutMarker(line)) << d.key << ": " << line;
        } else {
            EXPECT_EQ(lines.back(), d.cut) << d.key;
        }
        for (const std::string& line : lines) {
            EXPECT_TRUE(line.empty() || line.back() != ' ') << d.key << ": trailing blank in \"" << line << "\"";
        }
        EXPECT_LE(lines.size(), 61u) << d.key;
        ++perWord[d.key.substr(0, d.key.find(' '))];
    }
    const std::map<std::string, int> entries = {
        {"abb", 6},      {"about", 3},     {"aircraft", 11}, {"airport", 12},  {"airportdata", 1}, {"airsigmet", 6},
        {"areafcst", 2}, {"chart", 5},     {"convert", 4},   {"cwa", 5},       {"dataset", 14},    {"distance", 5},
        {"fcstdisc", 5}, {"feature", 3},   {"find", 5},      {"fuel", 5},      {"gairmet", 11},    {"history", 3},
        {"info", 15},    {"isigmet", 4},   {"metar", 9},     {"mis", 2},       {"obstacle", 5},    {"pirep", 9},
        {"route", 14},   {"taf", 8},       {"time", 2},      {"windtemp", 6},  {"wx", 6}};
    EXPECT_EQ(perWord, entries);
}

TEST(ManualSamples, TableFunctionsAnswerOnlyTheirOwnKeys) {
    bool known = false;
    EXPECT_EQ(ManualSamples::Samples_metar("metar KTRI", known).size(), 2u);
    EXPECT_TRUE(known);
    EXPECT_TRUE(ManualSamples::Samples_metar("taf KTRI", known).empty());
    EXPECT_FALSE(known);
    EXPECT_EQ(ManualSamples::Samples_gairmet("gairmet --map", known).size(), 61u);
    EXPECT_TRUE(known);
    EXPECT_TRUE(ManualSamples::Samples_gairmet("metar KTRI", known).empty());
    EXPECT_FALSE(known);
}

TEST(ManualSamples, LinesThatAreNoKeyFindNothing) {
    const std::string lines[] = {
        "  abb ovc",          // leading blanks reach the table but equal no key
        "abb ovc ",           // a trailing blank
        "abb  ovc",           // a doubled blank
        "abb\tovc",           // a tab makes the whole line the command word
        "ABB ovc",            // the table of the lower-case word, but no key in capitals
        "quit",               // an alias has no table
        "prefs units metric", "export --man", "help metar",  // words without a table
        "",
        "distance KTRI KATL KDEN --speed 12",  // one character short
        "abb ovcx",                            // one character more
        "abb ovc more",                        // a key followed by more words
        "distance KATL KTRI", "convert -km -sm 50", "about -v", "abb -tsra", "about more",
        "metar  KTRI", "metar KTRI ", "gairmet  --map", "gairmet --map ", "windtemp KTRI ",
        "time KATL KTRI", "time KTRI",
    };
    for (const std::string& line : lines) {
        bool known = true;
        EXPECT_TRUE(ManualSamples::Find(line, known).empty()) << "\"" << line << "\"";
        EXPECT_FALSE(known) << "\"" << line << "\"";
    }
}

TEST(ManualSamples, FindAlwaysWritesTheFlagAndHandsOutFreshArrays) {
    bool known = false;
    std::vector<std::string> first = ManualSamples::Find("abb ovc", known);
    EXPECT_TRUE(known);
    EXPECT_EQ(first, std::vector<std::string>{"OVC = overcast"});
    first[0] = "changed";
    EXPECT_EQ(ManualSamples::Find("abb ovc", known), std::vector<std::string>{"OVC = overcast"});
    known = true;
    ManualSamples::Find("abb xyz", known);
    EXPECT_FALSE(known);
}

TEST(ManualSamples, SharedOutputsAreEqual) {
    bool known = false;
    struct Pair { const char* a; const char* b; };
    const Pair pairs[] = {
        {"distance --route home", "distance KTRI KCLT KATL"},
        {"airsigmet --hazard=ice --level 12000", "airsigmet"},
        {"airsigmet -z conv", "airsigmet"},
        {"cwa -z ts", "cwa"},
        {"feature -n KTRI -r 10", "feature --near KTRI"},
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(ManualSamples::Find(p.a, known), ManualSamples::Find(p.b, known)) << p.a;
    std::vector<std::string> history = ManualSamples::Find("history", known);
    for (std::size_t i = 0; i < 50; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%5zu  ", i + 83);
        EXPECT_EQ(history[i].substr(0, 7), number) << i;
    }
}

TEST(ManualSamples, ShownAsGivesTheCapturedLineForSevenExamples) {
    struct Case { const char* example; const char* shown; };
    const Case cases[] = {
        {"airsigmet --hazard=ice --level 12000", "airsigmet --hazard=conv --level 12000"},
        {"cwa -z ts", "cwa -z turb"},
        {"pirep -a 30000 KORD", "pirep -a 30000 KATL"},
        {"airsigmet --near KORD --radius 300", "airsigmet --near KATL --radius 900"},
        {"airsigmet --state IL", "airsigmet --state TX"},
        {"cwa --near KDEN --radius 200", "cwa --near KSEA --radius 600"},
        {"cwa --state CO", "cwa --state OK"},
        {"cwa -z turb", ""},
        {" cwa -z ts", ""},
        {"metar KTRI", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ManualSamples::ShownAs(c.example), c.shown) << c.example;
        if (*c.shown) {
            bool known = false;
            EXPECT_FALSE(ManualSamples::Find(c.example, known).empty()) << c.example;
            EXPECT_TRUE(known);
        }
    }
}

}  // namespace
