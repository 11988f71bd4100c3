/*
 * Checks that ParseAltitude takes feet, with optional three-digit comma groups and an FT suffix,
 * or flight levels in hundreds of feet, and accepts only 0 to 60000 feet. The feet output is
 * written even when a parsed value is refused, as with 60001 or FL700, and keeps its -1 when the
 * text is no number.
 */
#include "prefs/Altitude.h"

#include <gtest/gtest.h>

TEST(Altitude, TextsInFeetAndFlightLevels) {
    struct Case { const char* text; bool accepted; double feet; };
    const Case cases[] = {
        {"8000", true, 8000},     {"8,000 ft", true, 8000}, {"8000FT", true, 8000},   {"FL080", true, 8000},
        {"fl 180", true, 18000},  {"FL180FT", true, 18000}, {" 0 ", true, 0},         {"60000", true, 60000},
        {"60001", false, 60001},  {"-100", false, -100},    {"FL700", false, 70000},  {"", false, -1},
        {"FT", false, -1},        {"abc", false, -1},       {"nan", false, -1},       {"0x10", false, -1},
        {"12,500", true, 12500},  {"1,2500", false, -1},    {"8,00", false, -1},      {"FL1,80", false, -1},
        {",8000", false, -1},     {"1e3", true, 1000},      {"FL1E2", true, 10000},   {"1,000e1", false, -1},
    };
    for (const auto& c : cases) {
        double feet = -1;
        EXPECT_EQ(Altitude::ParseAltitude(c.text, feet), c.accepted) << c.text;
        EXPECT_EQ(feet, c.feet) << c.text;
    }
}
