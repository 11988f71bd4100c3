/*
 * Tests the G-AIRMET text helpers. LatText and LonText print one decimal with a hemisphere letter.
 * AreaLines describes an area by its latitude and longitude span and its states, and a line by its
 * two ends and the states it passes near. Under an area it lists at most ten airports, spread from
 * west to east. Areas crossing the antimeridian are read from west to east across 180 degrees.
 */
#include <gtest/gtest.h>

#include "advisories/gairmetCommandParts.h"
#include "common/Strings.h"

namespace {

using namespace gairmetCommand;

// Airports A00, A01, ... from west to east, handed over in east-to-west order.
void airports(int count, std::vector<std::string>& ids, std::vector<double>& lons) {
    // Ids are pushed in descending order: A00 lies at -100.0 and each next id is 0.1 degree
    // further east. The expected west-to-east output therefore shows that AreaLines sorts by
    // longitude.
    for (int i = count - 1; i >= 0; --i) {
        ids.push_back("A" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        lons.push_back(-100.0 + i * 0.1);
    }
}

std::string airportLine(const std::string& lines) {
    // The airport list is the second line of the output; a missing line gives an empty string.
    const std::vector<std::string> parts = Strings::Lines(lines);
    return parts.size() > 1 ? parts[1] : "";
}

TEST(GairmetAreaLines, CoordinateTexts) {
    struct Case { double value; const char* lat; const char* lon; };
    // The letter follows the sign, so -0.04 rounds to 0.0 but keeps S and W. No range check
    // applies, so -104.17 gives "104.2S".
    const Case cases[] = {
        {33.63, "33.6N", "33.6E"}, {-104.17, "104.2S", "104.2W"}, {-96.66, "96.7S", "96.7W"},
        {0, "0.0N", "0.0E"}, {-0.04, "0.0S", "0.0W"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LatText(c.value), c.lat) << c.value;
        EXPECT_EQ(LonText(c.value), c.lon) << c.value;
    }
}

TEST(GairmetAreaLines, AnAreaWithAndWithoutStates) {
    const std::vector<double> lats{29.1, 33.6, 31.0}, lons{-104.17, -96.66, -100.0};
    // States go in parentheses before the span, and without states the span stands alone. With no
    // points nothing prints, even when states or airports are given.
    EXPECT_EQ(AreaLines(false, lats, lons, {"TX"}, {}, {}, false), "      Area: TX (29.1N-33.6N, 104.2W-96.7W)");
    EXPECT_EQ(AreaLines(false, {46.6, 48.3}, {-126.3, -125.3}, {}, {}, {}, false),
              "      Area: 46.6N-48.3N, 126.3W-125.3W");
    EXPECT_EQ(AreaLines(false, {}, {}, {"TX"}, {"KAUS"}, {-97.7}, false), "");
    EXPECT_EQ(AreaLines(true, {}, {}, {}, {}, {}, false), "");
}

TEST(GairmetAreaLines, AnAreaAcrossTheAntimeridianReadsFromWestToEast) {
    // The span 170E to 170W is 20 degrees across 180, not 340 degrees the other way. In the second
    // case the span is 178E to 175W, 7 degrees wide.
    EXPECT_EQ(AreaLines(false, {50, 50, 54, 54}, {170, -170, -170, 170}, {"AK"}, {}, {}, false),
              "      Area: AK (50.0N-54.0N, 170.0E-170.0W)");
    EXPECT_EQ(AreaLines(false, {50, 54, 52}, {-175, 178, -179}, {}, {}, {}, false),
              "      Area: 50.0N-54.0N, 178.0E-175.0W");
}

TEST(GairmetAreaLines, ALineGivesItsEndsAndTheStatesItPassesNear) {
    // Only the first and last points are printed; the middle point 56.0N 70.0W is left out.
    EXPECT_EQ(AreaLines(true, {57.8, 56.0, 55.1}, {-78.3, -70.0, -61.1}, {}, {}, {}, false),
              "      Line from 57.8N 78.3W to 55.1N 61.1W.");
    EXPECT_EQ(AreaLines(true, {55.9, 57.9}, {-130.2, -111.2}, {"ID", "MT", "WA"}, {}, {}, false),
              "      Line from 55.9N 130.2W to 57.9N 111.2W. Passes near: ID MT WA.");
}

// With more than ten airports, some are left out evenly: eleven drop A05, and fourteen drop A02,
// A05, A08 and A11. showAll lists every airport.
TEST(GairmetAreaLines, AtMostTenAirportsSpreadFromWestToEast) {
    struct Case { int count; bool showAll; const char* expected; };
    const Case cases[] = {
        {1, false, "(1, west to east): A00"},
        {10, false, "(10, west to east): A00 A01 A02 A03 A04 A05 A06 A07 A08 A09"},
        {11, false, "(10 of 11, west to east): A00 A01 A02 A03 A04 A06 A07 A08 A09 A10"},
        {11, true, "(11, west to east): A00 A01 A02 A03 A04 A05 A06 A07 A08 A09 A10"},
        {14, false, "(10 of 14, west to east): A00 A01 A03 A04 A06 A07 A09 A10 A12 A13"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> ids;
        std::vector<double> lons;
        airports(c.count, ids, lons);
        const std::string lines = AreaLines(false, {30, 31}, {-101, -98}, {"TX"}, ids, lons, c.showAll);
        EXPECT_EQ(airportLine(lines), std::string("      Airports with forecasts inside ") + c.expected) << c.count;
    }
}

TEST(GairmetAreaLines, ALineNeverListsAirports) {
    // A line gets no airport line even when airports are passed, so the output is a single line.
    EXPECT_EQ(AreaLines(true, {30, 31}, {-101, -98}, {"TX"}, {"KAUS"}, {-97.7}, false),
              "      Line from 30.0N 101.0W to 31.0N 98.0W. Passes near: TX.");
}

}  // namespace
