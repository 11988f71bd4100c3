// Whole-program runs in ordinary conditions of the database that once ended in
// the fault report: a search pattern too long for SQLite, the database locked
// by another program, a Stations table of another layout.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "common/Sqlite.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "support/FailingFiles.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace {

using ProgramSession::Home;
using ProgramSession::RunLines;

void expectNoFault(const std::string& output) {
    EXPECT_EQ(output.find("unexpected"), std::string::npos) << output.substr(0, 4000);
    EXPECT_EQ(output.find("errors.log"), std::string::npos) << output.substr(0, 4000);
}

// How often the part stands in the text, lines a long path wrapped read as one.
std::size_t occurrences(std::string text, const std::string& part) {
    for (std::size_t at = text.find("\n  "); at != std::string::npos; at = text.find("\n  ", at))
        text.replace(at, 3, " ");
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

void openDatabase(const Home& home, Sqlite::Database& database) {
    std::string error;
    if (!database.Open(home.QuillwingFolder() + "/QWG_Data.sqlite", error)) ADD_FAILURE() << error;
}

TEST(OrdinaryConditionsProgram, AnIdentifierLongerThanTheSearchPatternLimitIsRefusedPolitely) {
    Home home;
    FakeServices::Server services("");
    const std::string identifier(60000, 'A');
    ProgramSession::Outputs outputs =
        RunLines(home, "metar " + identifier + "\nfind " + identifier + "\ntime " + identifier + "\n", services);
    expectNoFault(outputs.all);
    EXPECT_EQ(outputs.commands.size(), 3u);
}

TEST(OrdinaryConditionsProgram, ADatabaseLockedByAnotherProgramGivesYellowMessages) {
    Home home;
    FakeServices::Server services("");
    RunLines(home, "distance KTRI KATL\n", services);
    Sqlite::Database other;
    openDatabase(home, other);
    other.Exec("BEGIN IMMEDIATE");
    ProgramSession::Outputs outputs = RunLines(home, "airportdata --removeall\ny\ndistance KTRI KATL\n", services);
    other.Exec("ROLLBACK");
    expectNoFault(outputs.all);
    const std::string locked = "QWG_Data.sqlite' is locked by another program.";
    EXPECT_EQ(occurrences(outputs.all, "The command history could not be saved: the database '"), 1u) << outputs.all;
    EXPECT_EQ(occurrences(outputs.all, locked + " This run's commands are kept until it ends."), 1u) << outputs.all;
    EXPECT_EQ(occurrences(outputs.all, "The command did not finish: the database '"), 1u) << outputs.all;
    EXPECT_EQ(occurrences(outputs.all, locked), 2u) << outputs.all;
}

// The text with the lines a long path wrapped read as one, the database file as FILE.
std::string unwrapped(const Home& home, std::string text) {
    for (std::size_t at = text.find("\n  "); at != std::string::npos; at = text.find("\n  ", at)) text.replace(at, 3, " ");
    return Strings::ReplaceAll(text, home.QuillwingFolder() + "/QWG_Data.sqlite", "FILE");
}

std::string historyNotSaved(const std::string& reason) {
    return "The command history could not be saved: the database 'FILE' " + reason +
           ". This run's commands are kept until it ends.\n";
}

std::string stationCount(const Home& home) {
    Sqlite::Database database;
    openDatabase(home, database);
    Sqlite::Statement count(database, "SELECT COUNT(*) FROM Stations WHERE country = 'US'");
    return count.Step() ? count.Text(0) : "";
}

// A removal the database refuses at its end has removed nothing, and says no count.
TEST(OrdinaryConditionsProgram, StationsARefusingDatabaseKeepsAreNotSaidRemoved) {
    {
        Home home;
        FakeServices::Server services("");
        RunLines(home, "", services);  // the program's own tables, made while it may still write
        Sqlite::Database other;
        openDatabase(home, other);
        other.Exec("BEGIN IMMEDIATE");
        ProgramSession::Outputs outputs = RunLines(home, "airportdata --remove US\n", services);
        other.Exec("ROLLBACK");
        ASSERT_EQ(outputs.commands.size(), 1u) << outputs.all;
        EXPECT_EQ(unwrapped(home, outputs.commands[0]), historyNotSaved("is locked by another program") +
                                                            "The command did not finish: the database 'FILE' is "
                                                            "locked by another program.\n");
        EXPECT_EQ(stationCount(home), "2");
    }
    {
        Home home;
        // As root, permissions would not bind: the program runs as an ordinary user.
        const std::string program = OrdinaryUser::Program(home);
        ASSERT_EQ(ProgramRun::Run(home, "exit\n", {}, {}, program).exitCode, 0);
        chmod((home.QuillwingFolder() + "/QWG_Data.sqlite").c_str(), 0444);
        ProgramRun::Result result = ProgramRun::Run(home, "airportdata --remove US\nexit\n", {}, {}, program);
        const std::vector<std::string> commands = ProgramSession::CommandOutputs(result.output);
        ASSERT_EQ(commands.size(), 1u) << result.output;
        const std::string refusal = "'FILE' cannot be written (Permission denied).";
        EXPECT_EQ(unwrapped(home, commands[0]), "The command history could not be saved: " + refusal +
                                                    " This run's commands are kept until it ends.\n"
                                                    "The command did not finish: " + refusal + "\n");
        EXPECT_EQ(stationCount(home), "2");
    }
}

// No plain reason fits a table of another layout: SQLite's words say which
// column is missing, and no route is said not to be found.
TEST(OrdinaryConditionsProgram, ARoutesTableOfAnotherLayoutIsSaidInTheDatabasesWords) {
    Home home;
    {
        Sqlite::Database database;
        openDatabase(home, database);
        database.Exec("CREATE TABLE Routes(name TEXT PRIMARY KEY, points TEXT)");
        database.Exec("INSERT INTO Routes VALUES ('home', 'KTRI KATL')");
    }
    FakeServices::Server services("");
    ProgramSession::Outputs outputs =
        RunLines(home, "route show home\ndistance --route home\nroute list\n", services);
    const std::string words = "the database 'FILE' could not be used (no such column: waypoints).\n";
    ASSERT_EQ(outputs.commands.size(), 3u) << outputs.all;
    EXPECT_EQ(unwrapped(home, outputs.commands[0]), "Could not read the route: " + words);
    EXPECT_EQ(unwrapped(home, outputs.commands[1]), "Could not read the route: " + words);
    EXPECT_EQ(unwrapped(home, outputs.commands[2]), "Could not read the routes: " + words);
}

// A line longer than any address the services take is refused before it costs
// anything, and is not kept in the history that every start reads back; a line
// of the longest length runs and is kept.
TEST(OrdinaryConditionsProgram, ALineLongerThanTheProgramTakesIsRefusedAndNotKept) {
    Home home;
    FakeServices::Server services("");
    std::string tooLong = "metar KTRI";
    for (int i = 0; i < 200000; ++i) tooLong += " KATL";
    const std::string longest = "abb " + std::string(7996, 'Q');
    ProgramSession::Outputs outputs = RunLines(home, tooLong + "\n" + longest + "\nhistory\n", services);
    ASSERT_EQ(outputs.commands.size(), 3u) << outputs.all.substr(0, 4000);
    EXPECT_EQ(outputs.commands[0],
              "This command line has 1,000,010 characters; the program takes at most 8,000. Nothing was run.\n");
    EXPECT_EQ(outputs.commands[1].find("Nothing was run"), std::string::npos) << outputs.commands[1].substr(0, 200);
    EXPECT_NE(outputs.commands[2].find("abb QQQ"), std::string::npos) << outputs.commands[2].substr(0, 4000);
    EXPECT_EQ(outputs.commands[2].find("KATL"), std::string::npos) << outputs.commands[2].substr(0, 4000);
    Sqlite::Database database;
    openDatabase(home, database);
    Sqlite::Statement kept(database, "SELECT COUNT(*), MAX(length(command)) FROM CommandHistory");
    ASSERT_TRUE(kept.Step());
    EXPECT_EQ(kept.Int(0), 3);
    EXPECT_EQ(kept.Int(1), 8000);
}

TEST(OrdinaryConditionsProgram, AStationsTableOfAnotherLayoutGivesYellowMessages) {
    Home home;
    {
        Sqlite::Database database;
        openDatabase(home, database);
        database.Exec("DROP TABLE Stations");
        database.Exec("CREATE TABLE Stations(code TEXT, name TEXT)");
        database.Exec("INSERT INTO Stations VALUES ('KTRI', 'Bristol')");
    }
    FakeServices::Server services("");
    ProgramSession::Outputs outputs =
        RunLines(home, "metar KTRI\nfind Bristol\ntime KTRI\nairportdata --current\ndistance KTRI KATL\n", services);
    expectNoFault(outputs.all);
    EXPECT_EQ(outputs.commands.size(), 5u) << outputs.all;
}

}  // namespace

namespace {

TEST(OrdinaryConditionsProgram, ADataFolderWithNoRoomSaysTheSystemsReasonUnderTheDatabaseError) {
    ProgramRun::TempHome home;
    home.WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
    ProgramRun::Result result;
    {
        // No file may grow past the one byte of input: the new database's
        // first page fails as on a full disk.
        FailingFiles::SizeLimit full(1);
        // On a terminal, so the program's own output is not a file that the limit cuts short.
        result = ProgramRun::Run(home, "\n", {{"NO_COLOR", "1"}}, {50, 120});
    }
    const std::string output = Strings::ReplaceAll(result.output, "\r\n", "\n");
    EXPECT_NE(output.find("Database error. Press return to quit.\n" + home.QuillwingFolder() +
                          "/QWG_Data.sqlite: File too large\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(result.exitCode, 1);
}

}  // namespace
