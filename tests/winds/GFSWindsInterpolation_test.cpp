/*
 * Tests how GFSWinds reads winds and temperature out of a forecast column. ValuesAt interpolates
 * linearly in height between the usable levels above the ground, and in time between hours. At the
 * edges it holds the nearest level or hour and records a note. Unusable cells are stepped over,
 * and wind and temperature are handled apart. WindAt reads a cached column by position.
 * DirectionFrom turns east and north components into the direction the wind comes from. The built
 * column makes each expected value easy to work by hand.
 */
#include "winds/GFSWinds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "winds/WindsTest.h"

namespace {

constexpr double hour0 = 1794232800;  // 2026-11-09 14:00Z

// A column of three levels at 1,000, 5,000 and 10,000 ft over ground at 500 ft
// (the rest of the fourteen unusable), with per hour east = 10 * (hour + 1) at
// the lowest level, doubling with each level up; north = -east; temperature
// 10, 0, -10 plus the hour.
GFSPoint column(std::size_t hours, double elevation = 500) {
    GFSPoint point;
    // Cells are stored hour by hour, fourteen levels each, so hour h and level l sit at index h *
    // 14 + l.
    point.LevelCount = 14;
    // The default 500 ft keeps all three heights above the ground.
    point.ElevationFeet = elevation;
    const double heights[] = {1000, 5000, 10000};
    for (std::size_t h = 0; h < hours; ++h) {
        point.Times.push_back(hour0 + 3600.0 * static_cast<double>(h));
        for (std::size_t level = 0; level < 14; ++level) {
            const bool usable = level < 3;
            // Hour 0 gives east 10, 20 and 40 at the three levels, and hour 1 gives 20, 40 and 80;
            // the unusable levels hold zeros.
            const double east = usable ? 10.0 * static_cast<double>(h + 1) * (1 << level) : 0;
            point.East.push_back(east);
            point.North.push_back(-east);
            // Hour 0 gives 10, 0 and -10 C, and each later hour adds one.
            point.TempC.push_back(usable ? 10 - 10.0 * static_cast<double>(level) + static_cast<double>(h) : 0);
            point.HeightFeet.push_back(usable ? heights[level] : 0);
            point.WindUsable.push_back(usable);
            point.TempUsable.push_back(usable);
        }
    }
    return point;
}

class GFSWindsInterpolation : public WindsTest {};

// The -1 defaults show whether ValuesAt wrote the outputs.
struct Values {
    bool found = false;
    double east = -1, north = -1, temperature = -1;
};

Values at(const GFSPoint& point, double altitude, double time) {
    Values v;
    v.found = GFSWinds::ValuesAt(&point, altitude, time, v.east, v.north, v.temperature);
    return v;
}

const std::string lowNote =
    "The altitude is below the lowest forecast level above the ground there; the winds of that level are used.";
const std::string highNote =
    "The altitude is above the highest forecast level (about 10,000 ft); the winds of that level are used.";

// Worked case "both at once": the height fraction (3000 - 1000) / 4000 = 0.5 gives 15 at hour 0
// and 30 at hour 1. A quarter hour on, that becomes 15 + 0.25 × 15 = 18.75.
TEST_F(GFSWindsInterpolation, HeightAndTimeAreInterpolatedWithNotesAtTheEdges) {
    const GFSPoint point = column(3);
    struct Case { const char* name; double altitude, time, east, temperature; std::vector<std::string> notes; };
    // Times up to an hour outside the forecast take the nearest hour without a note, and times
    // beyond that get a note naming the edge. Altitudes below the lowest level, at the highest, or
    // above it take the edge level with a note.
    const Case cases[] = {
        {"at a level and an hour", 5000, hour0, 20, 0, {}},
        {"halfway between levels", 7500, hour0, 30, -5, {}},
        {"halfway between hours", 1000, hour0 + 1800, 15, 10.5, {}},
        {"both at once", 3000, hour0 + 900, 18.75, 5.25, {}},
        {"half an hour before the first hour", 5000, hour0 - 1800, 20, 0, {}},
        {"exactly an hour before", 5000, hour0 - 3600, 20, 0, {}},
        {"two hours before", 5000, hour0 - 7200, 20, 0,
         {"A time before the forecast starts (11-09 14:00Z) was asked for; the first hour is used."}},
        {"at the last hour", 5000, hour0 + 7200, 60, 2, {}},
        {"an hour after the last", 5000, hour0 + 7200 + 3600, 60, 2, {}},
        {"a second more", 5000, hour0 + 7200 + 3601, 60, 2,
         {"A time after the forecast ends (11-09 16:00Z) was asked for; the last hour is used."}},
        {"under the lowest level", 800, hour0, 10, 10, {lowNote}},
        {"over the highest level", 60000, hour0, 40, -10, {highNote}},
        {"exactly the highest level", 10000, hour0, 40, -10, {highNote}},
    };
    for (const auto& c : cases) {
        // Notes build up across calls, so each case starts from none.
        GFSWinds::ClearNotes();
        Values v = at(point, c.altitude, c.time);
        ASSERT_TRUE(v.found) << c.name;
        EXPECT_DOUBLE_EQ(v.east, c.east) << c.name;
        EXPECT_DOUBLE_EQ(v.north, -c.east) << c.name;
        EXPECT_DOUBLE_EQ(v.temperature, c.temperature) << c.name;
        EXPECT_EQ(GFSWinds::Notes(), c.notes) << c.name;
    }
}

TEST_F(GFSWindsInterpolation, TheHighestLevelNoteNamesTheHeightOfTheLevelUsed) {
    struct Case { double topFeet; const char* about; };
    // The note rounds the top level's height to the nearest hundred feet, with a thousands comma:
    // 38,682 reads 38,700, 38,649 reads 38,600 and 9,960 reads 10,000.
    const Case cases[] = {{38682, "38,700 ft"}, {38649, "38,600 ft"}, {53084, "53,100 ft"}, {9960, "10,000 ft"}};
    for (const auto& c : cases) {
        GFSPoint point = column(1);
        point.HeightFeet[2] = c.topFeet;
        GFSWinds::ClearNotes();
        ASSERT_TRUE(at(point, 60000, hour0).found) << c.topFeet;
        EXPECT_EQ(GFSWinds::Notes(), std::vector<std::string>{std::string("The altitude is above the highest forecast "
                                                                          "level (about ") +
                                                              c.about + "); the winds of that level are used."})
            << c.topFeet;
    }
}

TEST_F(GFSWindsInterpolation, LevelsAtOrUnderTheGroundAreNeverUsed) {
    // Ground at 5,400 ft puts the 1,000 ft level under it.
    GFSPoint point = column(1, 5400);
    point.HeightFeet[1] = 5400;  // the middle level right at the ground
    Values v = at(point, 3000, hour0);
    ASSERT_TRUE(v.found);
    // With the lowest level under the ground and the middle one at it, only the 10,000 ft level is
    // left, with east 40 at hour 0.
    EXPECT_EQ(v.east, 40) << "the lowest level above the ground";
    EXPECT_EQ(GFSWinds::Notes(), std::vector<std::string>{lowNote});
}

// Marks the cell of the hour and level unusable in the parts given.
void unusable(GFSPoint& point, std::size_t hour, std::size_t level, bool wind, bool temperature) {
    // The same index as the column's storage order.
    const std::size_t cell = hour * 14 + level;
    if (wind) point.WindUsable[cell] = false;
    if (temperature) point.TempUsable[cell] = false;
}

TEST_F(GFSWindsInterpolation, UnusableCellsAreSteppedOver) {
    GFSPoint point = column(2);
    unusable(point, 0, 1, true, true);
    Values v = at(point, 5500, hour0);
    ASSERT_TRUE(v.found);
    // 5,500 ft lies (5,500 - 1,000) / 9,000 = 0.5 of the way between the outer levels, giving 10 +
    // 0.5 × 30 = 25.
    EXPECT_DOUBLE_EQ(v.east, 10 + 30 * 4500.0 / 9000) << "bracketed by the levels on either side";
    EXPECT_DOUBLE_EQ(v.temperature, 10 - 20 * 4500.0 / 9000);

    // The later hour without any usable level: the earlier hour alone.
    for (std::size_t level = 0; level < 14; ++level) unusable(point, 1, level, true, true);
    // Half an hour on, with the later hour empty, the earlier hour's values are used with no
    // interpolation in time.
    v = at(point, 1000, hour0 + 1800);
    ASSERT_TRUE(v.found);
    EXPECT_EQ(v.east, 10);
    EXPECT_EQ(v.temperature, 10);

    // The earlier hour without one: nothing, and the values untouched.
    point = column(2);
    for (std::size_t level = 0; level < 14; ++level) unusable(point, 0, level, true, true);
    v = at(point, 1000, hour0 + 1800);
    EXPECT_FALSE(v.found);
    EXPECT_EQ(v.east, -1);
}

TEST_F(GFSWindsInterpolation, AnUnusablePartLeavesTheOtherInUse) {
    // The parts made unusable at the middle level of the hour, or at every level of it.
    struct Case { const char* name; bool wind, temperature, everyLevel; std::size_t hour; double time, east, temp; };
    // The expected values are compared with isnan below, since NoValue doesn't equal itself.
    const double none = GFSWinds::NoValue;
    // At 5,000 ft the outer levels bracket it 4,000 / 9,000 of the way up. Half an hour on, the
    // temperatures 0 at hour 0 and 1 at hour 1 give 0.5.
    const Case cases[] = {
        // Each part is bracketed by its own usable levels.
        {"no wind at the middle level", true, false, false, 0, hour0, 10 + 30 * 4000.0 / 9000, 0},
        {"no temperature at the middle level", false, true, false, 0, hour0, 20, 10 - 20 * 4000.0 / 9000},
        // The later hour without the part: the earlier hour's alone.
        {"no wind in the later hour", true, false, true, 1, hour0 + 1800, 20, 0.5},
        {"no temperature in the later hour", false, true, true, 1, hour0 + 1800, 30, 0},
        // The earlier hour without the part: the part is missing, the other still given.
        {"no wind in the earlier hour", true, false, true, 0, hour0 + 1800, none, 0.5},
        {"no temperature in the earlier hour", false, true, true, 0, hour0 + 1800, 30, none},
    };
    for (const auto& c : cases) {
        GFSPoint point = column(2);
        for (std::size_t level = 0; level < 14; ++level)
            if (c.everyLevel || level == 1) unusable(point, c.hour, level, c.wind, c.temperature);
        const Values v = at(point, 5000, c.time);
        ASSERT_TRUE(v.found) << c.name;
        EXPECT_EQ(std::isnan(v.east), std::isnan(c.east)) << c.name;
        EXPECT_EQ(std::isnan(v.north), std::isnan(c.east)) << c.name;
        if (!std::isnan(c.east)) {
            EXPECT_DOUBLE_EQ(v.east, c.east) << c.name;
        }
        EXPECT_EQ(std::isnan(v.temperature), std::isnan(c.temp)) << c.name;
        if (!std::isnan(c.temp)) {
            EXPECT_DOUBLE_EQ(v.temperature, c.temp) << c.name;
        }
    }
}

TEST_F(GFSWindsInterpolation, WindAtNeedsAWindWhateverTheTemperature) {
    GFSPoint point = column(1);
    for (std::size_t level = 0; level < 14; ++level) unusable(point, 0, level, false, true);
    // The column goes straight into the cache under the position's key, so WindAt fetches nothing.
    GFSWinds::cachedPoints[GFSWinds::KeyFor(36.4, -82.4)] = std::make_shared<GFSPoint>(point);
    double east = 0, north = 0;
    ASSERT_TRUE(GFSWinds::WindAt(36.4, -82.4, 5000, hour0, "KTRI", east, north));
    EXPECT_EQ(east, 20);
    point = column(1);
    for (std::size_t level = 0; level < 14; ++level) unusable(point, 0, level, true, false);
    GFSWinds::cachedPoints[GFSWinds::KeyFor(36.4, -82.4)] = std::make_shared<GFSPoint>(point);
    // With the wind unusable at every level, a usable temperature doesn't make WindAt succeed.
    EXPECT_FALSE(GFSWinds::WindAt(36.4, -82.4, 5000, hour0, "KTRI", east, north)) << "a temperature is no wind";
}

TEST_F(GFSWindsInterpolation, ColumnsWithoutHoursOrWithOneHour) {
    // An empty column and a null pointer both give no values.
    EXPECT_FALSE(at(GFSPoint(), 5000, hour0).found);
    Values v;
    EXPECT_FALSE(GFSWinds::ValuesAt(nullptr, 5000, hour0, v.east, v.north, v.temperature));
    const GFSPoint single = column(1);
    // With one hour, times before it, at it and after it all give that hour's values.
    for (double time : {hour0 - 600, hour0, hour0 + 3000}) {
        v = at(single, 1000, time);
        ASSERT_TRUE(v.found);
        EXPECT_EQ(v.east, 10) << time;
    }
}

TEST_F(GFSWindsInterpolation, WindAtReadsTheCachedColumnWhateverTheName) {
    GFSWinds::cachedPoints[GFSWinds::KeyFor(36.4, -82.4)] = std::make_shared<GFSPoint>(column(3));
    double east = 0, north = 0;
    ASSERT_TRUE(GFSWinds::WindAt(36.4, -82.4, 7500, hour0, "KTRI", east, north));
    EXPECT_EQ(east, 30);
    EXPECT_EQ(north, -30);
    double east2 = 0, north2 = 0;
    // 36.4002 rounds to the same key as 36.4, and an empty name still finds the column.
    ASSERT_TRUE(GFSWinds::WindAt(36.4002, -82.4, 7500, hour0, "", east2, north2));
    EXPECT_EQ(east2, east);
    // Every value came from the cache.
    EXPECT_TRUE(services.Requests().empty());
}

// Eastward air (east 10) comes from 270, and southward air (north -10) comes from 0; a calm gives
// 0.
TEST(GFSWindsDirection, DirectionTheWindBlowsFrom) {
    struct Case { double east, north, direction; };
    const Case cases[] = {
        {0, 0, 0},   {10, 0, 270},  {-10, 0, 90}, {0, 10, 180}, {0, -10, 0}, {0.0000005, -0.0000005, 0},
        {-10, -10, 45}, {10, 10, 225}, {-0.0001, -10, 0.000573},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GFSWinds::DirectionFrom(c.east, c.north), c.direction, 1e-6) << c.east << ", " << c.north;
    // A wind a hair west of north reads just under 360 rather than 360.
    const double justWestOfNorth = GFSWinds::DirectionFrom(0.0001, -10);
    EXPECT_GT(justWestOfNorth, 359.99);
    EXPECT_LT(justWestOfNorth, 360);
}

}  // namespace
