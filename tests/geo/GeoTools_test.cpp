/*
 * Checks the geometry helpers of GeoTools: great-circle distances and bearings, compass points,
 * query boxes, position text, coordinate parsing and reading, distances from points to lines and
 * outlines, point-in-polygon tests and longitude handling across the 180th meridian. DistanceNM
 * follows a sphere whose radius is 3440.065 NM. The polyline and outline distances use a flat
 * measure of 60 NM per degree, with east-west steps scaled by the cosine of the latitude. Outlines
 * whose longitudes jump across the meridian are read as taking the short way across it.
 */
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two fixed positions about 198 NM apart give a long case that lies along no axis, for both
// distances and bearings.
constexpr double ktriLat = 36.4797, ktriLon = -82.3989;
constexpr double katlLat = 33.6297, katlLon = -84.4422;

}  // namespace

// 3440.065 × π / 180 is one degree of arc, about 60.04 NM, which is why one degree of latitude
// expects 60.04; half a turn, 3440.065 × π, is the farthest two points can lie apart. Each pair is
// measured both ways, and a point against itself must give exactly 0.
TEST(GeoTools, GreatCircleDistances) {
    struct Case { double lat1, lon1, lat2, lon2, nm, tolerance; };
    const Case cases[] = {
        {ktriLat, ktriLon, katlLat, katlLon, 198.39, 0.01},
        {36.47, -82.40, katlLat, katlLon, 197.87, 0.01},
        {0, 0, 0, 1, 3440.065 * 3.141592653589793 / 180, 1e-9},
        {0, 0, 1, 0, 60.04, 0.01},
        {ktriLat, ktriLon, ktriLat, ktriLon, 0, 0},
        {0, 0, 0, 180, 3440.065 * 3.141592653589793, 1e-6},
        {90, 0, -90, 0, 3440.065 * 3.141592653589793, 1e-6},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(GeoTools::DistanceNM(c.lat1, c.lon1, c.lat2, c.lon2), c.nm, c.tolerance)
            << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
        EXPECT_NEAR(GeoTools::DistanceNM(c.lat2, c.lon2, c.lat1, c.lon1), c.nm, c.tolerance) << "reversed";
    }
    EXPECT_EQ(GeoTools::DistanceNM(ktriLat, ktriLon, ktriLat, ktriLon), 0);
}

// Bearings are initial true courses from 0 to 360, and a point against itself gives 0. The two
// directions between one pair are not 180 apart (211.0 out, 29.8 back) because a great-circle
// course changes along the way.
TEST(GeoTools, InitialTrueBearings) {
    struct Case { double lat1, lon1, lat2, lon2, bearing; };
    const Case cases[] = {
        {0, 0, 1, 0, 0},   {0, 0, 0, 1, 90}, {0, 0, -1, 0, 180}, {0, 0, 0, -1, 270},
        {0, 0, 0, 0, 0},   {ktriLat, ktriLon, katlLat, katlLon, 211.0008},
        {katlLat, katlLon, ktriLat, ktriLon, 29.8}, {36.5, -82.4, 36.5, -82.4, 0},
    };
    for (const auto& c : cases) {
        double bearing = GeoTools::BearingDegrees(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(bearing, c.bearing, 0.1) << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
        EXPECT_GE(bearing, 0);
        EXPECT_LE(bearing, 360);
    }
}

// The comparison is exact: 180 from the north pole and 0 from the south pole, for each of three
// pole longitudes, and the compass point must be S or N to match.
TEST(GeoTools, FromAPoleEveryDirectionIsOne) {
    // From 90,0 a point to the south once read "330 NNW": the formula turned on the rounding of cos 90.
    struct Case { double poleLat, lat2, lon2, bearing; };
    const Case cases[] = {
        {90, 0, 0, 180},      {90, 36.48, -82.4, 180}, {90, -45, 179.9, 180}, {90, 89.9, 120, 180},
        {-90, 0, 0, 0},       {-90, 36.48, -82.4, 0},  {-90, 45, -179.9, 0},  {-90, -89.9, 60, 0},
    };
    for (const auto& c : cases)
        for (double poleLon : {0.0, 45.0, -170.0}) {
            const double bearing = GeoTools::BearingDegrees(c.poleLat, poleLon, c.lat2, c.lon2);
            EXPECT_EQ(bearing, c.bearing) << c.poleLat << "," << poleLon << " to " << c.lat2 << "," << c.lon2;
            EXPECT_EQ(GeoTools::CompassPoint(bearing), c.bearing == 180 ? "S" : "N");
        }
}

// A bearing that is NaN, infinite or huge maps to N rather than to an undefined sector.
TEST(GeoTools, CompassPointOfNoNumberIsNorth) {
    for (double bearing : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300})
        EXPECT_EQ(GeoTools::CompassPoint(bearing), "N") << bearing;
}

// The sixteen points split the circle into 22.5-degree sectors centred on each point. N runs to
// 11.25, so 11.24 is N and 11.26 is NNE; NNW ends at 348.75, and 360 wraps back to N.
TEST(GeoTools, CompassPoints) {
    struct Case { double bearing; const char* point; };
    const Case cases[] = {
        {0, "N"},        {11.24, "N"},   {11.26, "NNE"}, {22.5, "NNE"}, {45, "NE"},     {67.5, "ENE"},
        {90, "E"},       {112.5, "ESE"}, {135, "SE"},    {157.5, "SSE"}, {180, "S"},    {202.5, "SSW"},
        {211, "SSW"},    {225, "SW"},    {247.5, "WSW"}, {270, "W"},    {292.5, "WNW"}, {315, "NW"},
        {337.5, "NNW"},  {348.74, "NNW"}, {348.76, "N"}, {354, "N"},    {359.9, "N"},   {360, "N"},
    };
    for (const auto& c : cases) EXPECT_EQ(GeoTools::CompassPoint(c.bearing), c.point) << c.bearing;
}

// The box is lat0,lon0,lat1,lon1 with four decimals, and its half-height is radius / 60 degrees:
// 25 NM gives 0.4167, so 36.4797 spans 36.063 to 36.8964. The half-width divides that by the
// cosine of the latitude, 0.4167 / cos 36.48 ≈ 0.5182, giving -82.9171 to -81.8807. Edges are
// clamped at ±90 and ±180 rather than wrapped, and near a pole the half-width stays at 41.6667. A
// zero radius gives a box of one point, and 12,000 NM gives the whole globe.
TEST(GeoTools, QueryBoxes) {
    struct Case { double lat, lon, radius; const char* box; };
    const Case cases[] = {
        {36.4797, -82.3989, 25, "36.063,-82.9171,36.8964,-81.8807"},
        {89.9, 0, 25, "89.4833,-41.6667,90,41.6667"},
        {0, 0, 25, "-0.4167,-0.4167,0.4167,0.4167"},
        {36.5, 179.9, 25, "36.0833,179.3817,36.9167,180"},
        {-89.9, -179.9, 25, "-90,-180,-89.4833,-138.2333"},
        {45, 10, 0, "45,10,45,10"},
        {0, 0, 60 * 200, "-90,-180,90,180"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeoTools::BoundingBox(c.lat, c.lon, c.radius), c.box) << c.lat << "," << c.lon << " " << c.radius;
}

// BoxRanges reorders a box string into its latitude range and then its longitude range. Three
// numbers, or an empty string, give an empty list.
TEST(GeoTools, BoxRangesComeLatitudesFirst) {
    struct Case { const char* box; std::vector<double> ranges; };
    const Case cases[] = {
        {"36.063,-82.9171,36.8964,-81.8807", {36.063, 36.8964, -82.9171, -81.8807}},
        {"-90,-180,90,180", {-90, 90, -180, 180}},
        {"36.063,-82.9171,36.8964", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(GeoTools::BoxRanges(c.box), c.ranges) << c.box;
}

// Every text is 18 characters long: latitude in two integer digits and longitude in three,
// zero-padded, each with four decimals and a hemisphere letter. Zero counts as N and E, and
// 33.62966 rounds to 33.6297.
TEST(GeoTools, PositionTexts) {
    struct Case { double lat, lon; const char* text; };
    const Case cases[] = {
        {36.4797, -82.3989, "36.4797N 082.3989W"}, {-5, 120.5, "05.0000S 120.5000E"},
        {-5.5, -0.25, "05.5000S 000.2500W"},       {0, 0, "00.0000N 000.0000E"},
        {90, 180, "90.0000N 180.0000E"},           {-90, -180, "90.0000S 180.0000W"},
        {33.62966, -84.44224, "33.6297N 084.4422W"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GeoTools::FormatLatLon(c.lat, c.lon), c.text) << c.lat << "," << c.lon;
        EXPECT_EQ(GeoTools::FormatLatLon(c.lat, c.lon).size(), 18u) << c.text;
    }
}

// IsCoordinatePair checks only the shape: two numbers separated by one comma, with spaces around
// them allowed. 95,200 passes although it lies off the globe, while a hexadecimal number, a
// semicolon, a bare exponent or a sign set apart from its digits fails.
TEST(GeoTools, CoordinatePairs) {
    struct Case { const char* text; bool pair; };
    const Case cases[] = {
        {"36.5,-82.4", true},  {" 36.5 , -82.4 ", true}, {"95,200", true},     {"+36.5,-82.4", true},
        {"3.65e1,-8.24E1", true}, {".5,5.", true},       {"KTRI", false},      {"36.5", false},
        {"36.5,-82.4,1", false}, {"36.5,abc", false},    {"36.5,", false},     {",", false},
        {"", false},           {"36,5,-82,4", false},    {"1e,2", false},      {"0x10,5", false},
        {"36.5;-82.4", false}, {"- 36.5,82", false},
    };
    for (const auto& c : cases) EXPECT_EQ(GeoTools::IsCoordinatePair(c.text), c.pair) << "'" << c.text << "'";
}

TEST(GeoTools, PointsOfServiceRowsOnTheGlobe) {
    struct Case { const char* row; double lat, lon; bool onGlobe; };
    const Case cases[] = {
        {R"({"lat":36.5,"lon":-82.4})", 36.5, -82.4, true},
        {R"({"LAT":"36.5","Lon":"-82.4"})", 36.5, -82.4, true},
        {R"({"lat":90,"lon":-180})", 90, -180, true},
        {R"({"lat":-90,"lon":180})", -90, 180, true},
        {R"({"lat":90.5,"lon":-82.4})", 0, -82.4, false},
        {R"({"lat":36.5,"lon":-180.5})", 36.5, 0, false},
        // East-about, as outlines across the 180th meridian are written: less a turn.
        {R"({"lat":51,"lon":182.5})", 51, -177.5, true},
        {R"({"lat":51,"lon":360})", 51, 0, true},
        {R"({"lat":51,"lon":360.5})", 51, 0, false},
        {R"({"lat":318.683,"lon":-90.5})", 0, -90.5, false},
        {R"({"lat":1e300,"lon":-82.4})", 0, -82.4, false},
        {R"({"lat":-1e300,"lon":-82.4})", 0, -82.4, false},
        {R"({"lat":"1e300","lon":"3e15"})", 0, 0, false},
        {R"({"lat":"nan","lon":"inf"})", 0, 0, false},
        {R"({"lat":null,"lon":"x"})", 0, 0, false},
        {R"({"lon":-82.4})", 0, -82.4, false},
        {R"([36.5,-82.4])", 0, 0, false},
    };
    for (const auto& c : cases) {
        double lat = -1, lon = -1;
        EXPECT_EQ(GeoTools::ReadPoint(nlohmann::json::parse(c.row), lat, lon), c.onGlobe) << c.row;
        EXPECT_EQ(lat, c.lat) << c.row;
        EXPECT_EQ(lon, c.lon) << c.row;
    }
    EXPECT_FALSE(GeoTools::OnGlobe(std::nan(""), 0));
    EXPECT_FALSE(GeoTools::OnGlobe(0, std::nan("")));
}

// The distance and the nearest point come back together, at 60 NM per degree: one degree north of
// the middle of a leg along the equator is 60 NM. A point past either end is measured to that end.
// A line of fewer than two vertices gives -1 and leaves the outputs untouched.
TEST(GeoTools, DistanceToAPolyline) {
    struct Case {
        const char* what;
        double lat, lon;
        std::vector<double> lats, lons;
        double distance, nearLat, nearLon;
    };
    const Case cases[] = {
        {"beside the middle of a leg", 1, 0.5, {0, 0}, {0, 1}, 60, 0, 0.5},
        {"beyond the end of a leg", 0, 2, {0, 0}, {0, 1}, 60, 0, 1},
        {"before the start of a leg", 0, -1, {0, 0}, {0, 1}, 60, 0, 0},
        {"on the line", 0, 0.25, {0, 0}, {0, 1}, 0, 0, 0.25},
        {"zero-length leg", 1, 0, {0, 0}, {0, 0}, 60, 0, 0},
        {"second leg nearer", 0.5, 2.5, {0, 0, 1}, {0, 2, 2}, 30 * std::cos(0.5 * 3.141592653589793 / 180), 0.5, 2},
    };
    // In the last case the point 0.5,2.5 lies half a degree of longitude east of the second leg
    // along longitude 2, at latitude 0.5, so its distance is 30 × cos 0.5 degrees.
    for (const auto& c : cases) {
        double nearLat = -999, nearLon = -999;
        double distance = GeoTools::DistanceToPolyline(c.lat, c.lon, c.lats, c.lons, nearLat, nearLon);
        EXPECT_NEAR(distance, c.distance, 1e-6) << c.what;
        EXPECT_NEAR(nearLat, c.nearLat, 1e-9) << c.what;
        EXPECT_NEAR(nearLon, c.nearLon, 1e-9) << c.what;
    }
    for (const auto& lats : {std::vector<double>{}, std::vector<double>{1}}) {
        double nearLat = 7, nearLon = 8;
        EXPECT_EQ(GeoTools::DistanceToPolyline(0, 0, lats, lats, nearLat, nearLon), -1) << lats.size() << " vertices";
        EXPECT_EQ(nearLat, 7);
        EXPECT_EQ(nearLon, 8);
    }
    // East-west distances shrink with the cosine of the latitude.
    double nearLat, nearLon;
    // The line runs along longitude 1; at 60N one degree of longitude is 60 × cos 60 = 30 NM.
    EXPECT_NEAR(GeoTools::DistanceToPolyline(60, 0, {0, 90}, {1, 1}, nearLat, nearLon), 30, 1e-6);
}

// DistanceToOutline closes an area from its last corner to its first, but leaves a line open. The
// point 51.9,169 lies one degree west of the closing side at 170E, so the area is 60 × cos 51.9 NM
// away. As a line, the nearest point is the corner 50,170, which lies 1.9 degrees (114 NM) south,
// so the distance is the hypotenuse of the two.
TEST(GeoTools, DistanceToAnOutline) {
    // Drawn from 170E across the 180th meridian to 170W, its first corner not repeated.
    const std::vector<double> lats{50, 50, 54, 54};
    const std::vector<double> lons{170, -170, -170, 170};
    const double westOfClosingSide = 60 * std::cos(51.9 * 3.141592653589793 / 180);
    struct Case { const char* what; bool isLine; double distance, nearLat, nearLon; };
    const Case cases[] = {
        {"an area's closing side counts", false, westOfClosingSide, 51.9, 170},
        {"a line's ends stay apart", true, std::hypot(westOfClosingSide, 114), 50, 170},
    };
    for (const auto& c : cases) {
        double nearLat = -999, nearLon = -999;
        EXPECT_NEAR(GeoTools::DistanceToOutline(51.9, 169, lats, lons, c.isLine, nearLat, nearLon), c.distance, 1e-6)
            << c.what;
        EXPECT_NEAR(nearLat, c.nearLat, 1e-9) << c.what;
        EXPECT_NEAR(nearLon, c.nearLon, 1e-9) << c.what;
    }
    double nearLat = 7, nearLon = 8;
    // A single corner makes no edge, so the result is -1 and the nearest point keeps its earlier
    // value.
    EXPECT_EQ(GeoTools::DistanceToOutline(0, 0, {1}, {1}, false, nearLat, nearLon), -1) << "one corner has no edge";
    EXPECT_EQ(nearLat, 7);
}

// NearestLeg returns the 0-based index of the nearest leg and sets the distance, or -1 for both
// when there is no leg. On a tie, as at a vertex shared by two legs, the earlier leg wins. In the
// first case the point is 0.1 degree north of the first leg, which is 6 NM.
TEST(GeoTools, NearestLegs) {
    struct Case { const char* what; double lat, lon; std::vector<double> lats, lons; std::int64_t leg; double distance; };
    const Case cases[] = {
        {"first leg", 0.1, 0.5, {0, 0, 1}, {0, 1, 1}, 0, 6},
        {"second leg", 0.5, 1.1, {0, 0, 1}, {0, 1, 1}, 1, 6},
        {"a tie keeps the earlier leg", 0, 0, {1, 1, -1}, {-1, 1, 1}, 0, 60},
        {"both legs nearest at their shared vertex", 1, 1, {0, 0, 0}, {0, 1, 2}, 0, 60},
        {"no leg", 0, 0, {0}, {0}, -1, -1},
        {"no vertex", 0, 0, {}, {}, -1, -1},
    };
    for (const auto& c : cases) {
        double distance = 12345;
        EXPECT_EQ(GeoTools::NearestLeg(c.lat, c.lon, c.lats, c.lons, distance), c.leg) << c.what;
        EXPECT_NEAR(distance, c.distance, 0.01) << c.what;
    }
}

// NearPolyline counts a point exactly at the radius as near: 0.5,0.5 is 30 NM from the leg along
// the equator, so a radius of 30 passes and 29.9 fails. A line with fewer than two vertices is
// never near.
TEST(GeoTools, NearAPolyline) {
    struct Case { const char* what; double lat, lon, radius; std::vector<double> lats, lons; bool near; };
    const Case cases[] = {
        {"inside the radius", 0.5, 0.5, 31, {0, 0}, {0, 1}, true},
        {"exactly on the radius", 0.5, 0.5, 30, {0, 0}, {0, 1}, true},
        {"outside the radius", 0.5, 0.5, 29.9, {0, 0}, {0, 1}, false},
        {"near the second leg only", 0.5, 1.05, 5, {0, 0, 1}, {0, 1, 1}, true},
        {"beyond the end", 0, 1.5, 29, {0, 0}, {0, 1}, false},
        {"single vertex", 0, 0, 100, {0}, {0}, false},
        {"empty", 0, 0, 100, {}, {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(GeoTools::NearPolyline(c.lat, c.lon, c.lats, c.lons, c.radius), c.near) << c.what;
}

// PointInPolygon must accept an outline with or without its first vertex repeated, in either
// direction, and must handle the concave L. An empty outline contains nothing.
TEST(GeoTools, PointsInPolygons) {
    const std::vector<double> squareLats{0, 0, 2, 2}, squareLons{0, 2, 2, 0};
    const std::vector<double> closedLats{0, 0, 2, 2, 0}, closedLons{0, 2, 2, 0, 0};
    const std::vector<double> reversedLats{0, 2, 2, 0}, reversedLons{0, 0, 2, 2};
    // An L shape: the notch at the upper right is outside.
    const std::vector<double> lLats{0, 0, 1, 1, 2, 2}, lLons{0, 2, 2, 1, 1, 0};
    struct Case { const char* what; double lat, lon; const std::vector<double>& lats; const std::vector<double>& lons; bool inside; };
    const std::vector<double> none;
    const Case cases[] = {
        {"centre of a square", 1, 1, squareLats, squareLons, true},
        {"centre, first vertex repeated", 1, 1, closedLats, closedLons, true},
        {"centre, other direction", 1, 1, reversedLats, reversedLons, true},
        {"outside east", 1, 3, squareLats, squareLons, false},
        {"outside north", 3, 1, squareLats, squareLons, false},
        {"outside west", 1, -0.5, squareLats, squareLons, false},
        {"inside the L", 0.5, 1.5, lLats, lLons, true},
        {"in the notch of the L", 1.5, 1.5, lLats, lLons, false},
        {"empty polygon", 0, 0, none, none, false},
    };
    for (const auto& c : cases) EXPECT_EQ(GeoTools::PointInPolygon(c.lat, c.lon, c.lats, c.lons), c.inside) << c.what;
}

// LongitudeNear shifts a longitude by whole turns to lie within 180 degrees of the reference:
// -176.646 near 170 becomes 183.354, and 530 near 0 becomes 170. An exact 180 or -180 is left as
// given. NormalLongitude brings a value back into -180 to 180.
TEST(GeoTools, LongitudesAcrossTheAntimeridian) {
    struct Case { double lon, reference, near; };
    const Case cases[] = {
        {-176.646, 170, 183.354}, {170, -176.646, -190}, {179, -179, -181}, {-82.4, 170, 277.6},
        {10, 0, 10},              {180, 0, 180},          {-180, 0, -180}, {530, 0, 170},
        {-900, -82, -180},        {0, 179, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GeoTools::LongitudeNear(c.lon, c.reference), c.near, 1e-9) << c.lon << " near " << c.reference;
    EXPECT_NEAR(GeoTools::NormalLongitude(190), -170, 1e-9);
    EXPECT_NEAR(GeoTools::NormalLongitude(-183.354), 176.646, 1e-9);
    EXPECT_DOUBLE_EQ(GeoTools::NormalLongitude(-82.4), -82.4);

    // ContinuousLongitudes places each vertex within 180 degrees of the one before, so an outline
    // stays continuous across the meridian, running eastward above 180 or westward below -180. A
    // NaN vertex stays NaN, and the next vertex is placed against the last number. LongitudeExtent
    // gives the west and east bounds of that continuous run and fails when there is no number.
    struct Outline { const char* what; std::vector<double> lons; std::vector<double> continuous; double west, east; };
    const Outline outlines[] = {
        {"across the meridian", {170, -170, -170, 170}, {170, 190, 190, 170}, 170, 190},
        {"across it westward", {-175, 175, 178}, {-175, -185, -182}, -185, -175},
        {"not across it", {-100, -90, -95}, {-100, -90, -95}, -100, -90},
        {"a vertex that is no number", {170, std::nan(""), -170}, {170, std::nan(""), 190}, 170, 190},
    };
    for (const auto& o : outlines) {
        const std::vector<double> continuous = GeoTools::ContinuousLongitudes(o.lons);
        ASSERT_EQ(continuous.size(), o.continuous.size()) << o.what;
        for (std::size_t i = 0; i < continuous.size(); ++i)
            if (std::isnan(o.continuous[i])) EXPECT_TRUE(std::isnan(continuous[i])) << o.what << " " << i;
            else EXPECT_NEAR(continuous[i], o.continuous[i], 1e-9) << o.what << " " << i;
        double west = 0, east = 0;
        ASSERT_TRUE(GeoTools::LongitudeExtent(o.lons, west, east)) << o.what;
        EXPECT_NEAR(west, o.west, 1e-9) << o.what;
        EXPECT_NEAR(east, o.east, 1e-9) << o.what;
    }
    double west = 1, east = 2;
    EXPECT_FALSE(GeoTools::LongitudeExtent({}, west, east));
    EXPECT_FALSE(GeoTools::LongitudeExtent({std::nan("")}, west, east));

    // WithinLongitudes compares in the continuous frame, so -176.646 falls within 170 to 190 while
    // 165 and -165 fall outside it.
    struct Within { double lon, west, east; bool inside; };
    const Within withins[] = {
        {-176.646, 170, 190, true}, {175, 170, 190, true}, {165, 170, 190, false}, {-165, 170, 190, false},
        {-82.4, 170, 190, false},   {-95, -100, -90, true}, {-89, -100, -90, false},
    };
    for (const auto& w : withins)
        EXPECT_EQ(GeoTools::WithinLongitudes(w.lon, w.west, w.east), w.inside) << w.lon << " in " << w.west << ".." << w.east;
}

// A SIGMET over the Aleutians with corners (50,170) (50,-170) (54,-170) (54,170).
const std::vector<double> aleutianLats{50, 50, 54, 54};
const std::vector<double> aleutianLons{170, -170, -170, 170};

// Points on either side of the meridian, and points on it written as 180 or -180, fall inside.
// Points at 0 degrees and at Tri-Cities, where a reading round the globe would put the outline,
// fall outside.
TEST(GeoTools, OutlinesAcrossTheAntimeridian) {
    struct Inside { const char* what; double lat, lon; bool inside; };
    const Inside points[] = {
        {"Adak, west of the meridian", 51.878, -176.646, true},
        {"Shemya, east of it", 52.72, 174.12, true},
        {"on the meridian", 52, 180, true},
        {"on it, written -180", 52, -180, true},
        {"west of the outline", 52, 168, false},
        {"east of the outline", 52, -168, false},
        {"north of it", 55, 180, false},
        {"Tri-Cities, under the plain-degree outline", 36.48, -82.4, false},
        {"0 degrees", 52, 0, false},
    };
    for (const auto& p : points)
        EXPECT_EQ(GeoTools::PointInPolygon(p.lat, p.lon, aleutianLats, aleutianLons), p.inside) << p.what;

    struct Edge { const char* what; double lat, lon; std::vector<double> lats, lons; double distance, nearLat, nearLon; };
    const double cos52 = std::cos(52 * 3.141592653589793 / 180);
    // 52,-168 lies two degrees of longitude east of the side at -170, which is 120 × cos 52 NM. A
    // point at 49N is one degree, 60 NM, south of the southern side, whichever side of the
    // meridian it lies on.
    const Edge edges[] = {
        {"east of the outline", 52, -168, aleutianLats, aleutianLons, 120 * cos52, 52, -170},
        {"west of the outline closed by its first corner", 52, 168, {50, 50, 54, 54, 50}, {170, -170, -170, 170, 170},
         120 * cos52, 52, 170},
        {"south of the meridian's crossing", 49, 179, aleutianLats, aleutianLons, 60, 50, 179},
        {"south of it, the other side", 49, -179, aleutianLats, aleutianLons, 60, 50, -179},
        {"a line across the meridian", 49, -179.5, {50, 50}, {179, -179}, 60, 50, -179.5},
    };
    for (const auto& e : edges) {
        double nearLat = 0, nearLon = 0;
        EXPECT_NEAR(GeoTools::DistanceToPolyline(e.lat, e.lon, e.lats, e.lons, nearLat, nearLon), e.distance, 1e-6)
            << e.what;
        EXPECT_NEAR(nearLat, e.nearLat, 1e-9) << e.what;
        EXPECT_NEAR(nearLon, e.nearLon, 1e-9) << e.what;
    }
    double nearLat = 0, nearLon = 0;
    EXPECT_GT(GeoTools::DistanceToPolyline(36.48, -82.4, aleutianLats, aleutianLons, nearLat, nearLon), 3000)
        << "no edge runs round the globe past Tri-Cities";

    // A point half a degree south of a line across the meridian is 30 NM from it, so it is near
    // within 31 NM; the same point at 0 degrees is not.
    EXPECT_TRUE(GeoTools::NearPolyline(49.5, -179.5, {50, 50}, {179, -179}, 31));
    EXPECT_FALSE(GeoTools::NearPolyline(49.5, 0, {50, 50}, {179, -179}, 31));
    double distance = 0;
    // A route north along 179W, then west across the meridian to 170E.
    EXPECT_EQ(GeoTools::NearestLeg(51, 179.9, {50, 52, 52}, {-179, -179, 170}, distance), 0);
    // The point at 179.9E is 1.1 degrees of longitude from the first leg along 179W, measured
    // across the meridian, so leg 0 is nearest at 1.1 × 60 × cos 51 NM.
    EXPECT_NEAR(distance, 1.1 * 60 * std::cos(51 * 3.141592653589793 / 180), 1e-6);
}
