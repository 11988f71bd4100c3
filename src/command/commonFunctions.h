#pragma once
// commonFunctions: small shared operations around the local station list (the
// Stations table): LIKE escaping, the lenient station check and its refusal,
// the start-up hints about the station list, and country names.

#include <string>

namespace commonFunctions {

// The text with "\", "%" and "_" escaped for a LIKE pattern with ESCAPE '\'.
std::string LikeEscape(const std::string& text);
// Whether a station identifier may be used: true without a database, with an
// empty or unreadable Stations table, else whether the station is listed.
bool StationIsKnown(const std::string& identifier);
// Prints the yellow refusal for an identifier that StationIsKnown refused.
void PrintStationNotFound(const std::string& identifier);
// At start-up: a hint when the station list is missing or old; never fails.
void StartupHints();
// Whether a station with this identifier is in Stations (letter case ignored).
bool ICAOCodeExists(const std::string& identifier);
// The station's name, or "" when the identifier is not in Stations.
std::string LocationName(const std::string& identifier);
// The English name of a two-letter country code ("" when unknown).
std::string LookUpCountryName(const std::string& code);

}  // namespace commonFunctions
