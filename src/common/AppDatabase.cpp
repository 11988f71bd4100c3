#include "common/AppDatabase.h"

#include <filesystem>
#include <system_error>

#include "common/TextFiles.h"

namespace AppDatabase {

namespace fs = std::filesystem;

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
    Sqlite::Database& database = Connection();
    if (!database.Open(file, error)) {
        // SQLite tries a file it may not make once more to read only, and the
        // failure of that try ("No such file or directory") hides the first:
        // the folder's own refusal ("Permission denied") is the reason then.
        const std::string refusal = created ? TextFiles::FolderRefusal(fs::path(file).parent_path().string()) : "";
        if (!refusal.empty()) error = refusal;
        return false;
    }
    if (created) database.Exec("PRAGMA journal_mode=WAL");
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

}  // namespace AppDatabase
