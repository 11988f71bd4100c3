#include "geo/SunTimes.h"

#include <cmath>
#include <exception>

#include "common/Angles.h"
#include "platform/TimeZones.h"
#include "prefs/TimeTools.h"
#include "geo/TimeZoneLookup.h"

namespace SunTimes {
namespace {

// The zenith distances of the upper limb at the horizon (with refraction) and
// of the sun six degrees below it.
constexpr double horizonZenith = 90.833;
constexpr double civilTwilightZenith = 96;

// The fractional year of day n, in radians.
double fractionalYear(std::int64_t dayNumber) { return 0.01721420632103996 * static_cast<double>(dayNumber - 1); }

double declination(std::int64_t dayNumber) {
    double g = fractionalYear(dayNumber);
    return 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
           0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
}

// Minutes by which the sundial runs ahead of the mean sun.
double equationOfTime(std::int64_t dayNumber) {
    double g = fractionalYear(dayNumber);
    return 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) - 0.014615 * std::cos(2 * g) -
                     0.040849 * std::sin(2 * g));
}

struct Day {
    std::int64_t year, month, day;
};

// The UTC date whose events belong to the place's today: the date of local
// noon in its zone, or the date at its mean solar time without a zone.
bool chooseDay(double now, double longitude, const std::string& zoneName, Day& chosen) {
    std::int64_t hour, minute, second;
    if (zoneName.empty()) {
        TimeTools::UnixToCivil(now + longitude * 240, chosen.year, chosen.month, chosen.day, hour, minute, second);
        return true;
    }
    TimeZones::ZonedTime local;
    double noon = 0;
    if (!TimeZones::InZone(now, zoneName, local) ||
        !TimeZones::LocalToUnix(zoneName, local.year, local.month, local.day, 12, 0, 0, noon))
        return false;
    TimeTools::UnixToCivil(noon, chosen.year, chosen.month, chosen.day, hour, minute, second);
    return true;
}

void addLines(double now, double latitude, double longitude, const std::string& zoneName,
              std::vector<std::string>& lines) {
    Day day{};
    if (!chooseDay(now, longitude, zoneName, day)) return;
    double dayStart = TimeTools::CivilToUnix(day.year, day.month, day.day, 0, 0, 0);
    std::int64_t n = DayOfYear(day.year, day.month, day.day);

    bool ok = false;
    double sunrise = EventUnix(latitude, longitude, dayStart, n, horizonZenith, true, ok);
    double sunset = EventUnix(latitude, longitude, dayStart, n, horizonZenith, false, ok);
    if (!ok) {
        double noonElevation = 90 - std::fabs(latitude - Angles::Degrees(declination(n)));
        lines.push_back(noonElevation > -0.833 ? "The sun does not set today (continuous daylight)."
                                               : "The sun does not rise today (continuous darkness).");
        return;
    }
    lines.push_back("Sunrise " + Clock(sunrise, zoneName) + "   Sunset " + Clock(sunset, zoneName));

    double dawn = EventUnix(latitude, longitude, dayStart, n, civilTwilightZenith, true, ok);
    double dusk = EventUnix(latitude, longitude, dayStart, n, civilTwilightZenith, false, ok);
    if (ok) lines.push_back("Civil twilight " + Clock(dawn, zoneName) + " to " + Clock(dusk, zoneName));
}

}  // namespace

std::vector<std::string> Summary(double latitude, double longitude, const std::string& zoneName) {
    return SummaryAt(TimeTools::NowUnix(), latitude, longitude, zoneName);
}

std::vector<std::string> SummaryAt(double nowUnix, double latitude, double longitude, const std::string& zoneName) {
    // Only the zone data throws here: without it the times are given in Zulu,
    // as for a place whose zone is not known, and why is said with the line's
    // other failures of local times.
    std::vector<std::string> lines;
    try {
        addLines(nowUnix, latitude, longitude, zoneName, lines);
    } catch (const std::exception& failure) {
        TimeZoneLookup::NoteZoneDataFailure(failure.what());
        lines.clear();
        addLines(nowUnix, latitude, longitude, "", lines);
    }
    return lines;
}

double EventUnix(double latitude, double longitude, double dayStart, std::int64_t dayNumber, double zenith,
                 bool rising, bool& ok) {
    double delta = declination(dayNumber);
    double phi = Angles::Radians(latitude);
    double c = std::cos(Angles::Radians(zenith)) / (std::cos(phi) * std::cos(delta)) - std::tan(phi) * std::tan(delta);
    if (c > 1 || c < -1 || std::isnan(c)) {
        ok = false;
        return 0;
    }
    ok = true;
    double hourAngle = Angles::Degrees(std::acos(c));
    double minutes = rising ? 720 - 4 * (longitude + hourAngle) - equationOfTime(dayNumber)
                            : 720 - 4 * (longitude - hourAngle) - equationOfTime(dayNumber);
    return dayStart + 60 * minutes;
}

std::int64_t DayOfYear(std::int64_t year, std::int64_t month, std::int64_t day) {
    std::int64_t number = day;
    for (std::int64_t m = 1; m < month; ++m) number += TimeTools::DaysInMonth(year, m);
    return number;
}

std::string Clock(double unixTime, const std::string& zoneName) {
    std::string zulu = TimeTools::ZuluText(unixTime).substr(6);
    if (zoneName.empty()) return zulu;
    return TimeZoneLookup::LocalText(unixTime, zoneName).substr(6) + " (" + zulu + ")";
}

}  // namespace SunTimes
