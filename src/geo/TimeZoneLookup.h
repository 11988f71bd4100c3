#pragma once
// TimeZoneLookup: the time zone of a position, asked of two web services and
// kept in memory and in the Timezones table; and the local-time texts with the
// zone abbreviations shown beside UTC times.

#include <string>
#include <vector>

#include "platform/TimeZones.h"

namespace TimeZoneLookup {

// The statement that makes the Timezones table (zone names by position cell) when it is missing.
inline constexpr const char* TimezonesTable = "CREATE TABLE IF NOT EXISTS Timezones(key TEXT PRIMARY KEY, zone TEXT)";

// The IANA zone of a position ("" when neither service knows it); cells of a
// hundredth of a degree are remembered for the run and in the Timezones table.
std::string ZoneFor(double latitude, double longitude);
// Why a local time of this command line is missing, for the warning line
// beside "(time zone unknown)" or "(time zone error)": "Local times cannot be
// shown. " and why the computer's time-zone data gave none (NoteZoneDataFailure);
// else why a look-up found no zone, "The time zone could not be found. " and
// the failure of the time-zone service, else of the forecast service (an
// answer that is none of the service's counts as one that could not be read).
// Each given once a line; "" after that, when every look-up of the line found
// its zone and every local time was made.
std::string TakeFailure();
// Says TakeFailure's words as a warning line after the indent; nothing when
// it has none, so a line whose local times are missing says why once.
void TellFailure(const std::string& indent);
// Keeps why the computer's time-zone data gave no local time in this command
// line (it cannot be read, or lacks the zone), for TakeFailure to say.
void NoteZoneDataFailure(const std::string& cause);

// "MM-DD HH:MM ABBR" (or the 12-hour clock) of the instant in the zone;
// "(time zone unknown)" without a zone, "(time zone error)" for a zone the data lacks.
std::string LocalText(double unixTime, const std::string& zoneName);
// The abbreviation of a zoned time: EST, PDT, ... for North American zones,
// else UTC or its offset (UTC+05:30); a name of up to five characters without "/" as it is.
std::string Abbreviation(const TimeZones::ZonedTime& zoned, const std::string& zoneName);
// The zone name starts with one of the North American zone prefixes.
bool IsNorthAmerican(const std::string& zoneName);

// Fills the memory cache from the Timezones table, once a run.
void LoadCache();
// Forgets the zones in memory and the failures of the services: after a fault
// the table is read again.
void DropCache();
// Asks the time-zone service, then the forecast service (beside the first
// when that one is slow or fails) and takes the first zone either gives; ""
// when neither knows it. A service that failed in this command line is not
// asked again in it.
std::string LookUp(double latitude, double longitude);
// The address ZoneFor would ask first for the position, for asking it ahead;
// "" when the zone is kept or both services failed in this command line.
std::string AddressToAsk(double latitude, double longitude);
// Every address LookUp may ask for the position, in turn, for asking them all
// ahead of a wait of the line's own that outlasts the moment after which the
// second service joins the first; none when the zone is kept.
std::vector<std::string> AddressesToAsk(double latitude, double longitude);
// The zone name in the member of a JSON object answer; "" for anything else.
std::string ZoneFromJson(const std::string& body, const std::string& member);

}  // namespace TimeZoneLookup
