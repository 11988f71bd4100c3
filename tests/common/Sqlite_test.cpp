#include "common/Sqlite.h"

#include <gtest/gtest.h>

TEST(Sqlite, TransactionRollsBackWhenLeftEarly) {
    Sqlite::Database db;
    std::string error;
    ASSERT_TRUE(db.Open(":memory:", error)) << error;
    db.Exec("CREATE TABLE t (a TEXT, b INTEGER)");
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
