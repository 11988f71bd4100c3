/*
 * Checks the planar segment tests GeoTools builds on. SegmentSide gives a signed cross product,
 * and SegmentsCross accepts only proper crossings. SegmentTouchesLine counts any shared point with
 * an open or closed outline, and SegmentTouchesPolygon also counts a leg with an end inside.
 * Points are passed latitude first, with an outline's vertices in two parallel vectors. Most cases
 * run in both directions, since no answer may depend on which end or which segment comes first,
 * and outlines that jump across the 180th meridian are checked to take the short way across it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geo/GeoToolsArea.h"
#include "geo/RouteCornerCases.h"

namespace {

// A segment with a coordinate that is no number must never be reported as crossing.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// A square advisory from 35N to 37N and 85W to 83W, listed without its first vertex again.
const std::vector<double> squareLats{35, 35, 37, 37};
const std::vector<double> squareLons{-85, -83, -83, -85};

}  // namespace

// The value is (x2-x1)(y3-y1) - (y2-y1)(x3-x1): positive when the third point lies left of the
// line from the first point to the second, negative when it lies right, and zero when the three
// points are collinear.
TEST(GeoToolsSegments, SideIsTheSignedCrossProduct) {
    struct Case { double x1, y1, x2, y2, x3, y3, expected; };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 1, 1},     // left of an eastward line
        {0, 0, 1, 0, 0, -1, -1},   // right of it
        {0, 0, 1, 0, 5, 0, 0},     // on the line
        {1, 2, 4, 6, 3, -1, -17},  // (3)(-3) - (4)(2)
        {0, 0, 0, 0, 3, 4, 0},     // a line of no length
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeoTools::SegmentSide(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.expected)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " " << c.x3 << "," << c.y3;
}

// A crossing counts only when each segment's ends lie strictly on opposite sides of the other
// segment. A shared end, an end resting on the other segment, a collinear overlap, a zero-length
// segment and a NaN coordinate all give false.
TEST(GeoToolsSegments, OnlyProperCrossingsCount) {
    // Points are latitude, longitude; A-B is the first segment and C-D the second.
    struct Case { const char* name; double latA, lonA, latB, lonB, latC, lonC, latD, lonD; bool crosses; };
    // In "would cross beyond the second's end" the two lines meet past D. Straddling on one side
    // alone is therefore not enough: both segments must straddle each other.
    const Case cases[] = {
        {"an X", 0, 0, 2, 2, 0, 2, 2, 0, true},
        {"a plus sign", 1, 0, 1, 4, 0, 2, 2, 2, true},
        {"parallel", 0, 0, 0, 4, 1, 0, 1, 4, false},
        {"apart on one line's extension", 0, 0, 1, 1, 3, 0, 2, 5, false},
        {"shared end point", 0, 0, 1, 1, 1, 1, 0, 2, false},
        {"end point on the other segment", 1, 0, 1, 4, 1, 2, 3, 2, false},
        {"end point of the second on the first", 1, 2, 3, 2, 1, 0, 1, 4, false},
        {"overlapping on one line", 0, 0, 0, 4, 0, 2, 0, 6, false},
        {"first segment is one point", 1, 1, 1, 1, 0, 0, 2, 2, false},
        {"second segment is one point", 0, 0, 2, 2, 1, 1, 1, 1, false},
        {"would cross beyond the second's end", 0, 0, 2, 2, 0, 2, 1.5, 1.9, false},
        {"not a number", 0, notANumber, 2, 2, 0, 2, 2, 0, false},
        {"crossing just inside the ends", 0, 0, 2, 2, 1.999, 0, 0, 1.999, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GeoTools::SegmentsCross(c.latA, c.lonA, c.latB, c.lonB, c.latC, c.lonC, c.latD, c.lonD), c.crosses)
            << c.name;
        // The answer does not depend on the order of the two segments.
        EXPECT_EQ(GeoTools::SegmentsCross(c.latC, c.lonC, c.latD, c.lonD, c.latA, c.lonA, c.latB, c.lonB), c.crosses)
            << c.name << " (segments swapped)";
    }
}

// SegmentTouchesLine is looser than SegmentsCross: touching a vertex, running along an edge or
// ending on an edge all count. The last argument closes the outline with an edge from the last
// vertex back to the first; with false the outline is an open line. Fewer than two vertices make
// no edge, so they are never touched.
TEST(GeoToolsSegments, SegmentAgainstOpenAndClosedLines) {
    struct Case {
        const char* name;
        double lat1, lon1, lat2, lon2;
        std::vector<double> lats, lons;
        bool open, closed;
    };
    // The square's first vertex is not repeated, so its western side from 37,-85 to 35,-85 exists
    // only when the outline is closed. Legs meeting only that side give false when open and true
    // when closed.
    const Case cases[] = {
        {"no vertex", 0, 0, 2, 2, {}, {}, false, false},
        {"one vertex on the segment", 0, 0, 2, 2, {1}, {1}, false, false},
        {"crosses the eastern edge", 36, -84, 36, -82, squareLats, squareLons, true, true},
        // Only the closing edge (37,-85)-(35,-85) lies across this leg.
        {"crosses only the closing edge", 36, -86, 36, -84.5, squareLats, squareLons, false, true},
        {"wholly inside crosses no edge", 36, -84.5, 36.5, -83.5, squareLats, squareLons, false, false},
        {"far away", 10, 10, 11, 11, squareLats, squareLons, false, false},
        // A point in common is enough: a vertex, a stretch of an edge, an end on an edge.
        {"runs along an edge", 35, -86, 35, -82, squareLats, squareLons, true, true},
        {"through two corners", 34, -86, 38, -82, squareLats, squareLons, true, true},
        {"through the first corner only", 34, -86, 36, -84, squareLats, squareLons, true, true},
        {"ends on an edge", 36, -86, 36, -85, squareLats, squareLons, false, true},
        {"starts at a corner and leads away", 37, -83, 38, -82, squareLats, squareLons, true, true},
        {"passes just beside a corner", 36, -86.01, 38, -84.01, squareLats, squareLons, false, false},
        {"two vertices, one edge", 0, 1, 2, 1, {1, 1}, {0, 2}, true, true},
        {"crosses a bent line at its bend", 36, -86, 36, -82, {35, 36, 37}, {-85, -84, -85}, true, true},
        {"one point, itself a vertex", 1, 0, 1, 0, {1, 1}, {0, 2}, true, true},
    };
    // A leg wholly inside the square touches no edge here. Only SegmentTouchesPolygon, below,
    // counts such a leg.
    for (const auto& c : cases) {
        EXPECT_EQ(GeoTools::SegmentTouchesLine(c.lat1, c.lon1, c.lat2, c.lon2, c.lats, c.lons, false), c.open)
            << c.name << " (open)";
        EXPECT_EQ(GeoTools::SegmentTouchesLine(c.lat1, c.lon1, c.lat2, c.lon2, c.lats, c.lons, true), c.closed)
            << c.name << " (closed)";
    }
}

// SegmentTouchesPolygon is true when either end of the leg lies inside the outline or the leg
// touches the closed outline. An empty polygon is never touched.
TEST(GeoToolsSegments, LegAgainstPolygon) {
    // A diamond with corners at 36N 86W, 37N 85W, 36N 84W and 35N 85W.
    const std::vector<double> diamondLats{36, 37, 36, 35};
    const std::vector<double> diamondLons{-86, -85, -84, -85};
    struct Case {
        const char* name;
        double lat1, lon1, lat2, lon2;
        const std::vector<double>& lats;
        const std::vector<double>& lons;
        bool touches;
    };
    const std::vector<double> none;
    // The diamond puts corners where a leg meets the outline at a single point. A leg along 37N
    // touching the corner 37,-85 counts, while a leg 0.01 degree north of it does not.
    const Case cases[] = {
        {"wholly inside", 36, -84.5, 36.5, -83.5, squareLats, squareLons, true},
        {"first end inside", 36, -84, 40, -80, squareLats, squareLons, true},
        {"second end inside", 40, -80, 36, -84, squareLats, squareLons, true},
        {"passes through", 36, -87, 36, -81, squareLats, squareLons, true},
        {"ends just inside the western edge", 36, -86, 36, -84.9, squareLats, squareLons, true},
        {"misses", 38, -87, 38, -81, squareLats, squareLons, false},
        {"enters and leaves through two corners", 36, -87, 36, -83, diamondLats, diamondLons, true},
        {"from corner to corner through the middle", 36, -86, 36, -84, diamondLats, diamondLons, true},
        {"past one corner outside", 37, -86, 37, -84, diamondLats, diamondLons, true},
        {"beside a corner", 37.01, -86, 37.01, -84, diamondLats, diamondLons, false},
        {"passes through the diamond's sides", 35.5, -87, 36.5, -83, diamondLats, diamondLons, true},
        {"no polygon", 36, -87, 36, -81, none, none, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeoTools::SegmentTouchesPolygon(c.lat1, c.lon1, c.lat2, c.lon2, c.lats, c.lons), c.touches)
            << c.name;
}

// Each leg of the route alone, in either direction, touches the area when it
// is one of the case's legs.
TEST(GeoToolsSegments, LegsThroughCornersAndAlongSides) {
    // Each case's outline is a list of latitude, longitude pairs, split here into the two parallel
    // vectors that SegmentTouchesPolygon takes.
    for (const RouteCornerCases::Case& c : RouteCornerCases::Cases()) {
        std::vector<double> lats, lons;
        for (const auto& [lat, lon] : c.outline) {
            lats.push_back(lat);
            lons.push_back(lon);
        }
        const RouteCornerCases::Outline points = RouteCornerCases::Waypoints(c);
        // Legs are numbered from 1, with leg n running from waypoint n-1 to waypoint n, to match
        // the numbers in the case's legs list. Every leg not listed must miss the area.
        for (std::size_t leg = 1; leg < points.size(); ++leg) {
            const auto& [lat1, lon1] = points[leg - 1];
            const auto& [lat2, lon2] = points[leg];
            const bool wanted = std::find(c.legs.begin(), c.legs.end(), static_cast<int>(leg)) != c.legs.end();
            EXPECT_EQ(GeoTools::SegmentTouchesPolygon(lat1, lon1, lat2, lon2, lats, lons), wanted)
                << c.name << ", leg " << leg;
            EXPECT_EQ(GeoTools::SegmentTouchesPolygon(lat2, lon2, lat1, lon1, lats, lons), wanted)
                << c.name << ", leg " << leg << " reversed";
        }
    }
}

TEST(GeoToolsSegments, OutlinesAndLegsAcrossTheAntimeridian) {
    // An outline drawn from 179E to 179W runs the short way, across the 180th
    // meridian, not round the globe through 0 degrees of longitude.
    const std::vector<double> lats{50, 50, 52, 52};
    const std::vector<double> lons{179, -179, -179, 179};
    struct Case { const char* name; double lat1, lon1, lat2, lon2; bool touches; };
    // A leg from 178.5E to 178.5W is also taken the short way across the meridian, so at 49N to
    // 53N it passes through the outline, while at 49N it runs south of it. Legs at 0 degrees or at
    // 10E, where a round-the-globe reading would put the outline, never touch.
    const Case cases[] = {
        {"leg inside the outline east of the meridian", 51, 179.5, 51, 179.8, true},
        {"leg inside the outline west of the meridian", 51, -179.8, 51, -179.5, true},
        {"leg across the outline from south to north at 179.5E", 49, 179.5, 53, 179.5, true},
        {"leg across the meridian through the outline", 49, 178.5, 53, -178.5, true},
        {"leg across the meridian south of the outline", 49, 178, 49, -178, false},
        {"leg at 0 degrees", 51, -1, 51, 1, false},
        {"leg crossing the latitudes of the outline at 10E", 49, 10, 53, 10, false},
        {"leg east of the outline", 49, -178, 53, -178, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GeoTools::SegmentTouchesPolygon(c.lat1, c.lon1, c.lat2, c.lon2, lats, lons), c.touches) << c.name;
        EXPECT_EQ(GeoTools::SegmentTouchesPolygon(c.lat2, c.lon2, c.lat1, c.lon1, lats, lons), c.touches)
            << c.name << ", reversed";
    }
    // A line (a freezing level) across the meridian is crossed there too.
    EXPECT_TRUE(GeoTools::SegmentTouchesLine(49, 180, 53, 180, {51, 51}, {178, -178}, false));
    EXPECT_FALSE(GeoTools::SegmentTouchesLine(49, 0, 53, 0, {51, 51}, {178, -178}, false));
}
