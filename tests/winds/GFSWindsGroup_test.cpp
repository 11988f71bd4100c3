/*
 * Tests GroupText, which codes a wind speed, direction, temperature and altitude as a winds-aloft
 * group. The direction is rounded to tens and written in two digits, with north as 36. The speed
 * is rounded and written in two digits, and under 5 kt the wind reads 9900. From 100 kt, 50 is
 * added to the direction, the speed is written 100 less, and 199 kt is the highest written. The
 * temperature is left off at 3,000 ft, signed up to 24,000 ft, and written without its minus sign
 * above.
 */
#include "winds/GFSWinds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GFSWindsGroup, WindsAloftGroups) {
    struct Case { double speed, direction, temperature, altitude; const char* group; };
    // Rounding at the edges: 4.9 deg rounds to 0 and reads 36, while 5 deg rounds to 10 and reads
    // 01. -0.4 C reads +00 and -0.5 C reads -01. 250 kt at 280 deg reads 28 + 50 = 78 with the
    // speed held at 99.
    const Case cases[] = {
        {9, 261, 9, 3000, "2609"},          {21, 314, 7, 6000, "3121+07"},     {36, 311, -11, 18000, "3136-11"},
        {36, 309, -25, 24000, "3136-25"},   {30, 317, -40, 30000, "323040"},   {54, 286, -56, 39000, "295456"},
        {4.4, 120, 5, 6000, "9900+05"},     {4.4, 120, 5, 3000, "9900"},       {5, 120, 5, 6000, "1205+05"},
        {10, 2, 5, 6000, "3610+05"},        {10, 356, 5, 6000, "3610+05"},     {10, 4.9, 5, 6000, "3610+05"},
        {10, 5, 5, 6000, "0110+05"},        {123, 270, -52, 34000, "772352"},  {100, 270, -52, 34000, "770052"},
        {99.4, 270, -52, 34000, "279952"},  {250, 280, -60, 39000, "789960"},  {199.4, 280, -60, 39000, "789960"},
        {7, 90, 0, 6000, "0907+00"},        {7, 90, -0.4, 6000, "0907+00"},    {7, 90, -0.5, 6000, "0907-01"},
        {7, 90, -12, 24000, "0907-12"},     {7, 90, -12, 24001, "090712"},     {7, 90, 12, 3001, "0907+12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GFSWinds::GroupText(c.speed, c.direction, c.temperature, c.altitude), c.group)
            << c.speed << " kt from " << c.direction << ", " << c.temperature << " C at " << c.altitude;
}

// A speed that is negative, above 500 kt or not finite is dropped, and so is a temperature out of
// range after rounding (-99.6 to -100, 70.6 to 71). Without its wind, the temperature keeps its
// sign above 24,000 ft.
TEST(GFSWindsGroup, AValueNoAirHasIsLeftOutOfTheGroup) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    // Without its wind a temperature keeps its sign, high up too; at 3,000 ft the group has nothing left.
    for (double speed : {1e20, 1e300, 3e15, inf, nan, -1.0, 501.0}) {
        struct Case { double altitude; const char* group; };
        for (const Case& c : {Case{3000, ""}, Case{6000, "-05"}, Case{24000, "-05"}, Case{39000, "-05"}})
            EXPECT_EQ(GFSWinds::GroupText(speed, 270, -5, c.altitude), c.group) << speed << " kt at " << c.altitude;
    }
    for (double temperature : {1e300, -1e300, 3e15, inf, -inf, nan, -99.6, 70.6})
        for (double altitude : {3000.0, 6000.0, 39000.0})
            EXPECT_EQ(GFSWinds::GroupText(20, 270, temperature, altitude), "2720") << temperature << " C at " << altitude;
    for (double altitude : {3000.0, 6000.0, 39000.0})
        EXPECT_EQ(GFSWinds::GroupText(nan, 270, 1e300, altitude), "") << "nothing left at " << altitude;
}

TEST(GFSWindsGroup, TheEdgesOfWhatTheAirCanHaveAreCoded) {
    struct Case { double speed, direction, temperature, altitude; const char* group; };
    const Case cases[] = {
        {500, 270, -99, 39000, "779999"}, {1e-300, 270, 1e-300, 6000, "9900+00"}, {-0.0, 270, -0.0, 6000, "9900+00"},
        {0, 270, 70, 24000, "9900+70"},   {20, 0, -1e-300, 18000, "3620+00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GFSWinds::GroupText(c.speed, c.direction, c.temperature, c.altitude), c.group)
            << c.speed << " kt, " << c.temperature << " C at " << c.altitude;
}

}  // namespace
