/*
 * Formats an instant as local month, day, clock time and zone abbreviation. LocalText rounds the
 * instant to the minute, asks TimeZones::InZone for the zoned fields, and reads the 12- or 24-hour
 * choice from Prefs on every call. Abbreviation works from the January, July and current offsets.
 * It uses the table of North American names only for zones that IsNorthAmerican matches, and
 * otherwise writes the UTC offset.
 */
#include "prefs/TimeZoneLookup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/Strings.h"
#include "prefs/Prefs.h"

namespace TimeZoneLookup {
namespace {

// Zones whose clocks pilots read with the familiar North American abbreviations.
const char* const northAmericanPrefixes[] = {
    "America/New_York",   "America/Detroit",  "America/Toronto",   "America/Indiana/",
    "America/Kentucky/",  "America/Chicago",  "America/Winnipeg",  "America/Menominee",
    "America/North_Dakota/", "America/Denver", "America/Boise",    "America/Edmonton",
    "America/Phoenix",    "America/Los_Angeles", "America/Vancouver", "America/Anchorage",
    "America/Juneau",     "America/Sitka",    "America/Nome",      "America/Yakutat",
    "America/Metlakatla", "America/Adak",     "Pacific/Honolulu",  "America/Halifax",
    "America/Puerto_Rico", "America/St_Johns", "America/Regina",
};

// Standard offset in seconds east of UTC (EST is -18000, five hours west), with the names for
// standard and daylight time.
struct NorthAmericanZone {
    std::int64_t standardOffset;
    const char* standard;
    const char* daylight;
};

const NorthAmericanZone northAmericanZones[] = {
    {-18000, "EST", "EDT"},  {-21600, "CST", "CDT"},  {-25200, "MST", "MDT"},   {-28800, "PST", "PDT"},
    {-32400, "AKST", "AKDT"}, {-36000, "HST", "HDT"}, {-14400, "AST", "ADT"},  {-12600, "NST", "NDT"},
};

std::string twoDigits(std::int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
    return text;
}

std::string clockText(std::int64_t hour, std::int64_t minute) {
    if (!Prefs::Clock12()) return twoDigits(hour) + ":" + twoDigits(minute);
    // Hour 0 shows 12AM, 12 shows 12PM and 13 shows 1PM; the hour is not padded in this form.
    std::int64_t shown = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(shown) + ":" + twoDigits(minute) + (hour < 12 ? "AM" : "PM");
}

std::string offsetText(std::int64_t offset) {
    if (offset == 0) return "UTC";
    // Seconds beyond whole minutes are dropped: 19800 is 330 minutes, "UTC+05:30".
    std::int64_t minutes = std::llabs(offset) / 60;
    return std::string("UTC") + (offset > 0 ? "+" : "-") + twoDigits(minutes / 60) + ":" + twoDigits(minutes % 60);
}

}  // namespace

std::string LocalText(double unixTime, const std::string& zoneName) {
    if (zoneName.empty()) return "(time zone unknown)";
    try {
        // A half minute rounds up, as in the Zulu texts beside it.
        double rounded = std::floor(unixTime / 60 + 0.5) * 60;
        TimeZones::ZonedTime zoned;
        if (!TimeZones::InZone(rounded, zoneName, zoned)) return "(time zone error)";
        return twoDigits(zoned.month) + "-" + twoDigits(zoned.day) + " " + clockText(zoned.hour, zoned.minute) + " " +
               Abbreviation(zoned, zoneName);
    } catch (const std::exception&) {
        // Any std::exception from the zone data or the string building gives the same text as a
        // zone the data lacks.
        return "(time zone error)";
    }
}

std::string Abbreviation(const TimeZones::ZonedTime& zoned, const std::string& zoneName) {
    // A short name without "/", such as "UTC", is taken as its own abbreviation.
    if (!zoneName.empty() && zoneName.find('/') == std::string::npos && Strings::CharLength(zoneName) <= 5)
        return zoneName;
    // Daylight time raises the offset, so the lower of the January and July offsets is standard in
    // either hemisphere. A zone without daylight time has both equal and is never daylight.
    std::int64_t standard = std::min(zoned.januaryOffset, zoned.julyOffset);
    bool daylight = zoned.offset > standard;
    if (IsNorthAmerican(zoneName)) {
        // Example: America/New_York in July has -14400 against -18000, so it is daylight, the base
        // is -18000 and the name is EDT. An offset with no row falls through to the UTC form.
        std::int64_t base = daylight ? zoned.offset - 3600 : zoned.offset;
        for (const auto& zone : northAmericanZones)
            if (zone.standardOffset == base) return daylight ? zone.daylight : zone.standard;
    }
    return offsetText(zoned.offset);
}

bool IsNorthAmerican(const std::string& zoneName) {
    for (const char* prefix : northAmericanPrefixes)
        if (Strings::StartsWithNoCase(zoneName, prefix)) return true;
    return false;
}

}  // namespace TimeZoneLookup
