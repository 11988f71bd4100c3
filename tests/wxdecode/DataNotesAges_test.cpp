#include <gtest/gtest.h>

#include <cmath>

#include "prefs/TimeTools.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/DecodeTestSupport.h"

using namespace DecodeTest;

TEST(ReportAges, AgeTexts) {
    struct Case { double seconds; const char* text; };
    const Case cases[] = {
        {0, "less than a minute"},      {29, "less than a minute"},   {-29, "less than a minute"},
        {29.99, "less than a minute"},  {30, "1 min"},                {-300, "5 min"},
        {60, "1 min"},                  {3569, "59 min"},             {3570, "1 h"},
        {3600, "1 h"},                  {3900, "1 h 5 min"},          {5400, "1 h 30 min"},
        {7200, "2 h"},                  {-7200, "2 h"},               {172769, "47 h 59 min"},
        {172770, "2 days 0 h"},         {48 * 3600, "2 days 0 h"},    {55 * 3600 + 33 * 60, "2 days 7 h"},
        {76 * 3600, "3 days 4 h"},      {400 * 86400.0, "400 days 0 h"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataNotes::AgeText(c.seconds), c.text) << c.seconds;
    for (double extreme : {1e300, -1e300, std::nan(""), HUGE_VAL})
        EXPECT_FALSE(DataNotes::AgeText(extreme).empty()) << extreme;
}

// A report's age in a line of text says what the summary's age column says:
// "ahead" past the ten minutes the clocks of station and computer may differ,
// "ago" otherwise, never an age into the future read as one into the past.
TEST(ReportAges, AgeInATextSaysWhatTheAgeColumnSays) {
    const double now = TimeTools::CivilToUnix(2026, 11, 9, 13, 51, 0);
    struct Case { double afterNow; const char* text; const char* cell; };
    const Case cases[] = {
        {3600, "1 h ahead", "1 h ahead"},
        {3600 + 12 * 60, "1 h 12 min ahead", "1 h 12 min ahead"},
        {601, "10 min ahead", "10 min ahead"},
        {600, "10 min ago", "10 min"},
        {20, "less than a minute ago", "less than a minute"},
        {-48 * 60, "48 min ago", "48 min"},
        {-3 * 86400, "3 days 0 h ago", "3 days 0 h"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataNotes::AgoOrAhead(now + c.afterNow, now), c.text) << c.afterNow;
        EXPECT_EQ(DataNotes::AgeCell(now + c.afterNow, now), c.cell) << c.afterNow;
    }
    // Time 0 is no time: the column leaves it empty and a text says so, never "ago" alone.
    EXPECT_EQ(DataNotes::AgoOrAhead(0, now), "time not given");
    EXPECT_EQ(DataNotes::AgeCell(0, now), "");
}

TEST(ReportAges, FindsTheFirstDayTimeGroup) {
    using Tokens = std::vector<std::string>;
    struct Case { Tokens tokens; bool found; std::size_t position; };
    const Case cases[] = {
        {{"KTRI", "101153Z", "24008KT"}, true, 1},
        {{"KTRI", "101153", "1011539Z", "10115Z", "24008KT"}, false, 99},
        {{}, false, 99},
        {{""}, false, 99},
        {{"SPECI", "KTRI", "101215Z", "111200Z"}, true, 2},
        {{"101153z"}, true, 0},
        {{"10115AZ", "ABCDEFZ", "101153ZZ"}, false, 99},
    };
    for (const auto& c : cases) {
        std::size_t position = 99;
        EXPECT_EQ(DataNotes::FindTimeGroup(c.tokens, position), c.found) << testing::PrintToString(c.tokens);
        EXPECT_EQ(position, c.position) << testing::PrintToString(c.tokens);
    }
}

TEST(ReportAges, DatesDayTimeGroupsInTheNearestMonth) {
    struct Case {
        int year, month, day, hour, minute;  // the present
        int groupDay, groupHour, groupMinute;
        int expectedYear, expectedMonth, expectedDay, expectedHour, expectedMinute;
    };
    const Case cases[] = {
        {2024, 8, 1, 0, 30, 31, 23, 50, 2024, 7, 31, 23, 50},    // across a month end, into the past
        {2024, 6, 30, 12, 0, 1, 12, 0, 2024, 7, 1, 12, 0},       // into the next month
        {2023, 3, 1, 10, 0, 29, 12, 0, 2023, 3, 29, 12, 0},      // February 2023 has no 29th
        {2024, 3, 1, 10, 0, 29, 12, 0, 2024, 2, 29, 12, 0},      // February 2024 has
        {2025, 1, 1, 0, 10, 31, 23, 55, 2024, 12, 31, 23, 55},   // across the year end, into the past
        {2024, 12, 31, 23, 50, 1, 0, 5, 2025, 1, 1, 0, 5},       // across the year end, into the next year
        {2024, 5, 10, 12, 0, 10, 24, 0, 2024, 5, 11, 0, 0},      // hour 24: midnight at the end of the day
        {2024, 5, 10, 12, 0, 10, 11, 53, 2024, 5, 10, 11, 53},
        {2024, 4, 16, 0, 0, 1, 0, 0, 2024, 4, 1, 0, 0},          // equally near: the earlier month stays
        {2024, 1, 31, 12, 0, 31, 6, 0, 2024, 1, 31, 6, 0},       // December and January both have a 31st
        {2024, 3, 31, 12, 0, 31, 6, 0, 2024, 3, 31, 6, 0},       // April has none
        {2024, 2, 14, 0, 0, 30, 0, 0, 2024, 1, 30, 0, 0},
    };
    for (const auto& c : cases) {
        NowScope now(c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_DOUBLE_EQ(TimeTools::ResolveDayTime(c.groupDay, c.groupHour, c.groupMinute),
                         TimeTools::CivilToUnix(c.expectedYear, c.expectedMonth, c.expectedDay, c.expectedHour,
                                                c.expectedMinute, 0))
            << "now " << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ", group "
            << c.groupDay << "/" << c.groupHour << "/" << c.groupMinute;
    }
}

TEST(ReportAges, DayThatFitsNoMonthGivesNow) {
    NowScope now(2024, 5, 10, 12, 0);
    const double present = TimeTools::CivilToUnix(2024, 5, 10, 12, 0, 0);
    for (int day : {0, -3, 32, 99}) EXPECT_DOUBLE_EQ(TimeTools::ResolveDayTime(day, 12, 0), present) << day;
}
