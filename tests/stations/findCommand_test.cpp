/*
 * Tests the find command and the station list of wx against the stations that LoadedListTest
 * loads. run parses a line, sends wx lines to ShowStationsNear and all others to
 * InterpretFindCommand, and returns the captured output split into lines with wrapped messages
 * joined. Cases check whole tables for the manual's examples, filters by state, country,
 * identifier and limit, the refusals that come before any search, the radius of --near and how it
 * is printed, unknown positions and elevations, and database errors that must be reported rather
 * than read as no results.
 */
#include "stations/findCommand.h"

#include <gtest/gtest.h>

#include "command/CommandParser.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "geo/GeoTools.h"
#include "net/WebData.h"
#include "stations/StationTestSupport.h"
#include "stations/airportdataCommand.h"
#include "support/DamagedPages.h"
#include "support/ExtremeValues.h"

using Lines = std::vector<std::string>;

namespace {

class FindCommand : public StationTest::LoadedListTest {
protected:
    // Static, since it uses no member of the fixture.
    static Lines run(const std::string& line) {
        ParsedCommand command = CommandParser::Parse(line);
        EXPECT_TRUE(command.Errors.empty()) << line;
        return StationTest::Unwrapped(StationTest::LinesOf(ShellTest::Printed([&] {
            // The command word chooses the entry point: only wx goes to ShowStationsNear.
            if (command.Name == "wx") findCommand::ShowStationsNear(command);
            else findCommand::InterpretFindCommand(command);
        })));
    }
};

}  // namespace

TEST_F(FindCommand, AnswersLikeTheManualExamples) {
    struct Case { const char* line; Lines output; };
    // In these expected tables a COUNTRY column appears only for the bristol search, whose rows
    // span three countries; with -s the U.S. state notice comes first.
    const Case cases[] = {
        {"find bristol",
         {"LOCATION                 COUNTRY  STATE  ICAO  IATA     LAT      LON  EL(ft)  WX",
          "Argentia/Bristol Fld     CA       NL     CWAR        47.294  -53.993      19  M",
          "Bristol Intl             GB       EN     EGGD  BRS   51.383   -2.719     597  M+T",
          "Bristol/Tri-Cities Arpt  US       TN     KTRI  TRI   36.480  -82.399   1,496  M+T",
          "3 stations found."}},
        {"find -s TN -l bristol",
         {"Showing the U.S. state TN. To search the same code in other countries add --country.",
          "LOCATION                 STATE  ICAO  IATA     LAT      LON  EL(ft)  WX",
          "Bristol/Tri-Cities Arpt  TN     KTRI  TRI   36.480  -82.399   1,496  M+T",
          "1 station found."}},
        {"find --near KTRI -r 25",
         {"LOCATION                          STATE  ICAO  IATA  FAA     LAT      LON  EL(ft)  WX   FROM CENTER",
          "Bristol/Tri-Cities Arpt           TN     KTRI  TRI   TRI  36.480  -82.399   1,496  M+T  0.0 nm N",
          "Elizabethton Muni                 TN     K0A9        0A9  36.371  -82.177   1,571  M    12.6 nm ESE",
          "Abingdon/Virginia Highlands Arpt  VA     KVJI  VJI   VJI  36.687  -82.037   2,086  M    21.4 nm NE",
          "Rogersville/Hawkins Cnty          TN     KRVN        RVN  36.457  -82.885   1,253  -    23.5 nm W",
          "4 stations found within 25 NM of KTRI."}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
}

TEST_F(FindCommand, NarrowsByOptions) {
    struct Case { const char* line; Lines output; };
    // Without --country, -s TN is taken as the U.S. state and the notice is printed; with -c us it
    // is not. --limit 1 cuts the six TN rows to one and adds the note, and tn with -c CA matches
    // no Canadian station.
    const Case cases[] = {
        {"find -s tn",
         {"Showing the U.S. state TN. To search the same code in other countries add --country.",
          "LOCATION                  STATE  ICAO   IATA  FAA     LAT      LON  EL(ft)  WX",
          "Bristol/Tri-Cities Arpt   TN     KTRI   TRI   TRI  36.480  -82.399   1,496  M+T",
          "Elizabethton Muni         TN     K0A9         0A9  36.371  -82.177   1,571  M",
          "Greeneville Mesonet       TN     TNGRE             36.300  -82.900   1,328  M",
          "Knoxville/Tyson Arpt      TN     KTYS   TYS   TYS  35.818  -83.986     984  M+T",
          "Nashville Intl            TN     KBNA   BNA   BNA  36.124  -86.678     597  M+T",
          "Rogersville/Hawkins Cnty  TN     KRVN         RVN  36.457  -82.885   1,253  -",
          "6 stations found."}},
        {"find -s TN -c us --limit 1",
         {"LOCATION                 STATE  ICAO  IATA     LAT      LON  EL(ft)  WX",
          "Bristol/Tri-Cities Arpt  TN     KTRI  TRI   36.480  -82.399   1,496  M+T", "1 station found.",
          "Only the first 1 are shown. Narrow the search with more text or options, or use --limit."}},
        {"find -s nl",
         {"LOCATION              STATE  ICAO  IATA     LAT      LON  EL(ft)  WX",
          "Argentia/Bristol Fld  NL     CWAR        47.294  -53.993      19  M", "1 station found."}},
        {"find -i BN", {"LOCATION        STATE  ICAO  IATA     LAT      LON  EL(ft)  WX",
                        "Nashville Intl  TN     KBNA  BNA   36.124  -86.678     597  M+T", "1 station found."}},
        {"find -c GB", {"LOCATION      STATE  ICAO  IATA     LAT     LON  EL(ft)  WX",
                        "Bristol Intl  EN     EGGD  BRS   51.383  -2.719     597  M+T", "1 station found."}},
        {"find intl -c ca", {"LOCATION              STATE  ICAO  IATA     LAT      LON  EL(ft)  WX",
                             "Toronto/Pearson Intl  ON     CYYZ  YYZ   43.677  -79.631     567  M+T",
                             "1 station found."}},
        {"find tn -c CA", {"No results."}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
}

TEST_F(FindCommand, SearchesFreeTextInNamesIdentifiersStatesAndCountries) {
    struct Case { const char* line; std::size_t rows; const char* countLine; };
    // rows is the expected number of table rows. SEATTLE and Tn show that case does not matter,
    // 0a9 matches an identifier and gb a country; %, _ and a backslash are expected to match
    // nothing rather than act as patterns.
    const Case cases[] = {
        {"find SEATTLE", 1, "1 station found."},
        {"find tri", 1, "1 station found."},
        {"find 0a9", 1, "1 station found."},
        {"find gb", 1, "1 station found."},
        {"find Tn", 6, "6 stations found."},
        {"find xyzzy", 0, nullptr},
        {"find 50%", 0, nullptr},
        {"find _", 0, nullptr},
        {"find \\", 0, nullptr},
    };
    for (const Case& c : cases) {
        Lines output = run(c.line);
        if (c.countLine == nullptr) {
            EXPECT_EQ(output, Lines{"No results."}) << c.line;
            continue;
        }
        // A table is a header, its rows and the count line, hence rows plus two; the assertion
        // ends the case before back() is read from output that is too short.
        ASSERT_EQ(output.size(), c.rows + 2) << c.line;
        EXPECT_EQ(output.back(), c.countLine) << c.line;
    }
}

TEST_F(FindCommand, RefusesBadOptionsBeforeSearching) {
    struct Case { const char* line; Lines output; };
    // Each refusal is the only line printed: no text and no --near, --radius without --near, a
    // limit or radius that is not a positive number, and a place that cannot be located.
    const Case cases[] = {
        {"find", {"Specify text to search for, or use options such as --state or --near. See 'man find'."}},
        {"find --limit 5", {"Specify text to search for, or use options such as --state or --near. See 'man find'."}},
        {"find --radius 5 bristol", {"--radius is used together with --near. See 'man find'."}},
        {"find --limit 0 bristol", {"Option --limit must be greater than zero, but '0' was given."}},
        {"find --limit lots bristol", {"Option --limit requires a number, but 'lots' was given."}},
        {"find --near KTRI -r -5", {"Option --radius must be greater than zero, but '-5' was given."}},
        {"find --near NOWHERE", {"Could not locate 'NOWHERE'."}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
}

TEST_F(FindCommand, NearCutsToTheNearestAndWritesTheRadius) {
    // KTRI at 0.0 nm and K0A9 at 12.6 nm are the two nearest; the output is the header, two rows,
    // the count line and the limit note, five lines.
    Lines cut = run("find --near ktri -r 25 --limit 2");
    ASSERT_EQ(cut.size(), 5u);
    EXPECT_NE(cut[1].find("KTRI"), std::string::npos);
    EXPECT_NE(cut[2].find("K0A9"), std::string::npos);
    EXPECT_EQ(cut[3], "2 stations found within 25 NM of KTRI.");
    EXPECT_EQ(cut[4], "Only the nearest 2 are shown. Use --limit to show more.");

    struct Case { const char* line; const char* countLine; };
    // 12.5 NM leaves out K0A9 at 12.6, and 1,500 NM reaches 17 stations. TNGRE, listed at 26.5 nm
    // from KTRI by info, is out at a radius of 26.5 and in at 27, so the three TN stations become
    // four.
    const Case cases[] = {
        {"find --near KTRI -r 1500", "17 stations found within 1,500 NM of KTRI."},
        {"find --near KTRI -r 12.5", "1 station found within 12.5 NM of KTRI."},
        {"find --near 36.48,-82.399 -r 5", "1 station found within 5 NM of 36.48,-82.399."},
        {"find --near KTRI -r 26.5 -s TN", "3 stations found within 26.5 NM of KTRI."},
        {"find --near KTRI -r 27 -s TN", "4 stations found within 27 NM of KTRI."},
    };
    for (const Case& c : cases) {
        Lines output = run(c.line);
        ASSERT_FALSE(output.empty()) << c.line;
        EXPECT_EQ(output.back(), c.countLine) << c.line;
    }
    // No Canadian station lies within 25 NM of KTRI.
    EXPECT_EQ(run("find --near KTRI -r 25 -c CA"), Lines{"No results."});
}

TEST_F(FindCommand, TypedRadiusIsShownRounded) {
    struct Case { const char* radius; const char* countLine; };
    // Radii are printed rounded to two decimals with trailing zeros dropped, 0.015 as 0.02 and
    // 1499.999 as 1,500; a radius that rounds to 0 still finds KTRI itself, at distance 0.
    const Case cases[] = {
        {"1e-300", "1 station found within 0 NM of KTRI."},
        {"0.004", "1 station found within 0 NM of KTRI."},
        {"0.015", "1 station found within 0.02 NM of KTRI."},
        {"12.4999", "1 station found within 12.5 NM of KTRI."},
        {"1499.999", "17 stations found within 1,500 NM of KTRI."},
    };
    for (const Case& c : cases) {
        const Lines output = run(std::string("find --near KTRI -r ") + c.radius);
        ASSERT_FALSE(output.empty()) << c.radius;
        EXPECT_EQ(output.back(), c.countLine) << c.radius;
        // Every printed line stays under 120 characters.
        for (const std::string& line : output) EXPECT_LT(line.size(), 120u) << c.radius;
    }
    // For each text of ExtremeValues::Texts, every printed line must give an empty AbsurdLine.
    for (const std::string& radius : ExtremeValues::Texts)
        for (const std::string& line : run("find --near KTRI -r " + radius))
            EXPECT_EQ(ExtremeValues::AbsurdLine(line), "") << radius;
}

TEST_F(FindCommand, UnknownPositionsAndElevationsShowNotAvailable) {
    // Latitude 99.99, longitude 999.99 and elevation 9999 are expected to print n/a. Elevations
    // 100 and 500 print as 328 and 1,640 ft, about 3.28 times the stored value, so the table holds
    // metres.
    StationTest::Home::Add({"XLAT", "", "", 99.99, -82.4, 9999, "Sentinel Lat", "", "ZZ"});
    StationTest::Home::Add({"XLON", "", "", 36.4, 999.99, 100, "Sentinel Lon", "", "ZZ"});
    StationTest::Home::Add({"KNEAR", "", "", 36.5, -99.991, 500, "Sentinel Near Hundred", "", "ZZ"});
    Lines output = run("find sentinel");
    Lines expected = {
        "LOCATION               STATE  ICAO   IATA     LAT      LON  EL(ft)  WX",
        "Sentinel Lat                  XLAT            n/a  -82.400     n/a  -",
        "Sentinel Lon                  XLON         36.400      n/a     328  -",
        "Sentinel Near Hundred         KNEAR        36.500  -99.991   1,640  -",
        "3 stations found.",
    };
    EXPECT_EQ(output, expected);

    // A real station near 100 degrees west is found by distance; an unknown position never is.
    Lines near = run("find --near 36.5,-99.99 -r 5");
    // The header, the one row and the count line.
    ASSERT_EQ(near.size(), 3u);
    EXPECT_NE(near[1].find("KNEAR"), std::string::npos);
    // A 5,000 NM radius within ZZ still finds only KNEAR; XLAT and XLON are never placed.
    Lines far = run("find --near KTRI -r 5000 -c ZZ");
    ASSERT_EQ(far.size(), 3u);
    EXPECT_NE(far[1].find("KNEAR"), std::string::npos);
}

TEST_F(FindCommand, ADatabaseErrorIsSaidAndNeverTakenForNoResults) {
    // With the table gone, the state, free-text and --near searches must each print a single line
    // saying the search failed.
    AppDatabase::Connection().Exec("DROP TABLE Stations");
    for (const char* line : {"find -s TN bristol", "find bristol", "find --near 36.5,-82.4"}) {
        Lines output = run(line);
        ASSERT_EQ(output.size(), 1u) << line;
        // rfind from position 0 is a prefix test.
        EXPECT_EQ(output[0].rfind("The search could not be run: ", 0), 0u) << line << ": " << output[0];
    }
}

// Only the look-up of the U.S. state reads the damaged index: the search of
// the state does not go on to list every country's stations under the code.
TEST_F(FindCommand, AStateWhoseCountryCannotBeLookedUpIsNoSearchOfEveryCountry) {
    Sqlite::Database& database = AppDatabase::Connection();
    // The index is created so its pages exist in the file and can be damaged; the database is
    // closed first so the file is altered with no connection open, and OpenDatabase opens it
    // again.
    database.Exec("CREATE INDEX StationsByCountry ON Stations(country, state)");
    const std::string file = Folders::Join(Folders::QuillwingFolder(), "QWG_Data.sqlite");
    database.Close();
    DamagedPages::Damage(file, "StationsByCountry");
    ASSERT_TRUE(ShellTest::OpenDatabase());
    // The SQLite error text of the failed step is passed on in the message.
    EXPECT_EQ(run("find -s tn"), Lines{"The search could not be run: step: database disk image is malformed"});
    // With the country given there is nothing to look up, and the table reads whole.
    EXPECT_EQ(run("find -s tn -c us --limit 1").back(),
              "Only the first 1 are shown. Narrow the search with more text or options, or use --limit.");
}

TEST_F(FindCommand, TheWxListShowsOnlyReportingStations) {
    // KRVN, whose WX column shows -, is left out of the wx list though it lies within 25 NM.
    Lines output = run("wx --near KTRI -r 25");
    Lines expected = {
        "LOCATION                          STATE  ICAO  IATA  FAA     LAT      LON  EL(ft)  WX   FROM CENTER",
        "Bristol/Tri-Cities Arpt           TN     KTRI  TRI   TRI  36.480  -82.399   1,496  M+T  0.0 nm N",
        "Elizabethton Muni                 TN     K0A9        0A9  36.371  -82.177   1,571  M    12.6 nm ESE",
        "Abingdon/Virginia Highlands Arpt  VA     KVJI  VJI   VJI  36.687  -82.037   2,086  M    21.4 nm NE",
        "3 stations found within 25 NM of KTRI.",
    };
    EXPECT_EQ(output, expected);
    // The next find lists the stations that do not report again.
    const std::string next = Strings::Join(run("find --near KTRI -r 25"), "\n");
    EXPECT_NE(next.find("KRVN"), std::string::npos) << next;
    // The refusal names 'man wx', after the command that was typed.
    EXPECT_EQ(run("wx -r 5"), Lines{"--radius is used together with --near. See 'man wx'."});
}
