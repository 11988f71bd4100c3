/*
 * Tests the command history, a list in memory mirrored into the CommandHistory table while a
 * database connection is open. HistoryDatabase opens a file in a temporary home and loads from it.
 * startInMemory closes the connection first, so the list lives in memory only. Lines are trimmed,
 * blanks and a repeat of the last line are dropped, too-long lines are refused, and only the
 * newest thousand are kept in the table and on load. Recall turns !!, !number and !prefix into an
 * earlier line.
 */
#include "console/HistoryManager.h"

#include <gtest/gtest.h>

#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/TypedText.h"
#include "console/ConsoleOut.h"
#include "support/ProgramRun.h"

namespace {

// A database file in a temporary home, handed to the history as the program's connection.
class HistoryDatabase {
public:
    HistoryDatabase() { Reopen(); }
    // Closes the file before the temporary home goes, then loads with no connection, so no rows
    // from this file stay in the list.
    ~HistoryDatabase() {
        AppDatabase::Connection().Close();
        HistoryManager::Load();
    }
    // Closes and opens the file again, as a new run of the program would, and loads the history.
    void Reopen() {
        AppDatabase::Connection().Close();
        std::string error;
        // A failed open throws with the error text, failing the test instead of running on without
        // a database.
        if (!AppDatabase::Connection().Open(home.Path() + "/QWG_Data.sqlite", error)) throw std::runtime_error(error);
        // Each addition commits on its own; the tests need no waiting for the disk.
        AppDatabase::Connection().Exec("PRAGMA synchronous=OFF");
        HistoryManager::Load();
    }
    // Reads the table itself in rowid order, to compare what was saved with what is in memory.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        Sqlite::Statement query(AppDatabase::Connection(), "SELECT command FROM CommandHistory ORDER BY rowid");
        while (query.Step()) rows.push_back(query.Text(0));
        return rows;
    }
    Sqlite::Database& Connection() { return AppDatabase::Connection(); }

private:
    // Destroyed after the destructor body runs, so the connection is already closed when the
    // temporary home is destroyed.
    ProgramRun::TempHome home;
};

// Copies the list oldest first through Count and Entry.
std::vector<std::string> entries() {
    std::vector<std::string> all;
    for (std::int64_t i = 0; i < HistoryManager::Count(); ++i) all.push_back(HistoryManager::Entry(i));
    return all;
}

// Closing first makes Load start a list with no database behind it; each line is then added as if
// typed.
void startInMemory(const std::vector<std::string>& lines) {
    AppDatabase::Connection().Close();
    HistoryManager::Load();
    for (const auto& line : lines) HistoryManager::Add(line);
}

}  // namespace

TEST(HistoryManager, StoresTrimmedLinesButNotRepeatsOrBlanks) {
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        std::vector<std::string> stored;
    };
    // Surrounding spaces, tabs and line ends are trimmed, and blanks are dropped. A repeat of the
    // last line, ignoring case, is dropped, but one after another line is kept. Memory and table
    // must agree.
    const Case cases[] = {
        {"blanks around are trimmed", {"  metar ktri  "}, {"metar ktri"}},
        {"tabs and line ends too", {"\ttaf kjfk\r\n"}, {"taf kjfk"}},
        {"a blank line is not stored", {"   ", ""}, {}},
        {"a repeat ignoring case is not stored", {"METAR KTRI", "metar ktri"}, {"METAR KTRI"}},
        {"a repeat after another line is stored", {"metar ktri", "taf ktri", "metar ktri"},
         {"metar ktri", "taf ktri", "metar ktri"}},
        {"inner blanks are kept", {"metar  ktri"}, {"metar  ktri"}},
    };
    for (const auto& c : cases) {
        // A fresh file per case, so lines from earlier cases do not count as the last one.
        HistoryDatabase database;
        for (const auto& line : c.typed) HistoryManager::Add(line);
        EXPECT_EQ(entries(), c.stored) << c.name;
        EXPECT_EQ(database.Rows(), c.stored) << c.name;
    }
}

TEST(HistoryManager, KeepsTheNewestThousandAcrossARestart) {
    HistoryDatabase database;
    // 1001 additions push k1 out, leaving k2 to k1001 in memory and in the table.
    for (int i = 1; i <= 1001; ++i) HistoryManager::Add("metar k" + std::to_string(i));
    ASSERT_EQ(HistoryManager::Count(), 1000);
    EXPECT_EQ(HistoryManager::Entry(0), "metar k2");
    EXPECT_EQ(HistoryManager::Entry(999), "metar k1001");
    std::vector<std::string> rows = database.Rows();
    ASSERT_EQ(rows.size(), 1000u);
    EXPECT_EQ(rows.front(), "metar k2");
    EXPECT_EQ(rows.back(), "metar k1001");

    // Reopen reloads from the file as a new run would.
    database.Reopen();
    std::vector<std::string> loaded = entries();
    EXPECT_EQ(loaded, rows) << "the next start loads the same entries in the same order";
}

TEST(HistoryManager, LoadsOnlyTheNewestThousandRows) {
    HistoryDatabase database;
    // Creates the table with the statement the manager itself uses, then inserts rows directly,
    // past the limit.
    database.Connection().Exec(HistoryManager::CommandHistoryTable);
    for (int i = 1; i <= 1005; ++i)
        Sqlite::Statement(database.Connection(), "INSERT INTO CommandHistory(command, SQLDateTime) VALUES (?, ?)")
            .BindAll("taf k" + std::to_string(i), std::string("2025-11-09 10:00:00"))
            .Run();
    database.Reopen();
    // Of 1005 rows the newest 1000 load, from k6 (1005 - 1000 + 1) to k1005, oldest first.
    ASSERT_EQ(HistoryManager::Count(), 1000);
    EXPECT_EQ(HistoryManager::Entry(0), "taf k6");
    EXPECT_EQ(HistoryManager::Entry(999), "taf k1005");
}

// A line too long to run is not kept, and one kept before that rule is not read
// back: every start would hold it again.
TEST(HistoryManager, KeepsNoLineLongerThanTheProgramRuns) {
    HistoryDatabase database;
    // The four characters of abb and a space plus LongestLine - 4 Q's make exactly LongestLine;
    // tooLong is one over and is refused.
    const std::string longest = "abb " + std::string(TypedText::LongestLine - 4, 'Q');
    const std::string tooLong = longest + "Q";
    HistoryManager::Add("metar ktri");
    HistoryManager::Add(tooLong);
    HistoryManager::Add(longest);
    const std::vector<std::string> kept = {"metar ktri", longest};
    EXPECT_EQ(entries(), kept);
    EXPECT_EQ(database.Rows(), kept);
    // Puts the too-long line into the table directly; on reload it is skipped and the kept list is
    // unchanged.
    Sqlite::Statement(database.Connection(), "INSERT INTO CommandHistory(command, SQLDateTime) VALUES (?, ?)")
        .BindAll(tooLong, std::string("2025-11-09 10:00:00"))
        .Run();
    database.Reopen();
    EXPECT_EQ(entries(), kept);
}

TEST(HistoryManager, WritesTheLocalTimeOfEachEntry) {
    HistoryDatabase database;
    HistoryManager::Add("metar ktri");
    Sqlite::Statement query(database.Connection(), "SELECT SQLDateTime FROM CommandHistory");
    ASSERT_TRUE(query.Step());
    std::string when = query.Text(0);
    // Only the shape is checked: 19 characters, with the date and time separators at 4, 10 and 13,
    // as in YYYY-MM-DD HH:MM:SS.
    EXPECT_EQ(when.size(), 19u) << when;
    EXPECT_EQ(when[4], '-') << when;
    EXPECT_EQ(when[10], ' ') << when;
    EXPECT_EQ(when[13], ':') << when;
}

TEST(HistoryManager, RecallsByNumberPrefixOrTheLastLine) {
    std::vector<std::string> thousand;
    // Even numbers give metar lines and odd ones taf lines, so prefixes pick known entries.
    for (int i = 1; i <= 1000; ++i) thousand.push_back(i % 2 == 0 ? "metar k" + std::to_string(i) : "taf k" + std::to_string(i));
    struct Case {
        const char* typed;
        const char* expected;
    };
    // !! is the last line, and !n is the nth counting from 1, with commas allowed. Zero, negative,
    // past the count, overflowing or a bare ! give nothing. !text picks the newest line starting
    // with it, ignoring case: !TAF finds taf k999, and !metar k99 finds metar k998, since k99 is a
    // taf line. A line without ! recalls nothing.
    const Case cases[] = {
        {"!!", "metar k1000"},
        {"  !!  ", "metar k1000"},
        {"!1", "taf k1"},
        {"!12", "metar k12"},
        {"!1,000", "metar k1000"},
        {"!1000", "metar k1000"},
        {"!0", ""},
        {"!-2", ""},
        {"!1001", ""},
        {"!99999999999999999999999", ""},
        {"!", ""},
        {"!TAF", "taf k999"},
        {"!metar k", "metar k1000"},
        {"!metar k99", "metar k998"},
        {"!wx", ""},
        {"metar", ""},
    };
    startInMemory(thousand);
    ASSERT_EQ(HistoryManager::Count(), 1000);
    for (const auto& c : cases) EXPECT_EQ(HistoryManager::Recall(c.typed), c.expected) << c.typed;
}

TEST(HistoryManager, RecallOnAnEmptyHistoryNamesNothing) {
    // With nothing stored, every form of recall gives an empty string.
    startInMemory({});
    for (const char* typed : {"!!", "!1", "!metar"}) EXPECT_EQ(HistoryManager::Recall(typed), "") << typed;
}

TEST(HistoryManager, EntryOutsideTheListIsEmpty) {
    startInMemory({"metar ktri", "taf ktri"});
    struct Case {
        std::int64_t index;
        const char* expected;
    };
    // Indexes below 0, or at Count and beyond, give an empty string.
    const Case cases[] = {{-1, ""}, {0, "metar ktri"}, {1, "taf ktri"}, {2, ""}, {1000000, ""}};
    for (const auto& c : cases) EXPECT_EQ(HistoryManager::Entry(c.index), c.expected) << c.index;
}

TEST(HistoryManager, ClearEmptiesMemoryAndTable) {
    HistoryDatabase database;
    HistoryManager::Add("metar ktri");
    HistoryManager::Add("taf ktri");
    // Clear empties both memory and table, so reopening loads nothing.
    HistoryManager::Clear();
    EXPECT_EQ(HistoryManager::Count(), 0);
    EXPECT_EQ(HistoryManager::Entry(0), "");
    EXPECT_TRUE(database.Rows().empty());
    database.Reopen();
    EXPECT_EQ(HistoryManager::Count(), 0);
}

TEST(HistoryManager, ClearSaysWhenTheTableCannotBeErased) {
    HistoryDatabase database;
    HistoryManager::Add("metar ktri");
    // Dropping the table makes the erase fail so its message can be checked.
    database.Connection().Exec("DROP TABLE CommandHistory");
    testing::internal::CaptureStdout();
    HistoryManager::Clear();
    // Flush so the held-back message reaches the captured standard output.
    ConsoleOut::Flush();
    std::string printed = ConsoleOut::StripColors(testing::internal::GetCapturedStdout());
    // Joins wrapped lines, which go on after a line end and two spaces, so the check does not
    // depend on where the text was broken.
    for (std::size_t at; (at = printed.find("\n  ")) != std::string::npos;) printed.replace(at, 3, " ");
    EXPECT_EQ(printed.rfind("Could not erase the saved history: the database '", 0), 0u) << printed;
    EXPECT_TRUE(printed.ends_with("' could not be used (no such table: CommandHistory).\n")) << printed;
    // The list in memory is cleared even though the table could not be.
    EXPECT_EQ(HistoryManager::Count(), 0);
}

TEST(HistoryManager, WorksInMemoryWithoutADatabase) {
    startInMemory({"metar ktri", "taf ktri"});
    // No open connection means DatabaseReady is false, yet the list and Clear still work in
    // memory.
    EXPECT_FALSE(HistoryManager::DatabaseReady());
    EXPECT_EQ(entries(), (std::vector<std::string>{"metar ktri", "taf ktri"}));
    HistoryManager::Clear();
    EXPECT_EQ(HistoryManager::Count(), 0);
    AppDatabase::Connection().Close();
    EXPECT_FALSE(HistoryManager::DatabaseReady()) << "a connection that is not open";
    // Add still keeps lines while no connection is open.
    HistoryManager::Add("wx ktri");
    EXPECT_EQ(HistoryManager::Count(), 1);
}

TEST(HistoryManager, DatabaseErrorsLeaveTheListInMemory) {
    HistoryDatabase database;
    // A table without the command column: Load finds no rows, and Add still keeps the line in
    // memory.
    database.Connection().Exec("DROP TABLE CommandHistory; CREATE TABLE CommandHistory(other TEXT)");
    HistoryManager::Load();
    EXPECT_EQ(HistoryManager::Count(), 0);
    HistoryManager::Add("metar ktri");
    EXPECT_EQ(entries(), (std::vector<std::string>{"metar ktri"}));
}
