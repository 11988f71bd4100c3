#pragma once
// SunTimes: today's sunrise, sunset and civil twilight at a position, as
// ready-made lines, from the NOAA fractional-year series of the sun's position.

#include <cstdint>
#include <string>
#include <vector>

namespace SunTimes {

// The lines for today at the position: sunrise and sunset, then civil twilight;
// one line for polar day or night; none when the zone is unknown to the
// system, and in Zulu when its data cannot be read (kept for
// TimeZoneLookup::TakeFailure to say).
std::vector<std::string> Summary(double latitude, double longitude, const std::string& zoneName);
// The same for the day that holds the given instant.
std::vector<std::string> SummaryAt(double nowUnix, double latitude, double longitude, const std::string& zoneName);
// The Unix time of the sun crossing the zenith distance on day n; ok false (and 0) when it never does.
double EventUnix(double latitude, double longitude, double dayStart, std::int64_t dayNumber, double zenith,
                 bool rising, bool& ok);
// The day of the year, 1 to 366.
std::int64_t DayOfYear(std::int64_t year, std::int64_t month, std::int64_t day);
// "07:00 EST (12:00Z)" with a zone, "12:00Z" without.
std::string Clock(double unixTime, const std::string& zoneName);

}  // namespace SunTimes
