#pragma once
// GairmetStationCache: stations put into the G-AIRMET station cache by hand,
// so a test sets exactly the places its areas must find.

#include "advisories/gairmetCommandParts.h"

namespace GairmetStationCache {

// Adds one station to the cache.
inline void Add(gairmetCommand::StationCache& cache, const char* id, double lat, double lon, const char* state,
                bool us = true, bool taf = true) {
    cache.all.push_back({id, lat, lon, state, us, taf});
}

}  // namespace GairmetStationCache
