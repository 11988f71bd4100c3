#pragma once
// routeCommand: saved routes in the Routes table and the `route` command that
// adds, edits, copies, renames, deletes, lists and shows them. The store is what
// every `--route NAME` reads through: the table is made on first use, and a
// route's waypoints (identifiers or latitude,longitude pairs) come back in
// flight order.

#include <string>
#include <vector>

#include "common/Sqlite.h"

class ParsedCommand;

namespace routeCommand {

// The table, as the store makes it.
inline constexpr const char* CreateTable =
    "CREATE TABLE IF NOT EXISTS Routes(name TEXT PRIMARY KEY, waypoints TEXT, created TEXT)";

// Runs one `route` line: the sub-command named by its first argument.
void InterpretRouteCommand(ParsedCommand& command);

// The route's waypoint texts, found by the name trimmed and lower-cased; empty
// when there is no such route, or after a yellow message when it cannot be read.
std::vector<std::string> LoadRoute(const std::string& name);
// Makes sure the Routes table exists; false after a yellow message.
bool EnsureTable();
// True when a new route name (lower case) keeps the name rule; otherwise its yellow message.
bool CheckNewName(const std::string& name);

// The same on a given connection (the two above use the application's).
std::vector<std::string> LoadRoute(Sqlite::Database& database, const std::string& name);
bool EnsureTable(Sqlite::Database& database);

// `route add` (save, create, edit, modify): a new route, or a change of a saved
// one by --replace, --append, --insert N or --remove.
void AddRoute(ParsedCommand& command);
// `route copy` (copy true) and `route rename` (copy false): NAME NEWNAME.
void CopyRoute(ParsedCommand& command, bool copy);
// `route delete NAME`, after a yes/no question that --yes answers.
void DeleteRoute(ParsedCommand& command);
// `route list`: every saved route with its waypoints.
void ListRoutes();
// `route show NAME`: the legs, planned with winds aloft when asked, then the
// weather along the route with --weather.
void ShowRoute(ParsedCommand& command);
// Runs the metar, taf, gairmet and pirep lines along the route.
void ShowRouteWeather(const std::string& name);

// True when new points may be saved: no equal neighbours, each one located;
// otherwise one yellow message and false.
bool PointsExist(const std::vector<std::string>& points);
// The usage line of an edit mode ("replace", "append", "insert", "remove", other).
std::string UsageFor(const std::string& mode);
// The text is one or more decimal digits and nothing else.
bool IsWholeNumber(const std::string& text);

}  // namespace routeCommand
