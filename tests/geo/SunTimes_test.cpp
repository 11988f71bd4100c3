/*
 * Tests the sunrise, sunset and civil twilight texts built from a Unix time and a place, with or
 * without a time-zone name, along with the day-of-year count, the clock texts and the raw rising
 * and setting events. The at helper builds UTC instants through TimeTools::CivilToUnix, and
 * zuluTimes extracts the "HH:MMZ" parts so summaries can be compared by their UTC times alone.
 * Tests that use a zone or the clock preference construct a PrefsHome first; ClockTexts writes the
 * clock setting through it.
 */
#include "geo/SunTimes.h"

#include <gtest/gtest.h>

#include "prefs/PrefsHome.h"
#include "prefs/TimeTools.h"

namespace {

using Lines = std::vector<std::string>;

// Seconds are always zero; the result is the UTC instant as a double, the form SummaryAt, Clock
// and the other calls take.
double at(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour, std::int64_t minute = 0) {
    return TimeTools::CivilToUnix(year, month, day, hour, minute, 0);
}

// The UTC clock times of the lines, in order.
std::vector<std::string> zuluTimes(const Lines& lines) {
    // For each 'Z' the five characters before it and the Z itself form a clock such as "12:00Z"; a
    // Z before position 5 has no room for a clock and is skipped.
    std::vector<std::string> times;
    for (const auto& line : lines)
        for (std::size_t z = line.find('Z'); z != std::string::npos; z = line.find('Z', z + 1))
            if (z >= 5) times.push_back(line.substr(z - 5, 6));
    return times;
}

}  // namespace

TEST(SunTimes, DayOfYear) {
    struct Case { std::int64_t year, month, day, number; };
    // Covers a leap year (31 December is day 366, 1 March day 61 against 60 in a common year), the
    // first and last days, the June solstice and the March equinox.
    const Case cases[] = {{2024, 12, 31, 366}, {2026, 3, 1, 60}, {2024, 3, 1, 61}, {2026, 1, 1, 1},
                          {2026, 11, 9, 313},  {2026, 12, 31, 365}, {2026, 6, 21, 172}, {2026, 3, 20, 79}};
    for (const auto& c : cases)
        EXPECT_EQ(SunTimes::DayOfYear(c.year, c.month, c.day), c.number) << c.year << "-" << c.month << "-" << c.day;
}

TEST(SunTimes, SummaryLines) {
    struct Case { const char* what; double now; double latitude, longitude; const char* zone; Lines lines; };
    // A zone gives local time, its abbreviation and UTC in parentheses; no zone gives UTC only; an
    // unknown or malformed zone name gives no lines at all. At 61 N on the June solstice the sun
    // sinks only about 90 - 61 - 23.44 = 5.56 degrees, so the white night has no twilight line.
    const Case cases[] = {
        {"KTRI", at(2026, 11, 9, 15, 40), 36.4797, -82.3989, "America/New_York",
         {"Sunrise 07:00 EST (12:00Z)   Sunset 17:27 EST (22:27Z)",
          "Civil twilight 06:33 EST (11:33Z) to 17:54 EST (22:54Z)"}},
        {"KATL", at(2026, 11, 9, 15, 40), 33.6297, -84.4422, "America/New_York",
         {"Sunrise 07:03 EST (12:03Z)   Sunset 17:40 EST (22:40Z)",
          "Civil twilight 06:37 EST (11:37Z) to 18:06 EST (23:06Z)"}},
        {"KTRI without a zone", at(2026, 11, 9, 15, 40), 36.4797, -82.3989, "",
         {"Sunrise 12:00Z   Sunset 22:27Z", "Civil twilight 11:33Z to 22:54Z"}},
        {"equator at the equinox", at(2026, 3, 20, 12), 0, 0, "",
         {"Sunrise 06:05Z   Sunset 18:11Z", "Civil twilight 05:44Z to 18:32Z"}},
        {"polar day", at(2026, 6, 21, 12), 70, 25, "", {"The sun does not set today (continuous daylight)."}},
        {"polar night", at(2026, 12, 21, 12), 70, 25, "", {"The sun does not rise today (continuous darkness)."}},
        {"polar day with a zone", at(2026, 6, 21, 12), 70, 25, "Europe/Oslo",
         {"The sun does not set today (continuous daylight)."}},
        {"white night", at(2026, 6, 21, 12), 61, 10, "", {"Sunrise 01:43Z   Sunset 21:00Z"}},
        {"unknown zone", at(2026, 11, 9, 15), 36.4797, -82.3989, "Mars/Olympus_Mons", {}},
        {"zone name of the wrong form", at(2026, 11, 9, 15), 36.4797, -82.3989, "../UTC", {}},
    };
    PrefsHome home;
    for (const auto& c : cases)
        EXPECT_EQ(SunTimes::SummaryAt(c.now, c.latitude, c.longitude, c.zone), c.lines) << c.what;
}

TEST(SunTimes, TwilightLineWhileTheSunStillSinksSixDegrees) {
    // At 60 N the sun's lowest point is about 90 - 60 - 23.44 = 6.56 degrees below the horizon,
    // just past six, so the twilight line is still given, unlike at 61 N.
    Lines lines = SunTimes::SummaryAt(at(2026, 6, 21, 12), 60, 10, "");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Civil twilight 00:08Z to 22:35Z");
}

TEST(SunTimes, TheDayOfAPlaceWithoutAZoneFollowsItsMeanSolarTime) {
    struct Case { double now; double longitude; double sameAs; };
    const Case cases[] = {
        // 03:00 UTC at 120 W is 19:00 of the day before.
        {at(2026, 11, 9, 3), -120, at(2026, 11, 8, 12)},
        // 20:00 UTC at 120 E is 04:00 of the next day.
        {at(2026, 11, 9, 20), 120, at(2026, 11, 10, 12)},
        {at(2026, 11, 9, 12), 0, at(2026, 11, 9, 12)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SunTimes::SummaryAt(c.now, 40, c.longitude, ""), SunTimes::SummaryAt(c.sameAs, 40, c.longitude, ""))
            << c.now << " at " << c.longitude;
    // Without a zone the date follows longitude at 15 degrees an hour: at 120 W, 03:00 UTC is
    // 19:00 on the 8th but 12:00 UTC is 04:00 on the 9th, so the two summaries cover different
    // days.
    EXPECT_NE(SunTimes::SummaryAt(at(2026, 11, 9, 3), 40, -120, ""),
              SunTimes::SummaryAt(at(2026, 11, 9, 12), 40, -120, ""));
}

TEST(SunTimes, TheDayOfAPlaceWithAZoneIsItsLocalDate) {
    PrefsHome home;
    // 03:00 UTC on 9 November is still 8 November in New York.
    EXPECT_EQ(SunTimes::SummaryAt(at(2026, 11, 9, 3), 36.4797, -82.3989, "America/New_York"),
              SunTimes::SummaryAt(at(2026, 11, 8, 15), 36.4797, -82.3989, "America/New_York"));
    // At UTC+13 (Auckland in summer) local noon falls on the UTC date before:
    // at 12:00 UTC on 9 November it is 10 November there, and noon is 23:00 UTC on the 9th.
    Lines zoned = SunTimes::SummaryAt(at(2026, 11, 9, 12), -36.85, 174.76, "Pacific/Auckland");
    // Only the Z clocks are compared, since the zoned lines also carry local times. At 174.76 E
    // mean solar time runs about 11 h 39 min ahead, so 00:00 UTC gives 9 November on one line and
    // 10 November on the next, and only the first matches.
    EXPECT_EQ(zuluTimes(zoned), zuluTimes(SunTimes::SummaryAt(at(2026, 11, 9, 0), -36.85, 174.76, "")));
    EXPECT_NE(zuluTimes(zoned), zuluTimes(SunTimes::SummaryAt(at(2026, 11, 10, 0), -36.85, 174.76, "")));
}

TEST(SunTimes, ClockTexts) {
    PrefsHome home;
    struct Case { double unix; const char* zone; const char* clock12; const char* text; };
    // Clock rounds to the nearest minute: 30 seconds past moves 12:00 to 12:01, 29 seconds past
    // stays at 12:00. The 12-hour form drops the leading zero and appends AM, and a zone with a
    // half-hour offset is shown by that offset.
    const Case cases[] = {
        {at(2026, 11, 9, 12), "America/New_York", "24", "07:00 EST (12:00Z)"},
        {at(2026, 11, 9, 12), "America/New_York", "12", "7:00AM EST (12:00Z)"},
        {at(2026, 11, 9, 12), "", "24", "12:00Z"},
        {at(2026, 11, 9, 12) + 30, "", "24", "12:01Z"},
        {at(2026, 11, 9, 12) + 29, "Asia/Kolkata", "24", "17:30 UTC+05:30 (12:00Z)"},
    };
    for (const auto& c : cases) {
        // Each case rewrites the preference file, so the clock setting it names is the one in
        // force for its call.
        home.WritePrefs(std::string("clock=") + c.clock12 + "\n");
        EXPECT_EQ(SunTimes::Clock(c.unix, c.zone), c.text) << c.zone << " " << c.clock12;
    }
}

TEST(SunTimes, RisingAndSettingEventsComeInPairs) {
    bool ok = true;
    // At 70 N on day 172 neither a rising nor a setting event exists, so each call returns 0 and
    // clears ok.
    EXPECT_EQ(SunTimes::EventUnix(70, 25, 0, 172, 90.833, true, ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(SunTimes::EventUnix(70, 25, 0, 172, 90.833, false, ok), 0);
    EXPECT_FALSE(ok);
    double rise = SunTimes::EventUnix(0, 0, 0, 79, 90.833, true, ok);
    EXPECT_TRUE(ok);
    double set = SunTimes::EventUnix(0, 0, 0, 79, 90.833, false, ok);
    EXPECT_TRUE(ok);
    // Symmetric about solar noon, which the equation of time puts near 12:08 in March.
    EXPECT_NEAR((rise + set) / 2, 12 * 3600 + 8 * 60, 60);
    // The equatorial day at the equinox comes out a little over twelve hours, held here to under
    // 12 h 10 min.
    EXPECT_GT(set - rise, 12 * 3600);
    EXPECT_LT(set - rise, 12 * 3600 + 10 * 60);
}
