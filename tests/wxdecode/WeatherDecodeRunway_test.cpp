/*
 * Checks the runway arithmetic. ParseRunway reads a designator into a heading and a name, and the
 * wind helpers split a wind into crosswind and headwind. Those components are shown as a sentence
 * and as a compact form, coloured against an optional crosswind limit, then combined for a wind
 * with gusts. The file ends with pressure and density altitude. Capture is held in the tests whose
 * expected text contains Paint colour sequences. The expected component figures are plain sine and
 * cosine of the angle between wind and runway, so each row can be checked by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "wxdecode/DecodeTestSupport.h"
#include "wxdecode/WeatherDecode.h"

using namespace DecodeTest;

TEST(RunwayDesignator, NumberSideAndHeading) {
    struct Case { const char* text; bool ok; double heading; const char* name; };
    // A valid designator is a number from 1 to 36 of one or two digits, with an optional L, C or
    // R. Case is folded and blanks are trimmed, and the heading is the number times ten. On
    // failure the heading is left untouched (-1 here) and the name is set to the text as given.
    const Case cases[] = {
        {"27R", true, 270, "27R"}, {" 9 ", true, 90, "9"},     {"09l", true, 90, "09L"},  {"36", true, 360, "36"},
        {"27C", true, 270, "27C"}, {"27 ", true, 270, "27"},   {"1", true, 10, "1"},      {"0", false, -1, "0"},
        {"00", false, -1, "00"},   {"37", false, -1, "37"},    {"RWY27", false, -1, "RWY27"}, {"27X", false, -1, "27X"},
        {"27LR", false, -1, "27LR"}, {"", false, -1, ""},      {"L", false, -1, "L"},     {"127", false, -1, "127"},
        {"-1", false, -1, "-1"},   {"4l", true, 40, "4L"},
    };
    for (const auto& c : cases) {
        double heading = -1;
        std::string name = "unchanged";
        EXPECT_EQ(WeatherDecode::ParseRunway(c.text, heading, name), c.ok) << c.text;
        EXPECT_EQ(heading, c.heading) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
    }
}

TEST(WindComponents, CrosswindAndHeadwindNumbers) {
    struct Case { double heading; const char* direction; double speed, variation, crosswind, headwind; };
    // Example: runway 270 with wind 300 at 20 kt is a 30 deg angle, giving crosswind 20 sin 30 =
    // 10 and headwind 20 cos 30 = 17.32. A variation of 10 is taken off the direction, leaving a
    // 20 deg angle (6.84, 18.79). Positive crosswind is from the right, negative from the left,
    // and a negative headwind is a tailwind.
    const Case cases[] = {
        {270, "300", 20, 0, 10.0, 17.32},  {270, "300", 20, 10, 6.84, 18.79}, {270, "300", 20, -10, 12.86, 15.32},
        {90, "200", 18, -5, 16.31, -7.61}, {360, "270", 10, 0, -10.0, 0},     {360, "10", 15, 0, 2.60, 14.77},
        {360, "180", 10, 0, 0, -10.0},     {10, "350", 10, 0, -3.42, 9.40},   {270, "270", 12, 0, 0, 12},
        {90, "90", 8, 0, 0, 8},            {90, "180", 15, 0, 15, 0},
    };
    for (const auto& c : cases) {
        double crosswind = 99, headwind = 99;
        ASSERT_TRUE(WeatherDecode::WindComponentNumbers(c.direction, c.speed, c.heading, c.variation, crosswind,
                                                        headwind))
            << c.heading << " " << c.direction;
        EXPECT_NEAR(crosswind, c.crosswind, 0.01) << c.heading << " " << c.direction;
        EXPECT_NEAR(headwind, c.headwind, 0.01) << c.heading << " " << c.direction;
    }
    // A variable, empty or zero direction gives no components and leaves both outputs untouched.
    // Only the return value tells the caller.
    for (const char* direction : {"VRB", "", "vrb", "0", "000"}) {
        double crosswind = 99, headwind = 99;
        EXPECT_FALSE(WeatherDecode::WindComponentNumbers(direction, 10, 270, 0, crosswind, headwind)) << direction;
        EXPECT_EQ(crosswind, 99);
        EXPECT_EQ(headwind, 99);
    }
}

TEST(WindComponents, SentenceAndCompactForms) {
    Capture capture;
    struct Case { double heading; const char* direction; double speed, variation, limit; std::string sentence, compact; };
    // The crosswind figure is green at 9 kt or less, yellow from 10 kt to at least 16 kt, and red
    // at 30 kt. With a limit, 12.5 kt exceeds 12 kt: it is shown as 13 kt, the limit note is added
    // and the whole text turns red. A variable wind uses its full speed in place of a crosswind;
    // over the limit only the sentence turns red.
    const Case cases[] = {
        {270, "300", 20, 0, 0, "10 kt from the right, headwind 17 kt", Paint("10 kt", Yellow) + " fm R, head 17 kt"},
        {270, "270", 12, 0, 0, "no crosswind, headwind 12 kt", "no xwind, head 12 kt"},
        {270, "90", 12, 0, 0, "no crosswind, tailwind 12 kt", "no xwind, tail 12 kt"},
        {90, "180", 15, 0, 0, "15 kt from the right, no head or tail wind", Paint("15 kt", Yellow) + " fm R, no head/tail"},
        {360, "270", 8, 0, 0, "8 kt from the left, no head or tail wind", Paint("8 kt", Green) + " fm L, no head/tail"},
        {10, "350", 25, 0, 0, "9 kt from the left, headwind 23 kt", Paint("9 kt", Green) + " fm L, head 23 kt"},
        {90, "200", 18, -5, 0, "16 kt from the right, tailwind 8 kt", Paint("16 kt", Yellow) + " fm R, tail 8 kt"},
        // A crosswind exactly at the limit is not marked; one above it is.
        {360, "90", 12, 0, 12, "12 kt from the right, no head or tail wind", Paint("12 kt", Yellow) + " fm R, no head/tail"},
        {360, "90", 12.5, 0, 12, Paint("13 kt from the right, no head or tail wind (over the 12 kt limit)", Red),
         Paint("13 kt fm R, no head/tail (over the 12 kt limit)", Red)},
        {360, "90", 30, 0, 0, "30 kt from the right, no head or tail wind", Paint("30 kt", Red) + " fm R, no head/tail"},
        // Variable or missing direction.
        {360, "VRB", 12, 0, 0, "up to 12 kt (the direction varies)", "VRB, up to " + Paint("12 kt", Yellow)},
        {360, "VRB", 12, 0, 10, Paint("up to 12 kt (the direction varies)", Red), "VRB, up to " + Paint("12 kt", Yellow)},
        {360, "VRB", 10, 0, 10, "up to 10 kt (the direction varies)", "VRB, up to " + Paint("10 kt", Yellow)},
        {360, "", 4, 0, 0, "up to 4 kt (the direction varies)", "VRB, up to " + Paint("4 kt", Green)},
        // Rounding to whole knots: 0.4 kt is none, 0.6 kt is 1 kt.
        {360, "2.292", 10, 0, 0, "no crosswind, headwind 10 kt", "no xwind, head 10 kt"},
        {360, "3.44", 10, 0, 0, "1 kt from the right, headwind 10 kt", Paint("1 kt", Green) + " fm R, head 10 kt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeatherDecode::WindComponents(c.direction, c.speed, c.heading, c.variation, c.limit), c.sentence)
            << c.heading << " " << c.direction << " " << c.speed;
        EXPECT_EQ(WeatherDecode::CompactComponents(c.direction, c.speed, c.heading, c.variation, c.limit), c.compact)
            << c.heading << " " << c.direction << " " << c.speed;
    }
}

TEST(WindComponents, WindAndGustJudgedSeparately) {
    // Takes the speed and gust as text and judges each on its own against the limit, joining them
    // with "; gusts: ". A zero speed is calm whatever the gust, and an empty speed gives empty
    // text. The variation argument is 0 in every row.
    Capture capture;
    struct Case { const char* direction; const char* speed; const char* gust; double heading, limit; std::string sentence, compact; };
    const Case cases[] = {
        {"300", "20", "30", 270, 12,
         "10 kt from the right, headwind 17 kt; gusts: " +
             Paint("15 kt from the right, headwind 26 kt (over the 12 kt limit)", Red),
         Paint("10 kt", Yellow) + " fm R, head 17 kt; gusts: " + Paint("15 kt fm R, head 26 kt (over the 12 kt limit)", Red)},
        {"300", "20", "", 270, 0, "10 kt from the right, headwind 17 kt", Paint("10 kt", Yellow) + " fm R, head 17 kt"},
        {"300", "0", "15", 270, 12, "None (calm)", "calm"},
        {"0", "0", "", 270, 0, "None (calm)", "calm"},
        {"300", "", "25", 270, 12, "", ""},
        {"VRB", "5", "", 270, 0, "up to 5 kt (the direction varies)", "VRB, up to " + Paint("5 kt", Green)},
        {"", "6", "", 270, 0, "up to 6 kt (the direction varies)", "VRB, up to " + Paint("6 kt", Green)},
        // Direction 0 with a speed is a variable wind, never a tailwind on runway 18; 360 is from the north.
        {"0", "6", "", 180, 0, "up to 6 kt (the direction varies)", "VRB, up to " + Paint("6 kt", Green)},
        {"0", "6", "15", 180, 0, "up to 6 kt (the direction varies); gusts: up to 15 kt (the direction varies)",
         "VRB, up to " + Paint("6 kt", Green) + "; gusts: VRB, up to " + Paint("15 kt", Yellow)},
        {"360", "6", "", 180, 0, "no crosswind, tailwind 6 kt", "no xwind, tail 6 kt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeatherDecode::CrosswindText(c.direction, c.speed, c.gust, c.heading, 0, c.limit), c.sentence)
            << c.direction << " " << c.speed << "G" << c.gust;
        EXPECT_EQ(WeatherDecode::CompactCrosswind(c.direction, c.speed, c.gust, c.heading, 0, c.limit), c.compact)
            << c.direction << " " << c.speed << "G" << c.gust;
    }
}

TEST(Altitudes, PressureAndDensityAltitude) {
    // Pressure altitude adds 1,000 ft for each inch below 29.92: 1519 ft at 30.12 inHg gives 1519
    // - 200 = 1319 ft.
    EXPECT_NEAR(WeatherDecode::PressureAltitude(1519, 30.12), 1319, 1e-6);
    EXPECT_NEAR(WeatherDecode::PressureAltitude(0, 29.92), 0, 1e-6);
    EXPECT_NEAR(WeatherDecode::PressureAltitude(5000, 28.92), 6000, 1e-6);
    struct Case { double pressureAltitude, temperature, expected, tolerance; };
    // Density altitude adds 120 ft for each degree above standard, and standard is 15 C less 1.98
    // C per 1,000 ft. At 5000 ft and 25 C, standard is 5.1 C, so the excess of 19.9 adds 2388 ft
    // to give 7388 ft.
    const Case cases[] = {{5000, 25, 7388, 0.5}, {1319, 30, 3432, 1}, {0, 15, 0, 1e-9}, {0, -5, -2400, 1e-9}};
    for (const auto& c : cases)
        EXPECT_NEAR(WeatherDecode::DensityAltitude(c.pressureAltitude, c.temperature), c.expected, c.tolerance)
            << c.pressureAltitude << " ft, " << c.temperature << " C";
}
