// Whole-program cases: each folder under tests/e2e/cases holds
//   input.txt     the command lines piped into the program
//   expected.txt  what the program prints (LF line ends; the program's CR LF is folded)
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
// Set QUILLWING_E2E_WRITE=1 to write the actual output next to a failing case
// as actual.txt, for review.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"
#include "support/ProgramTables.h"
#include "support/ZipFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path casesFolder = fs::path(QUILLWING_TESTS_DIR) / "e2e" / "cases";

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    if (fs::exists(casesFolder))
        for (const auto& entry : fs::directory_iterator(casesFolder))
            if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> environmentOf(const fs::path& folder) {
    std::map<std::string, std::string> environment{{"QUILLWING_NOW", "2025-11-09T15:00:00Z"}};
    std::istringstream lines(ProgramRun::ReadFile((folder / "env.txt").string()));
    for (std::string line; std::getline(lines, line);) {
        std::size_t equals = line.find('=');
        if (equals != std::string::npos && line[0] != '#') environment[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return environment;
}

void copyHome(const fs::path& folder, const ProgramRun::TempHome& home) {
    fs::path source = folder / "home";
    if (!fs::exists(source)) return;
    for (const auto& entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file())
            home.WriteFile(fs::relative(entry.path(), source).string(), ProgramRun::ReadFile(entry.path().string()));
}

// Whether the SQL makes no table or index, or says why it makes its own: a
// copy of the program's layout would go on passing after the program changed it.
bool makesOnlyExplainedTables(const std::string& sql) {
    static const std::regex makesTable(R"(\bCREATE\s+(UNIQUE\s+)?(TABLE|INDEX)\b)", std::regex::icase);
    static const std::regex explanation(R"((^|\n)-- Own layout: \S)");
    return !std::regex_search(sql, makesTable) || std::regex_search(sql, explanation);
}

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
    for (const Case& c : cases) EXPECT_EQ(makesOnlyExplainedTables(c.sql), c.accepted) << c.sql;
}

// The program's database made beforehand, when the case has rows for it.
void seedDatabase(const fs::path& folder, const ProgramRun::TempHome& home) {
    fs::path script = folder / "database.sql";
    if (!fs::exists(script)) return;
    const std::string sql = ProgramRun::ReadFile(script.string());
    ASSERT_TRUE(makesOnlyExplainedTables(sql))
        << script << " makes a table: leave that to the program's own statements, or say why on a line "
        << "\"-- Own layout: WHY\" (as for a table of an older layout)";
    ProgramTables::Seed(home.QuillwingFolder() + "/QWG_Data.sqlite", sql);
}

// The FAA list archives of the case, zipped here from their members.
void serveArchives(const fs::path& folder, FakeServices::Server& services) {
    const fs::path archives = folder / "nasr";
    if (!fs::exists(archives)) return;
    for (const auto& archive : fs::directory_iterator(archives)) {
        std::vector<std::pair<std::string, std::string>> members;
        for (const auto& member : fs::directory_iterator(archive.path()))
            members.emplace_back("CSV_Data/" + member.path().filename().string(),
                                 ProgramRun::ReadFile(member.path().string()));
        services.Route("https://nfdc.faa.gov/webContent/28DaySub/extra/" + archive.path().filename().string(),
                       {FakeServices::Reply(200, ZipFiles::Make(members, false))});
    }
}

class WholeProgram : public ::testing::TestWithParam<std::string> {};

TEST_P(WholeProgram, PrintsTheExpectedOutput) {
    fs::path folder = casesFolder / GetParam();
    ProgramRun::TempHome home;
    copyHome(folder, home);
    ASSERT_NO_FATAL_FAILURE(seedDatabase(folder, home));
    FakeServices::Server services;
    std::string error;
    if (fs::exists(folder / "services.txt")) {
        ASSERT_TRUE(services.LoadRoutes((folder / "services.txt").string(), error)) << error;
    }
    serveArchives(folder, services);
    auto environment = environmentOf(folder);
    environment.emplace("QUILLWING_SERVICE_ROOT", services.Root());
    ProgramRun::TerminalSize terminal;
    std::istringstream((ProgramRun::ReadFile((folder / "terminal.txt").string()))) >> terminal.rows >> terminal.columns;
    ProgramRun::Result result =
        ProgramRun::Run(home, ProgramRun::ReadFile((folder / "input.txt").string()), environment, terminal);
    std::string actual = ProgramRun::WithoutBusyNotices(ProgramRun::WithoutCarriageReturns(result.output));
    std::string expected = ProgramRun::ReadFile((folder / "expected.txt").string());
    if (actual != expected && std::getenv("QUILLWING_E2E_WRITE") != nullptr)
        std::ofstream(folder / "actual.txt", std::ios::binary) << actual;
    EXPECT_EQ(actual, expected) << "case " << GetParam();
    int status = 0;
    std::istringstream(ProgramRun::ReadFile((folder / "status.txt").string())) >> status;
    EXPECT_EQ(result.exitCode, status) << "case " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeProgram, ::testing::ValuesIn(caseNames()),
                         [](const auto& info) { return info.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WholeProgram);

}  // namespace
