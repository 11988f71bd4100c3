/*
 * Keeps saved aircraft profiles in the Aircraft table of the application database. Each public
 * read or write first calls EnsureTable, which creates the table and adds the climb column when it
 * lacks one, then runs its statement and turns any Sqlite error into a warning. Reads set
 * LastReadFailed before they start and clear it only on success, so PrintNotFound can stay silent
 * when a lookup failed rather than found nothing. Columns that are missing, or numbers outside
 * their bounds, read back as "" or 0, the value that means not recorded.
 */
#include "aircraft/AircraftStore.h"

#include "command/SavedNames.h"
#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "platform/Clock.h"

namespace AircraftStore {
namespace {

// How a refusal is said: the failure's words, the plain reason and what it left.
using Saying = std::string (*)(const std::string&, const Sqlite::Error&);

// The warning is printed only when AppDatabase::FirstSaying returns true.
void warnFailure(Saying saying, const std::string& failed, const Sqlite::Error& error) {
    if (AppDatabase::FirstSaying()) ShellFormat::Warn(saying(failed, error));
}

Sqlite::Database& database() { return AppDatabase::Connection(); }

// A missing column reads as "" rather than an error, so a table without that column can still be
// read.
std::string textColumn(const Sqlite::Statement& row, const char* name) {
    const int column = row.ColumnIndex(name);
    return column < 0 ? "" : row.Text(column);
}

// A missing column and a value outside its bounds both read as 0, the not-recorded value, so a
// stray stored number is never shown or applied.
double numberColumn(const Sqlite::Statement& row, const char* name, ValueRanges::Range bounds) {
    const int column = row.ColumnIndex(name);
    const double value = column < 0 ? 0 : row.Double(column);
    return ValueRanges::Holds(bounds, value) ? value : 0;
}

bool hasClimbColumn() {
    Sqlite::Statement columns(database(), "PRAGMA table_info(Aircraft)");
    const int nameColumn = columns.ColumnIndex("name");
    bool found = false;
    // Every row is read, so the statement is finished before the table is altered.
    while (columns.Step())
        if (columns.Text(nameColumn) == "climb") found = true;
    return found;
}

// The first row of a query with one name parameter (or none), or none.
std::optional<AircraftRecord> loadOne(const std::string& sql, const std::string* name, const std::string& failed) {
    // Set before anything else, so a return from a failed EnsureTable also counts as a failed
    // read.
    LastReadFailed = true;
    if (!EnsureTable()) return std::nullopt;
    try {
        Sqlite::Statement query(database(), sql);
        if (name != nullptr) query.Bind(1, Normalize(*name));
        std::optional<AircraftRecord> found;
        // Only the first row is used. No row gives an empty result with LastReadFailed cleared,
        // which means not found rather than failed.
        if (query.Step()) found = ReadRow(query);
        LastReadFailed = false;
        return found;
    } catch (const Sqlite::Error& error) {
        warnFailure(AppDatabase::Failed, failed, error);
    }
    return std::nullopt;
}

// Runs one statement after the table check; false after the failure line.
template <typename... Values>
bool runStatement(const std::string& sql, Saying saying, const std::string& failed, const Values&... values) {
    if (!EnsureTable()) return false;
    try {
        // BindAll binds the values in order to the ? placeholders of the statement before Run
        // executes it.
        Sqlite::Statement(database(), sql).BindAll(values...).Run();
    } catch (const Sqlite::Error& error) {
        warnFailure(saying, failed, error);
        return false;
    }
    return true;
}

}  // namespace

// Runs on every call, so CreateTableSql and the climb check are executed before every read and
// write.
bool EnsureTable() {
    if (!database().IsOpen()) {
        ShellFormat::Warn("The database is not available.");
        return false;
    }
    try {
        database().Exec(CreateTableSql);
        // Tables created without a climb column get one here; the other columns are not checked.
        if (!hasClimbColumn()) database().Exec(AddClimbSql);
    } catch (const Sqlite::Error& error) {
        warnFailure(AppDatabase::Failed, "Could not open the aircraft table", error);
        return false;
    }
    return true;
}

AircraftRecord ReadRow(const Sqlite::Statement& row) {
    AircraftRecord record;
    record.Name = textColumn(row, "name");
    record.TypeName = textColumn(row, "typename");
    record.Notes = textColumn(row, "notes");
    record.Created = textColumn(row, "created");
    record.Modified = textColumn(row, "modified");
    record.Speed = numberColumn(row, "speed", SpeedBounds);
    record.Burn = numberColumn(row, "burn", BurnBounds);
    record.Fuel = numberColumn(row, "fuel", FuelBounds);
    record.Reserve = numberColumn(row, "reserve", ReserveBounds);
    record.Taxi = numberColumn(row, "taxi", TaxiBounds);
    record.Ceiling = numberColumn(row, "ceiling", AltitudeBounds);
    record.Altitude = numberColumn(row, "altitude", AltitudeBounds);
    record.Climb = numberColumn(row, "climb", ClimbBounds);
    const int flag = row.ColumnIndex("isdefault");
    // Only a stored 1 marks the default; any other value, or a missing column, reads as false.
    record.IsDefault = flag >= 0 && row.Int(flag) == 1;
    return record;
}

// Rows come ordered by name. If a step fails partway, the rows read so far are returned with
// LastReadFailed still set.
std::vector<AircraftRecord> All() {
    std::vector<AircraftRecord> records;
    LastReadFailed = true;
    if (!EnsureTable()) return records;
    try {
        Sqlite::Statement query(database(), "SELECT * FROM Aircraft ORDER BY name");
        while (query.Step()) records.push_back(ReadRow(query));
        LastReadFailed = false;
    } catch (const Sqlite::Error& error) {
        warnFailure(AppDatabase::Failed, "Could not read the saved aircraft", error);
    }
    return records;
}

std::optional<AircraftRecord> Load(const std::string& name) {
    return loadOne("SELECT * FROM Aircraft WHERE name = ?", &name, "Could not read the aircraft");
}

// Should several rows carry the flag, only the first found is returned.
std::optional<AircraftRecord> DefaultAircraft() {
    return loadOne("SELECT * FROM Aircraft WHERE isdefault = 1 LIMIT 1", nullptr,
                   "Could not read the default aircraft");
}

bool Insert(const AircraftRecord& r) {
    const std::string now = Clock::LocalDateTimeText();
    // The created and modified times share one timestamp, and the default flag is stored as 1 or
    // 0.
    return runStatement(
        "INSERT INTO Aircraft(name, typename, speed, burn, fuel, reserve, taxi, ceiling, altitude, climb, notes, "
        "isdefault, created, modified) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        AppDatabase::NotSaved, "Could not save the aircraft", r.Name, r.TypeName, r.Speed, r.Burn, r.Fuel, r.Reserve,
        r.Taxi, r.Ceiling, r.Altitude, r.Climb, r.Notes, r.IsDefault ? 1 : 0, now, now);
}

bool Update(const AircraftRecord& r) {
    // Finds the row by r.Name and leaves created and isdefault as they are.
    return runStatement(
        "UPDATE Aircraft SET typename = ?, speed = ?, burn = ?, fuel = ?, reserve = ?, taxi = ?, ceiling = ?, "
        "altitude = ?, climb = ?, notes = ?, modified = ? WHERE name = ?",
        AppDatabase::NotSaved, "Could not save the aircraft", r.TypeName, r.Speed, r.Burn, r.Fuel, r.Reserve, r.Taxi,
        r.Ceiling, r.Altitude, r.Climb, r.Notes, Clock::LocalDateTimeText(), r.Name);
}

bool Rename(const std::string& name, const std::string& newName) {
    // Both names are normalized, and the row's modified time is stamped.
    return runStatement("UPDATE Aircraft SET name = ?, modified = ? WHERE name = ?", AppDatabase::NotChanged,
                        "Could not rename the aircraft", Normalize(newName), Clock::LocalDateTimeText(),
                        Normalize(name));
}

bool Remove(const std::string& name) {
    return runStatement("DELETE FROM Aircraft WHERE name = ?", AppDatabase::NotChanged, "Could not delete the aircraft",
                        Normalize(name));
}

bool SetDefault(const std::string& name) {
    if (!EnsureTable()) return false;
    try {
        // Both updates or neither: a failure must not leave the store without its old default.
        Sqlite::Transaction transaction(database());
        database().Exec("UPDATE Aircraft SET isdefault = 0");
        Sqlite::Statement(database(), "UPDATE Aircraft SET isdefault = 1 WHERE name = ?")
            .Bind(1, Normalize(name))
            .Run();
        transaction.Commit();
    } catch (const Sqlite::Error& error) {
        warnFailure(AppDatabase::NotChanged, "Could not change the default aircraft", error);
        return false;
    }
    return true;
}

bool ClearDefault() {
    return runStatement("UPDATE Aircraft SET isdefault = 0", AppDatabase::NotChanged,
                        "Could not change the default aircraft");
}

std::string Normalize(const std::string& name) { return SavedNames::Normalize(name); }

// A blank name is refused with an example name; otherwise SavedNames decides, and its own words
// become the message.
bool ValidName(const std::string& name, std::string& message) {
    if (Strings::IsBlank(name)) {
        message = "An aircraft needs a name, for example N123AB or skyhawk.";
        return false;
    }
    if (!SavedNames::IsUsable(name)) {
        message = SavedNames::Unusable(name);
        return false;
    }
    return true;
}

std::string Describe(const AircraftRecord& record) {
    std::string text = Strings::ToUpper(record.Name);
    if (!record.TypeName.empty()) text += " (" + record.TypeName + ")";
    return text;
}

// "capacity" reads Fuel. Any other key, "climb" among them, returns 0, the same as a value not
// recorded.
double ValueOf(const AircraftRecord& record, const std::string& key) {
    if (key == "speed") return record.Speed;
    if (key == "altitude") return record.Altitude;
    if (key == "burn") return record.Burn;
    if (key == "reserve") return record.Reserve;
    if (key == "taxi") return record.Taxi;
    if (key == "capacity") return record.Fuel;
    if (key == "ceiling") return record.Ceiling;
    return 0;
}

// Stays silent after a failed read, then reads All again and stays silent if that read fails too.
// Otherwise it names the saved aircraft in upper case, or tells how to save the first one.
void PrintNotFound(const std::string& name) {
    if (LastReadFailed) return;
    std::vector<std::string> names;
    for (const AircraftRecord& record : All()) names.push_back(Strings::ToUpper(record.Name));
    if (LastReadFailed) return;
    if (names.empty())
        ShellFormat::Warn(
            "No aircraft named '" + name +
            "' (none are saved yet). Save one with: aircraft add NAME --speed KT --burn GPH. See 'man aircraft'.");
    else
        ShellFormat::Warn("No aircraft named '" + name + "'. Saved aircraft: " + Strings::Join(names, ", ") + ".");
}

}  // namespace AircraftStore
