#pragma once
// StationTable: small shared operations around the local station list (the
// Stations table): LIKE escaping, the lenient station check and its refusal,
// and country names. It sits in console/, the lowest layer that can print the
// refusal. (The start-up hints about the station list live with the station
// list itself: airportdataCommand::StartupHints.)

#include <cstdint>
#include <string>

namespace Sqlite {
class Error;
}

namespace StationTable {

// The statement that makes the Stations table (the imported station list).
inline constexpr const char* StationsTable =
    "CREATE TABLE Stations(station_id TEXT, iata_id TEXT, faa_id TEXT, latitude REAL, longitude REAL, "
    "elevation_m INTEGER, elevation_ft INTEGER, site TEXT, state TEXT, country TEXT, METAR TEXT, TAF TEXT)";

// The mark of a coordinate the station list does not give, or gives off the
// globe: it holds "99.99", so find shows "n/a", and lies off the globe, so no
// near list or place look-up takes the station for a place.
inline constexpr double UnknownCoordinate = 999.99;
// The condition on Stations rows whose position is a place on the globe.
inline constexpr const char* KnownPosition = "ABS(latitude) <= 90 AND ABS(longitude) <= 180";

// The text with "\", "%" and "_" escaped for a LIKE pattern with ESCAPE '\'.
std::string LikeEscape(const std::string& text);
// Whether a station identifier may be used: true without a database, with an
// empty or unreadable Stations table (said: SayReadFailure), else whether the
// station is listed.
bool StationIsKnown(const std::string& identifier);
// Whether a station list is loaded and holds the identifier: false without
// a database, with an empty or unreadable Stations table (said).
bool StationIsListed(const std::string& identifier);
// Prints the yellow refusal for an identifier that StationIsKnown refused.
void PrintStationNotFound(const std::string& identifier);
// Why the Stations table could not be read: "Could not read the stations: REASON.".
std::string ReadFailure(const Sqlite::Error& failure);
// Says ReadFailure once a command line: a list that failed to be read is
// never taken for one without the station.
void SayReadFailure(const Sqlite::Error& failure);
// The number of rows of Stations.
std::int64_t StationCount();
// Whether a station with this identifier is in Stations (letter case ignored).
bool ICAOCodeExists(const std::string& identifier);
// The station's name, or "" when the identifier is not in Stations.
std::string LocationName(const std::string& identifier);
// The position of a station in Stations; false when it is not listed, its
// position is no place on the globe, or the table cannot be read (said).
bool StationPosition(const std::string& identifier, double& latitude, double& longitude);
// The English name of a two-letter country code ("" when unknown).
std::string LookUpCountryName(const std::string& code);

}  // namespace StationTable
