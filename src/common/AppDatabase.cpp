#include "common/AppDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sqlite3.h>

#include "common/TextFiles.h"

namespace AppDatabase {

namespace fs = std::filesystem;

namespace {

bool refusalSaid = false;

// SQLite makes the log and the shared-memory file beside the database with
// the database's mode, and a run on a read-only database leaves them
// read-only. Once the database may be written again, they get its mode back,
// or every save would fail; only the user's own plain files are touched.
void openSideFiles(const std::string& file) {
    struct stat database {};
    if (::stat(file.c_str(), &database) != 0 || ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return;
    for (const std::string& side : {file + "-wal", file + "-shm"}) {
        struct stat status {};
        if (::lstat(side.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) continue;
        if ((status.st_mode & S_IWUSR) == 0) ::chmod(side.c_str(), database.st_mode & 0777);
    }
}

// Why SQLite cannot use a side file that is there, in the system's words; ""
// when it can. A plain file need only be readable, as SQLite uses a
// read-only one to read; it is asked, not opened, since closing a file drops
// every lock the process holds on it. Anything else must open to read and
// write, and a pipe, which opens but has no place to read or write at, is
// refused by the seek that SQLite's reads and writes at an offset would fail.
std::string sideFileReason(const std::string& side, const struct stat& status) {
    if (S_ISREG(status.st_mode))
        return ::faccessat(AT_FDCWD, side.c_str(), R_OK, AT_EACCESS) == 0 ? "" : std::strerror(errno);
    const int probe = ::open(side.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) return std::strerror(errno);
    const bool seekable = ::lseek(probe, 0, SEEK_END) >= 0;
    const int failure = errno;
    ::close(probe);
    return seekable ? "" : std::strerror(failure);
}

// SQLite opens the log and the shared-memory file without following links
// and cannot use a folder, a pipe or a file it may not open of their name:
// the failure is theirs, and saying it of the database would send the user
// to the wrong file. "PATH: the system's reason" for the first that cannot
// be used, "" when none.
std::string sideFileRefusal(const std::string& file) {
    for (const std::string& side : {file + "-wal", file + "-shm"}) {
        struct stat status {};
        if (::lstat(side.c_str(), &status) != 0) continue;
        const std::string reason = sideFileReason(side, status);
        if (!reason.empty()) return side + ": " + reason;
    }
    return "";
}

}  // namespace

Sqlite::Database& Connection() {
    static Sqlite::Database connection;
    return connection;
}

bool Open(const std::string& file, bool& created) {
    std::string ignored;
    return Open(file, created, ignored);
}

bool Open(const std::string& file, bool& created, std::string& error) {
    std::error_code missing;
    created = !fs::exists(file, missing);
    if (!created) openSideFiles(file);
    error = sideFileRefusal(file);
    if (!error.empty()) return false;
    Sqlite::Database& database = Connection();
    if (!database.Open(file, error)) {
        // SQLite tries a file it may not make once more to read only, and the
        // failure of that try ("No such file or directory") hides the first:
        // the folder's own refusal ("Permission denied") is the reason then.
        const std::string refusal = created ? TextFiles::FolderRefusal(fs::path(file).parent_path().string()) : "";
        error = file + ": " + (refusal.empty() ? error : refusal);
        return false;
    }
    // Two first starts at once (two terminals opened together) both switch the new file.
    if (created) database.ExecWaiting("PRAGMA journal_mode=WAL");
    // With write-ahead logging, syncing at checkpoints only keeps the file
    // sound and spares a disk flush per transaction.
    database.Exec("PRAGMA synchronous=NORMAL");
    return true;
}

void Optimize() {
    Sqlite::Database& database = Connection();
    if (!database.IsOpen()) return;
    try {
        database.Exec("VACUUM");
        database.Exec("ANALYZE");
        Sqlite::Transaction transaction(database);
        database.Exec("PRAGMA optimize");
        transaction.Commit();
    } catch (const Sqlite::Error&) {
        // Upkeep that fails (a file locked by another program) is tried again next time.
    }
}

void BeginLine() { refusalSaid = false; }

bool FirstSaying() {
    if (refusalSaid) return false;
    refusalSaid = true;
    return true;
}

std::string Refusal(const Sqlite::Error& failure) {
    const std::string database = "the database '" + failure.File + "'";
    // A limit on the size of files ("ulimit -f") stops the write, which SQLite
    // reports as a failed write or a full disk.
    const bool writing = failure.Code == SQLITE_IOERR || failure.Code == SQLITE_FULL;
    if (writing && failure.SystemError == EFBIG)
        return database + " is too large to be written (" + std::strerror(EFBIG) + ")";
    switch (failure.Code) {
        case SQLITE_CONSTRAINT:
            // Every key the stores keep is a name; other constraints are the file's own.
            if (failure.Extended == SQLITE_CONSTRAINT_PRIMARYKEY || failure.Extended == SQLITE_CONSTRAINT_UNIQUE)
                return "that name is already saved";
            return database + " refused the change";
        case SQLITE_FULL:
            return "the disk that holds " + database + " is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            // The log, the shared-memory file or the folder beside it may be what refuses.
            if (!failure.Unwritable.empty())
                return "'" + failure.Unwritable + "' cannot be written (" + failure.UnwritableReason + ")";
            return database + " is read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return database + " is locked by another program";
        case SQLITE_IOERR:
            return "the disk could not read or write " + database;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return database + " is damaged";
        case SQLITE_CANTOPEN:
            return database + " could not be opened";
        case SQLITE_TOOBIG:
            return "the entry is too large for " + database;
        default:
            // No plain reason fits (a table of another layout): SQLite's own
            // words are then the only statement of the cause.
            return database + " could not be used" + (failure.Words.empty() ? "" : " (" + failure.Words + ")");
    }
}

std::string Failed(const std::string& failed, const Sqlite::Error& failure) {
    return failed + ": " + Refusal(failure) + ".";
}

std::string NotSaved(const std::string& failed, const Sqlite::Error& failure) {
    return Failed(failed, failure) + " Nothing was saved.";
}

std::string NotChanged(const std::string& failed, const Sqlite::Error& failure) {
    return Failed(failed, failure) + " Nothing was changed.";
}

}  // namespace AppDatabase
