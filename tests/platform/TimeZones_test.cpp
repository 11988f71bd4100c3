/*
 * Checks the platform time-zone layer against fixed instants. It covers which zone names are
 * accepted, how an instant splits into local fields and offsets in a named zone, how a local wall
 * time maps back to an instant, and whether the computer's own zone follows the TZ variable.
 * Offsets are in seconds east of UTC, so New York in winter is -18000.
 */
#include "platform/TimeZones.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/Clock.h"

// A name is looked up only if it has the Area/Location shape. Empty text, absolute or dot-dot
// paths, spaces, non-ASCII letters, a trailing newline and backslashes are all refused.
TEST(TimeZones, OnlyNamesOfTheIanaFormAreLookedUp) {
    struct Case { const char* name; bool valid; };
    const Case cases[] = {
        {"America/New_York", true}, {"Etc/GMT+5", true},     {"Etc/GMT-14", true},   {"UTC", true},
        {"America/Port-au-Prince", true}, {"", false},       {"/etc/passwd", false}, {"../etc/passwd", false},
        {"America/../UTC", false},  {"America/New York", false}, {"Europe/Zürich", false}, {"UTC\n", false},
        {"America\\Chicago", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeZones::IsZoneName(c.name), c.valid) << c.name;
}

TEST(TimeZones, InstantsInNamedZones) {
    struct Case {
        double unix;
        const char* zone;
        std::vector<std::int64_t> fields;  // year, month, day, hour, minute, second
        // offset is the one in force at the instant. january and july are the offsets in those
        // months of the same year, and they differ only in zones that keep summer time.
        std::int64_t offset, january, july;
    };
    // Worked example: 1700000000 is 22:13:20Z on 14 November 2023, and New York's -18000 seconds,
    // five hours, puts its wall clock at 17:13:20. Sydney's July is winter, so its July offset is
    // the smaller. The .9 in the Kolkata case shows a fraction of a second is dropped, not rounded
    // up.
    const Case cases[] = {
        {1700000000, "America/New_York", {2023, 11, 14, 17, 13, 20}, -18000, -18000, -14400},
        {1720000000, "Australia/Sydney", {2024, 7, 3, 19, 46, 40}, 36000, 39600, 36000},
        {1700000000.9, "Asia/Kolkata", {2023, 11, 15, 3, 43, 20}, 19800, 19800, 19800},
        {0, "UTC", {1970, 1, 1, 0, 0, 0}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TimeZones::ZonedTime zoned;
        ASSERT_TRUE(TimeZones::InZone(c.unix, c.zone, zoned)) << c.zone;
        EXPECT_EQ((std::vector<std::int64_t>{zoned.year, zoned.month, zoned.day, zoned.hour, zoned.minute,
                                             zoned.second}),
                  c.fields)
            << c.zone;
        EXPECT_EQ(zoned.offset, c.offset) << c.zone;
        EXPECT_EQ(zoned.januaryOffset, c.january) << c.zone;
        EXPECT_EQ(zoned.julyOffset, c.july) << c.zone;
    }
    // InZone returns false both for an unknown zone and for a path-shaped name.
    TimeZones::ZonedTime untouched;
    EXPECT_FALSE(TimeZones::InZone(0, "Mars/Olympus_Mons", untouched));
    EXPECT_FALSE(TimeZones::InZone(0, "../../etc/localtime", untouched));
}

TEST(TimeZones, LocalTimesToInstants) {
    struct Case { const char* zone; std::int64_t year, month, day, hour; double unix; };
    // Noon UTC on 9 November 2026 is 1794225600. New York at -5 h gives 1794243600, Kolkata at
    // +5:30 gives 1794205800, and Kiritimati at +14 h gives 1794175200. On 1 November New York's
    // 01:00 occurs in both summer and standard time, and the summer one is chosen: 05:00Z,
    // 1793509200.
    const Case cases[] = {
        {"America/New_York", 2026, 11, 9, 12, 1794243600},
        {"Asia/Kolkata", 2026, 11, 9, 12, 1794205800},
        {"Pacific/Kiritimati", 2026, 11, 9, 12, 1794175200},
        {"America/New_York", 2026, 11, 1, 1, 1793509200},  // 01:00 happens twice: the earlier
    };
    for (const auto& c : cases) {
        double unix = 0;
        ASSERT_TRUE(TimeZones::LocalToUnix(c.zone, c.year, c.month, c.day, c.hour, 0, 0, unix)) << c.zone;
        EXPECT_EQ(unix, c.unix) << c.zone << " " << c.month << "-" << c.day << " " << c.hour;
    }
    double unix = 0;
    EXPECT_FALSE(TimeZones::LocalToUnix("Nowhere/Special", 2026, 1, 1, 0, 0, 0, unix));
}

// TZ is saved, changed and restored around the loop, and tzset runs after every change so the C
// library rereads it. Without the restore, later tests in the process would run in the last zone
// set here.
TEST(TimeZones, TheComputersOwnZoneFollowsTZ) {
    const char* old = std::getenv("TZ");
    std::string saved = old != nullptr ? old : "";
    struct Case { const char* tz; std::int64_t january, july; };
    const Case cases[] = {{"America/New_York", -18000, -14400}, {"UTC", 0, 0}, {"Asia/Kolkata", 19800, 19800}};
    for (const auto& c : cases) {
        setenv("TZ", c.tz, 1);
        tzset();
        std::string abbreviation;
        TimeZones::ZonedTime zoned = TimeZones::ComputerNow(abbreviation);
        EXPECT_EQ(zoned.januaryOffset, c.january) << c.tz;
        EXPECT_EQ(zoned.julyOffset, c.july) << c.tz;
        EXPECT_FALSE(abbreviation.empty()) << c.tz;
        // The fields are the program clock's instant moved by the offset.
        TimeZones::ZonedTime named;
        // The computer zone's offset, day and hour must match InZone applied to the program
        // clock's instant. This ties ComputerNow to that clock.
        ASSERT_TRUE(TimeZones::InZone(static_cast<double>(Clock::UnixNow()), c.tz, named));
        EXPECT_EQ(zoned.offset, named.offset) << c.tz;
        EXPECT_EQ(zoned.day, named.day) << c.tz;
        EXPECT_EQ(zoned.hour, named.hour) << c.tz;
    }
    if (old != nullptr) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}
