/*
 * Exercises the distance command, which resolves a list of places and prints one row per leg with
 * nautical, statute and kilometre figures and a true course. It adds a TOTAL row for two or more
 * legs and, given a speed, a TIME column with a note about wind. Each test builds an AreaDatabase
 * that holds the stations and routes and collects what the command prints. The helper run parses a
 * command line, hands it to InterpretDistanceCommand and returns that output. Other tests call the
 * leg printer, total, resolver and hours text directly.
 */
#include "geo/distanceCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aircraft/AircraftStore.h"
#include "command/CommandParser.h"
#include "fakes/FakeServices.h"
#include "geo/AreaTestSupport.h"
#include "geo/distanceCommandParts.h"
#include "net/WebData.h"
#include "support/ExtremeValues.h"

namespace {

// Station positions that give the figures pilots see for these airports.
void seedAirports(AreaDatabase& db) {
    db.Station("KTRI", 36.478, -82.396, "TN");
    db.Station("KCLT", 35.216, -80.958, "NC");
    db.Station("KATL", 33.635, -84.454, "GA");
    db.Station("KDEN", 39.856, -104.668, "CO");
}

// Printed returns only what was written since its last call, so each case sees its own output
// alone, as the consecutive checks in PrintLegsOfOnePlace show.
std::string run(AreaDatabase& db, const std::string& line) {
    ParsedCommand cmd = CommandParser::Parse(line);
    distanceCommand::InterpretDistanceCommand(cmd);
    return db.Printed();
}

}  // namespace

TEST(DistanceCommand, LegTables) {
    AreaDatabase db;
    seedAirports(db);
    db.Route("home", "KTRI KCLT KATL");
    // The route name matches without regard to case ('Home' finds 'home'). The table for --route
    // Home KDEN holds the route's three places only.
    struct Case { const char* line; const char* printed; };
    // A single leg has no TOTAL row. With a TOTAL row the FROM column widens to fit that word,
    // which is why its heading gains a space. Lower-case names and commas between places are
    // accepted, and the labels come out in capitals. A typed position widens the column to its own
    // length.
    const Case cases[] = {
        {"distance KTRI KATL",
         "FROM  TO       NM     SM     KM  TRUE COURSE\n"
         "KTRI  KATL  198.4  228.3  367.4  211\u00B0 SSW\n"},
        {"distance KTRI KCLT KATL",
         "FROM   TO       NM     SM     KM  TRUE COURSE\n"
         "KTRI   KCLT  103.1  118.7  191.0  137\u00B0 SE\n"
         "KCLT   KATL  197.4  227.2  365.6  242\u00B0 WSW\n"
         "TOTAL        300.6  345.9  556.7\n"},
        {"distance ktri,kclt katl",
         "FROM   TO       NM     SM     KM  TRUE COURSE\n"
         "KTRI   KCLT  103.1  118.7  191.0  137\u00B0 SE\n"
         "KCLT   KATL  197.4  227.2  365.6  242\u00B0 WSW\n"
         "TOTAL        300.6  345.9  556.7\n"},
        {"distance --route Home KDEN",
         "FROM   TO       NM     SM     KM  TRUE COURSE\n"
         "KTRI   KCLT  103.1  118.7  191.0  137\u00B0 SE\n"
         "KCLT   KATL  197.4  227.2  365.6  242\u00B0 WSW\n"
         "TOTAL        300.6  345.9  556.7\n"},
        {"distance 36.47,-82.40 KATL",
         "FROM          TO       NM     SM     KM  TRUE COURSE\n"
         "36.47,-82.40  KATL  197.9  227.7  366.5  211\u00B0 SSW\n"},
        {"distance KTRI KATL KDEN --speed 120",
         "FROM   TO         NM       SM       KM  TRUE COURSE   TIME\n"
         "KTRI   KATL    198.4    228.3    367.4  211\u00B0 SSW      1:39\n"
         "KATL   KDEN  1,038.9  1,195.5  1,924.0  297\u00B0 WNW      8:39\n"
         "TOTAL        1,237.3  1,423.8  2,291.4               10:19\n"
         "Times are for 120 kt in still air; winds are not allowed for. 'route show NAME --speed KT' does\n"
         "  allow for them.\n"},
        {"distance KTRI KTRI -s 95.6",
         "FROM  TO     NM   SM   KM  TRUE COURSE  TIME\n"
         "KTRI  KTRI  0.0  0.0  0.0  000\u00B0 N       0:00\n"
         "Times are for 96 kt in still air; winds are not allowed for. 'route show NAME --speed KT' does allow\n"
         "  for them.\n"},
    };
    // At 120 kt the 198.4 NM KTRI-KATL leg takes 99.2 minutes, shown as 1:39. The total's 10:19
    // comes from the whole 1,237.3 NM (618.6 minutes, rounded to 619), not from adding 1:39 and
    // 8:39, which would give 10:18. The note gives the speed in whole knots, so 95.6 reads as 96,
    // and it wraps with a two-space indent.
    for (const auto& c : cases) EXPECT_EQ(run(db, c.line), c.printed) << c.line;
}

TEST(DistanceCommand, CourseNumberAndCompassPointRoundApart) {
    AreaDatabase db;
    struct Case { const char* line; const char* course; };
    // The course number is the bearing rounded to whole degrees, while the compass point comes
    // from the unrounded bearing. 11.2 degrees lies below the 11.25-degree boundary between N and
    // NNE and 11.3 lies above it, yet both print as 011. 359.6 wraps round to 000 N.
    const Case cases[] = {
        {"distance 0,0 0.099998,-0.000698", "000\u00B0 N"},   // 359.6 degrees
        {"distance 0,0 0.098096,0.019423", "011\u00B0 N"},    // 11.2 degrees
        {"distance 0,0 0.098061,0.019595", "011\u00B0 NNE"},  // 11.3 degrees
    };
    for (const auto& c : cases) {
        const std::string printed = run(db, c.line);
        // Each target is about 0.1 degree of latitude from the origin, so the kilometre column
        // reads 11.1 just before the course.
        EXPECT_NE(printed.find(std::string("11.1  ") + c.course + "\n"), std::string::npos) << c.line << "\n"
                                                                                           << printed;
    }
}

TEST(DistanceCommand, Refusals) {
    AreaDatabase db;
    seedAirports(db);
    db.Route("alone", "KTRI");
    FakeServices::Session services;
    // The web cache is emptied first, so no answer kept from an earlier test decides a lookup.
    WebData::ClearCache();
    const std::string twoPoints = "Specify at least two points, for example: distance KTRI KATL. See 'man distance'.";
    const std::string noSpeed =
        "Give a speed with --speed KNOTS, or use --aircraft with a saved aircraft that has a speed. See 'man "
        "distance'.";
    struct Case { const char* line; std::string printed; };
    // A trailing comma adds no place, and a saved route of one place counts as one point, so both
    // get the two-points refusal. An unknown aircraft is refused even when --speed is also given.
    // An unknown place is refused whether or not a speed is given.
    const Case cases[] = {
        {"distance", twoPoints},
        {"distance KTRI", twoPoints},
        {"distance KTRI,", twoPoints},
        {"distance --route alone KATL", twoPoints},
        {"distance --route Nowhere KTRI KATL", "Route 'Nowhere' not found. Use 'route list' to see saved routes."},
        {"distance KTRI KATL --speed 0", "Option --speed must be greater than zero, but '0' was given."},
        {"distance KTRI KATL --speed fast", "Option --speed requires a number, but 'fast' was given."},
        {"distance KTRI KATL --speed 20000000", "Option --speed is out of range: '20000000' was given."},
        {"distance KTRI KATL --aircraft c172",
         "No aircraft named 'c172' (none are saved yet). Save one with: aircraft add NAME --speed KT --burn GPH. See "
         "'man aircraft'."},
        {"distance KTRI KATL --speed 100 --aircraft c172",
         "No aircraft named 'c172' (none are saved yet). Save one with: aircraft add NAME --speed KT --burn GPH. See "
         "'man aircraft'."},
        {"distance KTRI KATL --aircraft \"\"",
         "No aircraft named '' (none are saved yet). Save one with: aircraft add NAME --speed KT --burn GPH. See "
         "'man aircraft'."},
        {"distance KTRI NOWHERE1 KATL", "Could not locate 'NOWHERE1'."},
        {"distance KTRI NOWHERE1 KATL --speed 100", "Could not locate 'NOWHERE1'."},
    };
    for (const auto& c : cases) {
        ++WebData::CommandLine;  // each case is a command line of its own
        ParsedCommand cmd = CommandParser::Parse(c.line);
        distanceCommand::InterpretDistanceCommand(cmd);
        // PrintedFlat gives the message as one line, without the break that wrapping puts into the
        // printed text.
        EXPECT_EQ(db.PrintedFlat(), c.printed) << c.line;
    }
}

TEST(DistanceCommand, SpeedsUnderAKnotAndBeyondTheNumberCheckAreRefused) {
    AreaDatabase db;
    seedAirports(db);
    FakeServices::Session services;
    WebData::ClearCache();
    struct Case { const char* speed; std::string printed; };
    // Speeds below one knot pass the option's number check but fail this range check. Values above
    // 10000000, non-numbers and zero, including -0, get the option's own messages instead, and
    // -1e300 counts as out of range rather than as not above zero.
    const std::string range = "The speed (knots) must be between 1 and 10000000, but ";
    const Case cases[] = {
        {"1e-300", range + "1e-300 was given. See 'man distance'."},
        {"0.5", range + "0.5 was given. See 'man distance'."},
        {"0.999", range + "0.999 was given. See 'man distance'."},
        {"10000000.5", "Option --speed is out of range: '10000000.5' was given."},
        {"3e15", "Option --speed is out of range: '3e15' was given."},
        {"1e300", "Option --speed is out of range: '1e300' was given."},
        {"-1e300", "Option --speed is out of range: '-1e300' was given."},
        {"0", "Option --speed must be greater than zero, but '0' was given."},
        {"-0", "Option --speed must be greater than zero, but '-0' was given."},
        {"nan", "Option --speed requires a number, but 'nan' was given."},
        {"inf", "Option --speed requires a number, but 'inf' was given."},
    };
    for (const auto& c : cases) {
        ParsedCommand cmd = CommandParser::Parse(std::string("distance KTRI KATL --speed ") + c.speed);
        distanceCommand::InterpretDistanceCommand(cmd);
        const std::string printed = db.PrintedFlat();
        EXPECT_EQ(printed, c.printed) << c.speed;
        // ExtremeValues::AbsurdLine must find nothing in any of the refusals.
        EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << c.speed;
    }
    // The slowest speed allowed still gives a time that reads as one.
    ParsedCommand slowest = CommandParser::Parse("distance KTRI KATL --speed 1");
    distanceCommand::InterpretDistanceCommand(slowest);
    const std::string printed = db.PrintedFlat();
    // Even at the lowest allowed speed the wind note appears and the output holds nothing absurd.
    EXPECT_NE(printed.find("Times are for 1 kt in still air"), std::string::npos) << printed;
    EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "");
    // Above any aircraft's speed the number check is the only bound.
    for (const char* fastest : {"2000", "10000000"}) {
        ParsedCommand fast = CommandParser::Parse(std::string("distance KTRI KATL --speed ") + fastest);
        distanceCommand::InterpretDistanceCommand(fast);
        // At 2000 kt the leg takes under six minutes, and at 10000000 kt well under one, so the
        // TIME cell begins with 0:.
        EXPECT_NE(db.PrintedFlat().find("KTRI  KATL  198.4  228.3  367.4  211\u00B0 SSW     0:"), std::string::npos)
            << fastest;
    }
}

TEST(DistanceCommand, TakesTheSpeedFromASavedAircraft) {
    AreaDatabase db;
    seedAirports(db);
    AircraftRecord skyhawk;
    // Only n172sp has a speed, and it is the default aircraft; glider has a ceiling but no speed.
    skyhawk.Name = "n172sp", skyhawk.TypeName = "Cessna 172S", skyhawk.Speed = 120, skyhawk.IsDefault = true;
    AircraftRecord glider;
    glider.Name = "glider", glider.Ceiling = 18000;
    ASSERT_TRUE(AircraftStore::Insert(skyhawk));
    ASSERT_TRUE(AircraftStore::Insert(glider));
    const std::string legTimed =
        "FROM  TO       NM     SM     KM  TRUE COURSE  TIME\n"
        "KTRI  KATL  198.4  228.3  367.4  211\u00B0 SSW     1:39\n";
    struct Case { const char* line; std::string printed; };
    // The name matches without regard to case and is shown in capitals with its type name. When
    // --speed is typed, the profile's speed goes unused, so the profile reports that nothing
    // recorded applies. 60 kt doubles the 1:39 taken at 120 kt to 3:18.
    const Case cases[] = {
        {"distance KTRI KATL --aircraft N172SP",
         "Aircraft N172SP (Cessna 172S): using speed 120 kt.\n" + legTimed +
             "Times are for 120 kt in still air; winds are not allowed for. 'route show NAME --speed KT' does\n"
             "  allow for them.\n"},
        // The typed speed wins over the profile's.
        {"distance KTRI KATL --aircraft n172sp -s 60",
         "Aircraft N172SP (Cessna 172S): it has no values recorded that apply here.\n"
         "FROM  TO       NM     SM     KM  TRUE COURSE  TIME\n"
         "KTRI  KATL  198.4  228.3  367.4  211\u00B0 SSW     3:18\n"
         "Times are for 60 kt in still air; winds are not allowed for. 'route show NAME --speed KT' does allow\n"
         "  for them.\n"},
        {"distance KTRI KATL --aircraft glider",
         "Aircraft GLIDER: it has no values recorded that apply here.\n"
         "Give a speed with --speed KNOTS, or use --aircraft with a saved aircraft that has a speed. See 'man\n"
         "  distance'.\n"},
        // Without --speed or --aircraft the default aircraft is never consulted.
        {"distance KTRI KATL",
         "FROM  TO       NM     SM     KM  TRUE COURSE\n"
         "KTRI  KATL  198.4  228.3  367.4  211\u00B0 SSW\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(db, c.line), c.printed) << c.line;
}

TEST(DistanceCommand, PrintLegsOfOnePlace) {
    AreaDatabase db;
    // With fewer than two places PrintLegs still succeeds and prints the heading row alone. A
    // speed above zero adds the TIME heading and the wind note even with no leg.
    EXPECT_TRUE(distanceCommand::PrintLegs({"36,-82"}, 0));
    EXPECT_EQ(db.Printed(), "FROM  TO  NM  SM  KM  TRUE COURSE\n");
    EXPECT_TRUE(distanceCommand::PrintLegs({}, 0));
    EXPECT_EQ(db.Printed(), "FROM  TO  NM  SM  KM  TRUE COURSE\n");
    EXPECT_TRUE(distanceCommand::PrintLegs({"36,-82"}, 100));
    EXPECT_EQ(db.Printed(),
              "FROM  TO  NM  SM  KM  TRUE COURSE  TIME\n"
              "Times are for 100 kt in still air; winds are not allowed for. 'route show NAME --speed KT' does\n"
              "  allow for them.\n");
}

TEST(DistanceCommand, TotalDistanceOfARoute) {
    AreaDatabase db;
    seedAirports(db);
    FakeServices::Session services;
    WebData::ClearCache();
    struct Case { std::vector<std::string> places; double total; const char* printed; };
    // The total is the sum of the leg distances in NM: 300.577 for KTRI-KCLT-KATL, printed as
    // 300.6 in the table. Fewer than two places, or a place that cannot be located, give -1, and
    // only the unknown place prints anything.
    const Case cases[] = {
        {{"KTRI", "KCLT", "KATL"}, 300.577, ""},
        {{"KTRI", "KATL", "KDEN"}, 1237.271, ""},
        {{"KTRI", "KTRI"}, 0, ""},
        {{"KTRI"}, -1, ""},
        {{}, -1, ""},
        {{"KTRI", "NOWHERE1"}, -1, "Could not locate 'NOWHERE1'."},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(distanceCommand::TotalDistanceNM(c.places), c.total, 0.001) << c.places.size();
        EXPECT_EQ(db.PrintedFlat(), c.printed) << c.places.size();
    }
}

TEST(DistanceCommand, ResolveStopsAtTheFirstUnknownPlace) {
    AreaDatabase db;
    seedAirports(db);
    FakeServices::Session services;
    WebData::ClearCache();
    std::vector<double> lats, lons;
    std::vector<std::string> labels;
    // Resolve stops at NOWHERE1 and returns false after printing the refusal, leaving KTRI's label
    // and position in the vectors. An empty list succeeds and adds nothing.
    EXPECT_FALSE(distanceCommand::Resolve({"ktri", "NOWHERE1", "KATL"}, lats, lons, labels));
    EXPECT_EQ(labels, (std::vector<std::string>{"KTRI"}));
    EXPECT_EQ(lats, (std::vector<double>{36.478}));
    EXPECT_EQ(db.PrintedFlat(), "Could not locate 'NOWHERE1'.");
    lats.clear(), lons.clear(), labels.clear();
    EXPECT_TRUE(distanceCommand::Resolve({}, lats, lons, labels));
    EXPECT_TRUE(labels.empty());
}

TEST(DistanceCommand, HoursAndMinutes) {
    struct Case { double hours; const char* text; };
    // HoursText rounds to the nearest minute, with a half minute going up. 1/120 hour is 0.5
    // minutes and shows 0:01, 0.49 minutes shows 0:00, and 0.9933 hours is 59.6 minutes and shows
    // 1:00. Hours are not folded into days, so 125 hours reads 125:00.
    const Case cases[] = {
        {1.5, "1:30"},        {0.9933, "1:00"},         {125, "125:00"},  {1.0 / 120, "0:01"},
        {0.49 / 60, "0:00"},  {0, "0:00"},              {198.39853596843952 / 120, "1:39"},
        {1237.2710306240756 / 120, "10:19"},             {59.5 / 60, "1:00"},  {10.0 / 60, "0:10"},
        {1e18, "1000000000000000000:00"},  // more minutes than 64 bits hold, yet no overflow
    };
    for (const auto& c : cases) EXPECT_EQ(distanceCommand::HoursText(c.hours), c.text) << c.hours;
}
