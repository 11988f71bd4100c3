/*
 * Converts between Unix seconds and civil UTC fields with integer day arithmetic on a calendar
 * whose years start in March. The Zulu text, the typed time of day, ISO dates and day-of-month
 * times are all built on those two conversions. NowUnix reads the platform clock each time and is
 * the reference for ParseAtTime, IsWithinCentury, IsoToUnix and the three-argument ResolveDayTime.
 * Nothing is kept between calls.
 */
#include "prefs/TimeTools.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "platform/Clock.h"

namespace TimeTools {
namespace {

// Years of 365.25 days: 3,155,760,000 seconds.
constexpr double secondsPerCentury = 100 * 365.25 * 86400;

// The digits at fixed positions of an ISO text read as a whole number; -1 when
// any of them is not a digit.
std::int64_t isoField(const std::string& text, std::size_t start, std::size_t length) {
    std::int64_t value = 0;
    for (char c : text.substr(start, length)) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace


// Day counts from 0000-03-01: with the year starting in March the leap day
// falls at the end of the year and every month length follows one formula.
double CivilToUnix(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour, std::int64_t minute,
                   std::int64_t second) {
    // January and February count in the previous year, so March is month 0 and any leap day is the
    // last day of the year.
    std::int64_t y = month <= 2 ? year - 1 : year;
    std::int64_t era = y / 400;
    std::int64_t yearOfEra = y - era * 400;
    std::int64_t monthFromMarch = (month + 9) % 12;
    // Days before the month within the March-based year: April (1) gives (153 + 2) / 5 = 31, the
    // days of March.
    std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 days make 400 Gregorian years, and 719468 is the day count of 1970-01-01 on this
    // scale. Traced for 1970-01-01: y 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080,
    // days 584388 + 135080 - 719468 = 0.
    std::int64_t days = era * 146097 + dayOfEra - 719468;
    return static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second);
}

void UnixToCivil(double unixTime, std::int64_t& year, std::int64_t& month, std::int64_t& day, std::int64_t& hour,
                 std::int64_t& minute, std::int64_t& second) {
    std::int64_t t = WholeNumber::Floored(unixTime).value_or(0);
    std::int64_t days = t / 86400;
    std::int64_t seconds = t % 86400;
    // Division truncates toward zero, so a time before 1970 leaves negative seconds: -1 becomes
    // day -1 at 86399 seconds, 23:59:59 of 1969-12-31.
    if (seconds < 0) {
        seconds += 86400;
        days -= 1;
    }
    std::int64_t z = days + 719468;
    std::int64_t era = z / 146097;
    std::int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days counted so far (one per 1460 days, one back per 36524, the era's
    // last day at 146096), so that dividing by 365 gives the year within the era.
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    // Months 0 to 9 from March are March to December; 10 and 11 are January and February, which
    // fall in the next calendar year.
    month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    year = era * 400 + yearOfEra + (month <= 2 ? 1 : 0);
    hour = seconds / 3600;
    minute = (seconds % 3600) / 60;
    second = seconds % 60;
}

std::int64_t DaysInMonth(std::int64_t year, std::int64_t month) {
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    if (month == 2) {
        // 2000 is a leap year, 1900 is not.
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return 31;
}

double NowUnix() {
    return std::chrono::duration<double>(Clock::Now().time_since_epoch()).count();
}

std::string ZuluText(double unixTime) {
    if (unixTime == 0) return UnknownTime;
    // A half minute rounds up, as the clocks pilots read do.
    const std::optional<std::int64_t> minutes = WholeNumber::Floored(unixTime / 60 + 0.5);
    // Kept 60 times inside the range, so that the seconds of the minute fit as well.
    constexpr std::int64_t widest = std::numeric_limits<std::int64_t>::max() / 60;
    if (!minutes || *minutes > widest || *minutes < -widest) return UnknownTime;
    std::int64_t year, month, day, hour, minute, second;
    // Rebuilt from the rounded minute: 89 s after midnight shows 00:01 and 90 s shows 00:02. The
    // year is not part of the text.
    UnixToCivil(static_cast<double>(*minutes * 60), year, month, day, hour, minute, second);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld-%02lld %02lld:%02lldZ", static_cast<long long>(month),
                  static_cast<long long>(day), static_cast<long long>(hour), static_cast<long long>(minute));
    return text;
}

bool ParseAtTime(const std::string& text, double& unixTime) {
    std::string digits = Strings::ToUpper(Strings::Trim(text));
    // Every Z and colon is removed wherever it stands, so "18:00Z", "18:00" and "1800" all leave
    // "1800".
    std::erase(digits, 'Z');
    std::erase(digits, ':');
    if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int hour = std::stoi(digits.substr(0, 2));
    const int minute = std::stoi(digits.substr(2, 2));
    if (hour > 23 || minute > 59) return false;
    const double now = NowUnix();
    std::int64_t year, month, day, h, m, s;
    UnixToCivil(now, year, month, day, h, m, s);
    // Example: at 23:30Z, "0015" lies 23 h 15 min before now and moves to 00:15 tomorrow, while
    // "2245" stays today.
    double at = CivilToUnix(year, month, day, hour, minute, 0);
    // A time of day up to 90 minutes ago still means today; the previous day is never chosen.
    if (at < now - 5400) at += 86400;
    unixTime = at;
    return true;
}

bool IsWithinCentury(double unixTime) { return std::fabs(unixTime - NowUnix()) <= secondsPerCentury; }

double IsoToUnix(const std::string& text) {
    // Both the character count and the byte size must reach 16, so every fixed position read below
    // lies inside the text.
    if (Strings::CharLength(text) < 16 || text.size() < 16) return 0;
    // Only the digit positions of "YYYY-MM-DDTHH:MM" are read. The separators are not checked, and
    // anything after the minutes is ignored.
    const std::int64_t year = isoField(text, 0, 4), month = isoField(text, 5, 2), day = isoField(text, 8, 2);
    const std::int64_t hour = isoField(text, 11, 2), minute = isoField(text, 14, 2);
    // Fields out of range would carry over into another, plausible-looking time.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59)
        return 0;
    const double time = CivilToUnix(year, month, day, hour, minute, 0);
    return IsWithinCentury(time) ? time : 0;
}


double ResolveDayTime(std::int64_t day, std::int64_t hour, std::int64_t minute) {
    return ResolveDayTime(day, hour, minute, TimeTools::NowUnix());
}

double ResolveDayTime(std::int64_t day, std::int64_t hour, std::int64_t minute, double reference) {
    std::int64_t year, month, today, hours, minutes, seconds;
    TimeTools::UnixToCivil(reference, year, month, today, hours, minutes, seconds);
    struct Month { std::int64_t year, month; };
    const Month candidates[] = {
        month == 1 ? Month{year - 1, 12} : Month{year, month - 1},
        Month{year, month},
        month == 12 ? Month{year + 1, 1} : Month{year, month + 1},
    };
    bool found = false;
    double best = reference, bestDistance = 0;
    for (const Month& candidate : candidates) {
        // A day the month lacks skips that month, as 31 does for April. Hour and minute are added
        // unchecked, so they may carry past the day.
        if (day < 1 || day > TimeTools::DaysInMonth(candidate.year, candidate.month)) continue;
        double time = TimeTools::CivilToUnix(candidate.year, candidate.month, day, 0, 0, 0) +
                      static_cast<double>(hour) * 3600 + static_cast<double>(minute) * 60;
        double distance = std::fabs(time - reference);
        // The strict comparison keeps the earlier month on a tie.
        if (!found || distance < bestDistance) {
            found = true;
            best = time;
            bestDistance = distance;
        }
    }
    // Example: reference 2024-03-01 02:00Z with day 29 at 23:00 gives 2024-02-29 23:00, 3 hours
    // back, rather than 29 March four weeks ahead.
    return best;
}

}  // namespace TimeTools
