/*
 * Checks which manual examples may run live, how their stored or live output is shown, and that
 * running them leaves the user's files alone. NotRunReason is tried on a table of example lines: a
 * non-empty reason means the example is refused. Render and OutputOf run with
 * NestedRun::Dispatcher swapped for a small function through ScopedValue, which puts the old value
 * back when its scope ends. The last test builds a scratch home, runs the route page's examples
 * live, and then compares the folder, the open database file and the Documents path with how they
 * were before.
 */
#include "manual/ManExamples.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "command/NestedRun.h"
#include "common/AppDatabase.h"
#include "console/ConsoleOut.h"
#include "console/ScopedValue.h"
#include "console/RunFlags.h"
#include "geo/RouteStore.h"
#include "manual/ManPages.h"
#include "platform/Folders.h"

namespace {

TEST(ManExamples, ReasonsNotToRunAnExampleLive) {
    struct Case { const char* example; bool refused; };
    const Case cases[] = {
        {"!!", true}, {"!12", true}, {"!taf", true}, {"  !taf", true},
        {"airport KTRI --plates", true}, {"info KTRI --plates", true}, {"chart -s KTRI", true},
        {"chart --sectional", true}, {"chart --openlast", true}, {"airportdata --download", true},
        {"airportdata -l US", true}, {"data --load US", true}, {"dataset run morning -o morning.txt", true},
        {"dataset run morning --export", true}, {"dataset run morning --pdf", true}, {"export metar KTRI", true},
        {"airport KTRI --output=charts", true}, {"route list", true}, {"ROUTE LIST", true}, {"exit", true},
        {"quit", true}, {"prefs units metric", true}, {"cls", true}, {"man find", true}, {"help metar", true},
        {"metar KTRI", false}, {"gairmet --state TN", false}, {"airportdata -c", false}, {"route show home", false},
        {"prefs", false}, {"find -s TN -l bristol", false}, {"airport KTRI --charts", false}, {"help", false},
    };
    // A case counts as refused when NotRunReason gives any text. "ROUTE LIST" is expected to be
    // refused just as "route list" is.
    for (const Case& c : cases) EXPECT_EQ(!ManExamples::NotRunReason(c.example).empty(), c.refused) << c.example;
}

TEST(ManExamples, RenderShowsTheStoredLinesIndentedThenAnEmptyLine) {
    // The stored output is indented four spaces under the example line, and a blank line ends the
    // block. "route list" has no stored output, so only its line and the blank line are shown.
    EXPECT_EQ(ManExamples::Render("abb ovc"), "abb ovc\n    OVC = overcast\n\n");
    EXPECT_EQ(ManExamples::Render("route list"), "route list\n\n");
    std::string shown = ManExamples::Render("pirep -a 30000 KORD");
    // rfind with position 0 tests for a prefix. The shown line names KATL although KORD was asked
    // for, so Render prints the stored example line and not the one it was given.
    EXPECT_EQ(shown.rfind("pirep -a 30000 KATL\n", 0), 0u) << shown;
    std::string time = ManExamples::Render("time KTRI KATL");
    EXPECT_NE(time.find("\n\n    KTRI (Bristol/Tri-Cities Arpt)\n"), std::string::npos) << time;
}

// Runs as the dispatcher while a test stands in for it: "metar N" prints N
// lines, any other line one.
void printLines(const std::string& line) {
    // "metar 70" gives stoi("70"), which is 70 lines. The empty lines written before and after
    // them do not appear in OutputOf's results below, so OutputOf drops them.
    int count = line.rfind("metar ", 0) == 0 ? std::stoi(line.substr(6)) : 1;
    ConsoleOut::WriteLine("");
    for (int i = 1; i <= count; ++i) ConsoleOut::WriteLine("line " + std::to_string(i));
    ConsoleOut::WriteLine("");
}

TEST(ManExamples, LiveExamplesRunThroughTheDispatcherAndAreCut) {
    ScopedValue dispatcher(NestedRun::Dispatcher, printLines);
    RunFlags::LiveExamples = true;
    std::string shownLine;
    std::vector<std::string> lines = ManExamples::OutputOf("metar 70", shownLine);
    // Seventy lines are cut to the first 60 plus one note that counts the rest, which makes 61
    // entries.
    ASSERT_EQ(lines.size(), 61u);
    EXPECT_EQ(lines[59], "line 60");
    EXPECT_EQ(lines[60], "... (10 more lines)");
    EXPECT_EQ(ManExamples::OutputOf("metar 3", shownLine), (std::vector<std::string>{"line 1", "line 2", "line 3"}));
    // A refused example gives no output at all.
    EXPECT_TRUE(ManExamples::OutputOf("route list", shownLine).empty());
    // A live example shows its own line and never the stored one.
    ManExamples::OutputOf("pirep -a 30000 KORD", shownLine);
    EXPECT_EQ(shownLine, "pirep -a 30000 KORD");
    // Capture must be over once OutputOf returns, or later console output would be swallowed.
    EXPECT_FALSE(ConsoleOut::IsCapturing());
}

namespace scratch {

namespace fs = std::filesystem;

// Every file's name and a hash of its bytes, in name order: equal text means
// the folder is as it was.
std::string contentsOf(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Sorting makes the text independent of the order in which the directory is walked.
    std::sort(files.begin(), files.end());
    std::string all;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // Each file becomes one line holding its path and a hash of its bytes, so two snapshots
        // compare as plain strings.
        all += file.string() + " " + std::to_string(std::hash<std::string>{}(bytes)) + "\n";
    }
    return all;
}

// runs counts the dispatcher calls. databaseSeen keeps the file that the example's connection had
// open, so the test can check afterwards that it was not the user's file.
int runs = 0;
std::string databaseSeen;

// Stands in for the dispatcher: changes the saved data and writes a file, as
// "route add --replace ..." or an export would.
void changeEverything(const std::string&) {
    ++runs;
    Sqlite::Database& database = AppDatabase::Connection();
    databaseSeen = sqlite3_db_filename(database.Handle(), "main");
    database.Exec("INSERT OR REPLACE INTO Routes(name, waypoints) VALUES('home', 'KATL KBNA')");
    std::ofstream(Folders::Join(Folders::Documents(), "example.txt")) << "written by an example";
    ConsoleOut::WriteLine("done");
}

TEST(ManExamples, LiveExamplesLeaveTheUsersDataAsItWas) {
    // The process id in the folder name keeps test runs that happen at the same time apart.
    fs::path home = fs::temp_directory_path() / ("quillwing-scratch-test-" + std::to_string(getpid()));
    fs::create_directories(home / "Documents");
    std::ofstream(home / "Documents" / "mine.txt") << "the user's own file";
    std::string userFile = (home / "QWG_Data.sqlite").string();
    Sqlite::Database& database = AppDatabase::Connection();
    // The shared connection is closed first so that it can be reopened on the scratch file.
    database.Close();
    bool created = false;
    ASSERT_TRUE(AppDatabase::Open(userFile, created));
    database.Exec(RouteStore::RoutesTable);
    database.Exec("INSERT INTO Routes(name, waypoints) VALUES('home', 'KTRI KCLT KATL')");
    // The connection is closed before the snapshot, so the database file's bytes on disk are the
    // ones compared later.
    database.Close();
    std::string before = contentsOf(home);
    // Reopened so the live run starts from the user's database, as it would in normal use.
    ASSERT_TRUE(AppDatabase::Open(userFile, created));
    setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);

    runs = 0;
    std::string page;
    {
        // The braces end both ScopedValues before the checks, so the real dispatcher and the live
        // flag are restored by then.
        ScopedValue dispatcher(NestedRun::Dispatcher, changeEverything);
        ScopedValue live(RunFlags::LiveExamples, true);
        page = ManPages::ManPageWithOutputs("route");
    }

    EXPECT_GT(runs, 0);
    // The examples worked on some other database file, and the connection afterwards is back on
    // the user's file.
    EXPECT_NE(databaseSeen, userFile);
    EXPECT_NE(page.find("done"), std::string::npos);
    ASSERT_TRUE(database.IsOpen());
    EXPECT_EQ(std::string(sqlite3_db_filename(database.Handle(), "main")), userFile);
    EXPECT_EQ(Folders::Documents(), (home / "Documents").string());
    // Closed again so the database file on disk matches the snapshot taken while it was closed.
    database.Close();
    EXPECT_EQ(contentsOf(home), before);
    // The scratch database that the examples wrote to is gone once the run ends.
    EXPECT_FALSE(fs::exists(databaseSeen));
    unsetenv("XDG_DOCUMENTS_DIR");
    fs::remove_all(home);
}

}  // namespace scratch

}  // namespace
