#include "routes/RoutePlanner.h"

#include <cmath>
#include <limits>

#include "command/ParsedCommand.h"
#include "common/Angles.h"
#include "common/Errors.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "platform/TimeZones.h"
#include "prefs/TimeTools.h"

namespace RoutePlanner {
namespace {

// A relative departure further ahead than a century is no departure time: the
// calendar texts of such an instant cannot be written.
constexpr double longestRelativeSeconds = 100 * 365.25 * 86400;

// A decimal digit string as a whole number; false when it does not fit in 64 bits.
bool readCount(const std::string& digits, std::int64_t& count) {
    count = 0;
    for (char digit : digits) {
        const std::int64_t value = digit - '0';
        if (count > (std::numeric_limits<std::int64_t>::max() - value) / 10) return false;
        count = count * 10 + value;
    }
    return true;
}

// The civil date of now: on the zone's wall clock for a local time, else in UTC.
void today(double now, bool local, const std::string& zone, std::int64_t& year, std::int64_t& month,
           std::int64_t& day) {
    if (local) {
        TimeZones::ZonedTime zoned;
        if (!TimeZones::InZone(now, zone, zoned))
            throw RuntimeException("TimeZoneNotFoundException", "The time zone '" + zone + "' is not known.");
        year = zoned.year;
        month = zoned.month;
        day = zoned.day;
        return;
    }
    std::int64_t hour, minute, second;
    TimeTools::UnixToCivil(now, year, month, day, hour, minute, second);
}

std::int64_t numberOf(const RegexMatch& match, std::size_t group) {
    std::int64_t value = 0;
    readCount(match.Group(group), value);  // one or two digits: always fits
    return value;
}

}  // namespace

bool ParseSpeed(const std::string& text, double& knots) {
    std::string cleaned = Strings::ToUpper(Strings::Trim(text));
    std::erase(cleaned, ' ');
    if (cleaned.ends_with("KTS")) cleaned.resize(cleaned.size() - 3);
    else if (cleaned.ends_with("KT")) cleaned.resize(cleaned.size() - 2);
    if (cleaned.empty() || !ParsedCommand::IsNumber(cleaned)) return false;
    knots = ParsedCommand::ToDouble(cleaned);
    // Under a knot no leg ends in a time that can be written, as distance and aircraft refuse it too.
    return knots >= 1 && knots < 2000;
}

bool ParseDeparture(const std::string& text, const std::string& zone, double& departure, std::string& error) {
    // Possessive blanks: a run of them is taken once, not shared out between the two repeats around the hours.
    static const Regex relativeForm(R"(^\+\s*+(?:(\d+)\s*+h)?\s*+(?:(\d+)\s*+m?)?$)", true);
    static const Regex dateForm(R"(^(?:(\d{4})-)?(\d{1,2})-(\d{1,2})[ T]+(\d{1,2}):?(\d{2})\s*([ZzLl])?$)", true);
    static const Regex timeForm(R"(^(\d{1,2}):?(\d{2})\s*([ZzLl])?$)", true);

    const double now = TimeTools::NowUnix();
    const std::string t = Strings::Trim(text);
    // An empty time, as an absent one, is now.
    if (t.empty() || Strings::EqualsNoCase(t, "now")) {
        departure = now;
        return true;
    }

    RegexMatch match;
    if (relativeForm.Search(t, match)) {
        std::int64_t hours = 0, minutes = 0;
        // A count past 64 bits is no departure time either.
        const bool counted = !(match.Group(1).empty() && match.Group(2).empty()) &&
                             readCount(match.Group(1), hours) && readCount(match.Group(2), minutes);
        const double ahead = static_cast<double>(hours) * 3600 + static_cast<double>(minutes) * 60;
        if (!counted || ahead > longestRelativeSeconds) {
            error = "'" + text + "' is not a departure time.";
            return false;
        }
        departure = now + ahead;
        return true;
    }

    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    std::string suffix;
    const bool dated = dateForm.Search(t, match);
    if (dated) {
        year = numberOf(match, 1);
        month = numberOf(match, 2);
        day = numberOf(match, 3);
        hour = numberOf(match, 4);
        minute = numberOf(match, 5);
        suffix = match.Group(6);
    } else if (timeForm.Search(t, match)) {
        hour = numberOf(match, 1);
        minute = numberOf(match, 2);
        suffix = match.Group(3);
    } else {
        error = "'" + text + "' is not a departure time. Use now, +30m, 1830Z, 1430L or 10-29 1830Z.";
        return false;
    }

    if (hour > 23 || minute > 59) {
        error = "'" + text + "' is not a valid time of day.";
        return false;
    }
    const bool local = Strings::EqualsNoCase(suffix, "L");
    if (local && zone.empty()) {
        error = "The time zone at the departure point could not be determined, so a local time cannot be used. "
                "Give the time in Z.";
        return false;
    }
    std::int64_t todayYear = 0, todayMonth = 0, todayDay = 0;
    today(now, local, zone, todayYear, todayMonth, todayDay);

    if (dated) {
        if (year == 0) year = todayYear;
        if (month < 1 || month > 12 || day < 1 || day > TimeTools::DaysInMonth(year, month)) {
            error = "'" + text + "' is not a valid date.";
            return false;
        }
        departure = ComponentsToUnix(year, month, day, hour, minute, local, zone);
        return true;
    }
    double at = ComponentsToUnix(todayYear, todayMonth, todayDay, hour, minute, local, zone);
    // Up to an hour ago still means today; earlier means the same time tomorrow.
    if (at < now - 3600) at += 86400;
    departure = at;
    return true;
}

double ComponentsToUnix(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                        std::int64_t minute, bool local, const std::string& zone) {
    if (!local) return TimeTools::CivilToUnix(year, month, day, hour, minute, 0);
    double unixTime = 0;
    if (!TimeZones::LocalToUnix(zone, year, month, day, hour, minute, 0, unixTime))
        throw RuntimeException("TimeZoneNotFoundException", "The time zone '" + zone + "' is not known.");
    return unixTime;
}

bool SolveWindTriangle(double course, double airspeed, double windEast, double windNorth, double& correction,
                       double& groundspeed, double& headwind) {
    const double c = Angles::Radians(course);
    // The air's motion to the right of the course, and along it.
    const double crosswind = windEast * std::cos(c) - windNorth * std::sin(c);
    const double along = windEast * std::sin(c) + windNorth * std::cos(c);
    const double s = -crosswind / airspeed;
    if (std::fabs(s) >= 1) return false;
    correction = Angles::Degrees(std::asin(s));
    groundspeed = airspeed * std::cos(std::asin(s)) + along;
    headwind = -along;
    return groundspeed > 0;
}

}  // namespace RoutePlanner
