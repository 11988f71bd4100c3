#pragma once
// AirspaceLookup: the airspace classes over a point, from the FAA airspace
// feature service, kept for 28 days per position cell of 0.01 degree.

#include <string>
#include <vector>

namespace AirspaceLookup {

// The table of kept answers.
inline constexpr const char* CreateCacheTable =
    "CREATE TABLE IF NOT EXISTS AirspaceCache(key TEXT PRIMARY KEY, lines TEXT, fetched REAL)";

// The summary line, a heading and one line per class, lowest first; error set on failure.
std::vector<std::string> Describe(double latitude, double longitude, std::string& error);
// The address Describe would ask for the position, for asking it ahead; "" when its answer is kept.
std::string AddressToAsk(double latitude, double longitude);
// The lines of a fresh answer of the service.
std::vector<std::string> Fetched(double latitude, double longitude, std::string& error);
// Makes the cache table when missing.
void EnsureCache();
// "the surface", "700 ft AGL", "4,000 ft MSL", "FL600".
std::string AltitudeText(double value, const std::string& unit, const std::string& reference);

#ifdef QUILLWING_TEST_HOOKS
// Tests shorten the pause between the attempts of a busy service.
void SetRetryPauseForTests(int milliseconds);
#endif

}  // namespace AirspaceLookup
