/*
 * Reads saved routes from the Routes table. Each LoadRoute runs EnsureTable first, so the table
 * exists before the query. It then finds the row by the trimmed, lower-cased name and splits the
 * stored waypoint text on spaces. The overloads without a connection pass the application's shared
 * one.
 */
#include "geo/RouteStore.h"

#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"

namespace RouteStore {
bool EnsureTable(Sqlite::Database& database) {
    if (!database.IsOpen()) {
        ShellFormat::Warn("The database is not available.");
        return false;
    }
    try {
        database.Exec(RoutesTable);
    } catch (const Sqlite::Error& error) {
        // The warning is printed only when AppDatabase::FirstSaying() allows it, and the false
        // return holds either way.
        if (AppDatabase::FirstSaying())
            ShellFormat::Warn(AppDatabase::Failed("Could not open the routes table", error));
        return false;
    }
    return true;
}

std::vector<std::string> LoadRoute(Sqlite::Database& database, const std::string& name) {
    std::vector<std::string> waypoints;
    // Set before any step that can fail and cleared only once the query has run, so an empty
    // result with this still true means a failed read, not a missing route.
    LastReadFailed = true;
    if (!EnsureTable(database)) return waypoints;
    try {
        Sqlite::Statement query(database, "SELECT waypoints FROM Routes WHERE name = ?");
        query.Bind(1, Strings::ToLower(Strings::Trim(name)));
        if (query.Step()) waypoints = Strings::Split(query.Text(0), ' ');
        LastReadFailed = false;
    } catch (const Sqlite::Error& error) {
        if (AppDatabase::FirstSaying()) ShellFormat::Warn(AppDatabase::Failed("Could not read the route", error));
        waypoints.clear();
    }
    return waypoints;
}

std::vector<std::string> LoadRoute(const std::string& name) { return LoadRoute(AppDatabase::Connection(), name); }

bool EnsureTable() { return EnsureTable(AppDatabase::Connection()); }

}  // namespace RouteStore
