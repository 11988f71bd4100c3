// The application object's database file, its Stations table, its upkeep and
// the station look-ups by identifier.

#include <filesystem>

#include "app/Quillwing.h"
#include "app/commonFunctions.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "geo/GeoTools.h"
#include "platform/Folders.h"
#include "prefs/TimeZoneLookup.h"

namespace {

const char* const createStations =
    "CREATE TABLE Stations(station_id TEXT, iata_id TEXT, faa_id TEXT, latitude REAL, longitude REAL, "
    "elevation_m INTEGER, elevation_ft INTEGER, site TEXT, state TEXT, country TEXT, METAR TEXT, TAF TEXT)";

}  // namespace

bool Quillwing::Connect_to_QWG_database() {
    std::string file = Folders::Join(Folders::QuillwingFolder(), "QWG_Data.sqlite");
    std::error_code error;
    try {
        bool existed = std::filesystem::exists(file, error);
        std::string openError;
        if (!QWG_database.Open(file, openError)) return false;
        if (!existed) QWG_database.Exec("PRAGMA journal_mode=WAL");
        // With write-ahead logging, syncing at checkpoints only keeps the file
        // sound and spares a disk flush per transaction.
        QWG_database.Exec("PRAGMA synchronous=NORMAL");
        // Made on every open when missing, so a creation that failed once
        // (and was rolled back) does not leave every later run without it.
        if (!QWG_database.TableExists("Stations")) {
            Sqlite::Transaction transaction(QWG_database);
            QWG_database.Exec(createStations);
            transaction.Commit();
        }
        if (!existed) ConsoleOut::WriteDirect(std::string("Database ready.") + ConsoleOut::LineEnd);
        // Places and time zones are looked up in, and kept in, this connection.
        GeoTools::UseDatabase(&QWG_database);
        TimeZoneLookup::UseDatabase(&QWG_database);
        return true;
    } catch (const Sqlite::Error&) {
        // The transaction guard has rolled back whatever the failed step began.
        return false;
    }
}

void Quillwing::OptimizeDatabase() {
    if (!QWG_database.IsOpen()) return;
    try {
        QWG_database.Exec("VACUUM");
        QWG_database.Exec("ANALYZE");
        Sqlite::Transaction transaction(QWG_database);
        QWG_database.Exec("PRAGMA optimize");
        transaction.Commit();
    } catch (const Sqlite::Error&) {
        // Upkeep that fails (a file locked by another program) is tried again next time.
    }
}

bool Quillwing::ICAOCodeExists(const std::string& identifier) {
    Sqlite::Statement query(QWG_database, "SELECT station_id FROM Stations WHERE station_id LIKE ? ESCAPE '\\'");
    query.Bind(1, commonFunctions::LikeEscape(Strings::Trim(identifier)));
    return query.Step();
}

std::string Quillwing::LocationName(const std::string& identifier) {
    Sqlite::Statement query(QWG_database, "SELECT site FROM Stations WHERE station_id LIKE ? ESCAPE '\\'");
    query.Bind(1, commonFunctions::LikeEscape(Strings::Trim(identifier)));
    return query.Step() ? query.Text(0) : "";
}

void Quillwing::RecreateTableStations() {
    Sqlite::Transaction transaction(QWG_database);
    QWG_database.Exec("DROP TABLE IF EXISTS Stations");
    QWG_database.Exec(createStations);
    transaction.Commit();
}

bool Quillwing::Populate_wcDatabase() { return false; }
