// The application object's database file, its Stations table, its upkeep and
// the station look-ups by identifier.

#include <sqlite3.h>

#include <filesystem>

#include "app/Quillwing.h"
#include "console/StationTable.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/ConsoleOut.h"
#include "platform/Folders.h"

namespace {

// The system's own reason when it gave one (a full disk), else SQLite's. A
// file that cannot be written or opened in a folder that takes no file (for
// the write-ahead log beside it) is the folder's refusal ("Permission denied").
std::string reasonOf(const Sqlite::Database& database, const Sqlite::Error& failure, const std::string& file) {
    if (failure.Code == SQLITE_READONLY || failure.Code == SQLITE_CANTOPEN) {
        const std::string refusal = TextFiles::FolderRefusal(std::filesystem::path(file).parent_path().string());
        if (!refusal.empty()) return refusal;
    }
    const std::string system = database.SystemReason();
    return system.empty() ? failure.what() : system;
}

}  // namespace

bool Quillwing::Connect_to_QWG_database() {
    std::string file = Folders::Join(Folders::QuillwingFolder(), "QWG_Data.sqlite");
    DatabaseProblem.clear();
    try {
        bool created = false;
        if (!AppDatabase::Open(file, created, DatabaseProblem)) return false;
        // Made on every open when missing, so a creation that failed once
        // (and was rolled back) does not leave every later run without it.
        // Two first starts at once (two terminals opened together) both find
        // it missing: the one that writes second looks again once it may write.
        if (!QWG_database.TableExists("Stations")) {
            Sqlite::Transaction transaction(QWG_database, Sqlite::Transaction::Start::Writing);
            if (!QWG_database.TableExists("Stations")) QWG_database.Exec(StationTable::StationsTable);
            transaction.Commit();
        }
        if (created) ConsoleOut::WriteLineToScreen("Database ready.");
        return true;
    } catch (const Sqlite::Error& failure) {
        // The transaction guard has rolled back whatever the failed step began.
        DatabaseProblem = file + ": " + reasonOf(QWG_database, failure, file);
        return false;
    }
}

void Quillwing::OptimizeDatabase() { AppDatabase::Optimize(); }

bool Quillwing::ICAOCodeExists(const std::string& identifier) { return StationTable::ICAOCodeExists(identifier); }

std::string Quillwing::LocationName(const std::string& identifier) { return StationTable::LocationName(identifier); }

void Quillwing::RecreateTableStations() {
    Sqlite::Transaction transaction(QWG_database);
    QWG_database.Exec("DROP TABLE IF EXISTS Stations");
    QWG_database.Exec(StationTable::StationsTable);
    transaction.Commit();
}

bool Quillwing::Populate_wcDatabase() { return false; }
