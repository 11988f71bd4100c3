#pragma once
// AircraftStore: the saved aircraft in the Aircraft table of the program's
// database, the rules for their names, and the filling of planning options
// (distance, fuel, route show) from a saved or the default aircraft. Nothing
// is kept in memory: every call reads and writes the table afresh, and a
// database failure is one yellow line plus the operation's failure value.

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "aircraft/AircraftRecord.h"
#include "common/Sqlite.h"
#include "prefs/ValueRanges.h"

class ParsedCommand;

namespace AircraftStore {

// Whether the last read (All, Load, DefaultAircraft) failed: its line has been
// said, and its empty answer says nothing of what is saved.
inline bool LastReadFailed = false;

// The table's layout; a table made before climb existed gains that column.
inline constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS Aircraft(name TEXT PRIMARY KEY, typename TEXT, speed REAL, burn REAL, fuel REAL, "
    "reserve REAL, taxi REAL, ceiling REAL, altitude REAL, notes TEXT, isdefault INTEGER, created TEXT, modified TEXT)";
inline constexpr const char* AddClimbSql = "ALTER TABLE Aircraft ADD COLUMN climb REAL DEFAULT 0";

// The bounds of each profile number, as the aircraft options accept it. A
// stored number outside them (a row edited outside the program) reads as 0,
// not recorded, so no figure is ever worked from it.
inline constexpr ValueRanges::Range SpeedBounds = ValueRanges::Speed, BurnBounds{0.1, 1000}, FuelBounds{0.1, 100000},
                                    ReserveBounds{1, 600}, TaxiBounds{0.1, 1000}, ClimbBounds{50, 20000},
                                    AltitudeBounds{std::numeric_limits<double>::denorm_min(), 60000};

// Adds the aircraft's values to the command as options the user did not type:
// the one named by --aircraft, else the default aircraft when a trigger option
// is missing. Prints one line naming what was used. False when --aircraft
// names no usable aircraft or the default could not be read (a message has been printed).
bool ApplyTo(ParsedCommand& command, const std::vector<std::string>& fillNames,
             const std::vector<std::string>& triggerNames, std::optional<AircraftRecord>& aircraft);

// Every saved aircraft, ordered by name.
std::vector<AircraftRecord> All();
// The aircraft of that name (any case, blanks around it ignored), or none.
std::optional<AircraftRecord> Load(const std::string& name);
// The default aircraft, or none.
std::optional<AircraftRecord> DefaultAircraft();

// Saves a new row under the record's Name as given, stamping both times; false
// when it could not (a name saved already included).
bool Insert(const AircraftRecord& record);
// Writes the profile values and a new modified time of the row of the record's Name.
bool Update(const AircraftRecord& record);
// Moves a row to the new name with its values, its flag and its created time.
bool Rename(const std::string& name, const std::string& newName);
// Deletes the row; no other aircraft becomes the default.
bool Remove(const std::string& name);
// Makes that aircraft the only default, all or nothing: on failure the old
// default stays.
bool SetDefault(const std::string& name);
// Leaves no aircraft the default; false after printing a database failure.
bool ClearDefault();

// A new record from the current row of a query on the table, read by column names.
AircraftRecord ReadRow(const Sqlite::Statement& row);
// Makes sure the table exists and has every column; false after a yellow line.
bool EnsureTable();

// The stored form of a name: trimmed, lower case.
std::string Normalize(const std::string& name);
// Whether the name may be saved; on false the message says why.
bool ValidName(const std::string& name, std::string& message);
// The name in upper case, with the type in parentheses when one is recorded.
std::string Describe(const AircraftRecord& record);
// The profile value that fills a planning option of that name; 0 for others.
double ValueOf(const AircraftRecord& record, const std::string& key);
// Prints the refusal for a name that is not saved, with the saved names;
// nothing after a failed read, which said its own line.
void PrintNotFound(const std::string& name);

}  // namespace AircraftStore
