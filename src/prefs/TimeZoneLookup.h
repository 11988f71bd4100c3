#pragma once
// TimeZoneLookup: the time zone of a position, asked of two web services and
// kept in memory and in the Timezones table; and the local-time texts with the
// zone abbreviations shown beside UTC times.

#include <string>

#include "platform/TimeZones.h"

namespace TimeZoneLookup {

// "MM-DD HH:MM ABBR" (or the 12-hour clock) of the instant in the zone;
// "(time zone unknown)" without a zone, "(time zone error)" for a zone the data lacks.
std::string LocalText(double unixTime, const std::string& zoneName);
// The abbreviation of a zoned time: EST, PDT, ... for North American zones,
// else UTC or its offset (UTC+05:30); a name of up to five characters without "/" as it is.
std::string Abbreviation(const TimeZones::ZonedTime& zoned, const std::string& zoneName);
// The zone name starts with one of the North American zone prefixes.
bool IsNorthAmerican(const std::string& zoneName);

}  // namespace TimeZoneLookup
