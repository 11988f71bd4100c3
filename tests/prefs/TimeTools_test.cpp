/*
 * Tests UTC calendar arithmetic: civil date to Unix seconds and back, month lengths, a
 * minute-rounded Zulu label, and parsing an hhmm time against the program clock. Conversion
 * follows Gregorian leap rules from year 1 and carries out-of-range fields, so day 0 or hour 24
 * normalises instead of failing.
 */
#include "prefs/TimeTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Clock.h"

TEST(TimeTools, CivilDatesToUnixTimes) {
    struct Case { std::int64_t year, month, day, hour, minute, second; double unix; };
    // Worked example: 1709164800, midnight of 29 February 2024, plus 43200 seconds gives noon,
    // 1709208000. Day 0 of March lands on that same midnight.
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 0},
        {2024, 2, 29, 12, 0, 0, 1709208000},
        {2024, 1, 32, 0, 0, 0, 1706745600},  // day 32 of January is 1 February
        {2024, 2, 1, 0, 0, 0, 1706745600},
        {2024, 3, 0, 0, 0, 0, 1709164800},   // day 0 of March is the last of February
        {2024, 1, 1, 24, 0, 0, 1704153600},  // hour 24 is midnight of the next day
        {2023, 11, 14, 22, 13, 20, 1700000000},
        {1969, 12, 31, 23, 59, 59, -1},
        {2024, 1, 1, 0, -1, 0, 1704067140},  // a negative minute goes back
        {2000, 3, 1, 0, 0, 0, 951868800},
        {1900, 3, 1, 0, 0, 0, -2203891200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeTools::CivilToUnix(c.year, c.month, c.day, c.hour, c.minute, c.second), c.unix)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
}

TEST(TimeTools, UnixTimesToCivilDates) {
    struct Case { double unix; std::int64_t year, month, day, hour, minute, second; };
    // Fractions go to the earlier second, not toward zero. -0.5 falls in the last second of 1969,
    // while 59.9 stays at second 59. The last case is the final second of year 9999.
    const Case cases[] = {
        {-1, 1969, 12, 31, 23, 59, 59},       {59.9, 1970, 1, 1, 0, 0, 59},
        {-0.5, 1969, 12, 31, 23, 59, 59},     {1709208000, 2024, 2, 29, 12, 0, 0},
        {1700000000, 2023, 11, 14, 22, 13, 20}, {951782400, 2000, 2, 29, 0, 0, 0},
        {-2203891200, 1900, 3, 1, 0, 0, 0},   {253402300799, 9999, 12, 31, 23, 59, 59},
    };
    for (const auto& c : cases) {
        std::int64_t year, month, day, hour, minute, second;
        TimeTools::UnixToCivil(c.unix, year, month, day, hour, minute, second);
        EXPECT_EQ((std::vector<std::int64_t>{year, month, day, hour, minute, second}),
                  (std::vector<std::int64_t>{c.year, c.month, c.day, c.hour, c.minute, c.second}))
            << c.unix;
    }
}

// Round trips at 13:07:41 on the first and last day of each month for years 1 to 9999. This
// catches leap-day and century errors in either direction.
TEST(TimeTools, EveryDateFromYearOneToTenThousandRoundTrips) {
    for (std::int64_t year = 1; year <= 9999; ++year)
        for (std::int64_t month = 1; month <= 12; ++month)
            for (std::int64_t day : {std::int64_t{1}, TimeTools::DaysInMonth(year, month)}) {
                std::int64_t y, m, d, hh, mm, ss;
                TimeTools::UnixToCivil(TimeTools::CivilToUnix(year, month, day, 13, 7, 41), y, m, d, hh, mm, ss);
                ASSERT_EQ((std::vector<std::int64_t>{y, m, d, hh, mm, ss}),
                          (std::vector<std::int64_t>{year, month, day, 13, 7, 41}))
                    << year << "-" << month << "-" << day;
            }
}

// Midnights of successive days from year 1 to 2400 differ by exactly 86400. Each month end, year
// end and leap day in that span is therefore counted once.
TEST(TimeTools, ConsecutiveDaysAreOneDayApart) {
    double previous = TimeTools::CivilToUnix(1, 1, 1, 0, 0, 0);
    for (std::int64_t year = 1; year <= 2400; ++year)
        for (std::int64_t month = 1; month <= 12; ++month)
            for (std::int64_t day = 1; day <= TimeTools::DaysInMonth(year, month); ++day) {
                if (year == 1 && month == 1 && day == 1) continue;
                double now = TimeTools::CivilToUnix(year, month, day, 0, 0, 0);
                ASSERT_EQ(now - previous, 86400) << year << "-" << month << "-" << day;
                previous = now;
            }
}

TEST(TimeTools, DaysInMonth) {
    struct Case { std::int64_t year, month, days; };
    // 2000, 2024 and 2400 are leap years, while 1900, 2100 and 2023 are not. Months 13 and 0 give
    // 31.
    const Case cases[] = {{2000, 2, 29}, {1900, 2, 28}, {2024, 2, 29}, {2023, 2, 28}, {2023, 13, 31},
                          {2023, 0, 31}, {2023, 4, 30}, {2023, 6, 30}, {2023, 9, 30}, {2023, 11, 30},
                          {2023, 1, 31}, {2023, 12, 31}, {2100, 2, 28}, {2400, 2, 29}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeTools::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(TimeTools, ZuluTextRoundsToTheMinute) {
    struct Case { double unix; const char* text; };
    // Rounding is to the nearest minute, with half a minute going up. 1700000009 is 22:13:29 and
    // stays 22:13, while 1700000010 is 22:13:30 and becomes 22:14. Zero, NaN, infinities and
    // magnitudes too large give 'time not given', but -1, which is 23:59:59 in 1969, rounds to
    // 01-01 00:00Z.
    const Case cases[] = {
        {1700000000, "11-14 22:13Z"}, {1700000029, "11-14 22:14Z"}, {1709207970, "02-29 12:00Z"},
        {0, "time not given"},        {1704067170, "01-01 00:00Z"},  // 23:59:30 on 31 December
        {-1, "01-01 00:00Z"},         {1e300, "time not given"},    {-1e300, "time not given"},
        {9.3e18, "time not given"},   {std::nan(""), "time not given"}, {HUGE_VAL, "time not given"},
        {1704067169, "12-31 23:59Z"}, {1700000009, "11-14 22:13Z"}, {1700000010, "11-14 22:14Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeTools::ZuluText(c.unix), c.text) << c.unix;
}

TEST(TimeTools, NowFollowsTheProgramClock) {
    double now = TimeTools::NowUnix();
    double clock = static_cast<double>(Clock::UnixNow());
    // Two seconds of slack allow the two clock reads to fall in different seconds.
    EXPECT_LE(std::abs(now - clock), 2.0);
}

TEST(TimeTools, ZuluTimesOfDayForAt) {
    // 2026-11-09 16:00:00Z
    Clock::SetNowForTests(std::chrono::system_clock::from_time_t(1794240000));
    const double today = 1794182400;
    struct Case { const char* text; bool accepted; double unix; };
    const Case cases[] = {
        {"1800", true, today + 18 * 3600},   {"18:00", true, today + 18 * 3600}, {"1800Z", true, today + 18 * 3600},
        {" 18:00z ", true, today + 18 * 3600}, {"1430", true, today + 14.5 * 3600},  // exactly 90 minutes ago
        {"1429", true, today + 86400 + 14 * 3600 + 29 * 60},  // more than 90 minutes ago: tomorrow
        {"0000", true, today + 86400},       {"930", false, 0},   {"9:30", false, 0},  {"2400", false, 0},
        {"1860", false, 0},                  {"18000", false, 0}, {"", false, 0},      {"12a0", false, 0},
    };
    for (const auto& c : cases) {
        double unix = -1;
        EXPECT_EQ(TimeTools::ParseAtTime(c.text, unix), c.accepted) << c.text;
        EXPECT_EQ(unix, c.accepted ? c.unix : -1) << c.text;
    }
    // Releasing the pinned clock lets later tests in the run see real time again.
    Clock::ResetNowForTests();
}
