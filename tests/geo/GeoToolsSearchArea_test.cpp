/*
 * Checks how GeoTools::SearchArea turns a parsed command's --bbox, --near and --radius options
 * into a SearchBox, and how GeoTools::RadiusText prints a radius. Each case parses one command
 * line, runs SearchArea over a SearchBox still holding values from an earlier command, and
 * compares the return value, the fields and what the AreaDatabase recorded as printed. A refused
 * option returns false and prints one message. An accepted command with neither --bbox nor --near
 * leaves the box empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "command/CommandParser.h"
#include "fakes/FakeServices.h"
#include "geo/AreaTestSupport.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "net/WebData.h"

TEST(SearchArea, BoxesNearPlacesAndRefusals) {
    AreaDatabase db;
    FakeServices::Session services;
    WebData::ClearCache();
    struct Case {
        const char* line;
        bool ok;
        std::string box;
        bool isNear;
        double radius;
        const char* printed;
    };
    // A --bbox keeps its corners in the order typed, even when the first corner lies north-east of
    // the second. It also takes precedence over --near, so a --radius 0 beside it goes unchecked
    // and no centre is kept.
    const Case cases[] = {
        {"feature --bbox 35,-85,37,-80", true, "35,-85,37,-80", false, 0, ""},
        {"feature --bbox \" 35, -85 ,37,-80 \"", true, "35,-85,37,-80", false, 0, ""},
        {"feature --bbox 37,-80,35,-85", true, "37,-80,35,-85", false, 0, ""},
        {"feature --bbox 90,180,-90,-180", true, "90,180,-90,-180", false, 0, ""},
        // The corners go to the service as the numbers read, in plain digits.
        {"feature --bbox 35.50,-85,1e1,-80", true, "35.5,-85,10,-80", false, 0, ""},
        {"feature --bbox +35,-85.0,37,-8E1", true, "35,-85,37,-80", false, 0, ""},
        {"feature --bbox 35,-85,37,-80 --near 36.5,-82.4 --radius 0", true, "35,-85,37,-80", false, 0, ""},
        {"feature --bbox 90.5,0,10,10", false, "", false, 0,
         "--bbox: 90.5 is not a valid latitude (-90 to 90). The box is lat0,lon0,lat1,lon1."},
        {"feature --bbox 35,-185,95,-80", false, "", false, 0,
         "--bbox: -185 is not a valid longitude (-180 to 180). The box is lat0,lon0,lat1,lon1."},
        {"feature --bbox 35,-85,37", false, "", false, 0, "--bbox requires four numbers: lat0,lon0,lat1,lon1"},
        {"feature --bbox 35,-85,37,-80,1", false, "", false, 0, "--bbox requires four numbers: lat0,lon0,lat1,lon1"},
        {"feature --bbox 35,x,37,-80", false, "", false, 0, "--bbox requires four numbers: lat0,lon0,lat1,lon1"},
        {"feature --bbox 35,,37,-80", false, "", false, 0, "--bbox requires four numbers: lat0,lon0,lat1,lon1"},
        {"feature --near 36.5,-82.4", true, GeoTools::BoundingBox(36.5, -82.4, 25), true, 25, ""},
        {"feature --near 36.5,-82.4 --radius 10", true, GeoTools::BoundingBox(36.5, -82.4, 10), true, 10, ""},
        {"feature --near 36.5,-82.4 --radius 0", false, "", false, 0,
         "Option --radius must be greater than zero, but '0' was given."},
        {"feature --near NOWHERE1 --radius 0", false, "", false, 0, "Could not locate 'NOWHERE1'."},
        {"feature --radius 10", true, "", false, 0, ""},
        {"feature", true, "", false, 0, ""},
    };
    for (const auto& c : cases) {
        // Every field starts with a stale value, so each expectation shows SearchArea resetting
        // it. A refused command ends with an empty box, isNear false and radius 0.
        GeoTools::SearchBox area{"old", true, -1, -1, 99};  // left by an earlier command
        // The place after --near is looked up before --radius is checked: NOWHERE1 with --radius 0
        // reports the failed lookup, not the zero radius.
        EXPECT_EQ(GeoTools::SearchArea(CommandParser::Parse(c.line), area), c.ok) << c.line;
        EXPECT_EQ(area.box, c.box) << c.line;
        EXPECT_EQ(area.isNear, c.isNear) << c.line;
        EXPECT_EQ(area.radiusNM, c.radius) << c.line;
        EXPECT_EQ(db.PrintedFlat(), c.printed) << c.line;
        // Only a --near search keeps a centre. Its expected box is whatever GeoTools::BoundingBox
        // gives for that centre and radius, using 25 NM when --radius is absent.
        if (c.isNear) {
            EXPECT_EQ(area.lat, 36.5) << c.line;
            EXPECT_EQ(area.lon, -82.4) << c.line;
        } else if (std::string(c.line).find("--bbox") != std::string::npos) {
            EXPECT_EQ(area.lat, 0) << c.line << ": a box looks up no centre";
        }
    }
}

TEST(RadiusText, WholeNumbersGroupedOthersPlain) {
    struct Case { double radius; const char* text; };
    const Case cases[] = {{25, "25"}, {40, "40"}, {1000, "1,000"}, {10000, "10,000"}, {12.5, "12.5"},
                          {0.25, "0.25"}, {1000.5, "1000.5"},
                          // Beyond the farthest two places can lie, the whole globe is searched.
                          {10808, "10,808"}, {1234567, "10,808"}, {1e300, "10,808"}};
    // Whole radii get thousands separators and other radii print plainly without them. Any radius
    // above 10808 prints as 10,808.
    for (const auto& c : cases) EXPECT_EQ(GeoTools::RadiusText(c.radius), c.text) << c.radius;
}
