// Whole-program runs about where the program keeps its files: a relative
// XDG_DATA_HOME is passed over for the folder in the home, a data folder
// that takes no file is reported with the system's own reason, as is a side
// file of the database that cannot be used (a folder, a link, a pipe, another
// user's file), a run on a read-only database says so once a command and
// spoils no later run, no settings file, however large, stops the start, and
// two first starts at once on a new folder both start.

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/HistoryManager.h"
#include "console/StationTable.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

const std::string agreed = ProgramRun::AgreementLine;

TEST(DataFolderProgram, ARelativeDataFolderIsPassedOverForTheOneInTheHome) {
    ProgramRun::TempHome home;
    home.WriteFile(".local/share/Quillwing/terms_accepted.txt", agreed);
    // Were it taken, the program would make its folder here, in the folder the suite runs in.
    const std::string relative = "quillwing-relative-data-" + std::to_string(getpid());
    const ProgramRun::Result result = ProgramRun::Run(home, "exit\n", {{"XDG_DATA_HOME", relative}});
    const bool madeRelative = fs::exists(relative);
    fs::remove_all(relative);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(madeRelative);
    EXPECT_TRUE(fs::exists(home.Path() + "/.local/share/Quillwing/QWG_Data.sqlite")) << result.output;
}

TEST(DataFolderProgram, ADataFolderTheUserMayNotWriteSaysSoUnderTheDatabaseError) {
    // The new database cannot be made; the one there cannot have its write-ahead log beside it.
    for (const bool databaseThere : {false, true}) {
        ProgramRun::TempHome home;
        home.WriteFile(".local/share/Quillwing/terms_accepted.txt", agreed);
        home.WriteFile(".local/share/Quillwing/prefs.txt", "color=off\nunits=us\n");
        // As root, permissions would not bind: the program runs as an ordinary user.
        const std::string program = OrdinaryUser::Program(home);
        if (databaseThere) {
            ASSERT_EQ(ProgramRun::Run(home, "exit\n", {}, {}, program).exitCode, 0);
        }
        const std::string folder = home.Path() + "/.local/share/Quillwing";
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        const ProgramRun::Result result = ProgramRun::Run(home, "\n", {}, {}, program);
        EXPECT_NE(result.output.find("Database error. Press return to quit.\n" + folder +
                                     "/QWG_Data.sqlite: Permission denied\n"),
                  std::string::npos)
            << databaseThere << "\n" << result.output;
        EXPECT_EQ(result.exitCode, 1) << databaseThere;
    }
}

TEST(DataFolderProgram, ASideFileOfTheDatabaseThatCannotBeUsedIsNamedWithTheSystemsReason) {
    ProgramRun::TempHome seed;
    seed.WriteFile(".local/share/Quillwing/terms_accepted.txt", agreed);
    ASSERT_EQ(ProgramRun::Run(seed, "exit\n").exitCode, 0);
    // SQLite opens the side files without following a link, wherever it leads.
    struct Case { const char* kind; std::function<void(const std::string&)> make; const char* reason; };
    const Case cases[] = {
        {"folder", [](const std::string& side) { fs::create_directory(side); }, "Is a directory"},
        {"looping link", [](const std::string& side) { fs::create_symlink(fs::path(side).filename(), side); },
         "Too many levels of symbolic links"},
        {"dangling link", [](const std::string& side) { fs::create_symlink(side + "-missing/x", side); },
         "Too many levels of symbolic links"},
        // A pipe opens, but SQLite reads and writes at places in the file.
        {"pipe", [](const std::string& side) { ASSERT_EQ(mkfifo(side.c_str(), 0600), 0); }, "Illegal seek"},
    };
    // A new database meets them as well as one that is there.
    for (const bool databaseThere : {true, false})
        for (const char* suffix : {"-shm", "-wal"})
            for (const Case& c : cases) {
                ProgramRun::TempHome home;
                home.WriteFile(".local/share/Quillwing/terms_accepted.txt", agreed);
                const std::string database = home.QuillwingFolder() + "/QWG_Data.sqlite";
                if (databaseThere) fs::copy_file(seed.QuillwingFolder() + "/QWG_Data.sqlite", database);
                c.make(database + suffix);
                const ProgramRun::Result result = ProgramRun::Run(home, "\n");
                EXPECT_NE(result.output.find("Database error. Press return to quit.\n" + database + suffix + ": " +
                                             c.reason + "\n"),
                          std::string::npos)
                    << suffix << " " << c.kind << " " << databaseThere << "\n" << result.output;
                EXPECT_EQ(result.exitCode, 1);
            }
}

TEST(DataFolderProgram, ASideFileOfAnotherUserThatCannotBeReadIsNamed) {
    // Only root can give a file to another user, and the program then runs as an ordinary user.
    if (!OrdinaryUser::SuiteIsRoot()) GTEST_SKIP() << "the suite cannot make a file of another user";
    ProgramRun::TempHome seed;
    seed.WriteFile(".local/share/Quillwing/terms_accepted.txt", agreed);
    ASSERT_EQ(ProgramRun::Run(seed, "exit\n").exitCode, 0);
    for (const char* suffix : {"-shm", "-wal"}) {
        ProgramRun::TempHome home;
        home.WriteFile(".local/share/Quillwing/terms_accepted.txt", agreed);
        const std::string database = home.QuillwingFolder() + "/QWG_Data.sqlite";
        fs::copy_file(seed.QuillwingFolder() + "/QWG_Data.sqlite", database);
        const std::string program = OrdinaryUser::Program(home);
        // Made after the home was handed over, so it stays root's, readable by no one else.
        home.WriteFile(std::string(".local/share/Quillwing/QWG_Data.sqlite") + suffix, "");
        ASSERT_EQ(chmod((database + suffix).c_str(), 0600), 0);
        const ProgramRun::Result result = ProgramRun::Run(home, "\n", {}, {}, program);
        EXPECT_NE(result.output.find("Database error. Press return to quit.\n" + database + suffix +
                                     ": Permission denied\n"),
                  std::string::npos)
            << suffix << "\n" << result.output;
        EXPECT_EQ(result.exitCode, 1) << suffix;
    }
}

// How often the part stands in the text, a sentence wrapped onto indented
// lines read as one: a long path breaks the message where the window ends.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::string joined = text;
    for (std::size_t at = joined.find("\n  "); at != std::string::npos; at = joined.find("\n  ", at))
        joined.replace(at, 3, " ");
    std::size_t count = 0;
    for (std::size_t at = joined.find(part); at != std::string::npos; at = joined.find(part, at + 1)) ++count;
    return count;
}

TEST(DataFolderProgram, AReadOnlyDatabaseIsSaidOnceACommandAndTheNextWritableRunSaves) {
    ProgramRun::TempHome home;
    home.WriteFile(".local/share/Quillwing/terms_accepted.txt", agreed);
    home.WriteFile(".local/share/Quillwing/prefs.txt", "color=off\nunits=us\n");
    // As root, permissions would not bind: the program runs as an ordinary user.
    const std::string program = OrdinaryUser::Program(home);
    ASSERT_EQ(ProgramRun::Run(home, "exit\n", {}, {}, program).exitCode, 0);
    const std::string database = home.QuillwingFolder() + "/QWG_Data.sqlite";
    ASSERT_EQ(chmod(database.c_str(), 0444), 0);

    const std::string lines = "route add c6 39,-100 43,-100\naircraft add c172\ndataset add d1 \"metar KTRI\"\nexit\n";
    const ProgramRun::Result readOnly = ProgramRun::Run(home, lines, {}, {}, program);
    const std::string refusal = "'" + database + "' cannot be written (Permission denied).";
    EXPECT_EQ(occurrences(readOnly.output, "Could not open the routes table: " + refusal), 1u) << readOnly.output;
    EXPECT_EQ(occurrences(readOnly.output, "Could not open the aircraft table: " + refusal), 1u) << readOnly.output;
    EXPECT_EQ(occurrences(readOnly.output, "Could not open the dataset tables: " + refusal), 1u) << readOnly.output;
    EXPECT_EQ(occurrences(readOnly.output, "Could not"), 3u) << "once a command\n" << readOnly.output;

    ASSERT_EQ(chmod(database.c_str(), 0644), 0);
    const ProgramRun::Result writable = ProgramRun::Run(home, lines, {}, {}, program);
    EXPECT_NE(writable.output.find("Route 'c6' saved"), std::string::npos) << writable.output;
    EXPECT_EQ(writable.output.find("readonly"), std::string::npos) << writable.output;
    EXPECT_EQ(writable.output.find("could not"), std::string::npos) << writable.output;
    for (const char* side : {"-wal", "-shm"}) {
        struct stat status {};
        if (stat((database + side).c_str(), &status) != 0) continue;
        EXPECT_NE(status.st_mode & S_IWUSR, 0u) << side << " is left read-only";
    }

    // The tables are there now: each save is refused as a save.
    ASSERT_EQ(chmod(database.c_str(), 0444), 0);
    const ProgramRun::Result saves = ProgramRun::Run(
        home, "route add c7 40,-100 44,-100\naircraft add c182\ndataset add d2 \"taf KTRI\"\naircraft rename c172 c150\nexit\n",
        {}, {}, program);
    for (const char* failed : {"Could not save the route: ", "Could not save the aircraft: ", "Could not save the dataset: "})
        EXPECT_EQ(occurrences(saves.output, failed + refusal + " Nothing was saved."), 1u) << failed << saves.output;
    EXPECT_EQ(occurrences(saves.output, "Could not rename the aircraft: " + refusal + " Nothing was changed."), 1u)
        << saves.output;
    EXPECT_EQ(saves.output.find("readonly"), std::string::npos) << saves.output;
}

// A sparse file: its text, then zeros up to 64 GB, which take no disk.
void writeHuge(const ProgramRun::TempHome& home, const std::string& name, const std::string& text) {
    home.WriteFile(".local/share/Quillwing/" + name, text);
    fs::resize_file(home.QuillwingFolder() + "/" + name, std::uintmax_t{64} << 30);
}

void expectOrdinaryStart(const ProgramRun::Result& result) {
    EXPECT_EQ(result.exitCode, 0) << result.output;
    for (const char* fault : {"bad_alloc", "Exception", "out of memory", "out-of-memory"})
        EXPECT_EQ(result.output.find(fault), std::string::npos) << fault << "\n" << result.output;
    EXPECT_NE(result.output.find("> "), std::string::npos) << "no prompt\n" << result.output;
}

TEST(DataFolderProgram, ASettingsFileOfManyGigabytesStopsNoStart) {
    const std::string question = "Do you agree? [y/n] ";
    {
        // Zeros only: no agreement in it, so the question comes, and a yes replaces it.
        ProgramRun::TempHome home;
        writeHuge(home, "terms_accepted.txt", "");
        const ProgramRun::Result result = ProgramRun::Run(home, "y\nexit\n");
        expectOrdinaryStart(result);
        EXPECT_NE(result.output.find(question), std::string::npos) << result.output;
        EXPECT_EQ(home.ReadFile(".local/share/Quillwing/terms_accepted.txt").rfind("Agreed to the terms of use on ", 0),
                  0u);
    }
    {
        // The agreement, then a large tail; the preferences and the pager's settings as well.
        ProgramRun::TempHome home;
        writeHuge(home, "terms_accepted.txt", agreed);
        writeHuge(home, "prefs.txt", "color=off\nunits=us\n");
        writeHuge(home, "pager.txt", "off\n0\n");
        const ProgramRun::Result result = ProgramRun::Run(home, "prefs\nexit\n");
        expectOrdinaryStart(result);
        EXPECT_EQ(result.output.find(question), std::string::npos) << "the agreement counts\n" << result.output;
        // The preferences were read: no first-run defaults replaced the file.
        EXPECT_EQ(fs::file_size(home.QuillwingFolder() + "/prefs.txt"), std::uintmax_t{64} << 30);
    }
}

// The statement that made the table in the database; "" when there is none.
std::string tableStatement(Sqlite::Database& database, const char* table) {
    Sqlite::Statement query(database, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.Bind(1, table);
    return query.Step() ? query.Text(0) : "";
}

TEST(DataFolderProgram, TwoFirstStartsAtOnceOnANewDataFolderBothStart) {
    // Two terminals opened together: both find no database and make its tables.
    for (int attempt = 1; attempt <= 8; ++attempt) {
        ProgramRun::TempHome first, second;
        first.WriteFile(".local/share/Quillwing/terms_accepted.txt", agreed);
        const std::string dataFolder = first.Path() + "/.local/share";
        ProgramRun::Result results[2];
        std::thread other([&] { results[1] = ProgramRun::Run(second, "exit\n", {{"XDG_DATA_HOME", dataFolder}}); });
        results[0] = ProgramRun::Run(first, "exit\n");
        other.join();
        for (const ProgramRun::Result& result : results) {
            EXPECT_EQ(result.exitCode, 0) << "attempt " << attempt << "\n" << result.output;
            EXPECT_EQ(result.output.find("Database error"), std::string::npos) << "attempt " << attempt << "\n"
                                                                              << result.output;
        }
        Sqlite::Database database;
        std::string error;
        ASSERT_TRUE(database.Open(first.QuillwingFolder() + "/QWG_Data.sqlite", error)) << error;
        Sqlite::Statement check(database, "PRAGMA integrity_check");
        ASSERT_TRUE(check.Step());
        EXPECT_EQ(check.Text(0), "ok") << "attempt " << attempt;
        // The tables as one start alone makes them (SQLite keeps a statement without its IF NOT EXISTS).
        EXPECT_EQ(tableStatement(database, "Stations"), StationTable::StationsTable) << "attempt " << attempt;
        EXPECT_EQ(tableStatement(database, "CommandHistory"),
                  Strings::ReplaceAll(HistoryManager::CommandHistoryTable, "IF NOT EXISTS ", ""))
            << "attempt " << attempt;
    }
}

}  // namespace
