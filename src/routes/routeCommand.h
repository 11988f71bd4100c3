#pragma once
// routeCommand: saved routes in the Routes table. This part is the store every
// `--route NAME` reads through: the table is made on first use, and a route's
// waypoints (identifiers or latitude,longitude pairs) come back in flight order.

#include <string>
#include <vector>

#include "common/Sqlite.h"

namespace routeCommand {

// The route's waypoint texts, found by the name trimmed and lower-cased; empty
// when there is no such route, or after a yellow message when it cannot be read.
std::vector<std::string> LoadRoute(const std::string& name);
// Makes sure the Routes table exists; false after a yellow message.
bool EnsureTable();

// The same on a given connection (the two above use the application's).
std::vector<std::string> LoadRoute(Sqlite::Database& database, const std::string& name);
bool EnsureTable(Sqlite::Database& database);

}  // namespace routeCommand
