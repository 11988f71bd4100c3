/*
 * Tests the shared command helpers: escaping LIKE metacharacters, country-code lookup, the
 * station-not-found message, the station check and the startup hints, each as a table of cases
 * whose input is streamed on failure. The station and hint tests make a fresh data home through
 * ShellTest::DataHome, connect App()'s database and fill the Stations table with addStation, so a
 * connection must exist before any row is added. Printed output is captured and unwrapped before
 * it is compared, and the expected text is given a trailing space to match.
 */
#include "command/commonFunctions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Quillwing.h"
#include "app/ShellTestSupport.h"
#include "common/Strings.h"
#include "platform/Clock.h"

namespace {

// Inserts one row through a bound statement on App()'s database, so it needs
// Connect_to_QWG_database to have succeeded first, as every caller here ensures.
void addStation(const std::string& id, const std::string& site) {
    Sqlite::Statement insert(App().QWG_database, "INSERT INTO Stations(station_id, site) VALUES (?, ?)");
    insert.BindAll(id, site).Run();
}

TEST(LikeEscape, EscapesTheThreeMetacharactersBackslashFirst) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The case of a backslash followed by a percent sign shows the order: the backslash is doubled
    // before the percent sign gains its own backslash, so the added escapes are not escaped again.
    const Case cases[] = {
        {"A_B%C\\D", "A\\_B\\%C\\\\D"}, {"KTRI", "KTRI"}, {"", ""}, {"\\%", "\\\\\\%"}, {"__", "\\_\\_"},
    };
    for (const Case& c : cases) EXPECT_EQ(commonFunctions::LikeEscape(c.text), c.expected) << c.text;
}

TEST(LookUpCountryName, FindsCodesInAnyCaseAndNothingElse) {
    struct Case {
        const char* code;
        const char* expected;
    };
    // Letter case is ignored, but padding and length are not: " US" and "USA" give the empty
    // string, as do a code missing from the table such as XK and the empty code.
    const Case cases[] = {
        {"US", "United States"}, {"us", "United States"}, {"gb", "United Kingdom"},
        {"ST", "São Tomé & Príncipe"}, {"AX", "Åland Islands"}, {"KR", "South Korea"},
        {"MK", "North Macedonia"}, {"DE", "Germany"}, {"XK", ""}, {"", ""}, {" US", ""}, {"USA", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(commonFunctions::LookUpCountryName(c.code), c.expected) << c.code;
}

TEST(PrintStationNotFound, ShortMessageOnlyForFourLetterKIdentifiers) {
    const std::string longTail =
        "' not found in the station list. If it is outside the countries loaded, load its country with "
        "'airportdata --load XX' (see 'airportdata --current'), or check the identifier.";
    struct Case {
        const char* identifier;
        std::string expected;
    };
    // The identifier is trimmed and uppercased before the message is chosen, so "  kjfk " prints
    // as KJFK. Only a four-character identifier starting with K gets the short message; EGLL, the
    // three-character K12 and the five-character KJFKX all get the long hint about loading a
    // country.
    const Case cases[] = {
        {"  kjfk ", "Station 'KJFK' not found in the station list. Check the identifier."},
        {"EGLL", "Station 'EGLL" + longTail},
        {"K12", "Station 'K12" + longTail},
        {"kjfkx", "Station 'KJFKX" + longTail},
    };
    for (const Case& c : cases) {
        std::string printed = ShellTest::Printed([&] { commonFunctions::PrintStationNotFound(c.identifier); });
        // The long message is wrapped at the capture width; compare it unwrapped.
        EXPECT_EQ(ShellTest::Unwrapped(printed), c.expected + " ") << c.identifier;
    }
}

TEST(StationIsKnown, LenientWithoutDataStrictWithIt) {
    // With no database, with an empty Stations table, and after the table is dropped, the check
    // answers true, so a missing or unreadable station list never blocks a command.
    ShellTest::DataHome home;
    EXPECT_TRUE(commonFunctions::StationIsKnown("ZZZZ")) << "no database";
    ASSERT_TRUE(App().Connect_to_QWG_database());
    EXPECT_TRUE(commonFunctions::StationIsKnown("ZZZZ")) << "empty table";
    addStation("KTRI", "Tri-Cities");
    struct Case {
        const char* identifier;
        bool expected;
    };
    // Matching is case-insensitive and trims spaces, while _ and % are taken literally, so K_RI
    // and KT% do not match KTRI the way LIKE wildcards would.
    const Case cases[] = {{"KTRI", true}, {"ktri", true}, {" KTRI ", true}, {"ZZZZ", false}, {"K_RI", false},
                          {"KT%", false}};
    for (const Case& c : cases) EXPECT_EQ(commonFunctions::StationIsKnown(c.identifier), c.expected) << c.identifier;
    App().QWG_database.Exec("DROP TABLE Stations");
    EXPECT_TRUE(commonFunctions::StationIsKnown("ZZZZ")) << "a database error gives the benefit of the doubt";
}

TEST(StartupHints, DependOnStationsAndTheAgeOfTheList) {
    const std::string noStationsLoad =
        "No stations are loaded, so metar, taf, find and station lookups cannot check identifiers. Load the U.S. "
        "stations with 'airportdata --load US'.";
    const std::string noStationsDownload =
        "No stations are loaded, so metar, taf, find and station lookups cannot check identifiers. First get the "
        "list with 'airportdata --download', then use 'airportdata --load US'.";
    auto oldList = [](int months) {
        return "The station list on this computer is about " + std::to_string(months) +
               " months old. 'airportdata --download' gets the current list; 'airportdata --load US' then reloads it.";
    };
    struct Case {
        int stations;
        int listAgeDays;  // -1: no list file
        std::string expected;
    };
    // With no stations, the wording depends only on whether the list file exists, not on its age.
    // With stations, nothing is said at 180 days or less; from 181 days the age is given in
    // months: 181 days gives 6, 195 gives 7 and 400 gives 13.
    const Case cases[] = {
        {0, -1, noStationsDownload}, {0, 3, noStationsLoad}, {0, 400, noStationsLoad},
        {2, -1, ""},                 {2, 3, ""},             {2, 180, ""},
        {2, 181, oldList(6)},        {2, 195, oldList(7)},   {2, 400, oldList(13)},
    };
    for (const Case& c : cases) {
        // A fresh home for each case, so stations and a list file from one case never carry into
        // the next.
        ShellTest::DataHome home;
        ASSERT_TRUE(App().Connect_to_QWG_database());
        for (int i = 0; i < c.stations; ++i) addStation("K00" + std::to_string(i), "Field");
        // An age of -1 writes no stationList.xml, which switches the no-stations hint to the
        // download wording.
        if (c.listAgeDays >= 0) {
            std::string list = home.Folder() + "/stationList.xml";
            std::ofstream(list) << "<response/>";
            // Half a day more than the whole days, so the truncation is what is tested.
            auto when = Clock::Now() - std::chrono::hours(24 * c.listAgeDays + 12);
            // Sets the file's modification time to carry the age the case asks for.
            std::filesystem::last_write_time(list, std::chrono::file_clock::from_sys(when));
        }
        std::string printed = ShellTest::Printed([] { commonFunctions::StartupHints(); });
        EXPECT_EQ(ShellTest::Unwrapped(printed), c.expected.empty() ? "" : c.expected + " ")
            << c.stations << " stations, list " << c.listAgeDays << " days";
    }
}

// With no database connected, and again with the Stations table dropped, the hints print nothing
// rather than a no-stations message.
TEST(StartupHints, SayNothingWithoutADatabaseOrWhenTheQueryFails) {
    ShellTest::DataHome home;
    EXPECT_EQ(ShellTest::Printed([] { commonFunctions::StartupHints(); }), "");
    ASSERT_TRUE(App().Connect_to_QWG_database());
    App().QWG_database.Exec("DROP TABLE Stations");
    EXPECT_EQ(ShellTest::Printed([] { commonFunctions::StartupHints(); }), "");
}

}  // namespace
