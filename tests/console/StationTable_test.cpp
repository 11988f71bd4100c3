/*
 * Checks the station-list helpers of StationTable, some as pure functions and some against a
 * database opened just for the test. The pure cases cover LIKE escaping, country-code look-up and
 * the not-found message. The database cases work in stages: no database, then an empty table, then
 * rows added with addStation, then the table dropped so that queries fail. Across those stages
 * they show where StationIsKnown falls back leniently and StationIsListed strictly.
 * AppDatabase::BeginLine marks a new command line, and a failure to read the list must be printed
 * once within each line.
 */
#include "console/StationTable.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/AppDatabase.h"
#include "support/ShellTestSupport.h"

namespace {

// Inserts one row straight into the Stations table of the open connection, so OpenDatabase must
// already have succeeded; the look-ups under test then read that row back.
void addStation(const std::string& id, const std::string& site) {
    Sqlite::Statement insert(AppDatabase::Connection(), "INSERT INTO Stations(station_id, site) VALUES (?, ?)");
    insert.BindAll(id, site).Run();
}

// The backslash has to be escaped before % and _, or the backslashes put in front of them would be
// doubled again. Trace the case of a backslash followed by a percent: the backslash becomes two
// and the percent gains one, giving three backslashes and then the percent.
TEST(LikeEscape, EscapesTheThreeMetacharactersBackslashFirst) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"A_B%C\\D", "A\\_B\\%C\\\\D"}, {"KTRI", "KTRI"}, {"", ""}, {"\\%", "\\\\\\%"}, {"__", "\\_\\_"},
    };
    for (const Case& c : cases) EXPECT_EQ(StationTable::LikeEscape(c.text), c.expected) << c.text;
}

// Matching ignores letter case and nothing else. A leading blank, a three-letter code, an empty
// string or a two-letter code missing from the table all give an empty name.
TEST(LookUpCountryName, FindsCodesInAnyCaseAndNothingElse) {
    struct Case {
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"US", "United States"}, {"us", "United States"}, {"gb", "United Kingdom"},
        {"ST", "São Tomé & Príncipe"}, {"AX", "Åland Islands"}, {"KR", "South Korea"},
        {"MK", "North Macedonia"}, {"DE", "Germany"}, {"XK", ""}, {"", ""}, {" US", ""}, {"USA", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StationTable::LookUpCountryName(c.code), c.expected) << c.code;
}

// The identifier is trimmed and upper-cased before it is shown. Only an identifier of exactly four
// characters starting with K gets the short message, so "K12" and the five-letter "kjfkx" get the
// long hint about loading a country.
TEST(PrintStationNotFound, ShortMessageOnlyForFourLetterKIdentifiers) {
    const std::string longTail =
        "' not found in the station list. If it is outside the countries loaded, load its country with "
        "'airportdata --load XX' (see 'airportdata --current'), or check the identifier.";
    struct Case {
        const char* identifier;
        std::string expected;
    };
    const Case cases[] = {
        {"  kjfk ", "Station 'KJFK' not found in the station list. Check the identifier."},
        {"EGLL", "Station 'EGLL" + longTail},
        {"K12", "Station 'K12" + longTail},
        {"kjfkx", "Station 'KJFKX" + longTail},
    };
    for (const Case& c : cases) {
        std::string printed = ShellTest::Printed([&] { StationTable::PrintStationNotFound(c.identifier); });
        // The long message is wrapped at the capture width; compare it unwrapped.
        EXPECT_EQ(ShellTest::Unwrapped(printed), c.expected + " ") << c.identifier;
    }
}

// StationIsKnown gives the benefit of the doubt without a readable list;
// StationIsListed does not. With one, both answer whether it holds the station.
TEST(StationChecks, KnownIsLenientWithoutDataListedIsNot) {
    // The data home is held for the whole test. Before OpenDatabase there is no database at all,
    // which is the first fallback case.
    ShellTest::DataHome home;
    EXPECT_TRUE(StationTable::StationIsKnown("ZZZZ")) << "no database";
    EXPECT_FALSE(StationTable::StationIsListed("ZZZZ")) << "no database";
    ASSERT_TRUE(ShellTest::OpenDatabase());
    EXPECT_TRUE(StationTable::StationIsKnown("ZZZZ")) << "empty table";
    EXPECT_FALSE(StationTable::StationIsListed("ZZZZ")) << "empty table";
    addStation("KTRI", "Tri-Cities");
    struct Case {
        const char* identifier;
        bool expected;
    };
    // "K_RI" and "KT%" must not match KTRI, so an underscore or percent typed into an identifier
    // is taken as a literal character rather than a wildcard.
    const Case cases[] = {{"KTRI", true}, {"ktri", true}, {" KTRI ", true}, {"ZZZZ", false}, {"K_RI", false},
                          {"KT%", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(StationTable::StationIsKnown(c.identifier), c.expected) << c.identifier;
        EXPECT_EQ(StationTable::StationIsListed(c.identifier), c.expected) << c.identifier;
    }
    // Dropping the table makes every later query fail, which drives the error path rather than the
    // empty-table path.
    AppDatabase::Connection().Exec("DROP TABLE Stations");
    EXPECT_TRUE(StationTable::StationIsKnown("ZZZZ")) << "a database error gives the benefit of the doubt";
    EXPECT_FALSE(StationTable::StationIsListed("KTRI")) << "a database error lists nothing";
}

// A list that cannot be read is said, once a command line, by every look-up
// that falls back for it: the fallback is no answer of the list.
TEST(StationChecks, AListThatCannotBeReadIsSaidOnceALine) {
    ShellTest::DataHome home;
    ASSERT_TRUE(ShellTest::OpenDatabase());
    addStation("KTRI", "Tri-Cities");
    // The table is filled and then dropped, so the database stays open but each query on Stations
    // fails with "no such table".
    AppDatabase::Connection().Exec("DROP TABLE Stations");
    struct Case {
        const char* lookUp;
        std::function<bool()> answer;
        bool fallback;
    };
    const Case cases[] = {
        {"StationIsKnown", [] { return StationTable::StationIsKnown("KTRI"); }, true},
        {"StationIsListed", [] { return StationTable::StationIsListed("KTRI"); }, false},
        {"StationPosition",
         [] {
             double latitude = 0, longitude = 0;
             return StationTable::StationPosition("KTRI", latitude, longitude);
         },
         false},
    };
    for (const Case& c : cases) {
        // Starting a new line gives each look-up case its own chance to print the message once.
        AppDatabase::BeginLine();
        // Both answers start opposite to the expected fallback, so a call that never ran could not
        // pass.
        bool first = !c.fallback, second = !c.fallback;
        const std::string printed = ShellTest::Unwrapped(ShellTest::Printed([&] {
            first = c.answer();
            second = c.answer();
        }));
        EXPECT_EQ(first, c.fallback) << c.lookUp;
        EXPECT_EQ(second, c.fallback) << c.lookUp;
        EXPECT_TRUE(printed.starts_with("Could not read the stations: the database '")) << c.lookUp << ": " << printed;
        // Searching from position 1 finds any second "Could not read", so this proves the second
        // call printed nothing.
        EXPECT_EQ(printed.find("Could not read", 1), std::string::npos) << c.lookUp << ": " << printed;
        EXPECT_TRUE(printed.ends_with("could not be used (no such table: Stations). ")) << c.lookUp << ": " << printed;
    }
}

}  // namespace
