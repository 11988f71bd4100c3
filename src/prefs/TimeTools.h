#pragma once
// TimeTools: instants as Unix times (seconds since 1970-01-01 UTC, a double)
// and their civil UTC dates, on the proleptic Gregorian calendar. No time zone
// and no leap second takes part.

#include <cstdint>
#include <string>

namespace TimeTools {

// The Unix time of a civil UTC date and time; fields outside their ranges carry over.
double CivilToUnix(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour, std::int64_t minute,
                   std::int64_t second);
// The civil UTC fields of a Unix time (fractions of a second dropped); a time
// that is not finite or lies beyond 64-bit seconds gives the fields of time 0.
void UnixToCivil(double unixTime, std::int64_t& year, std::int64_t& month, std::int64_t& day, std::int64_t& hour,
                 std::int64_t& minute, std::int64_t& second);
// The days of the month: 28 to 31 (31 for month numbers outside 1 to 12).
std::int64_t DaysInMonth(std::int64_t year, std::int64_t month);
// The current Unix time of the program's clock.
double NowUnix();
// "MM-DD HH:MMZ": the instant rounded to the minute, in UTC; UnknownTime for
// time 0 (no time) and for a time that is not finite or lies beyond 64-bit seconds.
std::string ZuluText(double unixTime);
// What a time shows as when there is none, or none that can be a real date.
inline constexpr const char* UnknownTime = "time not given";
// Whether a time a service gave lies within a century of now: one further
// away (or no number at all) is no time a report or forecast can have.
bool IsWithinCentury(double unixTime);
// Reads a Zulu time of day ("1800", "18:00", "1800Z"): true with the Unix time
// of that time today (UTC), or tomorrow when it lies more than 90 minutes in
// the past; false, the time untouched, for any other text.
bool ParseAtTime(const std::string& text, double& unixTime);
// Unix seconds of an ISO date-time (minutes resolution, taken as UTC); 0 (no
// time) when too short, when its fields are no real date and time of day, or
// when it lies more than a century from now.
double IsoToUnix(const std::string& text);
// The Unix time of a day of the month, hour and minute in whichever of the
// previous, current and next UTC month puts it nearest to now; now when none fits.
double ResolveDayTime(std::int64_t day, std::int64_t hour, std::int64_t minute);
// The same, nearest to the reference time instead of now (the reference when none fits).
double ResolveDayTime(std::int64_t day, std::int64_t hour, std::int64_t minute, double reference);

}  // namespace TimeTools
