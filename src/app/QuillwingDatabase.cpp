// The application object's database file, its Stations table, its upkeep and
// the station look-ups by identifier.

#include <filesystem>

#include "app/Quillwing.h"
#include "command/commonFunctions.h"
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

void Quillwing::OptimizeDatabase() { AppDatabase::Optimize(); }

bool Quillwing::ICAOCodeExists(const std::string& identifier) { return commonFunctions::ICAOCodeExists(identifier); }

std::string Quillwing::LocationName(const std::string& identifier) { return commonFunctions::LocationName(identifier); }

void Quillwing::RecreateTableStations() {
    Sqlite::Transaction transaction(QWG_database);
    QWG_database.Exec("DROP TABLE IF EXISTS Stations");
    QWG_database.Exec(createStations);
    transaction.Commit();
}

bool Quillwing::Populate_wcDatabase() { return false; }
