/*
 * Checks RoutePlanner's static helpers through table-driven cases: reading altitudes, speeds and
 * departure times, solving the wind triangle, and writing winds, durations and a fuel summary.
 * Each table row is run through one call, and its text is attached to every failed expectation so
 * the failing row is named. The departure tests pin the clock with NowScope, so relative and
 * time-of-day inputs resolve against a fixed 17:00Z. The fuel test builds a ParsedCommand from
 * option text and compares the captured console output, with colors stripped and CRLF turned into
 * LF.
 */
#include "routes/RoutePlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "prefs/Altitude.h"
#include "prefs/TimeTools.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

using DecodeTest::Capture;
using DecodeTest::NowScope;

// Seconds since the Unix epoch for a UTC civil time with zero seconds, so the expected departures
// below read as clock times.
double utc(int year, int month, int day, int hour, int minute) {
    return TimeTools::CivilToUnix(year, month, day, hour, minute, 0);
}

// A wind from a direction at a speed, as the components of the moving air.
void windFrom(double direction, double speed, double& east, double& north) {
    // The direction is where the wind blows from, so the air moves the opposite way: from 360 at
    // 20 gives r = 2π, east ≈ 0 and north = -20, which is air moving south.
    const double r = direction * 3.141592653589793 / 180;
    east = -speed * std::sin(r);
    north = -speed * std::cos(r);
}

}  // namespace

TEST(RoutePlanner, ReadsAltitudesThroughTheSharedRule) {
    struct Case { const char* text; bool ok; double feet; };
    // Feet and flight levels share one rule whose upper bound is inclusive: 60000 and FL600 are
    // accepted, while 60001 and FL601 (60100 ft) are refused.
    const Case cases[] = {
        {"8000", true, 8000},   {"8,000 ft", true, 8000}, {"8000FT", true, 8000}, {"FL080", true, 8000},
        {"fl 180", true, 18000}, {"FL180FT", true, 18000}, {"9,500", true, 9500},  {"0", true, 0},
        {"60000", true, 60000}, {"60001", false, 60001},  {"FL600", true, 60000}, {"FL601", false, 60100},
        {"-100", false, -100},  {"", false, -1},          {"FL", false, -1},      {"high", false, -1},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that empty or wordy text leaves the output alone, while 60001,
        // FL601 and -100 show the number is still written when it is refused.
        double feet = -1;
        EXPECT_EQ(Altitude::ParseAltitude(c.text, feet), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(feet, c.feet) << "'" << c.text << "'";
    }
}

TEST(RoutePlanner, ReadsSpeedsInKnots) {
    struct Case { const char* text; bool ok; double knots; };
    // Accepted speeds run from 1 up to but not including 2000 knots: 0.99 and 2000 are refused,
    // while 1 and 1999.9 are accepted. Exponent notation such as 1e2 is read as a number.
    const Case cases[] = {
        {"120", true, 120},   {"120kt", true, 120},    {"120 KTS", true, 120}, {"120 kts", true, 120},
        {"1999", true, 1999}, {"1999.9", true, 1999.9}, {"0", false, 0},        {"2000", false, 2000},
        {"-5", false, -5},    {"KT", false, -1},       {"", false, -1},        {"fast", false, -1},
        {"1e2", true, 100},   {"1", true, 1},          {"0.99", false, 0.99},  {"1e-300", false, 1e-300},
    };
    for (const auto& c : cases) {
        // As with altitudes, a refused number such as 0, 2000 or -5 is still written, and text
        // with no number leaves the -1 in place.
        double knots = -1;
        EXPECT_EQ(RoutePlanner::ParseSpeed(c.text, knots), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(knots, c.knots) << "'" << c.text << "'";
    }
}

TEST(RoutePlanner, ReadsDepartureTimesInUtc) {
    // Fixes the current moment at 17:00Z, which t0 matches, so "now", "+30m" and bare times of day
    // have known answers.
    NowScope now(2025, 10, 29, 17, 0);
    const double t0 = utc(2025, 10, 29, 17, 0);
    struct Case { const char* text; double departure; const char* error; };
    // A time of day at most one hour past (1600Z at 17:00Z) stays today, and anything earlier,
    // such as 1559Z or 830, moves to tomorrow. A given date is kept even when it is past. A year
    // of 0000 resolves to the current year here. Relative offsets are capped at 876600 hours, and
    // overflowing digit runs are refused. 2500Z in "13-01 2500Z" is reported as a bad time of day
    // rather than a bad date. Error texts quote the input as typed, blanks included.
    const Case cases[] = {
        {"", t0, ""},
        {"  ", t0, ""},
        {"Now", t0, ""},
        {" now ", t0, ""},
        {"+30m", t0 + 1800, ""},
        {"+90", t0 + 5400, ""},
        {"+2h", t0 + 7200, ""},
        {"+1h30m", t0 + 5400, ""},
        {"+1h 30", t0 + 5400, ""},
        {"+ 45 m", t0 + 2700, ""},
        {"1830Z", utc(2025, 10, 29, 18, 30), ""},
        {"1830", utc(2025, 10, 29, 18, 30), ""},
        {"18:30", utc(2025, 10, 29, 18, 30), ""},
        {"830", utc(2025, 10, 30, 8, 30), ""},
        {"1600Z", utc(2025, 10, 29, 16, 0), ""},  // one hour past stays today
        {"1559Z", utc(2025, 10, 30, 15, 59), ""},  // more than an hour past is tomorrow
        {"10-29 0900Z", utc(2025, 10, 29, 9, 0), ""},  // a past date is used as it is
        {"2025-10-29 1830Z", utc(2025, 10, 29, 18, 30), ""},
        {"10-29T18:30", utc(2025, 10, 29, 18, 30), ""},
        {"0000-10-29 1200Z", utc(2025, 10, 29, 12, 0), ""},
        {"2024-02-29 1200Z", utc(2024, 2, 29, 12, 0), ""},
        {"+", -1, "'+' is not a departure time."},
        {"+ ", -1, "'+ ' is not a departure time."},
        {"+99999999999999999999h", -1, "'+99999999999999999999h' is not a departure time."},
        {"+1h99999999999999999999m", -1, "'+1h99999999999999999999m' is not a departure time."},
        {"+9223372036854775807h", -1, "'+9223372036854775807h' is not a departure time."},
        {"+876600h", t0 + 876600 * 3600.0, ""},  // a century ahead is still a time
        {"+876601h", -1, "'+876601h' is not a departure time."},
        {"2460Z", -1, "'2460Z' is not a valid time of day."},
        {"183", -1, "'183' is not a valid time of day."},
        {"02-30 1200Z", -1, "'02-30 1200Z' is not a valid date."},
        {"2025-02-29 1200Z", -1, "'2025-02-29 1200Z' is not a valid date."},
        {"13-01 2500Z", -1, "'13-01 2500Z' is not a valid time of day."},
        {"tomorrow", -1, "'tomorrow' is not a departure time. Use now, +30m, 1830Z, 1430L or 10-29 1830Z."},
        {" xyz ", -1, "' xyz ' is not a departure time. Use now, +30m, 1830Z, 1430L or 10-29 1830Z."},
        {"1430L", -1,
         "The time zone at the departure point could not be determined, so a local time cannot be used. Give the "
         "time in Z."},
        {"13-01 1200L", -1,
         "The time zone at the departure point could not be determined, so a local time cannot be used. Give the "
         "time in Z."},
    };
    for (const auto& c : cases) {
        // Failures must leave the -1 in place, which EXPECT_NEAR checks against the -1 given for
        // every refused case.
        double departure = -1;
        std::string error;
        // The call must succeed exactly when the case expects no error text, so the return value
        // and the message never disagree.
        EXPECT_EQ(RoutePlanner::ParseDeparture(c.text, "", departure, error), std::string(c.error).empty())
            << "'" << c.text << "'";
        EXPECT_NEAR(departure, c.departure, 0.001) << "'" << c.text << "'";
        EXPECT_EQ(error, c.error) << "'" << c.text << "'";
    }
}

TEST(RoutePlanner, ALongRunOfBlanksIsRefusedWithoutASearchLimit) {
    // 6000 blanks between the plus sign and a stray letter; the text must still be refused with
    // the general hint rather than a cut-short or different message.
    const std::string text = "+" + std::string(6000, ' ') + "x";
    double departure = -1;
    std::string error;
    EXPECT_FALSE(RoutePlanner::ParseDeparture(text, "", departure, error));
    EXPECT_EQ(error, "'" + text + "' is not a departure time. Use now, +30m, 1830Z, 1430L or 10-29 1830Z.");
}

TEST(RoutePlanner, ReadsLocalDepartureTimesOnTheZonesClock) {
    NowScope now(2025, 10, 29, 17, 0);  // 13:00 EDT in New York
    struct Case { const char* text; double departure; };
    // New York is four hours behind UTC here, so 1430L is 18:30Z. 0900L is four hours past in
    // local time and so moves to tomorrow at 13:00Z. On 11-05 the zone is on standard time, five
    // hours behind, giving 14:00Z.
    const Case cases[] = {
        {"1430L", utc(2025, 10, 29, 18, 30)},
        {"1430 l", utc(2025, 10, 29, 18, 30)},
        {"0900L", utc(2025, 10, 30, 13, 0)},       // more than an hour past in New York
        {"11-05 0900L", utc(2025, 11, 5, 14, 0)},  // after the change to standard time
        {"1830Z", utc(2025, 10, 29, 18, 30)},
    };
    for (const auto& c : cases) {
        double departure = -1;
        std::string error;
        EXPECT_TRUE(RoutePlanner::ParseDeparture(c.text, "America/New_York", departure, error)) << c.text;
        EXPECT_EQ(departure, c.departure) << c.text;
    }
    // With the local flag set, the components are read on the Chicago clock, five hours behind UTC
    // in July; with it clear, the same components are taken as UTC unchanged.
    EXPECT_EQ(RoutePlanner::ComponentsToUnix(2025, 7, 1, 12, 0, true, "America/Chicago"), utc(2025, 7, 1, 17, 0));
    EXPECT_EQ(RoutePlanner::ComponentsToUnix(2025, 7, 1, 12, 0, false, "America/Chicago"), utc(2025, 7, 1, 12, 0));
}

TEST(RoutePlanner, SolvesTheWindTriangle) {
    struct Case { double course, airspeed, windFrom, windSpeed, correction, groundspeed, headwind; };
    // Second row traced: a wind from 45 at 20 has a crosswind and a headwind of 14.14 each. The
    // correction is asin(14.14/120) ≈ 6.77°, and the groundspeed is 120·cos 6.77° − 14.14 ≈
    // 105.02. The first row turns left (−11.54°) into a wind from the north.
    const Case cases[] = {
        {90, 100, 360, 20, -11.54, 97.98, 0},
        {360, 120, 45, 20, 6.77, 105.02, 14.14},
        {90, 100, 270, 30, 0, 130, -30},
    };
    for (const auto& c : cases) {
        double east = 0, north = 0, correction = 0, groundspeed = 0, headwind = 0;
        windFrom(c.windFrom, c.windSpeed, east, north);
        EXPECT_TRUE(RoutePlanner::SolveWindTriangle(c.course, c.airspeed, east, north, correction, groundspeed,
                                                    headwind))
            << c.course;
        EXPECT_NEAR(correction, c.correction, 0.005) << c.course;
        EXPECT_NEAR(groundspeed, c.groundspeed, 0.005) << c.course;
        EXPECT_NEAR(headwind, c.headwind, 0.005) << c.course;
    }
}

TEST(RoutePlanner, RefusesWindsTheAirspeedCannotMaster) {
    // The 7s act as sentinels that show which refusals leave the outputs untouched.
    double correction = 7, groundspeed = 7, headwind = 7;
    // A crosswind equal to the airspeed (|s| = 1): nothing is written.
    EXPECT_FALSE(RoutePlanner::SolveWindTriangle(90, 100, 0, -100, correction, groundspeed, headwind));
    EXPECT_EQ(correction, 7);
    EXPECT_EQ(groundspeed, 7);
    EXPECT_EQ(headwind, 7);
    // A headwind as strong as the airspeed: written, but refused.
    EXPECT_FALSE(RoutePlanner::SolveWindTriangle(90, 100, -100, 0, correction, groundspeed, headwind));
    EXPECT_NEAR(groundspeed, 0, 1e-9);
    EXPECT_EQ(headwind, 100);
    // A headwind beyond the airspeed yields a negative groundspeed (100 − 120), still written and
    // still refused.
    EXPECT_FALSE(RoutePlanner::SolveWindTriangle(90, 100, -120, 0, correction, groundspeed, headwind));
    EXPECT_EQ(groundspeed, -20);
}

TEST(RoutePlanner, WritesWindsAsDirectionAndSpeed) {
    struct Case { double east, north; const char* expected; };
    const Case cases[] = {
        {0, -20, "360/20"}, {20, 0, "270/20"},  {0.3, 0.3, "calm"}, {25.4, 0, "270/25"}, {0, 0.4, "calm"},
        {-10, 0, "090/10"}, {0, 10, "180/10"},  {0.052, -10, "360/10"},  // from 359.7 reads 360
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoutePlanner::DirectionText(c.east, c.north), c.expected) << c.east << ", " << c.north;
}

TEST(RoutePlanner, WritesDurationsAsHoursAndMinutes) {
    struct Case { double seconds; const char* expected; };
    // Seconds round to the nearest minute (29 → 0:00, 31 → 0:01), a rounded 60 minutes carries
    // into the hour (3599 → 1:00), and hours do not wrap at 24.
    const Case cases[] = {{5400, "1:30"}, {29, "0:00"}, {31, "0:01"}, {90000, "25:00"}, {0, "0:00"}, {3599, "1:00"}};
    for (const auto& c : cases) EXPECT_EQ(RoutePlanner::DurationText(c.seconds), c.expected) << c.seconds;
}

TEST(RoutePlanner, SumsTheFuelOfAPlannedRoute) {
    struct Case { const char* options; double seconds; const char* expected; };
    // First row traced: 5400 s at 10 gal/hr is 15.0 gal of trip fuel. The default 45-minute
    // reserve adds 7.5 and taxi adds 1.5, for 24.0 in total. A reserve of 30.4 min gives 5.07 →
    // 5.1 gal but prints as 30 min. Equal capacity leaves 0.0, and less capacity adds the
    // fuel-stop note. A zero or missing burn prints nothing.
    const Case cases[] = {
        {"--burn 10 --taxi 1.5 --aircraftname N123AB", 5400,
         "\nFuel for N123AB at 10.0 gal/hr\n  Trip fuel:      15.0 gal\n  Reserve:        7.5 gal (45 min at cruise "
         "burn)\n  Taxi / start:   1.5 gal\n  Total:          24.0 gal\n"},
        {"--burn 10 --reserve 30.4", 3600,
         "\nFuel for  at 10.0 gal/hr\n  Trip fuel:      10.0 gal\n  Reserve:        5.1 gal (30 min at cruise "
         "burn)\n  Total:          15.1 gal\n"},
        {"--burn 10 --taxi 1.5 --capacity 24", 5400,
         "\nFuel for  at 10.0 gal/hr\n  Trip fuel:      15.0 gal\n  Reserve:        7.5 gal (45 min at cruise "
         "burn)\n  Taxi / start:   1.5 gal\n  Total:          24.0 gal\n  Usable fuel recorded for the aircraft: "
         "24.0 gal, so full tanks leave 0.0 gal beyond this total.\n"},
        {"--burn 10 --taxi 1.5 --capacity 23.9", 5400,
         "\nFuel for  at 10.0 gal/hr\n  Trip fuel:      15.0 gal\n  Reserve:        7.5 gal (45 min at cruise "
         "burn)\n  Taxi / start:   1.5 gal\n  Total:          24.0 gal\n  Note: that is more than the 23.9 gal of "
         "usable fuel recorded for the aircraft; a fuel stop would\n  be needed.\n"},
        {"--burn 1234.5 --reserve 0", 0,
         "\nFuel for  at 1,234.5 gal/hr\n  Trip fuel:      0.0 gal\n  Reserve:        0.0 gal (0 min at cruise "
         "burn)\n  Total:          0.0 gal\n"},
        {"--burn 0", 5400, ""},
        {"", 5400, ""},
    };
    for (const auto& c : cases) {
        ParsedCommand command;
        // Each option present in the text is taken as "--name value", and its value runs to the
        // next blank or to the end of the text.
        for (const std::string option : {"burn", "reserve", "taxi", "capacity", "aircraftname"}) {
            const std::string text = c.options;
            const std::size_t at = text.find("--" + option + " ");
            if (at == std::string::npos) continue;
            // Skips the two dashes, the name and the blank after it. When no later blank exists,
            // find returns npos, and substr then takes the rest of the text.
            const std::size_t start = at + option.size() + 3;
            command.SetFlag("", option, text.substr(start, text.find(' ', start) - start));
        }
        Capture capture;
        RoutePlanner::PrintFuel(command, c.seconds);
        // Colors are stripped and CRLF is turned into LF so the expected texts hold only plain LF
        // lines.
        EXPECT_EQ(Strings::ReplaceAll(ConsoleOut::StripColors(capture.Text()), "\r\n", "\n"), c.expected) << c.options;
    }
}
