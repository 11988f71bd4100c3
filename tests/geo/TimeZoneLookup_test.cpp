/*
 * Checks how TimeZoneLookup turns a Unix time and a zone name into the short local text "MM-DD
 * HH:MM ABBR", how it names a zone's offset, and which zone names count as North American. North
 * American zones get letter abbreviations such as EST. Other zones get an offset text such as
 * UTC+05:30, or plain UTC at offset zero. Each test that holds a PrefsHome gives the lookup a
 * preferences home of its own, and the clock test rewrites the clock preference in it between
 * passes.
 */
#include "geo/TimeZoneLookup.h"

#include <gtest/gtest.h>

#include "prefs/PrefsHome.h"
#include "prefs/TimeTools.h"

TEST(TimeZoneLookup, LocalTextsOfNamedZones) {
    // Unix 1700000000 is 2023-11-14 22:13:20 UTC, so New York at UTC-5 reads 17:13 and Chatham at
    // UTC+13:45 reads 11:58 the next day. Unix 1720000000 is 2024-07-03 09:46:40 UTC, whose minute
    // rounds up to 09:47, so Denver at UTC-6 reads 03:47.
    struct Case { double unix; const char* zone; const char* text; };
    // Names that are not zone identifiers give the error text: unknown regions, relative and
    // absolute paths, and names with a space. An empty name gives the unknown text instead.
    // Etc/GMT+5 keeps the POSIX sign rule and lies five hours behind UTC. London in July is shown
    // as UTC+01:00, not by letters.
    const Case cases[] = {
        {1700000000, "America/New_York", "11-14 17:13 EST"},
        {1700000000, "Asia/Kolkata", "11-15 03:43 UTC+05:30"},
        {1700000000, "Europe/London", "11-14 22:13 UTC"},
        {1700000000, "Australia/Sydney", "11-15 09:13 UTC+11:00"},
        {1720000000, "America/Denver", "07-03 03:47 MDT"},
        {1720000000, "America/St_Johns", "07-03 07:17 NDT"},
        {1720000000, "Pacific/Honolulu", "07-02 23:47 HST"},
        {1720000000, "Europe/London", "07-03 10:47 UTC+01:00"},
        {1700000000, "Mars/Olympus_Mons", "(time zone error)"},
        {1700000000, "../../etc/passwd", "(time zone error)"},
        {1700000000, "/usr/share/zoneinfo/UTC", "(time zone error)"},
        {1700000000, "America/New York", "(time zone error)"},
        {1700000000, "", "(time zone unknown)"},
        {1700000000, "Asia/Kathmandu", "11-15 03:58 UTC+05:45"},
        {1700000000, "America/Sao_Paulo", "11-14 19:13 UTC-03:00"},
        {1700000000, "Etc/GMT+5", "11-14 17:13 UTC-05:00"},
        {1700000000, "Pacific/Chatham", "11-15 11:58 UTC+13:45"},
    };
    // With no clock preference written, the texts come in the 24-hour form.
    PrefsHome home;
    for (const auto& c : cases) EXPECT_EQ(TimeZoneLookup::LocalText(c.unix, c.zone), c.text) << c.zone;
}

TEST(TimeZoneLookup, NorthAmericanAbbreviationsAcrossTheYear) {
    // Both times are 18:00 UTC in 2024, one in January and one in July, so each zone is seen once
    // in standard time and once in daylight time where it keeps one.
    const double winter = TimeTools::CivilToUnix(2024, 1, 15, 18, 0, 0);
    const double summer = TimeTools::CivilToUnix(2024, 7, 15, 18, 0, 0);
    struct Case { const char* zone; const char* winter; const char* summer; };
    const Case cases[] = {
        {"America/New_York", "EST", "EDT"},       {"America/Chicago", "CST", "CDT"},
        {"America/Denver", "MST", "MDT"},         {"America/Los_Angeles", "PST", "PDT"},
        {"America/Anchorage", "AKST", "AKDT"},    {"America/Adak", "HST", "HDT"},
        {"Pacific/Honolulu", "HST", "HST"},       {"America/Halifax", "AST", "ADT"},
        {"America/St_Johns", "NST", "NDT"},       {"America/Phoenix", "MST", "MST"},
        {"America/Indiana/Indianapolis", "EST", "EDT"}, {"America/Indiana/Knox", "CST", "CDT"},
        {"America/Kentucky/Louisville", "EST", "EDT"},  {"America/North_Dakota/Center", "CST", "CDT"},
        {"America/Puerto_Rico", "AST", "AST"},    {"America/Regina", "CST", "CST"},
        {"America/Mexico_City", "UTC-06:00", "UTC-06:00"},
        {"Europe/London", "UTC", "UTC+01:00"},    {"Europe/Berlin", "UTC+01:00", "UTC+02:00"},
        {"Australia/Sydney", "UTC+11:00", "UTC+10:00"},
        {"UTC", "UTC", "UTC"},                    {"EST", "EST", "EST"},
    };
    PrefsHome home;
    for (const auto& c : cases) {
        std::string winterText = TimeZoneLookup::LocalText(winter, c.zone);
        std::string summerText = TimeZoneLookup::LocalText(summer, c.zone);
        // Only the text after the last space, the abbreviation or offset, is compared. Zones
        // outside North America, such as Europe/Berlin and America/Mexico_City, get offset texts
        // even in summer.
        EXPECT_EQ(winterText.substr(winterText.rfind(' ') + 1), c.winter) << c.zone << ": " << winterText;
        EXPECT_EQ(summerText.substr(summerText.rfind(' ') + 1), c.summer) << c.zone << ": " << summerText;
    }
}

TEST(TimeZoneLookup, ClockTextsRoundToTheMinuteAndFollowTheClockPreference) {
    struct Case { double unix; const char* zone; const char* clock24; const char* clock12; };
    // 05:00 UTC on 2023-11-15 is midnight EST. Of the cases around it, 30 seconds before rounds up
    // to 00:00, while 31 seconds before rounds down to 23:59 on the day before.
    const double midnightNewYork = TimeTools::CivilToUnix(2023, 11, 15, 5, 0, 0);
    const Case cases[] = {
        {1700000000, "America/New_York", "11-14 17:13 EST", "11-14 5:13PM EST"},
        {midnightNewYork, "America/New_York", "11-15 00:00 EST", "11-15 12:00AM EST"},
        {midnightNewYork + 12 * 3600, "America/New_York", "11-15 12:00 EST", "11-15 12:00PM EST"},
        {midnightNewYork + 12 * 3600 + 45 * 60, "America/New_York", "11-15 12:45 EST", "11-15 12:45PM EST"},
        {midnightNewYork + 9 * 3600 + 30 * 60, "America/New_York", "11-15 09:30 EST", "11-15 9:30AM EST"},
        {midnightNewYork - 30, "America/New_York", "11-15 00:00 EST", "11-15 12:00AM EST"},
        {midnightNewYork - 31, "America/New_York", "11-14 23:59 EST", "11-14 11:59PM EST"},
        {1700000029, "Europe/London", "11-14 22:14 UTC", "11-14 10:14PM UTC"},
    };
    PrefsHome home;
    // In the 12-hour form the hour has no leading zero, midnight reads 12:00AM and noon reads
    // 12:00PM.
    for (bool twelve : {false, true}) {
        // LocalText must pick up the rewritten setting on the next call, with nothing else reset.
        home.WritePrefs(twelve ? "clock=12\n" : "clock=24\n");
        for (const auto& c : cases)
            EXPECT_EQ(TimeZoneLookup::LocalText(c.unix, c.zone), twelve ? c.clock12 : c.clock24)
                << c.unix << " " << c.zone << (twelve ? " 12-hour" : "");
    }
}

TEST(TimeZoneLookup, AbbreviationOfTheComputersOwnZoneName) {
    // ZonedTime carries the current, January and July offsets in seconds. Eastern is -5 h in
    // winter and -4 h in summer, and its current offset equals the January one.
    TimeZones::ZonedTime eastern;
    eastern.offset = eastern.januaryOffset = -18000;
    eastern.julyOffset = -14400;
    TimeZones::ZonedTime india;
    india.offset = india.januaryOffset = india.julyOffset = 19800;
    struct Case { TimeZones::ZonedTime zoned; const char* name; const char* abbreviation; };
    // A name of up to five characters, such as EST or +0530, is shown as given whatever the
    // offsets. ABCDEF is one character too long. Long or empty names fall back to the offset text,
    // unless the name is a North American zone, as America/Toronto is.
    const Case cases[] = {
        {eastern, "EST", "EST"},       {eastern, "CET", "CET"},          {eastern, "+0530", "+0530"},
        {eastern, "ABCDEF", "UTC-05:00"}, {eastern, "", "UTC-05:00"},     {india, "Eastern Time", "UTC+05:30"},
        {india, "Asia/Kolkata", "UTC+05:30"}, {eastern, "America/Toronto", "EST"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeZoneLookup::Abbreviation(c.zoned, c.name), c.abbreviation) << c.name;
}

TEST(TimeZoneLookup, OffsetTexts) {
    struct Case { std::int64_t offset; const char* text; };
    // 45900 seconds is 12.75 hours, printed as UTC+12:45, and -34200 is -9.5 hours, printed as
    // UTC-09:30. A zero offset gives UTC alone.
    const Case cases[] = {{19800, "UTC+05:30"}, {-10800, "UTC-03:00"}, {45900, "UTC+12:45"},
                          {3600, "UTC+01:00"},  {0, "UTC"},            {-34200, "UTC-09:30"}};
    for (const auto& c : cases) {
        TimeZones::ZonedTime zoned;
        zoned.offset = zoned.januaryOffset = zoned.julyOffset = c.offset;
        // Somewhere/Else is not North American, so the offset text is what comes back.
        EXPECT_EQ(TimeZoneLookup::Abbreviation(zoned, "Somewhere/Else"), c.text) << c.offset;
    }
}

TEST(TimeZoneLookup, NorthAmericanPrefixes) {
    struct Case { const char* zone; bool northAmerican; };
    // The match ignores case and needs a zone below America/Indiana rather than the bare region.
    // It leaves out Mexico and South America while taking in Honolulu and Regina.
    const Case cases[] = {
        {"America/New_York", true},   {"america/new_york", true},      {"America/Indiana/Vevay", true},
        {"America/Indiana", false},   {"America/Kentucky/Monticello", true}, {"America/North_Dakota/Beulah", true},
        {"Pacific/Honolulu", true},   {"America/Mexico_City", false},  {"Europe/London", false},
        {"", false},                  {"America/Regina", true},        {"America/Argentina/Buenos_Aires", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeZoneLookup::IsNorthAmerican(c.zone), c.northAmerican) << c.zone;
}
