/*
 * Checks the SQLite wrapper against in-memory and on-disk databases. A Transaction left without
 * Commit must undo its work. Error::Ordinary must set conditions of the file apart from mistakes
 * in the program's own statements. ExecWaiting must ride out another connection's write, where
 * Exec gives up at once with SQLITE_BUSY.
 */
#include "common/Sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "support/ProgramRun.h"

TEST(Sqlite, TransactionRollsBackWhenLeftEarly) {
    Sqlite::Database db;
    std::string error;
    ASSERT_TRUE(db.Open(":memory:", error)) << error;
    db.Exec("CREATE TABLE t (a TEXT, b INTEGER)");
    // The exception leaves the scope with the transaction uncommitted. Its destructor must roll
    // the insert back, which the count of 0 then shows.
    try {
        Sqlite::Transaction transaction(db);
        Sqlite::Statement(db, "INSERT INTO t VALUES (?, ?)").BindAll(std::string("x"), 1).Run();
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    Sqlite::Statement count(db, "SELECT COUNT(*) FROM t");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 0);
    {
        Sqlite::Transaction transaction(db);
        // A bound value with a quote in it goes in as data, so the SQL text needs no escaping.
        Sqlite::Statement(db, "INSERT INTO t VALUES (?, ?)").BindAll(std::string("it's"), 2).Run();
        transaction.Commit();
    }
    Sqlite::Statement row(db, "SELECT a, b FROM t");
    ASSERT_TRUE(row.Step());
    EXPECT_EQ(row.Text(0), "it's");
    EXPECT_EQ(row.Int(1), 2);
    EXPECT_TRUE(db.TableExists("t"));
    EXPECT_FALSE(db.TableExists("u"));
}

TEST(Sqlite, OrdinaryConditionsOfTheFileAreToldFromOurOwnMistakes) {
    Sqlite::Database database;
    std::string error;
    ASSERT_TRUE(database.Open(":memory:", error)) << error;
    database.Exec("CREATE TABLE Stations(code TEXT)");
    // A missing column or table counts as ordinary, since a file laid out another way can lack
    // them. A syntax error or an unknown function is the program's own mistake.
    struct Case { const char* sql; bool ordinary; };
    const Case cases[] = {
        {"SELECT station_id FROM Stations", true},   // a table of another layout
        {"SELECT * FROM Missing", true},
        {"INSERT INTO Stations(site) VALUES (1)", true},
        {"SELEKT 1", false},                          // a statement of ours that is wrong
        {"SELECT nofunction(1)", false},
    };
    for (const auto& c : cases) {
        try {
            Sqlite::Statement(database, c.sql).Run();
            ADD_FAILURE() << c.sql << " ran";
        } catch (const Sqlite::Error& failure) {
            EXPECT_EQ(failure.Ordinary(), c.ordinary) << c.sql << ": " << failure.what();
        }
    }
    try {
        // SQLite refuses a LIKE pattern this long only when the statement steps, and that refusal
        // must count as ordinary.
        Sqlite::Statement like(database, "SELECT 1 WHERE 'a' LIKE ?");
        like.Bind(1, std::string(60000, 'a'));
        like.Step();
        ADD_FAILURE() << "a pattern of 60,000 characters ran";
    } catch (const Sqlite::Error& failure) {
        EXPECT_TRUE(failure.Ordinary()) << failure.what();
    }
    // Code 5 is SQLITE_BUSY: a database locked by someone else is an ordinary condition.
    EXPECT_TRUE(Sqlite::Error("database is locked", 5).Ordinary());
}

TEST(Sqlite, ASwitchToWriteAheadLoggingWaitsForAnotherConnectionsWriting) {
    // A new file that another connection is writing to, as at two first starts at once.
    ProgramRun::TempHome home;
    const std::string file = home.Path() + "/switch.sqlite";
    Sqlite::Database writer, other;
    std::string error;
    ASSERT_TRUE(writer.Open(file, error)) << error;
    ASSERT_TRUE(other.Open(file, error)) << error;
    // BEGIN IMMEDIATE takes the write lock at once and holds it until COMMIT, so the other
    // connection's switch meets a writer.
    writer.Exec("BEGIN IMMEDIATE; CREATE TABLE t(a TEXT)");
    // Refused as busy while the other connection writes.
    try {
        other.Exec("PRAGMA journal_mode=WAL");
        ADD_FAILURE() << "the switch was made while the other connection was writing";
    } catch (const Sqlite::Error& failure) {
        EXPECT_EQ(failure.Code, SQLITE_BUSY) << failure.what();
    }
    // Made once that writing ends within the busy time-out.
    std::thread ending([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        writer.Exec("COMMIT");
    });
    EXPECT_NO_THROW(other.ExecWaiting("PRAGMA journal_mode=WAL"));
    ending.join();
    Sqlite::Statement mode(other, "PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "wal");
    EXPECT_TRUE(other.TableExists("t"));
}
