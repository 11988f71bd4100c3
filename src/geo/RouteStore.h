#pragma once
// RouteStore: saved routes in the Routes table. Every `--route NAME` reads
// through here: the table is made on first use, and a route's waypoints
// (identifiers or latitude,longitude pairs) come back in flight order. It sits
// below the places and area filters that read routes; the route command
// writes through it.

#include <string>
#include <vector>

#include "common/Sqlite.h"

namespace RouteStore {

// Whether the last LoadRoute failed to read: its line has been said, and its
// empty answer is no missing route.
inline bool LastReadFailed = false;

// The statement that makes the Routes table when it is missing.
inline constexpr const char* RoutesTable =
    "CREATE TABLE IF NOT EXISTS Routes(name TEXT PRIMARY KEY, waypoints TEXT, created TEXT)";

// The route's waypoint texts, found by the name trimmed and lower-cased; empty
// when there is no such route, or after a yellow message when it cannot be read.
std::vector<std::string> LoadRoute(const std::string& name);
// Makes sure the Routes table exists; false after a yellow message.
bool EnsureTable();

// The same on a given connection (the two above use the application's).
std::vector<std::string> LoadRoute(Sqlite::Database& database, const std::string& name);
bool EnsureTable(Sqlite::Database& database);

}  // namespace RouteStore
