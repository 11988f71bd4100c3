// Whole-program runs in ordinary conditions of the database that once ended in
// the fault report: a search pattern too long for SQLite, the database locked
// by another program, a Stations table of another layout.

#include <gtest/gtest.h>

#include <string>

#include "common/Sqlite.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "support/FailingFiles.h"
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
