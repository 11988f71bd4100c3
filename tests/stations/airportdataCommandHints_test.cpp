/*
 * Checks the hints StartupHints prints at startup, judged from the number of rows in the Stations
 * table and the age of the downloaded list file. Each case gets its own data folder and database,
 * fills the table, and backdates the list file's modification time before capturing what is
 * printed. A second test shows that a missing database or a failing query prints nothing at all.
 */
#include "stations/airportdataCommand.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/AppDatabase.h"
#include "platform/Clock.h"
#include "support/ShellTestSupport.h"

namespace {

// Only the identifier and site are filled in; for these hints only the number of rows in the table
// counts.
void addStation(const std::string& id, const std::string& site) {
    Sqlite::Statement insert(AppDatabase::Connection(), "INSERT INTO Stations(station_id, site) VALUES (?, ?)");
    insert.BindAll(id, site).Run();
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
    // With no stations the hint names the missing step: a download when there is no list file,
    // otherwise a load, however old the list. With stations loaded the age hint stays silent
    // through 180 days and appears from 181 days on.
    const Case cases[] = {
        {0, -1, noStationsDownload}, {0, 3, noStationsLoad}, {0, 400, noStationsLoad},
        {2, -1, ""},                 {2, 3, ""},             {2, 180, ""},
        {2, 181, oldList(6)},        {2, 195, oldList(7)},   {2, 400, oldList(13)},
    };
    for (const Case& c : cases) {
        // A fresh DataHome per case keeps one case's stations and list file from reaching the
        // next.
        ShellTest::DataHome home;
        ASSERT_TRUE(ShellTest::OpenDatabase());
        for (int i = 0; i < c.stations; ++i) addStation("K00" + std::to_string(i), "Field");
        if (c.listAgeDays >= 0) {
            std::string list = home.Folder() + "/stationList.xml";
            std::ofstream(list) << "<response/>";
            // Half a day more than the whole days, so the truncation is what is tested.
            auto when = Clock::Now() - std::chrono::hours(24 * c.listAgeDays + 12);
            std::filesystem::last_write_time(list, std::chrono::file_clock::from_sys(when));
        }
        std::string printed = ShellTest::Printed([] { airportdataCommand::StartupHints(); });
        // The unwrapped text of a hint ends in one space, so that space is added to the expected
        // sentence; no hint at all must print nothing.
        EXPECT_EQ(ShellTest::Unwrapped(printed), c.expected.empty() ? "" : c.expected + " ")
            << c.stations << " stations, list " << c.listAgeDays << " days";
    }
}

TEST(StartupHints, SayNothingWithoutADatabaseOrWhenTheQueryFails) {
    ShellTest::DataHome home;
    // Before any database is opened, StartupHints prints nothing rather than an error.
    EXPECT_EQ(ShellTest::Printed([] { airportdataCommand::StartupHints(); }), "");
    ASSERT_TRUE(ShellTest::OpenDatabase());
    // Without the Stations table the count query fails, and the hint is left out instead of a
    // database error being printed.
    AppDatabase::Connection().Exec("DROP TABLE Stations");
    EXPECT_EQ(ShellTest::Printed([] { airportdataCommand::StartupHints(); }), "");
}

}  // namespace
