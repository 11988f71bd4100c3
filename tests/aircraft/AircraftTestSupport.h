#pragma once
// AircraftTestSupport: the application's database on a temporary file, aircraft
// rows to seed it with, and the console text caught while a test runs.

#include <string>

#include "aircraft/AircraftStore.h"
#include "aircraft/aircraftCommand.h"
#include "command/CommandParser.h"
#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "console/ConsoleOut.h"
#include "support/ProgramRun.h"

class AircraftDatabase {
public:
    AircraftDatabase() {
        std::string error;
        AppDatabase::Connection().Open(home.Path() + "/QWG_Data.sqlite", error);
        ConsoleOut::BeginCapture(true);
    }
    ~AircraftDatabase() {
        ConsoleOut::DropCapture();
        AppDatabase::Connection().Close();
    }
    AircraftDatabase(const AircraftDatabase&) = delete;
    AircraftDatabase& operator=(const AircraftDatabase&) = delete;

    Sqlite::Database& Connection() { return AppDatabase::Connection(); }

    // Saves a row as the store would, with fixed times, straight into the table.
    void Save(const AircraftRecord& record, const std::string& created = "2026-10-30 13:36:05") {
        AircraftStore::EnsureTable();
        Sqlite::Statement(Connection(),
                          "INSERT INTO Aircraft(name, typename, speed, burn, fuel, reserve, taxi, ceiling, altitude, "
                          "climb, notes, isdefault, created, modified) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .BindAll(record.Name, record.TypeName, record.Speed, record.Burn, record.Fuel, record.Reserve, record.Taxi,
                     record.Ceiling, record.Altitude, record.Climb, record.Notes, record.IsDefault ? 1 : 0, created,
                     created)
            .Run();
    }
    // A single text read from the table.
    std::string Query(const std::string& sql) {
        Sqlite::Statement query(Connection(), sql);
        return query.Step() ? query.Text(0) : "";
    }
    // Runs one `aircraft` line and gives what it printed.
    std::string Run(const std::string& line) {
        ParsedCommand command = CommandParser::Parse(line);
        aircraftCommand::InterpretAircraftCommand(command);
        return Printed();
    }
    // The console text (without colours) since the last call.
    std::string Printed() {
        std::string text = ConsoleOut::EndCapture();
        ConsoleOut::BeginCapture(true);
        return text;
    }

private:
    ProgramRun::TempHome home;
};

// The text with the lines that wrapping made joined again.
inline std::string Unwrapped(std::string text) {
    for (std::size_t at; (at = text.find("\n  ")) != std::string::npos;) text.replace(at, 3, " ");
    return text;
}

// The two aircraft of the manual's examples.
inline AircraftRecord Skyhawk() {
    AircraftRecord r;
    r.Name = "n172sp";
    r.TypeName = "Cessna 172S";
    r.Speed = 120;
    r.Burn = 9;
    r.Fuel = 53;
    r.Reserve = 45;
    r.Altitude = 8000;
    r.Climb = 700;
    r.IsDefault = true;
    return r;
}

inline AircraftRecord Baron() {
    AircraftRecord r;
    r.Name = "n55";
    r.TypeName = "Beech Baron";
    r.Speed = 190;
    r.Burn = 28;
    r.Fuel = 136;
    r.Altitude = 10000;
    return r;
}
