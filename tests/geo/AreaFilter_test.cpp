/*
 * Checks the area filter. Prepare turns the --near, --route and --state options into one Area,
 * printing a message and leaving the kind None when it cannot. AppliesToPoint and AppliesToArea
 * then decide whether a point or an advisory outline falls within that area, and say why.
 * PolygonOf reads an outline from an advisory's JSON, and QueryBoxes and FetchItems turn an area
 * into bounding-box requests whose items are merged. AreaDatabase supplies stations and routes and
 * collects what is printed, and FakeServices::Session answers the web requests.
 */
#include "geo/AreaFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "geo/AreaTestSupport.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "net/WebData.h"

namespace {

using AreaFilter::Kind;
using Waypoints = std::vector<AreaFilter::Place>;

// Areas built by hand, as Prepare would build them.
AreaFilter::Area nearArea(double lat, double lon, const std::string& label, double radius) {
    // Only the near kind's fields are filled; the route, the wanted states and the station cache
    // keep the defaults of a fresh Area.
    AreaFilter::Area area;
    area.kind = Kind::Near;
    area.near = {lat, lon, label};
    area.radius = radius;
    return area;
}

AreaFilter::Area routeArea(const std::string& name, const Waypoints& waypoints, double radius) {
    // Waypoints keep their order: the reason texts below number the legs from 1, between each
    // waypoint and the next, as in 'leg 2 (B > C)'.
    AreaFilter::Area area;
    area.kind = Kind::Route;
    area.routeName = name;
    area.route = waypoints;
    area.radius = radius;
    return area;
}

// With the stations of the database read, as Prepare reads them for --state.
AreaFilter::Area stateArea(const std::vector<std::string>& states) {
    AreaFilter::Area area;
    area.kind = Kind::State;
    area.wantedStates = states;
    // The station cache is read here because a state area measures points against the stations in
    // it; what LoadStations reports is ignored.
    AreaFilter::LoadStations(area);
    return area;
}

// Both helpers keep the cache's order, so the comparisons below also check the order the stations
// were read in.
std::vector<std::string> idsOf(const std::vector<AreaFilter::Station>& stations) {
    std::vector<std::string> ids;
    for (const AreaFilter::Station& station : stations) ids.push_back(station.id);
    return ids;
}

std::vector<std::string> statesOf(const std::vector<AreaFilter::Station>& stations) {
    std::vector<std::string> states;
    for (const AreaFilter::Station& station : stations) states.push_back(station.state);
    return states;
}

// Stations of three states, and some that the state cache leaves out.
void seedStates(AreaDatabase& db) {
    // KTYS is stored with a lower-case state, and the cache check below expects TN for it; the
    // last three rows are the ones the cache leaves out.
    db.Station("KTRI", 36.4752, -82.4074, "TN");
    db.Station("KTYS", 35.8110, -83.9940, "tn");
    db.Station("KMEM", 35.0424, -89.9767, "TN");
    db.Station("KROA", 37.3255, -79.9754, "VA");
    db.Station("KCLT", 35.2140, -80.9431, "NC");
    db.Station("CYOW", 45.3225, -75.6692, "ON", "CA");  // not in the United States
    db.Station("KXXX", 36.0, -84.0, "");                // no state
    db.Station("KPOL", 90.0, 0.0, "AK");                // beyond the latitude limit
}

// Splits a box such as '35.5,-84.622,37.5,-83.378' at its commas into its numbers.
std::vector<double> numbersOf(const std::string& box) {
    std::vector<double> numbers;
    for (const std::string& part : Strings::Split(box, ',')) numbers.push_back(ParsedCommand::ToDouble(part));
    return numbers;
}

}  // namespace

TEST(AreaFilter, PrepareRefusesWhatCannotBeAnArea) {
    AreaDatabase db;
    seedStates(db);
    db.Route("home", "36.4752,-82.4074 35.2140,-80.9431");
    db.Route("lost", "36.4752,-82.4074 NOWHERE1");
    FakeServices::Session services;  // identifiers the table lacks are asked of a service that knows none
    WebData::ClearCache();
    // With statesAllowed false, --state is no choice at all, so the conflict message names only
    // --near and --route.
    struct Case { const char* line; bool statesAllowed; const char* printed; };
    // Each line must fail for one of these reasons: two kinds given at once, or a radius without a
    // place or route. A radius can also be zero or not a number, or a place or route cannot be
    // found. Otherwise a code is not two letters, a list holds no code, or a code is carried only
    // by a station outside the United States (CYOW's ON).
    const Case cases[] = {
        {"pirep --near 36.5,-82.4 --route home", true,
         "Use only one of --near, --route and --state. See 'man pirep'."},
        {"pirep --near 36.5,-82.4 --state TN", true, "Use only one of --near, --route and --state. See 'man pirep'."},
        {"feature --near 36.5,-82.4 --route home", false, "Use only one of --near, --route. See 'man feature'."},
        {"pirep --state TN --radius 40", true,
         "--radius is used together with --near or --route. See 'man pirep'."},
        {"pirep --radius 40", true, "--radius is used together with --near or --route. See 'man pirep'."},
        {"pirep --near 36.5,-82.4 --radius 0", true, "Option --radius must be greater than zero, but '0' was given."},
        {"pirep --near 36.5,-82.4 --radius far", true, "Option --radius requires a number, but 'far' was given."},
        {"pirep --near NOWHERE1", true, "Could not locate 'NOWHERE1'."},
        {"pirep --route nowhere", true, "Route 'nowhere' not found. Use 'route list' to see saved routes."},
        {"pirep --route lost", true, "Could not locate 'NOWHERE1'."},
        {"pirep --state tex", true, "'TEX' is not a two-letter state code, for example TN or CA."},
        {"pirep --state ,", true, "--state needs a state code, for example: --state TN"},
        {"cwa --state \" , ,\"", true, "--state needs a state code, for example: --state TN"},
        {"pirep --state TN,ON", true,
         "'ON' is not a state or province code of any station in the database. Use two letters, for example TN. "
         "'find --state XX' searches the stations by state."},
    };
    for (const auto& c : cases) {
        ++WebData::CommandLine;  // each case is a command line of its own
        AreaFilter::Area area = nearArea(1, 1, "OLD", 5);  // an area left from an earlier command
        EXPECT_FALSE(AreaFilter::Prepare(CommandParser::Parse(c.line), 25, c.statesAllowed, area)) << c.line;
        EXPECT_EQ(db.PrintedFlat(), c.printed) << c.line;
        // A failed Prepare does not keep the area it was handed: its kind falls to None, so Active
        // is false.
        EXPECT_EQ(area.kind, Kind::None) << c.line;
        EXPECT_FALSE(AreaFilter::Active(area)) << c.line;
    }
}

TEST(AreaFilter, PrepareSetsOneKindOfArea) {
    AreaDatabase db;
    seedStates(db);
    db.Route("home", "36.4752,-82.4074 35.2140,-80.9431 33.6367,-84.4281");
    struct Case {
        const char* line;
        bool statesAllowed;
        Kind kind;
        double radius;
        const char* description;
    };
    // Route names are found whatever their letter case and described upper-cased. A state list
    // drops blank codes but keeps order and repeats. A radius of 1000 is written with a thousands
    // separator, and without --radius the 25 passed in is used.
    const Case cases[] = {
        {"pirep", true, Kind::None, 25, ""},
        {"pirep --near 36.5,-82.4", true, Kind::Near, 25, "within 25 NM of 36.5,-82.4"},
        {"pirep --near 36.5,-82.4 --radius 12.5", true, Kind::Near, 12.5, "within 12.5 NM of 36.5,-82.4"},
        {"pirep --near 36.5,-82.4 --radius 1000", true, Kind::Near, 1000, "within 1,000 NM of 36.5,-82.4"},
        {"pirep --route Home", true, Kind::Route, 25, "along route HOME"},
        {"pirep --route home --radius 40", true, Kind::Route, 40, "along route HOME"},
        {"pirep --state \"tn, ,va\"", true, Kind::State, 25, "in TN VA"},
        {"pirep --state va,tn,va", true, Kind::State, 25, "in VA TN VA"},
        {"cwa --state TN", false, Kind::None, 25, ""},  // a caller without states does not look at them
    };
    for (const auto& c : cases) {
        AreaFilter::Area area;
        EXPECT_TRUE(AreaFilter::Prepare(CommandParser::Parse(c.line), 25, c.statesAllowed, area)) << c.line;
        EXPECT_EQ(db.PrintedFlat(), "") << c.line;
        EXPECT_EQ(area.kind, c.kind) << c.line;
        EXPECT_EQ(area.radius, c.radius) << c.line;
        EXPECT_EQ(AreaFilter::Description(area), c.description) << c.line;
    }
    AreaFilter::Area area;
    // Waypoints come from the stored route text in its order, each with the latitude and longitude
    // as written.
    ASSERT_TRUE(AreaFilter::Prepare(CommandParser::Parse("pirep --route home"), 25, true, area));
    ASSERT_EQ(area.route.size(), 3u);
    const double lats[] = {36.4752, 35.2140, 33.6367}, lons[] = {-82.4074, -80.9431, -84.4281};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(area.route[i].lat, lats[i]) << i;
        EXPECT_EQ(area.route[i].lon, lons[i]) << i;
    }
    // Preparing the same Area again for another kind empties the route it held before.
    ASSERT_TRUE(AreaFilter::Prepare(CommandParser::Parse("pirep --near 36.5,-82.4"), 25, true, area));
    EXPECT_EQ(area.near.lat, 36.5);
    EXPECT_EQ(area.near.lon, -82.4);
    EXPECT_TRUE(area.route.empty());
}

TEST(AreaFilter, StatesNeedTheStationList) {
    AreaDatabase db;
    db.Station("CYOW", 45.3225, -75.6692, "ON", "CA");
    AreaFilter::Area area;
    // CYOW is the only station and lies outside the United States, so the cache is empty and the
    // message asks for the station list to be loaded.
    EXPECT_FALSE(AreaFilter::Prepare(CommandParser::Parse("pirep --state TN"), 25, true, area));
    EXPECT_EQ(db.PrintedFlat(),
              "--state needs the station database, which is empty. Load it first: see 'man airportdata'.");
    // A list that cannot be read is no empty one.
    AppDatabase::Connection().Exec("DROP TABLE Stations");
    AppDatabase::BeginLine();
    EXPECT_FALSE(AreaFilter::Prepare(CommandParser::Parse("pirep --state TN"), 25, true, area));
    const std::string printed = db.PrintedFlat();
    // The middle of the message names the database, so only its start and end are compared.
    EXPECT_TRUE(printed.starts_with("Could not read the stations: the database '")) << printed;
    EXPECT_TRUE(printed.ends_with("could not be used (no such table: Stations).")) << printed;
}

TEST(AreaFilter, DescriptionOfEachKind) {
    struct Case { Kind kind; double radius; const char* description; };
    // Every area below carries a label, a route name and states, so only the kind chooses the
    // text. A radius of 25 stays without decimals, 12.5 keeps one, 1000 gains a separator, and the
    // route name is upper-cased.
    const Case cases[] = {
        {Kind::Near, 25, "within 25 NM of KTRI"},     {Kind::Near, 1000, "within 1,000 NM of KTRI"},
        {Kind::Near, 12.5, "within 12.5 NM of KTRI"}, {Kind::Route, 40, "along route HOME"},
        {Kind::State, 25, "in TN VA"},                {Kind::None, 25, ""},
    };
    for (const auto& c : cases) {
        AreaFilter::Area area = nearArea(36.4752, -82.4074, "KTRI", c.radius);
        area.routeName = "home";
        area.wantedStates = {"TN", "VA"};
        area.kind = c.kind;
        EXPECT_EQ(AreaFilter::Description(area), c.description) << c.description << " " << c.radius;
        EXPECT_EQ(AreaFilter::Active(area), c.kind != Kind::None) << c.description;
    }
}

TEST(AreaFilter, PointsNearAPlace) {
    // 0.2 degree of latitude is 12.0 NM on the program's sphere.
    const double twelveNorth = GeoTools::DistanceNM(36, -82, 36.2, -82);
    // twelveNorth comes from the same DistanceNM, so the fourth case sits exactly on the radius
    // and counts. Shrinking the radius by 1e-9 leaves that point out: a point on the radius is
    // inside.
    struct Case { double lat, lon, radius; bool applies; const char* why; };
    const Case cases[] = {
        {36.2, -82, 25, true, "12.0 NM N of KTRI"},
        {36, -82, 25, true, "0.0 NM N of KTRI"},
        {35.9, -81.9, 25, true, "7.7 NM SE of KTRI"},
        {36.2, -82, twelveNorth, true, "12.0 NM N of KTRI"},  // exactly at the radius
        {36.2, -82, twelveNorth - 1e-9, false, ""},
        {37, -82, 25, false, ""},
    };
    // why starts as 'old' and is emptied on a miss. The reason gives one decimal and a compass
    // point, as 35.9N 81.9W lies 7.7 NM SE of 36N 82W.
    for (const auto& c : cases) {
        const AreaFilter::Area area = nearArea(36, -82, "KTRI", c.radius);
        std::string why = "old";
        double distance = -5;
        EXPECT_EQ(AreaFilter::AppliesToPoint(area, c.lat, c.lon, why, distance), c.applies) << c.lat << "," << c.lon;
        EXPECT_EQ(why, c.why) << c.lat << "," << c.lon;
        // The near kind returns the distance also for a point outside.
        EXPECT_DOUBLE_EQ(distance, GeoTools::DistanceNM(36, -82, c.lat, c.lon)) << c.lat << "," << c.lon;
    }
}

TEST(AreaFilter, PointsAlongARoute) {
    const Waypoints single{{36, -84, "KTRI"}};
    const Waypoints threeLegs{{36, -85, "A"}, {36, -84, "B"}, {37, -84, "C"}};
    struct Case {
        Waypoints route;
        double lat, lon;
        bool applies;
        const char* why;
        double distance;
    };
    const Case cases[] = {
        {single, 36.2, -84, true, "12.0 NM from KTRI", 12.0},
        {single, 36.5, -84, false, "", 30.0},  // a single waypoint still measures
        {threeLegs, 36.1, -84.5, true, "6.0 NM from leg 1 (A > B)", 6.0},
        {threeLegs, 36.6, -83.9, true, "4.8 NM from leg 2 (B > C)", 4.8},
        {threeLegs, 38, -84, false, "", 0},  // off a route: no distance
    };
    // A lone waypoint is measured as a point, with no leg named, and gives its distance even when
    // out of range: 0.5 degree north is 30 NM. A route of legs gives 0 when no leg is near. At
    // 36.6N 83.9W the nearest leg runs along 84W, 0.1 degree of longitude away, which is 6 x cos
    // 36.6 = 4.8 NM.
    for (const auto& c : cases) {
        const AreaFilter::Area area = routeArea("home", c.route, 25);
        std::string why;
        double distance = -5;
        EXPECT_EQ(AreaFilter::AppliesToPoint(area, c.lat, c.lon, why, distance), c.applies) << c.lat << "," << c.lon;
        EXPECT_EQ(why, c.why) << c.lat << "," << c.lon;
        EXPECT_NEAR(distance, c.distance, 0.05) << c.lat << "," << c.lon;
    }
}

TEST(AreaFilter, PointsInStates) {
    AreaDatabase db;
    db.Station("KAAA", 36, -83, "KY");
    db.Station("KBBB", 36, -85, "TN");  // as near to 36N 84W as KAAA, but later in the table
    db.Station("KCCC", 40, -84, "OH");
    // A point takes the state of its nearest cached station, within 100 NM. 41.66N is 1.66 degrees
    // north of KCCC, 99.7 NM and just inside; 41.67N is just outside. At 36N 84W, KAAA and KBBB
    // are each a degree of longitude away, and KAAA, read first, wins.
    struct Case { double lat, lon; std::vector<std::string> wanted; bool applies; const char* why; };
    const Case cases[] = {
        {36.1, -85, {"TN"}, true, "near a station in TN"},
        {36, -84, {"TN"}, false, ""},  // the first of two equally near stations decides
        {36, -84, {"KY"}, true, "near a station in KY"},
        {41.66, -84, {"OH"}, true, "near a station in OH"},  // 99.7 NM away
        {41.67, -84, {"OH"}, false, ""},                      // 100.3 NM away
        {10, 10, {"TN"}, false, ""},
    };
    for (const auto& c : cases) {
        const AreaFilter::Area area = stateArea(c.wanted);
        std::string why;
        double distance = -5;
        EXPECT_EQ(AreaFilter::AppliesToPoint(area, c.lat, c.lon, why, distance), c.applies) << c.lat << "," << c.lon;
        EXPECT_EQ(why, c.why) << c.lat << "," << c.lon;
        // The state kind reports no distance, whether the point applies or not.
        EXPECT_EQ(distance, 0) << c.lat << "," << c.lon;
    }
}

TEST(AreaFilter, WithoutFilterEverythingApplies) {
    // A default Area has kind None: every point and every outline applies, even an empty one, why
    // is emptied and the distance is set to 0.
    const AreaFilter::Area none;
    std::string why = "old";
    double distance = 7;
    EXPECT_TRUE(AreaFilter::AppliesToPoint(none, 10, 10, why, distance));
    EXPECT_EQ(why, "");
    EXPECT_EQ(distance, 0);
    EXPECT_TRUE(AreaFilter::AppliesToArea(none, {1, 2, 3}, {1, 2, 1}, why));
    EXPECT_TRUE(AreaFilter::AppliesToArea(none, {}, {}, why));
}

TEST(AreaFilter, OutlinesOfAdvisories) {
    struct Case { const char* json; bool read; std::vector<double> lats, lons; };
    // Corners come from 'coords', and a latitude written as text still counts. Corners are skipped
    // when they lack lat or lon, have a lat that is no number, have a latitude out of range such
    // as 318.683, or are no object. A longitude past 180 loses a turn, so 182.667 becomes -177.333
    // and 360 becomes 0, while 360.5 is skipped.
    const Case cases[] = {
        {R"({"coords":[{"lat":36,"lon":-84},{"lat":"37.5","lon":-83},{"lat":35,"lon":-85}]})", true, {36, 37.5, 35},
         {-84, -83, -85}},
        // A corner the answer does not give is left out, not put at 0.
        {R"({"coords":[{"lat":36,"lon":-84},{"lat":318.683,"lon":-90.5},{"lat":37,"lon":-83},{"lat":35},)"
         R"({"lon":-85},{"lat":"x","lon":-85},{"lat":35,"lon":-85}]})",
         true, {36, 37, 35}, {-84, -83, -85}},
        // Written east-about across the 180th meridian: the same meridian less a turn.
        {R"({"coords":[{"lat":50,"lon":175.5},{"lat":51,"lon":182.667},{"lat":52,"lon":360},{"lat":53,"lon":360.5}]})",
         true, {50, 51, 52}, {175.5, 182.667 - 360, 0}},
        // Too few corners left for an area; a line needs two.
        {R"({"coords":[{"lat":36,"lon":-84},{"lat":318.683,"lon":-90.5},{"lat":37,"lon":-83}]})", false, {}, {}},
        {R"({"geometryType":"line","coords":[{"lat":36,"lon":-84},{"lat":318.683,"lon":-90.5},{"lat":37,"lon":-83}]})",
         true, {36, 37}, {-84, -83}},
        {R"({"geometryType":"LINE","Coords":[{"lat":36,"lon":-84}]})", false, {}, {}},
        {R"({"coords":[5,null,{"lat":1,"lon":2},[3,4],{"lat":2,"lon":3},{"lat":1,"lon":3}]})", true, {1, 2, 1},
         {2, 3, 3}},
        {R"({"coords":[]})", false, {}, {}},
        {R"({"coords":{"lat":1,"lon":2}})", false, {}, {}},
        {R"({"coords":null})", false, {}, {}},
        {R"({"hazard":"IFR"})", false, {}, {}},
        {"null", false, {}, {}},
        {"[1,2]", false, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<double> lats, lons;
        // An area needs three corners left and a line two; on false the vectors stay empty, as
        // they do when 'coords' is missing, not a list, or the document is no object.
        EXPECT_EQ(AreaFilter::PolygonOf(nlohmann::json::parse(c.json), lats, lons), c.read) << c.json;
        EXPECT_EQ(lats, c.lats) << c.json;
        EXPECT_EQ(lons, c.lons) << c.json;
    }
}

TEST(AreaFilter, AdvisoriesNearAPlace) {
    // A square from 35N to 37N and 85W to 83W, listed without its first vertex again.
    const std::vector<double> squareLats{35, 35, 37, 37};
    const std::vector<double> squareLons{-85, -83, -83, -85};
    struct Case { double lat, lon, radius; std::vector<double> lats, lons; bool isLine, applies; const char* why; };
    // Reasons round to whole miles and give the direction from the place: 0.2 degree south of
    // 37.2N is 12 NM. West of the square, 0.2 degree of longitude at 36N is 12 x cos 36 = 9.7 NM,
    // so it shows as 10 and a radius of 9 misses it. As a line the west side is gone, and the
    // nearest point, the corner at 35N 85W, is about 61 NM S.
    const Case cases[] = {
        {36, -84, 25, squareLats, squareLons, false, true, "KTRI is inside this area."},
        {37.2, -84, 25, squareLats, squareLons, false, true, "The edge of the area is 12 NM S of KTRI."},
        {37.5, -84, 25, squareLats, squareLons, false, false, ""},
        // West of the square: the side from the last vertex back to the first is an edge too.
        {36, -85.2, 25, squareLats, squareLons, false, true, "The edge of the area is 10 NM E of KTRI."},
        {36, -85.2, 9, squareLats, squareLons, false, false, ""},
        // The same points as a line: no inside, and its ends stay apart, so the nearest point is a corner.
        {36, -84, 25, squareLats, squareLons, true, false, ""},
        {36, -85.2, 25, squareLats, squareLons, true, false, ""},
        {36, -85.2, 200, squareLats, squareLons, true, true, "The edge of the area is 61 NM S of KTRI."},
        {36, -80, 25, {36}, {-84}, false, false, ""},  // a single vertex has no edge
        {36, -80, 25, {}, {}, false, false, ""},
    };
    for (const auto& c : cases) {
        const AreaFilter::Area area = nearArea(c.lat, c.lon, "KTRI", c.radius);
        std::string why = "old";
        // why is emptied on a miss, as the 'old' left in it shows.
        EXPECT_EQ(AreaFilter::AppliesToArea(area, c.lats, c.lons, why, c.isLine), c.applies)
            << c.lat << "," << c.lon << (c.isLine ? " line" : "");
        EXPECT_EQ(why, c.why) << c.lat << "," << c.lon << (c.isLine ? " line" : "");
    }
}

TEST(AreaFilter, AdvisoriesAlongARoute) {
    const std::vector<double> squareLats{35, 35, 37, 37};
    const std::vector<double> squareLons{-85, -83, -83, -85};
    struct Case { Waypoints route; bool applies; const char* why; };
    // A leg applies when it passes within the radius of an edge or runs inside. A lone waypoint
    // gives 'Route leg 1' without names, and several legs are listed in one reason. Going round
    // the square a degree off misses it, since a degree of longitude at 36N is about 48.5 NM,
    // beyond 25.
    const Case cases[] = {
        {{{36, -84, "KTRI"}}, true, "Route leg 1"},
        {{{38, -84, "KTRI"}}, false, ""},
        // Round the square without touching it.
        {{{36, -86, "A"}, {38, -86, "B"}, {38, -82, "C"}, {36, -82, "D"}}, false, ""},
        {{{36, -86, "A"}, {36, -84.5, "B"}, {38, -84.5, "C"}, {38, -82, "D"}, {36, -83.5, "E"}}, true,
         "Route legs 1 (A > B), 2 (B > C), 4 (D > E)"},
        // Legs 1 and 3 pass through the square with both ends outside; leg 2 runs north of it.
        {{{34, -84, "A"}, {38, -84, "B"}, {38, -82, "C"}, {34, -84.5, "D"}}, true, "Route legs 1 (A > B), 3 (C > D)"},
        {{{38, -86, "A"}, {36, -86, "B"}, {36, -82, "C"}, {38, -82, "D"}}, true, "Route leg 2 (B > C)"},
    };
    for (const auto& c : cases) {
        const AreaFilter::Area area = routeArea("home", c.route, 25);
        std::string why;
        EXPECT_EQ(AreaFilter::AppliesToArea(area, squareLats, squareLons, why), c.applies) << c.route.size();
        EXPECT_EQ(why, c.why) << c.route.size();
    }

    // The same points drawn as a line: a leg meets it only where it reaches
    // the line, and the gap between its ends is no edge.
    struct LineCase { Waypoints route; bool applies; const char* why; };
    // As a line, a leg inside the square no longer applies, and one crossing 85W meets nothing,
    // since the west side is absent; only the leg across 83W meets the line.
    const LineCase lineCases[] = {
        {{{36, -84, "KTRI"}}, false, ""},
        {{{36, -84, "A"}, {36, -84.5, "B"}}, false, ""},
        {{{36, -86, "A"}, {36, -84, "B"}}, false, ""},
        {{{36, -84, "A"}, {36, -82, "B"}}, true, "Route leg 1 (A > B)"},
    };
    for (const auto& c : lineCases) {
        const AreaFilter::Area area = routeArea("home", c.route, 25);
        std::string why;
        EXPECT_EQ(AreaFilter::AppliesToArea(area, squareLats, squareLons, why, true), c.applies) << c.why;
        EXPECT_EQ(why, c.why);
    }
}

// The G-AIRMET answer names an advisory's shape "geometryType"; the CWA and
// international SIGMET answers name it "geom". A V-shaped line from 39N 95W
// down to 37.5N 94W and up to 39N 93W, read as an area, would hold the place
// at 38.2N 94W and the end of the leg from 39.5N to 38.8N along 94W.
TEST(AreaFilter, LinesByEitherMemberName) {
    // The vee's closing side along 39N exists only when it is read as an area; as a line, the
    // place and the leg's end lie in the open mouth, farther from both arms than the radius.
    const std::string vShape = R"("coords":[{"lat":39,"lon":-95},{"lat":37.5,"lon":-94},{"lat":39,"lon":-93}])";
    const AreaFilter::Area nearPlace = nearArea(38.2, -94, "38.2,-94", 5);
    const AreaFilter::Area alongRoute = routeArea("home", {{39.5, -94, "A"}, {38.8, -94, "B"}}, 25);
    struct Case { const char* name; std::string json; bool isLine; };
    const Case cases[] = {
        {"CWA drawn as a line", R"({"cwsu":"ZKC","hazard":"TS","geom":"LINE",)" + vShape + "}", true},
        {"international SIGMET drawn as a line",
         R"({"icaoId":"KKCI","firId":"KZNY","firName":"KZNY NEW YORK OCEANIC","hazard":"TS","qualifier":"EMBD",)"
         R"("geom":"LINE",)" + vShape + "}",
         true},
        {"either member in any letter case", R"({"GEOM":"line",)" + vShape + "}", true},
        {"CWA drawn as an area", R"({"cwsu":"ZKC","geom":"AREA",)" + vShape + "}", false},
        {"G-AIRMET line", R"({"hazard":"FZLVL","geometryType":"LINE",)" + vShape + "}", true},
        // The G-AIRMET answer's own member decides where both stand.
        {"G-AIRMET area whose geom says LINE", R"({"geometryType":"AREA","geom":"LINE",)" + vShape + "}", false},
        {"G-AIRMET line whose geom says AREA", R"({"geometryType":"LINE","geom":"AREA",)" + vShape + "}", true},
        {"no shape named", "{" + vShape + "}", false},
    };
    for (const Case& c : cases) {
        const nlohmann::json advisory = nlohmann::json::parse(c.json);
        // IsLine reads geometryType first and geom only when that is absent, in any letter case of
        // name or value; with neither, the outline is an area.
        EXPECT_EQ(GeoTools::IsLine(advisory), c.isLine) << c.name;
        std::vector<double> lats, lons;
        // Three corners are enough for either shape, so PolygonOf reads every case.
        ASSERT_TRUE(AreaFilter::PolygonOf(advisory, lats, lons)) << c.name;
        std::string why;
        EXPECT_EQ(AreaFilter::AppliesToArea(nearPlace, lats, lons, why, GeoTools::IsLine(advisory)), !c.isLine)
            << c.name;
        EXPECT_EQ(why, c.isLine ? "" : "38.2,-94 is inside this area.") << c.name;
        EXPECT_EQ(AreaFilter::AppliesToArea(alongRoute, lats, lons, why, GeoTools::IsLine(advisory)), !c.isLine)
            << c.name;
        EXPECT_EQ(why, c.isLine ? "" : "Route leg 1 (A > B)") << c.name;
    }
}

TEST(AreaFilter, AdvisoriesCoveringStates) {
    AreaDatabase db;
    seedStates(db);
    // Around Tri-Cities and Roanoke, not Knoxville, Memphis or Charlotte.
    const std::vector<double> outlineLats{36, 36, 38, 38};
    const std::vector<double> outlineLons{-83, -79, -79, -83};
    struct Case { std::vector<std::string> wanted; bool applies; const char* why; };
    // A state area applies when a station of a wanted state stands inside. The reason lists the
    // wanted states covered, in the order asked, then every state with a station inside, sorted.
    // KTYS lies west of 83W and KCLT south of 36N, so TN counts through KTRI alone and NC not at
    // all.
    const Case cases[] = {
        {{"VA", "TN"}, true, "Covers VA TN (states with a station inside the area: TN VA)"},
        {{"TN"}, true, "Covers TN (states with a station inside the area: TN VA)"},
        {{"NC", "VA"}, true, "Covers VA (states with a station inside the area: TN VA)"},
        {{"NC"}, false, ""},
    };
    for (const auto& c : cases) {
        const AreaFilter::Area area = stateArea(c.wanted);
        std::string why;
        EXPECT_EQ(AreaFilter::AppliesToArea(area, outlineLats, outlineLons, why), c.applies) << c.why;
        EXPECT_EQ(why, c.why);
    }
    const AreaFilter::Area area = stateArea({"TN"});
    // StatesInPolygon gives each state once, sorted. The wide box holds three TN stations and the
    // stateless KXXX. The box around CYOW gives nothing, as CYOW is not cached.
    EXPECT_EQ(AreaFilter::StatesInPolygon(area, outlineLats, outlineLons), (std::vector<std::string>{"TN", "VA"}));
    EXPECT_EQ(AreaFilter::StatesInPolygon(area, {34, 34, 38, 38}, {-91, -79, -79, -91}),
              (std::vector<std::string>{"NC", "TN", "VA"}));
    EXPECT_TRUE(AreaFilter::StatesInPolygon(area, {44, 44, 47, 47}, {-77, -74, -74, -77}).empty());
    std::string why;
    EXPECT_FALSE(AreaFilter::AppliesToArea(stateArea({"TN"}), outlineLats, outlineLons, why, true))
        << "a line has no station inside it";
}

TEST(AreaFilter, AdvisoriesAcrossTheAntimeridian) {
    // A SIGMET over the Aleutians, drawn from 170E across the 180th meridian to 170W.
    const std::vector<double> lats{50, 50, 54, 54};
    const std::vector<double> lons{170, -170, -170, 170};
    struct Near { const char* place; double lat, lon, radius; bool applies; const char* why; };
    // The outline runs the short way across the 180th meridian, from 170E to 170W, so PADK and
    // PASY fall inside; PACD's nearest edge is 259 NM away, within 500 but not 25.
    const Near places[] = {
        {"PADK", 51.878, -176.646, 25, true, "PADK is inside this area."},
        {"PASY", 52.72, 174.12, 25, true, "PASY is inside this area."},
        {"PACD", 55.206, -162.726, 500, true, "The edge of the area is 259 NM WSW of PACD."},
        {"KTRI", 36.4752, -82.4074, 900, false, ""},
        {"PACD", 55.206, -162.726, 25, false, ""},
    };
    for (const auto& p : places) {
        const AreaFilter::Area area = nearArea(p.lat, p.lon, p.place, p.radius);
        std::string why;
        EXPECT_EQ(AreaFilter::AppliesToArea(area, lats, lons, why), p.applies) << p.place;
        EXPECT_EQ(why, p.why) << p.place;
    }

    // The leg PADK > PASY itself crosses the 180th meridian inside the outline.
    std::string why;
    EXPECT_TRUE(AreaFilter::AppliesToArea(routeArea("chain", {{51.878, -176.646, "PADK"}, {52.72, 174.12, "PASY"}}, 25),
                                          lats, lons, why));
    EXPECT_EQ(why, "Route leg 1 (PADK > PASY)");
    EXPECT_FALSE(AreaFilter::AppliesToArea(routeArea("europe", {{52, 10, "A"}, {52, 20, "B"}}, 25), lats, lons, why))
        << "a leg at the area's latitudes, half a world away";

    AreaDatabase db;
    db.Station("PADK", 51.878, -176.646, "AK");
    db.Station("PASY", 52.72, 174.12, "AK");
    db.Station("KTRI", 36.4752, -82.4074, "TN");
    // The state kind uses the same crossing: both cached AK stations fall inside, and KTRI's TN
    // does not.
    const AreaFilter::Area alaska = stateArea({"AK"});
    EXPECT_TRUE(AreaFilter::AppliesToArea(alaska, lats, lons, why));
    EXPECT_EQ(why, "Covers AK (states with a station inside the area: AK)");
    EXPECT_EQ(AreaFilter::StatesInPolygon(alaska, lats, lons), (std::vector<std::string>{"AK"}));
    EXPECT_FALSE(AreaFilter::AppliesToArea(stateArea({"TN"}), lats, lons, why));
}

TEST(AreaFilter, StationCacheHoldsUnitedStatesStationsWithAState) {
    AreaDatabase db;
    seedStates(db);
    AreaFilter::Area area;
    // Only stations in the United States with a state are cached, in table order, with states
    // upper-cased as KTYS's tn shows; Some is what LoadStations reports for this table.
    ASSERT_EQ(AreaFilter::LoadStations(area), AreaFilter::StationsRead::Some);
    EXPECT_EQ(idsOf(area.stations), (std::vector<std::string>{"KTRI", "KTYS", "KMEM", "KROA", "KCLT"}));
    EXPECT_EQ(statesOf(area.stations), (std::vector<std::string>{"TN", "TN", "TN", "VA", "NC"}));
    EXPECT_EQ(area.stations[2].lat, 35.0424);
    EXPECT_EQ(area.stations[2].lon, -89.9767);
    // Read once per prepared area: a station added meanwhile waits for the next one.
    db.Station("KBNA", 36.1245, -86.6782, "TN");
    // Before the cache is read again, KBNA is unknown and the nearest cached station, KTYS, is
    // about 130 NM away, past the 100 NM limit, so no state is found; Prepare reads the cache
    // afresh.
    EXPECT_EQ(AreaFilter::StateOfNearestStation(area, 36.1245, -86.6782), "");
    ASSERT_TRUE(AreaFilter::Prepare(CommandParser::Parse("pirep --state TN"), 25, true, area));
    EXPECT_EQ(AreaFilter::StateOfNearestStation(area, 36.1245, -86.6782), "TN");
}

TEST(AreaFilter, QueryBoxesOfEachKind) {
    // A near area gives one box around the place; a route gives one box per leg, or one around a
    // lone waypoint.
    EXPECT_EQ(AreaFilter::QueryBoxes(nearArea(36.4752, -82.4074, "KTRI", 25)),
              (std::vector<std::string>{GeoTools::BoundingBox(36.4752, -82.4074, 25)}));
    struct Case {
        const char* name;
        Waypoints route;
        double radius;
        std::vector<std::string> boxes;
    };
    // Each leg's box widens its latitudes by radius/60 degrees and its longitudes by radius/(60
    // cos of the middle latitude). For 30 NM along 84W that is 0.5 and 30/(60 cos 36.5) = 0.622,
    // and for B > C at 37N it is 30/(60 cos 37) = 0.6261. At 89.925N the cosine falls below 0.01,
    // so 30/(60 x 0.01) = 50 degrees are added. Numbers are written without trailing zeros.
    const Case cases[] = {
        {"one", {{36.4752, -82.4074, "KTRI"}}, 40, {GeoTools::BoundingBox(36.4752, -82.4074, 40)}},
        // Along a meridian: 2 x 30 / (60 cos 36.5) degrees wide.
        {"meridian", {{36, -84, "A"}, {37, -84, "B"}}, 30, {"35.5,-84.622,37.5,-83.378"}},
        // Near the pole the cosine stops at 0.01, and the box reaches past 90 degrees.
        {"pole", {{89.9, 0, "A"}, {89.95, 10, "B"}}, 30, {"89.4,-50,90.45,60"}},
        {"three", {{36, -84, "A"}, {37, -84, "B"}, {37, -82, "C"}}, 30,
         {"35.5,-84.622,37.5,-83.378", "36.5,-84.6261,37.5,-81.3739"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AreaFilter::QueryBoxes(routeArea(c.name, c.route, c.radius)), c.boxes) << c.name;
    // An area of kind None gives no box.
    EXPECT_TRUE(AreaFilter::QueryBoxes(AreaFilter::Area{}).empty());
}

TEST(AreaFilter, QueryBoxOfStates) {
    AreaDatabase db;
    seedStates(db);
    // A state box spans the wanted state's cached stations, widened by 0.3 degree each side. KMEM
    // gives the south and west, KTRI the north and east, in the order south, west, north, east.
    AreaFilter::Area area = stateArea({"TN"});
    const std::vector<std::string> boxes = AreaFilter::QueryBoxes(area);
    ASSERT_EQ(boxes.size(), 1u);
    const std::vector<double> box = numbersOf(boxes[0]);
    const std::vector<double> expected{35.0424 - 0.3, -89.9767 - 0.3, 36.4752 + 0.3, -82.4074 + 0.3};
    ASSERT_EQ(box.size(), 4u) << boxes[0];
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(box[i], expected[i], 1e-9) << boxes[0];
    area.wantedStates = {"WY"};  // a state without a station read
    EXPECT_TRUE(AreaFilter::QueryBoxes(area).empty());
}

TEST(AreaFilter, FetchItemsOnceAcrossOverlappingBoxes) {
    AreaDatabase db;
    FakeServices::Session services;
    WebData::ClearCache();
    // The two legs' boxes overlap near 37N 84W, where both answers hold the mast.
    const AreaFilter::Area area = routeArea("three", {{36, -84, "A"}, {37, -84, "B"}, {37, -82, "C"}}, 30);
    const std::vector<std::string> boxes = AreaFilter::QueryBoxes(area);
    ASSERT_EQ(boxes.size(), 2u);
    const std::string base = "https://aviationweather.gov/api/data/feature?format=json&bbox=";
    services.Route(base + boxes[0],
                   {FakeServices::Reply(200, R"([{"id":"T1","name":"Tower","type":"TOWER","lat":36.5,"lon":-84},
                                               {"id":"B","name":"Mast","type":"BLDG","lat":37,"lon":-84}])")});
    services.Route(base + boxes[1],
                   {FakeServices::Reply(200, R"([{"id":"b","name":"MAST","type":"bldg","lat":37,"lon":-84}, null, 5,
                                               {"id":"C","name":"Stack","type":"STACK","lat":37,"lon":-82.5}])")});
    // Items keep the order of the boxes, and each box is asked once. An item that repeats an
    // earlier one but for letter case is dropped, as are entries that are no object.
    std::vector<nlohmann::json> items;
    ASSERT_TRUE(AreaFilter::FetchItems(area, "feature?format=json", items));
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item["id"].get<std::string>());
    EXPECT_EQ(ids, (std::vector<std::string>{"T1", "B", "C"}));
    EXPECT_EQ(db.Printed(), "");
    EXPECT_EQ(services.CountOf(base + boxes[0]), 1);
    EXPECT_EQ(services.CountOf(base + boxes[1]), 1);
}

TEST(AreaFilter, FetchItemsFailsWhole) {
    // Three legs give three boxes, and the second one fails. Nothing is kept then, not even the
    // first box's tower or the stale entry. The failure and a note that nothing was learnt are
    // printed, and the third box is never asked. A JSON object where a list is due counts as
    // unreadable.
    struct Case { FakeServices::Answer answer; const char* said; };
    const Case cases[] = {
        {FakeServices::Reply(400, "bad box"), "The weather service returned an error (HTTP 400)"},
        {FakeServices::Reply(200, "<html><body>Sign in to the network</body></html>"),
         "The weather service sent an answer that could not be read."},
        {FakeServices::Reply(200, R"({"id":"T2","type":"TOWER","lat":37,"lon":-83})"),
         "The weather service sent an answer that could not be read."},
    };
    for (const Case& c : cases) {
        AreaDatabase db;
        FakeServices::Session services;
        WebData::ClearCache();
        // Each case is a command line of its own, which says its failure.
        WebData::ResetConnectionState();
        const AreaFilter::Area area =
            routeArea("four", {{36, -84, "A"}, {37, -84, "B"}, {37, -82, "C"}, {38, -82, "D"}}, 30);
        const std::vector<std::string> boxes = AreaFilter::QueryBoxes(area);
        ASSERT_EQ(boxes.size(), 3u);
        const std::string base = "https://aviationweather.gov/api/data/obstacle?format=json&bbox=";
        services.Route(base + boxes[0], {FakeServices::Reply(200, R"([{"id":"T1","type":"TOWER","lat":36.5,"lon":-84}])")});
        services.Route(base + boxes[1], {c.answer});
        services.Route(base + boxes[2], {FakeServices::Reply(200, R"([{"id":"T3","type":"TOWER","lat":37.5,"lon":-82}])")});
        std::vector<nlohmann::json> items{nlohmann::json("left over")};
        EXPECT_FALSE(AreaFilter::FetchItems(area, "obstacle?format=json", items)) << c.said;
        EXPECT_TRUE(items.empty()) << c.said;
        const std::string printed = db.Printed();
        EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
        EXPECT_NE(printed.find("No information was obtained, so this says nothing about actual conditions."),
                  std::string::npos)
            << printed;
        EXPECT_EQ(services.CountOf(base + boxes[2]), 0) << c.said;
    }
}

TEST(AreaFilter, FetchItemsSkipsEmptyAnswersAndNeedsABox) {
    AreaDatabase db;
    FakeServices::Session services;
    WebData::ClearCache();
    const AreaFilter::Area area = nearArea(36, -84, "KTRI", 25);
    const std::string address =
        "https://aviationweather.gov/api/data/feature?format=json&bbox=" + AreaFilter::QueryBoxes(area)[0];
    // An answer of blanks only counts as no items, not as a failure, and prints nothing.
    services.Route(address, {FakeServices::Reply(200, "  \n")});
    std::vector<nlohmann::json> items;
    EXPECT_TRUE(AreaFilter::FetchItems(area, "feature?format=json", items));
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(db.Printed(), "");
    EXPECT_EQ(services.CountOf(address), 1);
    services.ClearRequests();
    // An area of kind None has no box, so FetchItems asks nothing and succeeds with no items.
    EXPECT_TRUE(AreaFilter::FetchItems(AreaFilter::Area{}, "feature?format=json", items));
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(services.Requests().empty());
}

TEST(AreaFilter, TypeWordsMatchByContainment) {
    struct Case { const char* line; const char* type; bool allowed; };
    // A type passes when any listed word occurs in it, ignoring case ('ow' in TOWER), and an empty
    // type matches no word. With no words at all, from no option or only commas, every type
    // passes.
    const Case cases[] = {
        {"feature --type tower,bldg", "TOWER", true},      {"feature --type tower,bldg", "Bldg", true},
        {"feature --type tower,bldg", "STACK", false},     {"feature --type tower,bldg", "", false},
        {"feature --type \"tower, bldg\"", "bldg", true},  {"feature --type ,,", "STACK", true},
        {"feature", "", true},                             {"feature --type ow", "TOWER", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AreaFilter::TypeAllowed(c.type, AreaFilter::TypeList(CommandParser::Parse(c.line))), c.allowed)
            << c.line << " / " << c.type;
    // TypeList trims blanks and drops empty words, keeping their letter case.
    EXPECT_EQ(AreaFilter::TypeList(CommandParser::Parse("feature --type \" Tower , ,bldg\"")),
              (std::vector<std::string>{"Tower", "bldg"}));
}
