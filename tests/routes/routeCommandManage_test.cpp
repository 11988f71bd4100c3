/*
 * Runs the route copy and rename commands against a fresh database file with one saved route and a
 * fixed clock. Each test then reads the Routes table to check which names exist and what created
 * time each carries. A copy takes the current local time, a rename keeps the original time, and
 * either one is refused when the target name is already saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "command/CommandParser.h"
#include "common/AppDatabase.h"
#include "console/ConsoleOut.h"
#include "geo/RouteStore.h"
#include "platform/Clock.h"
#include "routes/routeCommand.h"
#include "support/ProgramRun.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

// The application's connection on a file of its own, with one saved route.
class RouteManagement : public ::testing::Test {
protected:
    // Runs after the members are built, so the temporary home and the fixed clock are in place
    // before the file is opened. The output capture starts here so each test can read what the
    // commands printed.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(AppDatabase::Connection().Open(home.Path() + "/routes.sqlite", error)) << error;
        AppDatabase::Connection().Exec(RouteStore::RoutesTable);
        AppDatabase::Connection().Exec(
            "INSERT INTO Routes VALUES('home', 'KTRI KCLT KATL', '2025-10-29 18:30:05')");
        ConsoleOut::BeginCapture(true);
    }
    void TearDown() override { AppDatabase::Connection().Close(); }
    // Parses the line as typed and hands it to the route command, as the program does for console
    // input.
    static void Run(const std::string& line) {
        ParsedCommand command = CommandParser::Parse(line);
        routeCommand::InterpretRouteCommand(command);
    }
    // The created time of a route; "" when there is no such route.
    static std::string Created(const std::string& name) {
        Sqlite::Statement query(AppDatabase::Connection(), "SELECT created FROM Routes WHERE name = ?");
        query.Bind(1, name);
        // Only the first row is read; an absent route gives an empty text.
        return query.Step() ? query.Text(0) : "";
    }

    ProgramRun::TempHome home;
    DecodeTest::NowScope now{2026, 11, 9, 15, 40, 5};
};

}  // namespace

TEST_F(RouteManagement, ACopyIsCreatedNowAndARenameKeepsItsTime) {
    // The copy's time comes from the fixed clock's local time, and the source route keeps its own
    // time.
    Run("route copy home work");
    // The local time of the fixed clock, in whatever zone the tests run.
    EXPECT_EQ(Created("work"), Clock::LocalDateTimeText());
    EXPECT_TRUE(Created("work").starts_with("2026-11-09 ")) << Created("work");
    EXPECT_EQ(Created("home"), "2025-10-29 18:30:05");
    Run("route rename home trip");
    EXPECT_EQ(Created("trip"), "2025-10-29 18:30:05");
    EXPECT_EQ(Created("home"), "");
    EXPECT_EQ(RouteStore::LoadRoute("trip"), (std::vector<std::string>{"KTRI", "KCLT", "KATL"}));
}

TEST_F(RouteManagement, ACopyOrRenameOntoASavedNameChangesNothing) {
    Run("route copy home work");
    // Each of these targets an existing name: the rename from home to work and the copy from work
    // back to home must leave both routes and their times as they were.
    Run("route rename home work");
    Run("route copy work home");
    EXPECT_EQ(Created("home"), "2025-10-29 18:30:05");
    EXPECT_EQ(Created("work"), Clock::LocalDateTimeText());
    const std::string printed = ConsoleOut::EndCapture();
    EXPECT_NE(printed.find("Route 'work' already exists. Nothing was changed."), std::string::npos) << printed;
    EXPECT_NE(printed.find("Route 'home' already exists. Nothing was changed."), std::string::npos) << printed;
}
