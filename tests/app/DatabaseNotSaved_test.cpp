// A save the database refuses, as each store says it: the program's words,
// the database file, a plain reason and what was left, never SQLite's text.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <sqlite3.h>

#include "aircraft/AircraftStore.h"
#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/TypedText.h"
#include "console/ConsoleOut.h"
#include "console/HistoryManager.h"
#include "datasets/DatasetStore.h"
#include "support/FailingFiles.h"
#include "support/ProgramRun.h"

namespace {

// Text long enough to need pages the database may not grow by.
const std::string longText(20000, 'x');

// Lets the database grow by no page: the next save that needs one fails as on a full disk.
void fillTheDatabase() {
    Sqlite::Statement pages(AppDatabase::Connection(), "PRAGMA page_count");
    ASSERT_TRUE(pages.Step());
    AppDatabase::Connection().Exec("PRAGMA max_page_count = " + pages.Text(0));
}

// Refuses every write on the connection. The stores' table checks meet it
// first; the history, which has none, meets it at its save. (A file this user
// may not write is tried by the program's own run as an ordinary user.)
void makeTheDatabaseReadOnly() { AppDatabase::Connection().Exec("PRAGMA query_only = ON"); }

// The size of the database's largest file (the database, its log or its
// journal): a limit on the size of files there lets the database grow by no page.
std::uintmax_t largestFileOfTheDatabase() {
    const std::string file = sqlite3_db_filename(AppDatabase::Connection().Handle(), "main");
    std::uintmax_t largest = 0;
    for (const std::string& each : {file, file + "-wal", file + "-journal"}) {
        std::error_code missing;
        const std::uintmax_t size = std::filesystem::file_size(each, missing);
        if (!missing) largest = std::max(largest, size);
    }
    return largest;
}

AircraftRecord aircraft(const std::string& name) {
    AircraftRecord record;
    record.Name = name;
    record.Notes = longText;
    return record;
}

DatasetRecord dataset(const std::string& name) {
    DatasetRecord record;
    record.Name = name;
    record.Steps = {"metar KATL " + longText};
    return record;
}

void saveAircraft() { EXPECT_FALSE(AircraftStore::Insert(aircraft("n172sp"))); }
void saveDataset() { EXPECT_FALSE(DatasetStore::Save(dataset("morning"))); }
// The longest line the history keeps, long enough to need pages too.
void saveHistory() { HistoryManager::Add("metar " + std::string(TypedText::LongestLine - 6, 'x')); }

// The stores' own tables, made before the database refuses anything.
void makeTheTables() {
    AircraftStore::EnsureTable();
    DatasetStore::EnsureTables();
    HistoryManager::Load();
}

// What a save printed, lines a long path wrapped read as one, FILE for the database.
std::string printedBy(const std::function<void()>& prepare, const std::function<void()>& save) {
    ProgramRun::TempHome home;
    const std::string file = home.Path() + "/QWG_Data.sqlite";
    std::string error;
    EXPECT_TRUE(AppDatabase::Connection().Open(file, error)) << error;
    makeTheTables();
    prepare();
    AppDatabase::BeginLine();
    ConsoleOut::BeginCapture(true);
    save();
    std::string printed = ConsoleOut::EndCapture();
    AppDatabase::Connection().Close();
    HistoryManager::Load();
    for (std::size_t at = printed.find("\n  "); at != std::string::npos; at = printed.find("\n  ", at))
        printed.replace(at, 3, " ");
    for (std::size_t at = printed.find(file); at != std::string::npos; at = printed.find(file, at))
        printed.replace(at, file.size(), "FILE");
    return printed;
}

}  // namespace

TEST(DatabaseNotSaved, EachStoreNamesTheDatabaseAndThePlainReason) {
    const std::string full = "the disk that holds the database 'FILE' is full.";
    const std::string readOnly = "the database 'FILE' is read-only.";
    const std::string kept = " This run's commands are kept until it ends.\n";
    const struct {
        const char* store;
        std::function<void()> prepare;
        std::function<void()> save;
        std::string expected;
    } cases[] = {
        {"aircraft, full", fillTheDatabase, saveAircraft,
         "Could not save the aircraft: " + full + " Nothing was saved.\n"},
        {"dataset, full", fillTheDatabase, saveDataset,
         "Could not save the dataset: " + full + " Nothing was saved.\n"},
        {"history, full", fillTheDatabase, saveHistory, "The command history could not be saved: " + full + kept},
        {"history, read-only", makeTheDatabaseReadOnly, saveHistory,
         "The command history could not be saved: " + readOnly + kept},
    };
    for (const auto& c : cases) EXPECT_EQ(printedBy(c.prepare, c.save), c.expected) << c.store;
}

// A limit on the size of files, as "ulimit -f" sets, in a child process that
// it alone binds: the write fails with "File too large", which SQLite reports
// as a failed write, and the save names that cause.
TEST(DatabaseNotSaved, AWriteStoppedByAFileSizeLimitSaysTheFileIsTooLarge) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::string printed = printedBy([] {}, [] {
            FailingFiles::SizeLimit limit(largestFileOfTheDatabase());
            saveAircraft();
        });
        (void)!write(channel[1], printed.data(), printed.size());
        _exit(0);
    }
    close(channel[1]);
    std::string printed;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
    EXPECT_EQ(printed,
              "Could not save the aircraft: the database 'FILE' is too large to be written (File too large). Nothing "
              "was saved.\n");
}

TEST(DatabaseNotSaved, ASavedNameIsKeptApartFromARefusedWrite) {
    const auto nothing = [] {};
    const struct {
        const char* what;
        std::function<void()> save;
        std::string expected;
    } cases[] = {
        {"aircraft", [] {
             ASSERT_TRUE(AircraftStore::Insert(aircraft("n55")));
             EXPECT_FALSE(AircraftStore::Insert(aircraft("n55")));
         },
         "Could not save the aircraft: that name is already saved. Nothing was saved.\n"},
        {"dataset rename", [] {
             ASSERT_TRUE(DatasetStore::Save(dataset("morning")));
             ASSERT_TRUE(DatasetStore::Save(dataset("evening")));
             EXPECT_FALSE(DatasetStore::Rename("morning", "evening"));
         },
         "Could not rename the dataset: that name is already saved. Nothing was changed.\n"},
        // A rule of the file's own (here a trigger) is no duplicate name.
        {"trigger", [] {
             AppDatabase::Connection().Exec(
                 "CREATE TRIGGER refuse BEFORE INSERT ON Aircraft BEGIN SELECT RAISE(ABORT, 'no'); END");
             EXPECT_FALSE(AircraftStore::Insert(aircraft("n55")));
         },
         "Could not save the aircraft: the database 'FILE' refused the change. Nothing was saved.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(printedBy(nothing, c.save), c.expected) << c.what;
}

TEST(DatabaseNotSaved, EachRefusalHasItsPlainReason) {
    const struct {
        int code;
        const char* reason;
    } cases[] = {
        {SQLITE_FULL, "the disk that holds the database 'F' is full"},
        {SQLITE_READONLY, "the database 'F' is read-only"},
        {SQLITE_PERM, "the database 'F' is read-only"},
        {SQLITE_BUSY, "the database 'F' is locked by another program"},
        {SQLITE_LOCKED, "the database 'F' is locked by another program"},
        {SQLITE_IOERR, "the disk could not read or write the database 'F'"},
        {SQLITE_CORRUPT, "the database 'F' is damaged"},
        {SQLITE_NOTADB, "the database 'F' is damaged"},
        {SQLITE_CANTOPEN, "the database 'F' could not be opened"},
        {SQLITE_TOOBIG, "the entry is too large for the database 'F'"},
        {SQLITE_ERROR, "the database 'F' could not be used (SQLite's own words)"},
    };
    for (const auto& c : cases) {
        Sqlite::Error error("step: SQLite's own words", c.code, c.code);
        error.File = "F";
        error.Words = "SQLite's own words";
        EXPECT_EQ(AppDatabase::Refusal(error), c.reason) << c.code;
    }
    Sqlite::Error sideFile("step: attempt to write a readonly database", SQLITE_READONLY, SQLITE_READONLY);
    sideFile.File = "F";
    sideFile.Unwritable = "F-wal";
    sideFile.UnwritableReason = "Permission denied";
    EXPECT_EQ(AppDatabase::Refusal(sideFile), "'F-wal' cannot be written (Permission denied)");
}
