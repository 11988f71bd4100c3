/*
 * Tests the route store against a real SQLite file in a temporary home: loading a saved route by
 * name, making the Routes table on first use, and the text printed when the database cannot serve.
 * RouteDatabase gives each test its own file and catches console text from construction on, so
 * each check reads only what was printed since the previous Printed call. Each test walks a table
 * of cases and tags every check with the case name.
 */
#include "geo/RouteStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "console/ConsoleOut.h"
#include "support/ProgramRun.h"

namespace {

// A database file of its own in a temporary home, and the console text caught meanwhile.
class RouteDatabase {
public:
    // The file starts with the given bytes when they are not empty.
    explicit RouteDatabase(const std::string& fileContent = "") {
        // Writing the bytes before Open makes the database open over a file that is not SQLite, as
        // the failure cases need.
        if (!fileContent.empty()) home.WriteFile("routes.sqlite", fileContent);
        std::string error;
        EXPECT_TRUE(database.Open(home.Path() + "/routes.sqlite", error)) << error;
        // Capture begins only after Open, so nothing printed while opening reaches the first
        // Printed call.
        ConsoleOut::BeginCapture(true);
    }
    // The capture begun here or by the last Printed call is dropped unread when the helper goes
    // away.
    ~RouteDatabase() { ConsoleOut::DropCapture(); }

    void Save(const std::string& name, const std::string& waypoints) {
        // Rows are written with plain SQL, not through RouteStore, so the load tests depend only
        // on the reading side.
        Sqlite::Statement(database, "INSERT INTO Routes(name, waypoints, created) VALUES (?, ?, ?)")
            .BindAll(name, waypoints, std::string("2025-10-29 18:30:05"))
            .Run();
    }
    // The console text since the last call.
    std::string Printed() {
        // Ending and at once restarting the capture cuts the console text into pieces, one per
        // call, so each case checks only its own output.
        std::string text = ConsoleOut::EndCapture();
        ConsoleOut::BeginCapture(true);
        return text;
    }

    ProgramRun::TempHome home;
    Sqlite::Database database;
};

}  // namespace

TEST(RouteStore, LoadsWaypointsByNameInAnyCase) {
    RouteDatabase db;
    // The table must exist before Save, which inserts straight into Routes.
    ASSERT_TRUE(RouteStore::EnsureTable(db.database));
    db.Save("home", "KTRI KCLT KATL");
    db.Save("coast", "36.48,-82.41 KILM");
    // The cases show that lookup ignores case and surrounding blanks, splits waypoints at blanks
    // and matches whole names; an unknown, empty or partial name gives an empty list.
    struct Case { const char* name; std::vector<std::string> waypoints; };
    const Case cases[] = {
        {"home", {"KTRI", "KCLT", "KATL"}},
        {"Home", {"KTRI", "KCLT", "KATL"}},
        {"HOME", {"KTRI", "KCLT", "KATL"}},
        {" home ", {"KTRI", "KCLT", "KATL"}},
        {"coast", {"36.48,-82.41", "KILM"}},  // a position stays one waypoint
        {"nowhere", {}},
        {"", {}},
        {"ho", {}},  // names match whole, not by their start
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RouteStore::LoadRoute(db.database, c.name), c.waypoints) << "'" << c.name << "'";
        // A name without a route is no error: no case prints anything.
        EXPECT_EQ(db.Printed(), "") << "'" << c.name << "'";
    }
}

TEST(RouteStore, FirstUseMakesTheTable) {
    RouteDatabase db;
    EXPECT_FALSE(db.database.TableExists("Routes"));
    // LoadRoute alone makes the table; the two EnsureTable calls after it both succeed, so making
    // it again is harmless.
    EXPECT_TRUE(RouteStore::LoadRoute(db.database, "home").empty());
    EXPECT_TRUE(db.database.TableExists("Routes"));
    EXPECT_TRUE(RouteStore::EnsureTable(db.database));
    EXPECT_TRUE(RouteStore::EnsureTable(db.database));
    EXPECT_EQ(db.Printed(), "");
}

TEST(RouteStore, FailuresPrintTheirReason) {
    struct Case {
        const char* name;
        const char* fileContent;
        const char* setUp;
        bool closed;
        bool tableReady;
        const char* printedStart;
    };
    const Case cases[] = {
        {"no connection", "", "", true, false, "The database is not available.\n"},
        {"a file that is no database", "This is a text file, not a database, and it is long enough to be read.", "",
         false, false, "Could not open the routes table: "},
        {"a table without the waypoints column", "", "CREATE TABLE Routes(name TEXT)", false, true,
         "Could not read the route: "},
    };
    for (const auto& c : cases) {
        RouteDatabase db(c.fileContent);
        // A non-empty setUp makes a Routes table without the waypoints column, so EnsureTable
        // finds the table and reports it ready, and only the read fails.
        if (*c.setUp) db.database.Exec(c.setUp);
        if (c.closed) db.database.Close();
        EXPECT_EQ(RouteStore::EnsureTable(db.database), c.tableReady) << c.name;
        // Throws away what EnsureTable printed, so the checks below see only the text of
        // LoadRoute.
        db.Printed();
        AppDatabase::BeginLine();  // a line of its own, whose refusal is said again
        EXPECT_TRUE(RouteStore::LoadRoute(db.database, "home").empty()) << c.name;
        const std::string printed = db.Printed();
        // rfind with position 0 matches only at the start, so the check fixes the opening words
        // and leaves the reason after them free.
        EXPECT_EQ(printed.rfind(c.printedStart, 0), 0u) << c.name << ": " << printed;
        EXPECT_TRUE(printed.ends_with("\n")) << c.name;
    }
}
