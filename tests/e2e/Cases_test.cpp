// Whole-program cases: each folder under tests/e2e/cases holds
//   input.txt     the command lines piped into the program
//   expected.txt  what the program prints, byte for byte
//   env.txt       optional KEY=VALUE lines added to the environment
//   home/         optional files copied into the temporary home before the run
//   database.sql  optional rows (saved routes, stations) put into the program's
//                 database file before the run, after its tables are made with
//                 the program's own statements (support/ProgramTables); the
//                 program then finds the file made. A table of another layout
//                 (an old one, to show it upgraded) may be made only with a
//                 line "-- Own layout: WHY" saying why
//   terminal.txt  optional "ROWS COLUMNS": standard output is a pseudo-terminal
//                 of that size instead of a pipe, so colours are written
//   status.txt    optional exit status expected instead of 0
//   nasr/         optional FAA 28-day list archives: each folder nasr/NAME.zip/
//                 holds the members of the archive NAME.zip (stored, not
//                 deflated), which the FAA data server of the fakes answers
//   services.txt  optional scripted answers of the fake services (see
//                 tests/fixtures/README.md); every case runs against the fake
//                 services, which otherwise answer from tests/fixtures/services
// The temporary home's path shows as ~ in the output (where files were saved).
// Set QUILLWING_E2E_WRITE=1 to write the actual output next to a failing case
// as actual.txt, to compare with the expected text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "support/CaseFolder.h"
#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

TEST(CaseDatabases, MakeNoTableWithoutSayingWhy) {
    struct Case { const char* sql; bool accepted; };
    const Case cases[] = {
        {"INSERT INTO Routes VALUES('home','KTRI KATL','2026-11-01 12:00:00');", true},
        {"-- The station list.\nINSERT INTO Stations(station_id) VALUES('KTRI');", true},
        {"CREATE TABLE Routes(name TEXT PRIMARY KEY, waypoints TEXT, created TEXT);", false},
        {"create table if not exists Timezones(key TEXT PRIMARY KEY, zone TEXT);", false},
        {"CREATE UNIQUE INDEX byName ON Routes(name);", false},
        {"-- The routes.\nCREATE\n  TABLE Routes(name TEXT);", false},
        {"-- Own layout:\nCREATE TABLE Aircraft(name TEXT);", false},
        {"-- Own layout: as made before climb existed.\nDROP TABLE Aircraft;\nCREATE TABLE Aircraft(name TEXT);", true},
    };
    for (const Case& c : cases) EXPECT_EQ(CaseFolder::MakesOnlyExplainedTables(c.sql), c.accepted) << c.sql;
}

class WholeProgram : public ::testing::TestWithParam<std::string> {};

TEST_P(WholeProgram, PrintsTheExpectedOutput) {
    fs::path folder = CaseFolder::Of(GetParam());
    ProgramRun::TempHome home;
    FakeServices::Server services;
    std::map<std::string, std::string> environment;
    std::string error;
    ASSERT_TRUE(CaseFolder::SetUp(folder, home, services, environment, error)) << error;
    ProgramRun::TerminalSize terminal;
    std::istringstream((ProgramRun::ReadFile((folder / "terminal.txt").string()))) >> terminal.rows >> terminal.columns;
    ProgramRun::Result result =
        ProgramRun::Run(home, ProgramRun::ReadFile((folder / "input.txt").string()), environment, terminal);
    // On a terminal the busy notice shows when a step happens to take half a
    // second; output to a pipe never holds one.
    const std::string output = terminal.rows > 0 ? ProgramRun::WithoutBusyNotices(result.output) : result.output;
    std::string actual = Strings::ReplaceAll(output, home.Path(), "~");
    std::string expected = ProgramRun::ReadFile((folder / "expected.txt").string());
    if (actual != expected && std::getenv("QUILLWING_E2E_WRITE") != nullptr)
        std::ofstream(folder / "actual.txt", std::ios::binary) << actual;
    EXPECT_EQ(actual, expected) << "case " << GetParam();
    int status = 0;
    std::istringstream(ProgramRun::ReadFile((folder / "status.txt").string())) >> status;
    EXPECT_EQ(result.exitCode, status) << "case " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeProgram, ::testing::ValuesIn(CaseFolder::Names()),
                         [](const auto& info) { return info.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WholeProgram);

}  // namespace
