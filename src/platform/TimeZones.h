#pragma once
// TimeZones: named (IANA) time zones from the system's time-zone data, and
// the computer's own zone. A named zone is never looked up through TZ, which
// would turn an unknown name into UTC without a word. When the time-zone data
// cannot be read at all, InZone and LocalToUnix throw TimeZoneDataException
// rather than take every zone for one the data does not hold.

#include <cstdint>
#include <string>

namespace TimeZones {

// An instant read in a zone: its civil fields there, the UTC offset in effect
// (seconds east of UTC), and the offsets at 12:00 local time on 1 January and
// 1 July of that year, which tell standard time from daylight time.
struct ZonedTime {
    std::int64_t year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t offset = 0;
    std::int64_t januaryOffset = 0;
    std::int64_t julyOffset = 0;
};

// A name of the IANA form: letters, digits, "_", "+", "-" and "/"; no "..", no leading "/".
bool IsZoneName(const std::string& name);
// The instant (Unix seconds, fractions dropped) in the named zone; false for a zone the data does not hold.
bool InZone(double unixTime, const std::string& zoneName, ZonedTime& zoned);
// The Unix time of a local civil time in the named zone (the earlier one when the clock repeats it).
bool LocalToUnix(const std::string& zoneName, std::int64_t year, std::int64_t month, std::int64_t day,
                 std::int64_t hour, std::int64_t minute, std::int64_t second, double& unixTime);
// The program clock's current instant in the computer's own zone, and the abbreviation the system gives it.
ZonedTime ComputerNow(std::string& abbreviation);

}  // namespace TimeZones
