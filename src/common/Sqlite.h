#pragma once
// Sqlite: a thin RAII layer over SQLite: one connection, prepared statements
// with "?" parameters, and a transaction guard that rolls back when left early.
// SQL text is always a constant of the program; values travel as parameters.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/Errors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Sqlite {

// Raised for a failing SQLite call; carries SQLite's own message. The fault
// report knows it as a DatabaseException.
class Error : public RuntimeException {
public:
    explicit Error(const std::string& message, int code = 0, int extended = 0)
        : RuntimeException("DatabaseException", message), Code(code), Extended(extended) {}
    // SQLite's primary result code; 0 when unknown.
    int Code;
    // SQLite's extended result code, which tells a duplicate key from other
    // refused constraints; 0 when unknown.
    int Extended;
    // The database file that failed; "" when unknown.
    std::string File;
    // SQLite's own words for the failure ("no such column: waypoints"); "" when unknown.
    std::string Words;
    // For a refused write: the first of the file, its log, its shared-memory
    // file and its folder that this user may not write, and the system's
    // reason ("Permission denied"); both "" when none refuses.
    std::string Unwritable, UnwritableReason;
    // The system's error number of the failing call (EFBIG for a write past
    // the limit on the size of files); 0 when none was given.
    int SystemError = 0;
    // A condition of the database file that a user can meet (locked by another
    // program, read-only, full, damaged, a table of another layout, a search
    // pattern too long), as opposed to a fault of the program.
    bool Ordinary() const;
};

// How long a statement waits for another connection that holds the database
// before it fails as busy.
inline constexpr int BusyTimeoutMilliseconds = 2000;

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens or creates the file; false with the reason in error on failure
    // (the system's own when it gave one).
    bool Open(const std::string& path, std::string& error);
    // Closes the connection (once); later calls do nothing.
    void Close();
    bool IsOpen() const { return handle != nullptr; }

    // Runs one or more statements without parameters; throws Error on failure.
    void Exec(const std::string& sql);
    // Runs them as Exec does, trying again within the busy time-out while
    // another connection holds the database: for a statement that SQLite
    // refuses at once rather than wait (a switch to write-ahead logging made
    // by two connections at once).
    void ExecWaiting(const std::string& sql);
    // Whether a table of that name exists.
    bool TableExists(const std::string& table);
    // The system's own reason for the connection's last failure to read or
    // write its files ("No space left on device"); "" when it gave none.
    std::string SystemReason() const;
    // Rows changed by the last statement.
    int Changes() const;
    std::int64_t LastInsertId() const;

    sqlite3* Handle() const { return handle; }

private:
    sqlite3* handle = nullptr;
};

class Statement {
public:
    // Prepares the SQL on the database; throws Error on failure.
    Statement(Database& database, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the parameter at index (1-based).
    Statement& Bind(int index, const std::string& value);
    Statement& Bind(int index, const char* value);
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, double value);
    Statement& BindNull(int index);

    // Binds every argument in order, from parameter 1.
    template <typename... Values>
    Statement& BindAll(const Values&... values) {
        int index = 0;
        (Bind(++index, values), ...);
        return *this;
    }

    // Steps once: true when a row is ready, false when done; throws Error on failure.
    bool Step();
    // Steps to the end, for statements that give no rows.
    void Run();
    // Resets the statement for another run with new bindings.
    void Reset();

    // Column values of the current row (0-based); NULL reads as "" or 0.
    std::string Text(int column) const;
    std::int64_t Int(int column) const;
    double Double(int column) const;
    bool IsNull(int column) const;
    // The index of the result column of that name (ignoring letter case); -1 when none.
    int ColumnIndex(std::string_view name) const;

private:
    Database& database;
    sqlite3_stmt* statement = nullptr;
};

// Holds a transaction: commits on Commit, rolls back when left without it
// (an exception, a cancel or an early return).
class Transaction {
public:
    // Deferred takes its locks at its statements; Writing takes the right to
    // write at once, waiting as long as the busy time-out for another
    // connection's writing to end, so what it reads stays true until it ends.
    enum class Start { Deferred, Writing };

    explicit Transaction(Database& database, Start start = Start::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& database;
    bool open = true;
};

}  // namespace Sqlite
