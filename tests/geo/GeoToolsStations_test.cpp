/*
 * Checks how GeoTools::StationsForPlaces picks METAR or TAF stations for a command's --near or
 * --route options and what it prints, and how GeoTools::StationsNear lists the stations around a
 * point. Each test fills an AreaDatabase with stations and routes, runs one command or search, and
 * compares the chosen ids with the text recorded as printed. In these cases --near takes the
 * nearest stations within 25 NM, at most eight unless --count says otherwise, while --route takes
 * stations for each waypoint within 30 NM. A refusal returns false with one message, and a station
 * table that cannot be read is reported as such rather than as an empty one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CommandParser.h"
#include "common/AppDatabase.h"
#include "console/StationTable.h"
#include "fakes/FakeServices.h"
#include "geo/AreaTestSupport.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "net/WebData.h"

namespace {

// Twelve METAR stations due north of 36N 82W, 0.02 degree (1.2 NM) apart.
void seedNorthOfPlace(AreaDatabase& db) {
    // Stations go in farthest first, from S12 down to S01, so a nearest-first result must come
    // from sorting rather than from insertion order.
    for (int k = 12; k >= 1; --k) {
        std::string id = std::string("S") + (k < 10 ? "0" : "") + std::to_string(k);
        db.Station(id, 36 + 0.02 * k, -82, "TN");
    }
}

struct Selection {
    bool chosen = false;
    std::vector<std::string> ids;
    std::string printed;
};

// A line starting with "taf" asks for forecast stations only, and any other line asks for
// reporting (METAR) stations only.
Selection select(AreaDatabase& db, const std::string& line) {
    Selection result;
    const bool taf = line.rfind("taf", 0) == 0;
    result.chosen = GeoTools::StationsForPlaces(CommandParser::Parse(line), !taf, taf, result.ids);
    result.printed = db.PrintedFlat();
    return result;
}

// The five lists of one search, filled from empty.
struct Near {
    std::vector<std::string> ids, sites, states;
    std::vector<double> dists, bearings;
};

// Returns the five lists StationsNear fills; the tests expect them to be parallel, with one entry
// per station at the same index.
Near stationsNear(double lat, double lon, double radius, bool needMetar, bool needTaf) {
    Near near;
    GeoTools::StationsNear(lat, lon, radius, needMetar, needTaf, near.ids, near.dists, near.bearings, near.sites,
                           near.states);
    return near;
}

}  // namespace

// Each refused command returns false and prints exactly one message. The help page named follows
// the command word, and the route name is shown upper-cased. A route with an unlocatable waypoint
// fails with the same message as --near.
TEST(StationsForPlaces, RefusalsOfTheOptions) {
    AreaDatabase db;
    seedNorthOfPlace(db);
    db.Route("far", "10,10 11,11");
    db.Route("broken", "36,-82 NOWHERE1 37,-82");
    FakeServices::Session services;
    WebData::ClearCache();
    struct Case { const char* line; const char* printed; };
    // --count must be a whole number of at least 1, so 0.4 and 0.999 are refused rather than
    // rounded, and --radius must be a positive number. --near and --route together are refused.
    // Radii print as RadiusText gives them, so 12.5 appears as written and the route reports no
    // radius at all.
    const Case cases[] = {
        {"metar --near 36,-82 --route far", "Use either --route or --near, not both. See 'man metar'."},
        {"taf KTRI --count 3", "--radius and --count are used together with --near or --route. See 'man taf'."},
        {"metar --radius 40", "--radius and --count are used together with --near or --route. See 'man metar'."},
        {"metar --near 36,-82 --radius 0", "Option --radius must be greater than zero, but '0' was given."},
        {"metar --near 36,-82 --count 0", "Option --count must be greater than zero, but '0' was given."},
        {"metar --route far --count 0", "Option --count must be greater than zero, but '0' was given."},
        {"metar --near 36,-82 --radius wide", "Option --radius requires a number, but 'wide' was given."},
        {"metar --near 36,-82 --count 0.4", "Option --count needs a whole number of at least 1, but '0.4' was given."},
        {"metar --route far --count 0.999", "Option --count needs a whole number of at least 1, but '0.999' was given."},
        {"metar --near NOWHERE1", "Could not locate 'NOWHERE1'."},
        {"metar --route Nowhere", "Route 'Nowhere' not found. Use 'route list' to see saved routes."},
        {"metar --route broken", "Could not locate 'NOWHERE1'."},
        {"metar --near 10,10", "No reporting stations were found within 25 NM of 10,10. Is the station database "
                               "loaded? See 'man airportdata'."},
        {"taf --near 36,-82 --radius 12.5", "No forecast stations were found within 12.5 NM of 36,-82. Is the "
                                            "station database loaded? See 'man airportdata'."},
        {"metar --route far --radius 1000.5", "No reporting stations were found along route FAR. Is the station "
                                              "database loaded? See 'man airportdata'."},
    };
    for (const auto& c : cases) {
        ++WebData::CommandLine;  // each case is a command line of its own
        const Selection s = select(db, c.line);
        EXPECT_FALSE(s.chosen) << c.line;
        EXPECT_EQ(s.printed, c.printed) << c.line;
    }
}

TEST(StationsForPlaces, NearestStationsOfAPlace) {
    AreaDatabase db;
    seedNorthOfPlace(db);
    db.Station("TAFONLY", 36.01, -82, "TN", "US", "0", "1");
    db.Station("NOFLAGS", 36.005, -82, "TN", "US", "", "");
    struct Case { const char* line; std::vector<std::string> ids; const char* printed; };
    const Case cases[] = {
        {"metar --near 36,-82",
         {"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08"},
         "Within 25 NM of 36,-82, nearest first: S01 (1.2 NM N), S02 (2.4 NM N), S03 (3.6 NM N), S04 (4.8 NM N), "
         "S05 (6.0 NM N), S06 (7.2 NM N), S07 (8.4 NM N), S08 (9.6 NM N)"},
        {"metar --near 36,-82 --count 3", {"S01", "S02", "S03"},
         "Within 25 NM of 36,-82, nearest first: S01 (1.2 NM N), S02 (2.4 NM N), S03 (3.6 NM N)"},
        {"metar -n 36,-82 --radius 3", {"S01", "S02"},
         "Within 3 NM of 36,-82, nearest first: S01 (1.2 NM N), S02 (2.4 NM N)"},
        {"metar --near 36.145,-82 --radius 1000 --count 2", {"S07", "S08"},
         "Within 1,000 NM of 36.145,-82, nearest first: S07 (0.3 NM S), S08 (0.9 NM N)"},
        {"taf --near 36,-82", {"TAFONLY"}, "Within 25 NM of 36,-82, nearest first: TAFONLY (0.6 NM N)"},
    };
    // With --radius 3, S03 at 3.6 NM drops out. At 36.145N the search point lies 0.005 degree (0.3
    // NM) north of S07 and 0.015 degree (0.9 NM) south of S08, so --count 2 keeps those two even
    // with a 1,000 NM radius.
    for (const auto& c : cases) {
        const Selection s = select(db, c.line);
        EXPECT_TRUE(s.chosen) << c.line;
        EXPECT_EQ(s.ids, c.ids) << c.line;
        EXPECT_EQ(s.printed, c.printed) << c.line;
    }
}

TEST(StationsForPlaces, OneStationForEachWaypoint) {
    AreaDatabase db;
    db.Station("KAAA", 36, -82, "TN");
    db.Station("KBBB", 37.0516, -82, "VA");        // 3.1 NM north of the second waypoint
    db.Station("KCCC", 38.0499, -82, "WV");        // 3.0 NM north of the fourth: its own station
    db.Station("KDDD", 39.5, -82, "OH", "US", "0", "1");  // TAF only
    // 37.1032 lies 0.0516 degree north of KBBB's 37.0516, just as 37 lies 0.0516 degree south of
    // it, so both waypoints are 3.1 NM from KBBB.
    db.Route("home", "36,-82 37,-82 37.1032,-82 38,-82");
    db.Route("gaps", "36,-82 35,-70 37,-82 34,-60");
    db.Route("alone", "36,-82");
    db.Route("ohio", "39.5,-82 36,-82");
    struct Case { const char* line; std::vector<std::string> ids; const char* printed; };
    // Waypoints with nothing within the radius are named together at the end. With --radius 3.05,
    // both 3.1 NM waypoints lose KBBB. For taf, KAAA is no forecast station, so 36,-82 has none
    // even though KAAA stands on it.
    const Case cases[] = {
        // Two waypoints share KBBB: listed once, each with its own note.
        {"metar --route HOME --count 1",
         {"KAAA", "KBBB", "KCCC"},
         "Route HOME: KAAA KBBB KCCC. Nearest station used where a waypoint has none: 37,-82: KBBB (3.1 NM away); "
         "37.1032,-82: KBBB (3.1 NM away)"},
        {"metar --route gaps",
         {"KAAA", "KBBB"},
         "Route GAPS: KAAA KBBB. Nearest station used where a waypoint has none: 37,-82: KBBB (3.1 NM away). No "
         "station within 30 NM of 35,-70, 34,-60"},
        {"metar --route alone", {"KAAA"}, "Route ALONE: KAAA"},
        {"metar --route home --radius 3.05", {"KAAA", "KCCC"},
         "Route HOME: KAAA KCCC. No station within 3.05 NM of 37,-82, 37.1032,-82"},
        {"taf --route ohio", {"KDDD"}, "Route OHIO: KDDD. No station within 30 NM of 36,-82"},
    };
    for (const auto& c : cases) {
        const Selection s = select(db, c.line);
        EXPECT_TRUE(s.chosen) << c.line;
        EXPECT_EQ(s.ids, c.ids) << c.line;
        EXPECT_EQ(s.printed, c.printed) << c.line;
    }
}

// With no stations loaded, each command is refused with the same hint to load the station database
// as a search far from any station.
TEST(StationsForPlaces, EmptyStationListFindsNothing) {
    AreaDatabase db;
    db.Route("home", "36,-82 37,-82");
    struct Case { const char* line; const char* printed; };
    const Case cases[] = {
        {"metar --near 36,-82", "No reporting stations were found within 25 NM of 36,-82. Is the station database "
                                "loaded? See 'man airportdata'."},
        {"taf --route home", "No forecast stations were found along route HOME. Is the station database loaded? "
                             "See 'man airportdata'."},
    };
    for (const auto& c : cases) {
        const Selection s = select(db, c.line);
        EXPECT_FALSE(s.chosen) << c.line;
        EXPECT_EQ(s.printed, c.printed) << c.line;
    }
}

// Dropping the Stations table makes the query fail. That must be reported as a database error
// naming the missing table, not as "no stations found", and it must leave the ids empty.
// AppDatabase::BeginLine starts a new command line, so each line gets its own report.
TEST(StationsForPlaces, AStationListThatCannotBeReadIsNoEmptyOne) {
    AreaDatabase db;
    db.Route("home", "36,-82 37,-82");
    AppDatabase::Connection().Exec("DROP TABLE Stations");
    for (const char* line : {"metar --near 36,-82", "taf --route home"}) {
        AppDatabase::BeginLine();
        const Selection s = select(db, line);
        EXPECT_FALSE(s.chosen) << line;
        EXPECT_TRUE(s.ids.empty()) << line;
        EXPECT_TRUE(s.printed.starts_with("Could not read the stations: the database '")) << line << ": " << s.printed;
        EXPECT_TRUE(s.printed.ends_with("could not be used (no such table: Stations).")) << line << ": " << s.printed;
    }
    Near near;
    AppDatabase::BeginLine();
    // StationsNear signals the failed read by returning false, with every output list left empty.
    EXPECT_FALSE(GeoTools::StationsNear(36, -82, 25, true, false, near.ids, near.dists, near.bearings, near.sites,
                                        near.states));
    EXPECT_TRUE(near.ids.empty());
    EXPECT_TRUE(near.dists.empty());
    // Said once a line.
    EXPECT_EQ(db.PrintedFlat().find("Could not read the stations"), 0u);
    EXPECT_FALSE(GeoTools::StationsNear(36, -82, 25, true, false, near.ids, near.dists, near.bearings, near.sites,
                                        near.states));
    EXPECT_EQ(db.PrintedFlat(), "");
}

TEST(StationsNear, NearestFirstWithinTheRadius) {
    AreaDatabase db;
    db.Station("FAR", 36.3, -82, "TN", "US", "1", "1", "Far Field");
    db.Station("EAST", 36, -81.9, "NC", "US", "1", "0", "East Field");
    db.Station("HERE", 36, -82, "TN", "US", "0", "1", "Home Field");
    db.Station("OUT", 36, -81, "NC");
    struct Case { double radius; bool needMetar, needTaf; std::vector<std::string> ids; };
    const double exactlyFar = GeoTools::DistanceNM(36, -82, 36.3, -82);
    const Case cases[] = {
        {25, false, false, {"HERE", "EAST", "FAR"}},
        {25, true, false, {"EAST", "FAR"}},
        {25, false, true, {"HERE", "FAR"}},
        {25, true, true, {"FAR"}},
        {exactlyFar, false, false, {"HERE", "EAST", "FAR"}},  // a station exactly at the radius counts
        {exactlyFar - 0.1, false, false, {"HERE", "EAST"}},
    };
    // Whatever the filter, results come nearest first and all five lists keep one entry per
    // station.
    for (const auto& c : cases) {
        const Near near = stationsNear(36, -82, c.radius, c.needMetar, c.needTaf);
        EXPECT_EQ(near.ids, c.ids) << c.radius << " " << c.needMetar << c.needTaf;
        ASSERT_EQ(near.dists.size(), near.ids.size());
        ASSERT_EQ(near.bearings.size(), near.ids.size());
        ASSERT_EQ(near.sites.size(), near.ids.size());
        ASSERT_EQ(near.states.size(), near.ids.size());
        for (std::size_t i = 1; i < near.dists.size(); ++i) EXPECT_LE(near.dists[i - 1], near.dists[i]);
    }
    const Near near = stationsNear(36, -82, 25, false, false);
    EXPECT_EQ(near.sites, (std::vector<std::string>{"Home Field", "East Field", "Far Field"}));
    EXPECT_EQ(near.states, (std::vector<std::string>{"TN", "NC", "TN"}));
    // EAST is 0.1 degree of longitude east at 36N: 6 NM × cos 36 degrees ≈ 4.85 NM, on a bearing
    // of about 90. FAR, due north, has a bearing of exactly 0.
    EXPECT_NEAR(near.dists[1], 4.85, 0.01);
    EXPECT_NEAR(near.bearings[1], 90, 0.1);
    EXPECT_EQ(near.bearings[2], 0);
}

// EAST, 0.05 degree from the search point across the meridian, lies well within 25 NM but is not
// returned: the query box is cut off at 180 rather than wrapped round to the other side.
TEST(StationsNear, BoxIsClampedAtTheAntimeridian) {
    AreaDatabase db;
    db.Station("WEST", 0, 179.9, "HI");
    db.Station("EAST", 0, -179.95, "HI");  // 9 NM away across the meridian
    EXPECT_EQ(stationsNear(0, 179.95, 25, false, false).ids, (std::vector<std::string>{"WEST"}));
}

// A station is skipped when either of its coordinates equals StationTable::UnknownCoordinate,
// however large the radius.
TEST(StationsNear, AStationOfUnknownPositionIsNeverNear) {
    AreaDatabase db;
    const double unknown = StationTable::UnknownCoordinate;
    db.Station("KZZA", unknown, unknown, "TN");
    db.Station("KZZB", 36, unknown, "TN");
    db.Station("KZZC", unknown, -82, "TN");
    db.Station("HERE", 36, -82, "TN");
    // A radius past any distance on the globe takes every other station in.
    EXPECT_EQ(stationsNear(36, -82, 60000, false, false).ids, (std::vector<std::string>{"HERE"}));
}

// With the connection closed, StationsNear finds nothing and prints nothing, unlike the unreadable
// table above, which is reported.
TEST(StationsNear, NothingWithoutAStationList) {
    AreaDatabase db;
    AppDatabase::Connection().Close();
    EXPECT_TRUE(stationsNear(36, -82, 25, false, false).ids.empty());
    EXPECT_EQ(db.Printed(), "");
}
