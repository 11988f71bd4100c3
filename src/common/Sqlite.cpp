/*
 * Wraps SQLite's C interface. Database owns one connection, Statement prepares SQL on that
 * connection and binds, steps and reads columns, and Transaction issues BEGIN and rolls back in
 * its destructor unless Commit ran first. Each failing call becomes a Sqlite::Error made by
 * failure(). It records SQLite's codes and message and the errno that the call left. For a
 * read-only refusal it also records the first of the file, its -wal, its -shm or its folder that
 * this user cannot write. Statement and Transaction keep a reference to the Database, so the
 * Database must outlive them.
 */
#include "common/Sqlite.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "common/Strings.h"
#include "common/TextFiles.h"

namespace Sqlite {
namespace {

// The pause before a busy statement is tried again.
constexpr int busyPauseMilliseconds = 10;

// The file of the connection; "" for none or one in memory.
std::string fileOf(sqlite3* handle) {
    // A null handle and a null name both become "".
    const char* name = handle != nullptr ? sqlite3_db_filename(handle, "main") : nullptr;
    return name != nullptr ? name : "";
}

// The first of the file and those beside it that takes no writes, with the
// system's reason; false when none refuses.
bool writeRefusal(const std::string& file, std::string& path, std::string& reason) {
    if (file.empty()) return false;
    // A candidate that does not exist fails F_OK and is skipped. AT_EACCESS asks as the effective
    // user, the one SQLite writes as.
    for (const std::string& candidate : {file, file + "-wal", file + "-shm"}) {
        if (::faccessat(AT_FDCWD, candidate.c_str(), F_OK, AT_EACCESS) != 0) continue;
        if (::faccessat(AT_FDCWD, candidate.c_str(), W_OK, AT_EACCESS) != 0) {
            path = candidate;
            reason = std::strerror(errno);
            return true;
        }
    }
    // Every existing file takes writes, so the folder is tried with a probe file. For a bare name
    // such as "x.db" the parent is "", and FolderRefusal reads that as ".".
    path = std::filesystem::path(file).parent_path().string();
    reason = TextFiles::FolderRefusal(path);
    return !reason.empty();
}

// The failure of a call on the connection: SQLite's words, the system's
// error number as the call left errno (sqlite3_system_errno keeps none for a
// write that fails at a statement's own commit), and for a database it cannot
// write, the file that refuses and the system's reason.
Error failure(sqlite3* handle, const std::string& words, int extended, int system) {
    // The primary code is the low byte of the extended one: SQLITE_READONLY_DBMOVED, 1032 = 8 | 4
    // << 8, gives 8, SQLITE_READONLY.
    const int code = extended & 0xFF;
    const std::string file = fileOf(handle);
    std::string path, reason;
    // The file system is searched only for a read-only failure, because writeRefusal creates and
    // removes a probe file.
    const bool refused = code == SQLITE_READONLY && writeRefusal(file, path, reason);
    Error error(refused ? words + " (" + path + ": " + reason + ")" : words, code, extended);
    error.File = file;
    error.SystemError = system;
    if (handle != nullptr) error.Words = sqlite3_errmsg(handle);
    if (refused) {
        error.Unwritable = path;
        error.UnwritableReason = reason;
    }
    return error;
}

[[noreturn]] void fail(sqlite3* handle, const std::string& what) {
    // Read first, before any SQLite call below can change errno.
    const int system = errno;
    // With no connection, as for a statement prepared before Open, the codes stay 0 and the
    // message ends in "no database".
    const int extended = handle != nullptr ? sqlite3_extended_errcode(handle) : 0;
    throw failure(handle, what + ": " + (handle != nullptr ? sqlite3_errmsg(handle) : "no database"), extended, system);
}

}  // namespace

bool Error::Ordinary() const {
    switch (Code) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_CORRUPT:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_NOTADB:
        case SQLITE_TOOBIG:
        case SQLITE_PERM:
            return true;
        case SQLITE_ERROR: {
            // The generic code also stands for a mistake in our own statements;
            // only these texts say the file's tables or a typed pattern are to blame.
            const std::string text = what();
            for (const char* phrase : {"no such column", "no such table", "has no column named", "pattern too complex"})
                if (text.find(phrase) != std::string::npos) return true;
            return false;
        }
        default:
            return false;
    }
}

Database::~Database() { Close(); }

bool Database::Open(const std::string& path, std::string& error) {
    // Closing first keeps a second Open from leaking the earlier connection.
    Close();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        // The system's reason, such as "Permission denied", is preferred to SQLite's general
        // words. SQLite usually gives a handle even when opening fails, so the handle is closed
        // here as well.
        error = SystemReason();
        if (error.empty()) error = handle != nullptr ? sqlite3_errmsg(handle) : "out of memory";
        Close();
        return false;
    }
    // Each opened connection waits this long on a lock before a statement fails as busy.
    sqlite3_busy_timeout(handle, BusyTimeoutMilliseconds);
    return true;
}

std::string Database::SystemReason() const {
    const int system = handle != nullptr ? sqlite3_system_errno(handle) : 0;
    return system != 0 ? std::strerror(system) : "";
}

void Database::Close() {
    if (handle == nullptr) return;
    sqlite3_close_v2(handle);
    // Nulling the handle makes later calls return at once and makes IsOpen false.
    handle = nullptr;
}

void Database::Exec(const std::string& sql) {
    char* message = nullptr;
    // Cleared so that the errno captured on failure belongs to this call.
    errno = 0;
    int result = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        const int system = errno;
        std::string text = message != nullptr ? message : "unknown error";
        // SQLite allocates the message, so it is copied before sqlite3_free releases it.
        sqlite3_free(message);
        throw failure(handle, text, sqlite3_extended_errcode(handle), system);
    }
}

void Database::ExecWaiting(const std::string& sql) {
    // The deadline is fixed once, so the retries every 10 ms together last at most about the busy
    // time-out, some 200 tries.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMilliseconds);
    while (true) {
        try {
            Exec(sql);
            return;
        } catch (const Error& failure) {
            // Any code but SQLITE_BUSY, or a busy failure past the deadline, is thrown on
            // unchanged.
            if (failure.Code != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(busyPauseMilliseconds));
    }
}

bool Database::TableExists(const std::string& table) {
    // The name travels as a parameter, and Step is true only when sqlite_master has a matching
    // row.
    Statement query(*this, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.Bind(1, table);
    return query.Step();
}

int Database::Changes() const { return sqlite3_changes(handle); }

std::int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(handle); }

Statement::Statement(Database& database, const std::string& sql) : database(database) {
    errno = 0;
    if (sqlite3_prepare_v2(database.Handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        fail(database.Handle(), "prepare");
}

Statement::~Statement() { sqlite3_finalize(statement); }

Statement& Statement::Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so value may go once Bind returns. The
    // explicit size keeps embedded NUL bytes.
    if (sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        fail(database.Handle(), "bind");
    return *this;
}

Statement& Statement::Bind(int index, const char* value) { return Bind(index, std::string(value)); }

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement, index, value) != SQLITE_OK) fail(database.Handle(), "bind");
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    if (sqlite3_bind_double(statement, index, value) != SQLITE_OK) fail(database.Handle(), "bind");
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(statement, index) != SQLITE_OK) fail(database.Handle(), "bind");
    return *this;
}

bool Statement::Step() {
    errno = 0;
    int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // fail never returns, so every result other than a row or done ends in an Error.
    fail(database.Handle(), "step");
}

void Statement::Run() {
    // Any rows are stepped past and discarded.
    while (Step()) {
    }
}

void Statement::Reset() {
    sqlite3_reset(statement);
    // Reset alone keeps the old values. Clearing sets every parameter back to NULL for the next
    // run.
    sqlite3_clear_bindings(statement);
}

std::string Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return "";
    // The byte count is asked after the text, so it measures the text form just made.
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement, column); }

double Statement::Double(int column) const { return sqlite3_column_double(statement, column); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement, column) == SQLITE_NULL; }

int Statement::ColumnIndex(std::string_view name) const {
    const int count = sqlite3_column_count(statement);
    for (int column = 0; column < count; ++column) {
        const char* columnName = sqlite3_column_name(statement, column);
        // The first column whose name matches, by ASCII case, wins when two share a name.
        if (columnName != nullptr && Strings::EqualsNoCase(columnName, name)) return column;
    }
    return -1;
}

Transaction::Transaction(Database& database, Start start) : database(database) {
    // BEGIN IMMEDIATE takes the write lock now, waiting within the busy time-out. Plain BEGIN
    // defers locks to the first statements.
    database.Exec(start == Start::Writing ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    // After Commit there is nothing to undo. A Commit that throws leaves open true, so this
    // destructor still rolls back.
    if (!open) return;
    try {
        // Errors are swallowed, since a destructor that throws during unwinding ends the program.
        database.Exec("ROLLBACK");
    } catch (const Error&) {
        // A rollback that fails leaves nothing more to undo.
    }
}

void Transaction::Commit() {
    database.Exec("COMMIT");
    // Set only after COMMIT succeeds.
    open = false;
}

}  // namespace Sqlite
