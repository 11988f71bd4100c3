#pragma once
// routeCommand: saved routes. Their store lives below the places and area
// filters that read it (geo/RouteStore); the command keeps its names for it.

#include "geo/RouteStore.h"

namespace routeCommand {

using RouteStore::EnsureTable;
using RouteStore::LoadRoute;

}  // namespace routeCommand
