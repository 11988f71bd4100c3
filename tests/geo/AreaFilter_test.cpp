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
#include "net/WebData.h"

namespace {

// A filter set by hand, as Prepare would leave it.
void setNear(double lat, double lon, const std::string& label, double radius) {
    AreaFilter::Filter.kind = "near";
    AreaFilter::Filter.nearLat = lat;
    AreaFilter::Filter.nearLon = lon;
    AreaFilter::Filter.nearLabel = label;
    AreaFilter::Filter.radius = radius;
}

void setRoute(const std::string& name, const std::vector<double>& lats, const std::vector<double>& lons,
              const std::vector<std::string>& labels, double radius) {
    AreaFilter::Filter.kind = "route";
    AreaFilter::Filter.routeName = name;
    AreaFilter::Filter.routeLats = lats;
    AreaFilter::Filter.routeLons = lons;
    AreaFilter::Filter.routeLabels = labels;
    AreaFilter::Filter.radius = radius;
}

void setStates(const std::vector<std::string>& states) {
    AreaFilter::Filter.kind = "state";
    AreaFilter::Filter.wantedStates = states;
    AreaFilter::Filter.stationLoaded = false;
}

// Stations of three states, and some that the state cache leaves out.
void seedStates(AreaDatabase& db) {
    db.Station("KTRI", 36.4752, -82.4074, "TN");
    db.Station("KTYS", 35.8110, -83.9940, "tn");
    db.Station("KMEM", 35.0424, -89.9767, "TN");
    db.Station("KROA", 37.3255, -79.9754, "VA");
    db.Station("KCLT", 35.2140, -80.9431, "NC");
    db.Station("CYOW", 45.3225, -75.6692, "ON", "CA");  // not in the United States
    db.Station("KXXX", 36.0, -84.0, "");                // no state
    db.Station("KPOL", 90.0, 0.0, "AK");                // beyond the latitude limit
}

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
    struct Case { const char* line; bool statesAllowed; const char* printed; };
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
        {"pirep --state TN,ON", true,
         "'ON' is not a state or province code of any station in the database. Use two letters, for example TN. "
         "'find --state XX' searches the stations by state."},
    };
    for (const auto& c : cases) {
        setNear(1, 1, "OLD", 5);  // a filter left from an earlier command
        EXPECT_FALSE(AreaFilter::Prepare(CommandParser::Parse(c.line), 25, c.statesAllowed)) << c.line;
        EXPECT_EQ(db.PrintedFlat(), c.printed) << c.line;
        EXPECT_EQ(AreaFilter::Filter.kind, "") << c.line;
        EXPECT_FALSE(AreaFilter::Active()) << c.line;
    }
}

TEST(AreaFilter, PrepareSetsOneKindOfArea) {
    AreaDatabase db;
    seedStates(db);
    db.Route("home", "36.4752,-82.4074 35.2140,-80.9431 33.6367,-84.4281");
    struct Case {
        const char* line;
        bool statesAllowed;
        const char* kind;
        double radius;
        const char* description;
    };
    const Case cases[] = {
        {"pirep", true, "", 25, ""},
        {"pirep --near 36.5,-82.4", true, "near", 25, "within 25 NM of 36.5,-82.4"},
        {"pirep --near 36.5,-82.4 --radius 12.5", true, "near", 12.5, "within 12.5 NM of 36.5,-82.4"},
        {"pirep --near 36.5,-82.4 --radius 1000", true, "near", 1000, "within 1,000 NM of 36.5,-82.4"},
        {"pirep --route Home", true, "route", 25, "along route HOME"},
        {"pirep --route home --radius 40", true, "route", 40, "along route HOME"},
        {"pirep --state \"tn, ,va\"", true, "state", 25, "in TN VA"},
        {"pirep --state va,tn,va", true, "state", 25, "in VA TN VA"},
        {"cwa --state TN", false, "", 25, ""},  // a caller without states does not look at them
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(AreaFilter::Prepare(CommandParser::Parse(c.line), 25, c.statesAllowed)) << c.line;
        EXPECT_EQ(db.PrintedFlat(), "") << c.line;
        EXPECT_EQ(AreaFilter::Filter.kind, c.kind) << c.line;
        EXPECT_EQ(AreaFilter::Filter.radius, c.radius) << c.line;
        EXPECT_EQ(AreaFilter::Description(), c.description) << c.line;
    }
    ASSERT_TRUE(AreaFilter::Prepare(CommandParser::Parse("pirep --route home"), 25, true));
    EXPECT_EQ(AreaFilter::Filter.routeLats, (std::vector<double>{36.4752, 35.2140, 33.6367}));
    EXPECT_EQ(AreaFilter::Filter.routeLons, (std::vector<double>{-82.4074, -80.9431, -84.4281}));
    EXPECT_EQ(AreaFilter::Filter.routeLabels.size(), 3u);
    ASSERT_TRUE(AreaFilter::Prepare(CommandParser::Parse("pirep --near 36.5,-82.4"), 25, true));
    EXPECT_EQ(AreaFilter::Filter.nearLat, 36.5);
    EXPECT_EQ(AreaFilter::Filter.nearLon, -82.4);
    EXPECT_TRUE(AreaFilter::Filter.routeLats.empty());
}

TEST(AreaFilter, StatesNeedTheStationList) {
    AreaDatabase db;
    db.Station("CYOW", 45.3225, -75.6692, "ON", "CA");
    EXPECT_FALSE(AreaFilter::Prepare(CommandParser::Parse("pirep --state TN"), 25, true));
    EXPECT_EQ(db.PrintedFlat(),
              "--state needs the station database, which is empty. Load it first: see 'man airportdata'.");
    AppDatabase::Connection().Exec("DROP TABLE Stations");
    EXPECT_FALSE(AreaFilter::Prepare(CommandParser::Parse("pirep --state TN"), 25, true));
    EXPECT_EQ(db.PrintedFlat(),
              "--state needs the station database, which is empty. Load it first: see 'man airportdata'.");
}

TEST(AreaFilter, DescriptionOfEachKind) {
    struct Case { const char* kind; double radius; const char* description; };
    const Case cases[] = {
        {"near", 25, "within 25 NM of KTRI"},   {"near", 1000, "within 1,000 NM of KTRI"},
        {"near", 12.5, "within 12.5 NM of KTRI"}, {"route", 40, "along route HOME"},
        {"state", 25, "in TN VA"},             {"", 25, ""},
    };
    for (const auto& c : cases) {
        setNear(36.4752, -82.4074, "KTRI", c.radius);
        AreaFilter::Filter.routeName = "home";
        AreaFilter::Filter.wantedStates = {"TN", "VA"};
        AreaFilter::Filter.kind = c.kind;
        EXPECT_EQ(AreaFilter::Description(), c.description) << c.kind << " " << c.radius;
        EXPECT_EQ(AreaFilter::Active(), std::string(c.kind) != "") << c.kind;
    }
}

TEST(AreaFilter, PointsNearAPlace) {
    // 0.2 degree of latitude is 12.0 NM on the program's sphere.
    const double twelveNorth = GeoTools::DistanceNM(36, -82, 36.2, -82);
    struct Case { double lat, lon, radius; bool applies; const char* why; };
    const Case cases[] = {
        {36.2, -82, 25, true, "12.0 NM N of KTRI"},
        {36, -82, 25, true, "0.0 NM N of KTRI"},
        {35.9, -81.9, 25, true, "7.7 NM SE of KTRI"},
        {36.2, -82, twelveNorth, true, "12.0 NM N of KTRI"},  // exactly at the radius
        {36.2, -82, twelveNorth - 1e-9, false, ""},
        {37, -82, 25, false, ""},
    };
    for (const auto& c : cases) {
        setNear(36, -82, "KTRI", c.radius);
        std::string why = "old";
        double distance = -5;
        EXPECT_EQ(AreaFilter::AppliesToPoint(c.lat, c.lon, why, distance), c.applies) << c.lat << "," << c.lon;
        EXPECT_EQ(why, c.why) << c.lat << "," << c.lon;
        // The near kind returns the distance also for a point outside.
        EXPECT_DOUBLE_EQ(distance, GeoTools::DistanceNM(36, -82, c.lat, c.lon)) << c.lat << "," << c.lon;
    }
}

TEST(AreaFilter, PointsAlongARoute) {
    struct Case {
        std::vector<double> lats, lons;
        std::vector<std::string> labels;
        double lat, lon;
        bool applies;
        const char* why;
        double distance;
    };
    const Case cases[] = {
        {{36}, {-84}, {"KTRI"}, 36.2, -84, true, "12.0 NM from KTRI", 12.0},
        {{36}, {-84}, {"KTRI"}, 36.5, -84, false, "", 30.0},  // a single waypoint still measures
        {{36, 36, 37}, {-85, -84, -84}, {"A", "B", "C"}, 36.1, -84.5, true, "6.0 NM from leg 1 (A > B)", 6.0},
        {{36, 36, 37}, {-85, -84, -84}, {"A", "B", "C"}, 36.6, -83.9, true, "4.8 NM from leg 2 (B > C)", 4.8},
        {{36, 36, 37}, {-85, -84, -84}, {"A", "B", "C"}, 38, -84, false, "", 0},  // off a route: no distance
    };
    for (const auto& c : cases) {
        setRoute("home", c.lats, c.lons, c.labels, 25);
        std::string why;
        double distance = -5;
        EXPECT_EQ(AreaFilter::AppliesToPoint(c.lat, c.lon, why, distance), c.applies) << c.lat << "," << c.lon;
        EXPECT_EQ(why, c.why) << c.lat << "," << c.lon;
        EXPECT_NEAR(distance, c.distance, 0.05) << c.lat << "," << c.lon;
    }
}

TEST(AreaFilter, PointsInStates) {
    AreaDatabase db;
    db.Station("KAAA", 36, -83, "KY");
    db.Station("KBBB", 36, -85, "TN");  // as near to 36N 84W as KAAA, but later in the table
    db.Station("KCCC", 40, -84, "OH");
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
        setStates(c.wanted);
        std::string why;
        double distance = -5;
        EXPECT_EQ(AreaFilter::AppliesToPoint(c.lat, c.lon, why, distance), c.applies) << c.lat << "," << c.lon;
        EXPECT_EQ(why, c.why) << c.lat << "," << c.lon;
        EXPECT_EQ(distance, 0) << c.lat << "," << c.lon;
    }
}

TEST(AreaFilter, WithoutFilterEverythingApplies) {
    AreaFilter::Filter.kind = "";
    std::string why = "old";
    double distance = 7;
    EXPECT_TRUE(AreaFilter::AppliesToPoint(10, 10, why, distance));
    EXPECT_EQ(why, "");
    EXPECT_EQ(distance, 0);
    EXPECT_TRUE(AreaFilter::AppliesToArea({1, 2, 3}, {1, 2, 1}, why));
    EXPECT_TRUE(AreaFilter::AppliesToArea({}, {}, why));
}

TEST(AreaFilter, OutlinesOfAdvisories) {
    struct Case { const char* json; bool read; std::vector<double> lats, lons; };
    const Case cases[] = {
        {R"({"coords":[{"lat":36,"lon":-84},{"lat":"37.5","lon":-83},{"lat":35}]})", true, {36, 37.5, 35},
         {-84, -83, 0}},
        {R"({"Coords":[{"lat":36,"lon":-84}]})", true, {36}, {-84}},
        {R"({"coords":[5,null,{"lat":1,"lon":2},[3,4]]})", true, {1}, {2}},
        {R"({"coords":[]})", false, {}, {}},
        {R"({"coords":{"lat":1,"lon":2}})", false, {}, {}},
        {R"({"coords":null})", false, {}, {}},
        {R"({"hazard":"IFR"})", false, {}, {}},
        {"null", false, {}, {}},
        {"[1,2]", false, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<double> lats, lons;
        EXPECT_EQ(AreaFilter::PolygonOf(nlohmann::json::parse(c.json), lats, lons), c.read) << c.json;
        EXPECT_EQ(lats, c.lats) << c.json;
        EXPECT_EQ(lons, c.lons) << c.json;
    }
}

TEST(AreaFilter, AdvisoriesNearAPlace) {
    // A square from 35N to 37N and 85W to 83W, listed without its first vertex again.
    const std::vector<double> squareLats{35, 35, 37, 37};
    const std::vector<double> squareLons{-85, -83, -83, -85};
    struct Case { double lat, lon, radius; std::vector<double> lats, lons; bool applies; const char* why; };
    const Case cases[] = {
        {36, -84, 25, squareLats, squareLons, true, "KTRI is inside this area."},
        {37.2, -84, 25, squareLats, squareLons, true, "The edge of the area is 12 NM S of KTRI."},
        {37.5, -84, 25, squareLats, squareLons, false, ""},
        // West of the square: the edge from the last vertex back to the first is not
        // measured, so the nearest point is a corner 61 NM away.
        {36, -85.2, 25, squareLats, squareLons, false, ""},
        {36, -85.2, 200, squareLats, squareLons, true, "The edge of the area is 61 NM S of KTRI."},
        {36, -80, 25, {36}, {-84}, false, ""},  // a single vertex has no edge
        {36, -80, 25, {}, {}, false, ""},
    };
    for (const auto& c : cases) {
        setNear(c.lat, c.lon, "KTRI", c.radius);
        std::string why = "old";
        EXPECT_EQ(AreaFilter::AppliesToArea(c.lats, c.lons, why), c.applies) << c.lat << "," << c.lon;
        EXPECT_EQ(why, c.why) << c.lat << "," << c.lon;
    }
}

TEST(AreaFilter, AdvisoriesAlongARoute) {
    const std::vector<double> squareLats{35, 35, 37, 37};
    const std::vector<double> squareLons{-85, -83, -83, -85};
    struct Case { std::vector<double> lats, lons; std::vector<std::string> labels; bool applies; const char* why; };
    const Case cases[] = {
        {{36}, {-84}, {"KTRI"}, true, "Route leg 1"},
        {{38}, {-84}, {"KTRI"}, false, ""},
        // Round the square without touching it.
        {{36, 38, 38, 36}, {-86, -86, -82, -82}, {"A", "B", "C", "D"}, false, ""},
        {{36, 36, 38, 38, 36}, {-86, -84.5, -84.5, -82, -83.5}, {"A", "B", "C", "D", "E"}, true,
         "Route legs 1 (A > B), 2 (B > C), 4 (D > E)"},
        // Legs 1 and 3 pass through the square with both ends outside; leg 2 runs north of it.
        {{34, 38, 38, 34}, {-84, -84, -82, -84.5}, {"A", "B", "C", "D"}, true, "Route legs 1 (A > B), 3 (C > D)"},
        {{38, 36, 36, 38}, {-86, -86, -82, -82}, {"A", "B", "C", "D"}, true, "Route leg 2 (B > C)"},
    };
    for (const auto& c : cases) {
        setRoute("home", c.lats, c.lons, c.labels, 25);
        std::string why;
        EXPECT_EQ(AreaFilter::AppliesToArea(squareLats, squareLons, why), c.applies) << c.labels.size();
        EXPECT_EQ(why, c.why) << c.labels.size();
    }
}

TEST(AreaFilter, AdvisoriesCoveringStates) {
    AreaDatabase db;
    seedStates(db);
    // Around Tri-Cities and Roanoke, not Knoxville, Memphis or Charlotte.
    const std::vector<double> outlineLats{36, 36, 38, 38};
    const std::vector<double> outlineLons{-83, -79, -79, -83};
    struct Case { std::vector<std::string> wanted; bool applies; const char* why; };
    const Case cases[] = {
        {{"VA", "TN"}, true, "Covers VA TN (states with a station inside the area: TN VA)"},
        {{"TN"}, true, "Covers TN (states with a station inside the area: TN VA)"},
        {{"NC", "VA"}, true, "Covers VA (states with a station inside the area: TN VA)"},
        {{"NC"}, false, ""},
    };
    for (const auto& c : cases) {
        setStates(c.wanted);
        std::string why;
        EXPECT_EQ(AreaFilter::AppliesToArea(outlineLats, outlineLons, why), c.applies) << c.why;
        EXPECT_EQ(why, c.why);
    }
    EXPECT_EQ(AreaFilter::StatesInPolygon(outlineLats, outlineLons), (std::vector<std::string>{"TN", "VA"}));
    EXPECT_EQ(AreaFilter::StatesInPolygon({34, 34, 38, 38}, {-91, -79, -79, -91}),
              (std::vector<std::string>{"NC", "TN", "VA"}));
    EXPECT_TRUE(AreaFilter::StatesInPolygon({44, 44, 47, 47}, {-77, -74, -74, -77}).empty());
}

TEST(AreaFilter, AdvisoriesAcrossTheAntimeridian) {
    // A SIGMET over the Aleutians, drawn from 170E across the 180th meridian to 170W.
    const std::vector<double> lats{50, 50, 54, 54};
    const std::vector<double> lons{170, -170, -170, 170};
    struct Near { const char* place; double lat, lon, radius; bool applies; const char* why; };
    const Near places[] = {
        {"PADK", 51.878, -176.646, 25, true, "PADK is inside this area."},
        {"PASY", 52.72, 174.12, 25, true, "PASY is inside this area."},
        {"PACD", 55.206, -162.726, 500, true, "The edge of the area is 259 NM WSW of PACD."},
        {"KTRI", 36.4752, -82.4074, 900, false, ""},
        {"PACD", 55.206, -162.726, 25, false, ""},
    };
    for (const auto& p : places) {
        setNear(p.lat, p.lon, p.place, p.radius);
        std::string why;
        EXPECT_EQ(AreaFilter::AppliesToArea(lats, lons, why), p.applies) << p.place;
        EXPECT_EQ(why, p.why) << p.place;
    }

    setRoute("chain", {51.878, 52.72}, {-176.646, 174.12}, {"PADK", "PASY"}, 25);
    std::string why;
    EXPECT_TRUE(AreaFilter::AppliesToArea(lats, lons, why));
    EXPECT_EQ(why, "Route leg 1 (PADK > PASY)");
    setRoute("europe", {52, 52}, {10, 20}, {"A", "B"}, 25);
    EXPECT_FALSE(AreaFilter::AppliesToArea(lats, lons, why)) << "a leg at the area's latitudes, half a world away";

    AreaDatabase db;
    db.Station("PADK", 51.878, -176.646, "AK");
    db.Station("PASY", 52.72, 174.12, "AK");
    db.Station("KTRI", 36.4752, -82.4074, "TN");
    setStates({"AK"});
    EXPECT_TRUE(AreaFilter::AppliesToArea(lats, lons, why));
    EXPECT_EQ(why, "Covers AK (states with a station inside the area: AK)");
    EXPECT_EQ(AreaFilter::StatesInPolygon(lats, lons), (std::vector<std::string>{"AK"}));
    setStates({"TN"});
    EXPECT_FALSE(AreaFilter::AppliesToArea(lats, lons, why));
}

TEST(AreaFilter, StationCacheHoldsUnitedStatesStationsWithAState) {
    AreaDatabase db;
    seedStates(db);
    setStates({"TN"});
    ASSERT_TRUE(AreaFilter::LoadStations());
    EXPECT_EQ(AreaFilter::Filter.stationIDs, (std::vector<std::string>{"KTRI", "KTYS", "KMEM", "KROA", "KCLT"}));
    EXPECT_EQ(AreaFilter::Filter.stationStates, (std::vector<std::string>{"TN", "TN", "TN", "VA", "NC"}));
    EXPECT_EQ(AreaFilter::Filter.stationLats[2], 35.0424);
    EXPECT_EQ(AreaFilter::Filter.stationLons[2], -89.9767);
    // Read once per prepared filter: a station added meanwhile waits for the next one.
    db.Station("KBNA", 36.1245, -86.6782, "TN");
    EXPECT_EQ(AreaFilter::StateOfNearestStation(36.1245, -86.6782), "");
    ASSERT_TRUE(AreaFilter::Prepare(CommandParser::Parse("pirep --state TN"), 25, true));
    EXPECT_EQ(AreaFilter::StateOfNearestStation(36.1245, -86.6782), "TN");
}

TEST(AreaFilter, QueryBoxesOfEachKind) {
    setNear(36.4752, -82.4074, "KTRI", 25);
    EXPECT_EQ(AreaFilter::QueryBoxes(), (std::vector<std::string>{GeoTools::BoundingBox(36.4752, -82.4074, 25)}));
    struct Case {
        const char* name;
        std::vector<double> lats, lons;
        std::vector<std::string> labels;
        double radius;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"one", {36.4752}, {-82.4074}, {"KTRI"}, 40, {GeoTools::BoundingBox(36.4752, -82.4074, 40)}},
        // Along a meridian: 2 x 30 / (60 cos 36.5) degrees wide.
        {"meridian", {36, 37}, {-84, -84}, {"A", "B"}, 30, {"35.5,-84.622,37.5,-83.378"}},
        // Near the pole the cosine stops at 0.01, and the box reaches past 90 degrees.
        {"pole", {89.9, 89.95}, {0, 10}, {"A", "B"}, 30, {"89.4,-50,90.45,60"}},
        {"three", {36, 37, 37}, {-84, -84, -82}, {"A", "B", "C"}, 30,
         {"35.5,-84.622,37.5,-83.378", "36.5,-84.6261,37.5,-81.3739"}},
    };
    for (const auto& c : cases) {
        setRoute(c.name, c.lats, c.lons, c.labels, c.radius);
        EXPECT_EQ(AreaFilter::QueryBoxes(), c.boxes) << c.name;
    }
    AreaFilter::Filter.kind = "";
    EXPECT_TRUE(AreaFilter::QueryBoxes().empty());
}

TEST(AreaFilter, QueryBoxOfStates) {
    AreaDatabase db;
    seedStates(db);
    setStates({"TN"});
    ASSERT_TRUE(AreaFilter::LoadStations());
    const std::vector<std::string> boxes = AreaFilter::QueryBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const std::vector<double> box = numbersOf(boxes[0]);
    const std::vector<double> expected{35.0424 - 0.3, -89.9767 - 0.3, 36.4752 + 0.3, -82.4074 + 0.3};
    ASSERT_EQ(box.size(), 4u) << boxes[0];
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(box[i], expected[i], 1e-9) << boxes[0];
    setStates({"WY"});  // a state without a cached station
    ASSERT_TRUE(AreaFilter::LoadStations());
    EXPECT_TRUE(AreaFilter::QueryBoxes().empty());
}

TEST(AreaFilter, FetchItemsOnceAcrossOverlappingBoxes) {
    AreaDatabase db;
    FakeServices::Session services;
    WebData::ClearCache();
    setRoute("three", {36, 37, 37}, {-84, -84, -82}, {"A", "B", "C"}, 30);
    const std::vector<std::string> boxes = AreaFilter::QueryBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    const std::string base = "https://aviationweather.gov/api/data/feature?format=json&bbox=";
    services.Route(base + boxes[0],
                   {FakeServices::Reply(200, R"([{"id":"T1","name":"Tower","type":"TOWER","lat":36.5,"lon":-84},
                                               {"id":"B","name":"Mast","type":"BLDG","lat":37,"lon":-84}])")});
    services.Route(base + boxes[1],
                   {FakeServices::Reply(200, R"([{"id":"b","name":"MAST","type":"bldg","lat":37,"lon":-84}, null, 5,
                                               {"id":"C","name":"Stack","type":"STACK","lat":37,"lon":-82.5}])")});
    const std::vector<nlohmann::json> items = AreaFilter::FetchItems("feature?format=json");
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item["id"].get<std::string>());
    EXPECT_EQ(ids, (std::vector<std::string>{"T1", "B", "C"}));
    EXPECT_EQ(db.Printed(), "");
    EXPECT_EQ(services.CountOf(base + boxes[0]), 1);
    EXPECT_EQ(services.CountOf(base + boxes[1]), 1);
}

TEST(AreaFilter, FetchItemsFailsWhole) {
    AreaDatabase db;
    FakeServices::Session services;
    WebData::ClearCache();
    setRoute("four", {36, 37, 37, 38}, {-84, -84, -82, -82}, {"A", "B", "C", "D"}, 30);
    const std::vector<std::string> boxes = AreaFilter::QueryBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    const std::string base = "https://aviationweather.gov/api/data/obstacle?format=json&bbox=";
    services.Route(base + boxes[0], {FakeServices::Reply(200, R"([{"id":"T1","type":"TOWER","lat":36.5,"lon":-84}])")});
    services.Route(base + boxes[1], {FakeServices::Reply(400, "bad box")});
    services.Route(base + boxes[2], {FakeServices::Reply(200, R"([{"id":"T3","type":"TOWER","lat":37.5,"lon":-82}])")});
    EXPECT_TRUE(AreaFilter::FetchItems("obstacle?format=json").empty());
    const std::string printed = db.Printed();
    EXPECT_NE(printed.find("No information was obtained, so this says nothing about actual conditions."),
              std::string::npos)
        << printed;
    EXPECT_EQ(services.CountOf(base + boxes[2]), 0);
}

TEST(AreaFilter, FetchItemsSkipsEmptyAnswersAndNeedsABox) {
    AreaDatabase db;
    FakeServices::Session services;
    WebData::ClearCache();
    setNear(36, -84, "KTRI", 25);
    const std::string address =
        "https://aviationweather.gov/api/data/feature?format=json&bbox=" + AreaFilter::QueryBoxes()[0];
    services.Route(address, {FakeServices::Reply(200, "  \n")});
    EXPECT_TRUE(AreaFilter::FetchItems("feature?format=json").empty());
    EXPECT_EQ(db.Printed(), "");
    EXPECT_EQ(services.CountOf(address), 1);
    services.ClearRequests();
    AreaFilter::Filter.kind = "";
    EXPECT_TRUE(AreaFilter::FetchItems("feature?format=json").empty());
    EXPECT_TRUE(services.Requests().empty());
}

TEST(AreaFilter, TypeWordsMatchByContainment) {
    struct Case { const char* line; const char* type; bool allowed; };
    const Case cases[] = {
        {"feature --type tower,bldg", "TOWER", true},      {"feature --type tower,bldg", "Bldg", true},
        {"feature --type tower,bldg", "STACK", false},     {"feature --type tower,bldg", "", false},
        {"feature --type \"tower, bldg\"", "bldg", true},  {"feature --type ,,", "STACK", true},
        {"feature", "", true},                             {"feature --type ow", "TOWER", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AreaFilter::TypeAllowed(c.type, AreaFilter::TypeList(CommandParser::Parse(c.line))), c.allowed)
            << c.line << " / " << c.type;
    EXPECT_EQ(AreaFilter::TypeList(CommandParser::Parse("feature --type \" Tower , ,bldg\"")),
              (std::vector<std::string>{"Tower", "bldg"}));
}
