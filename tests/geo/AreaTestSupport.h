#pragma once
// AreaTestSupport: the application's database on a temporary file with a
// Stations table to seed and routes to save, and the console text caught
// while a test runs. Places in these tests are latitude,longitude pairs or
// stations of the seeded table, so nothing needs the data service.

#include <string>

#include "console/StationTable.h"
#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "console/ConsoleOut.h"
#include "geo/GeoTools.h"
#include "geo/RouteStore.h"
#include "support/ProgramRun.h"

class AreaDatabase {
public:
    AreaDatabase() {
        std::string error;
        AppDatabase::Connection().Open(home.Path() + "/QWG_Data.sqlite", error);
        AppDatabase::Connection().Exec(StationTable::StationsTable);
        ConsoleOut::BeginCapture(true);
    }
    ~AreaDatabase() {
        ConsoleOut::DropCapture();
        AppDatabase::Connection().Close();
    }
    AreaDatabase(const AreaDatabase&) = delete;
    AreaDatabase& operator=(const AreaDatabase&) = delete;

    // One row of the station list; the flags as the import writes them.
    void Station(const std::string& id, double lat, double lon, const std::string& state,
                 const std::string& country = "US", const std::string& metar = "1", const std::string& taf = "0",
                 const std::string& site = "") {
        Sqlite::Statement(AppDatabase::Connection(),
                          "INSERT INTO Stations(station_id, latitude, longitude, site, state, country, METAR, TAF) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .BindAll(id, lat, lon, site.empty() ? id + " site" : site, state, country, metar, taf)
            .Run();
    }
    // A saved route: its name in lower case and its waypoints joined by blanks.
    void Route(const std::string& name, const std::string& waypoints) {
        RouteStore::EnsureTable();
        Sqlite::Statement(AppDatabase::Connection(), "INSERT INTO Routes(name, waypoints, created) VALUES (?, ?, ?)")
            .BindAll(name, waypoints, std::string("2025-11-09 10:00:00"))
            .Run();
    }
    // The console text (without colours) since the last call.
    std::string Printed() {
        std::string text = ConsoleOut::EndCapture();
        ConsoleOut::BeginCapture(true);
        return text;
    }

    // The same with the lines that wrapping made joined again, and without the last line end.
    std::string PrintedFlat() {
        const std::string text = Printed();
        std::string flat;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n') {
                flat += text[i];
                continue;
            }
            if (i + 1 == text.size()) break;
            flat += ' ';
            while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        }
        return flat;
    }

private:
    ProgramRun::TempHome home;
};
