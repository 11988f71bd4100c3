/*
 * Checks App()'s connection to QWG_Data.sqlite, each test in a fresh data home. The first connect
 * makes the folder, the file and an empty Stations table in WAL mode. An existing file gains
 * Stations while its other tables stay. A file that is not SQLite fails and sets DatabaseProblem.
 * Connect_to_QWG_database must succeed before the station look-ups, recreation and optimisation
 * here are run against QWG_database.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Quillwing.h"
#include "geo/RouteStore.h"
#include "support/ShellTestSupport.h"

namespace {

std::string journalMode(Sqlite::Database& database) {
    Sqlite::Statement mode(database, "PRAGMA journal_mode");
    return mode.Step() ? mode.Text(0) : "";
}

std::vector<std::string> stationColumns(Sqlite::Database& database) {
    std::vector<std::string> columns;
    Sqlite::Statement info(database, "SELECT name || ' ' || type FROM pragma_table_info('Stations')");
    while (info.Step()) columns.push_back(info.Text(0));
    return columns;
}

// Compared as a whole vector, so a column out of this order fails as surely as a missing one.
const std::vector<std::string> expectedColumns = {
    "station_id TEXT", "iata_id TEXT", "faa_id TEXT", "latitude REAL", "longitude REAL", "elevation_m INTEGER",
    "elevation_ft INTEGER", "site TEXT", "state TEXT", "country TEXT", "METAR TEXT", "TAF TEXT"};

TEST(Database, FirstStartCreatesTheFolderAndAnEmptyStationsTableInWalMode) {
    ShellTest::DataHome home;
    ASSERT_FALSE(std::filesystem::exists(home.Folder()));
    ASSERT_TRUE(App().Connect_to_QWG_database());
    EXPECT_TRUE(std::filesystem::exists(home.Folder() + "/QWG_Data.sqlite"));
    EXPECT_EQ(journalMode(App().QWG_database), "wal");
    EXPECT_EQ(stationColumns(App().QWG_database), expectedColumns);
    Sqlite::Statement count(App().QWG_database, "SELECT COUNT(*) FROM Stations");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 0);
}

TEST(Database, AFileWithoutStationsGetsTheTableOnTheNextOpen) {
    ShellTest::DataHome home;
    std::filesystem::create_directories(home.Folder());
    {
        Sqlite::Database other;
        std::string error;
        ASSERT_TRUE(other.Open(home.Folder() + "/QWG_Data.sqlite", error));
        // This file holds only Routes and is closed before the program connects, so the connect
        // must add Stations to a file it did not create.
        other.Exec(RouteStore::RoutesTable);
    }
    ASSERT_TRUE(App().Connect_to_QWG_database());
    EXPECT_EQ(stationColumns(App().QWG_database), expectedColumns);
    EXPECT_TRUE(App().QWG_database.TableExists("Routes")) << "other tables are left alone";
}

TEST(Database, AFileThatIsNoDatabaseFailsToConnect) {
    ShellTest::DataHome home;
    // 4096 bytes of 'x' have no SQLite header; DatabaseProblem must start with the file path and
    // ": " and carry SQLite's own "not a database" words.
    home.Home().WriteFile(".local/share/Quillwing/QWG_Data.sqlite", std::string(4096, 'x'));
    EXPECT_FALSE(App().Connect_to_QWG_database());
    EXPECT_EQ(App().DatabaseProblem.rfind(home.Folder() + "/QWG_Data.sqlite: ", 0), 0u) << App().DatabaseProblem;
    EXPECT_NE(App().DatabaseProblem.find("not a database"), std::string::npos) << App().DatabaseProblem;
}

TEST(Database, StationLookUpsMatchExactlyIgnoringCase) {
    ShellTest::DataHome home;
    ASSERT_TRUE(App().Connect_to_QWG_database());
    Sqlite::Statement insert(App().QWG_database, "INSERT INTO Stations(station_id, site) VALUES (?, ?)");
    insert.BindAll("KTRI", "Tri-Cities").Run();
    // Reset before the second bind so the same prepared insert can run again.
    insert.Reset();
    insert.BindAll("K_RX", "Odd One").Run();
    struct Case {
        const char* identifier;
        bool exists;
        const char* name;
    };
    // Lower case and surrounding spaces still match, but '_' and '%' are never wildcards: "K_RI"
    // and "KT%" find nothing, and "K_RX" matches only its literal row, not "KXRX".
    const Case cases[] = {
        {"KTRI", true, "Tri-Cities"}, {"ktri", true, "Tri-Cities"}, {"  KTRI ", true, "Tri-Cities"},
        {"K_RI", false, ""},          {"KT%", false, ""},           {"K_RX", true, "Odd One"},
        {"KXRX", false, ""},          {"", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(App().ICAOCodeExists(c.identifier), c.exists) << c.identifier;
        EXPECT_EQ(App().LocationName(c.identifier), c.name) << c.identifier;
    }
}

TEST(Database, RecreateLeavesAnEmptyStationsTable) {
    ShellTest::DataHome home;
    ASSERT_TRUE(App().Connect_to_QWG_database());
    App().QWG_database.Exec("INSERT INTO Stations(station_id) VALUES ('KTRI')");
    App().RecreateTableStations();
    EXPECT_FALSE(App().ICAOCodeExists("KTRI"));
    EXPECT_EQ(stationColumns(App().QWG_database), expectedColumns);
    EXPECT_FALSE(App().Populate_wcDatabase());
}

TEST(Database, OptimizeKeepsTheDataAndIgnoresFailures) {
    ShellTest::DataHome home;
    App().OptimizeDatabase();  // no connection: nothing happens
    ASSERT_TRUE(App().Connect_to_QWG_database());
    App().QWG_database.Exec("INSERT INTO Stations(station_id) VALUES ('KTRI')");
    App().OptimizeDatabase();
    EXPECT_TRUE(App().ICAOCodeExists("KTRI"));
    // VACUUM cannot run inside a transaction: the failure is swallowed and
    // the caller's transaction is left to the caller.
    App().QWG_database.Exec("BEGIN");
    App().OptimizeDatabase();
    App().QWG_database.Exec("ROLLBACK");
    EXPECT_TRUE(App().ICAOCodeExists("KTRI"));
}

}  // namespace
