#include "console/StationTable.h"

#include <gtest/gtest.h>

#include "common/AppDatabase.h"
#include "support/ShellTestSupport.h"

namespace {

void addStation(const std::string& id, const std::string& site) {
    Sqlite::Statement insert(AppDatabase::Connection(), "INSERT INTO Stations(station_id, site) VALUES (?, ?)");
    insert.BindAll(id, site).Run();
}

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
    const Case cases[] = {{"KTRI", true}, {"ktri", true}, {" KTRI ", true}, {"ZZZZ", false}, {"K_RI", false},
                          {"KT%", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(StationTable::StationIsKnown(c.identifier), c.expected) << c.identifier;
        EXPECT_EQ(StationTable::StationIsListed(c.identifier), c.expected) << c.identifier;
    }
    AppDatabase::Connection().Exec("DROP TABLE Stations");
    EXPECT_TRUE(StationTable::StationIsKnown("ZZZZ")) << "a database error gives the benefit of the doubt";
    EXPECT_FALSE(StationTable::StationIsListed("KTRI")) << "a database error lists nothing";
}

}  // namespace
