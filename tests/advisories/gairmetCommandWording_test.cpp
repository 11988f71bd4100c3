/*
 * Tests for the helpers that turn G-AIRMET codes into words: altitude codes, weather codes, valid
 * times, IFR limits, and the full description of an advisory. Each test is a table of input and
 * expected output, and the input is echoed in the failure message.
 */
#include <gtest/gtest.h>

#include "advisories/gairmetCommandParts.h"

namespace {

using namespace gairmetCommand;

// Three-digit codes are hundreds of feet, so "005" gives 500 ft and "179" gives 17,900 ft. From
// "180" upward they are flight levels. Spaces are trimmed and case is ignored. An unreadable code
// such as "12.5" passes through unchanged.
TEST(GairmetWording, AltitudeCodesInWords) {
    struct Case { const char* code; const char* expected; };
    const Case cases[] = {
        {"", ""}, {"  ", ""}, {"SFC", "the surface"}, {"sfc", "the surface"}, {"FZL", "the freezing level"},
        {"000", "the surface"}, {"005", "500 ft"}, {"080", "8,000 ft"}, {"140", "14,000 ft"},
        {"179", "17,900 ft"}, {"180", "FL180"}, {"230", "FL230"}, {" 360 ", "FL360"}, {"fl200", "FL200"},
        {"12.5", "12.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(AltText(c.code), c.expected) << "'" << c.code << "'";
}

// Only a plain digit code gives a number. SFC, FZL, an empty code, a leading space, and a value
// too large for the type all give 0.
TEST(GairmetWording, AltitudeCodesAsNumbersForOrdering) {
    struct Case { const char* code; std::int64_t expected; };
    const Case cases[] = {{"080", 80}, {"180", 180}, {"SFC", 0}, {"FZL", 0}, {"", 0}, {" 080", 0}, {"99999999999999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(AltNumber(c.code), c.expected) << "'" << c.code << "'";
}

TEST(GairmetWording, WeatherCodesWordsAndSentences) {
    // Known codes are matched ignoring case, and an unknown code such as "VA" comes back in lower
    // case.
    EXPECT_EQ(WordFor("PCPN"), "precipitation");
    EXPECT_EQ(WordFor("blsn"), "blowing snow");
    EXPECT_EQ(WordFor("CLDS"), "clouds");
    EXPECT_EQ(WordFor("VA"), "va");
}

TEST(GairmetWording, ShortValidTimes) {
    // A full timestamp shortens to month-day and time with a Z. A string too short to hold the
    // minutes is returned as it is.
    EXPECT_EQ(ValidText("2025-11-09T15:00:00.000Z"), "11-09 15:00Z");
    EXPECT_EQ(ValidText("2026-07-21T03:00"), "07-21 03:00Z");
    EXPECT_EQ(ValidText("2026-07-21T03:0"), "2026-07-21T03:0");
    EXPECT_EQ(ValidText(""), "");
}

// Ceiling and visibility limits are joined with "and/or". "3SM" and "3 SM" read alike. The weather
// codes follow after "with", joined by commas and a final "and". Without any limit, the sentence
// starts with "IFR conditions".
TEST(GairmetWording, IfrLimitsAndWeather) {
    struct Case { const char* dueTo; const char* expected; };
    const Case cases[] = {
        {"CIG BLW 010 VIS BLW 3SM PCPN BR FG",
         "Ceiling below 1,000 ft and/or visibility below 3 SM, with precipitation, mist and fog."},
        {"VIS BLW 3 SM", "Visibility below 3 SM."},
        {"cig blw 010", "Ceiling below 1,000 ft."},
        {"VIS BLW 3SM", "Visibility below 3 SM."},
        {"BR", "IFR conditions, with mist."},
        {"", "IFR conditions."},
        {"CIG BLW 005 HZ FU", "Ceiling below 500 ft, with haze and smoke."},
    };
    for (const auto& c : cases) EXPECT_EQ(DescribeIFR(c.dueTo), c.expected) << c.dueTo;
}

// Severity codes become "Moderate" or "Severe". A missing top drops the range, and LGT gives plain
// "Icing.". M_FZLVL with no base starts from the surface. An empty SFC_WND gives the hazard name,
// and an unknown hazard prints its name, a colon, and the dueTo text.
TEST(GairmetWording, AdvisoriesDescribedByHazard) {
    struct Case {
        const char *hazard, *severity, *base, *top, *level, *fzlbase, *fzltop, *dueTo, *expected;
    };
    const Case cases[] = {
        {"ICE", "MOD", "140", "230", "", "", "", "", "Moderate icing from 14,000 ft to FL230."},
        {"ICE", "MOD", "FZL", "150", "", "SFC", "030", "",
         "Moderate icing from the freezing level to 15,000 ft. Freezing level from the surface to 3,000 ft."},
        {"ice", "mod", "", "150", "", "", "030", "", "Moderate icing. Freezing level from the surface to 3,000 ft."},
        {"ICE", "LGT", "080", "", "", "", "", "", "Icing."},
        {"ICE", "SEV", "050", "150", "", "040", "", "", "Severe icing from 5,000 ft to 15,000 ft. Freezing level from 4,000 ft to ."},
        {"TURB-HI", "MOD", "180", "360", "", "", "", "", "Moderate turbulence from FL180 to FL360."},
        {"TURB-LO", "MOD", "SFC", "080", "", "", "", "", "Moderate turbulence from the surface to 8,000 ft."},
        {"TURB-LO", "", "SFC", "", "", "", "", "", "Turbulence."},
        {"IFR", "", "", "", "", "", "", "CIG BLW 010 VIS BLW 3SM BR",
         "Ceiling below 1,000 ft and/or visibility below 3 SM, with mist."},
        {"MT_OBSC", "", "", "", "", "", "", "MTNS OBSC BY CLDS PCPN BR", "Mountains obscured by clouds, precipitation and mist."},
        {"MT_OBSC", "", "", "", "", "", "", "MTNS OBSC BY", "Mountains obscured."},
        {"MT_OBSC", "", "", "", "", "", "", "FU HZ", "Mountains obscured by smoke and haze."},
        {"SFC_WND", "", "", "", "", "", "", "USTAINED SFC WINDS GREATER THAN 30 KTS",
         "Sustained surface winds greater than 30 kt."},
        {"SFC_WND", "", "", "", "", "", "", "", "SFC_WND"},
        {"LLWS", "", "", "", "", "", "", "LLWS POTENTIAL BLW 2000 FT AGL, AIR SPEED LOSS",
         "Llws potential blw 2,000 ft AGL, airspeed loss."},
        {"FZLVL", "", "", "", "sfc", "", "", "", "Freezing level at the surface (below freezing at ground level)."},
        {"FZLVL", "", "", "", "080", "", "", "", "Freezing level at 8,000 ft."},
        {"M_FZLVL", "", "", "120", "", "", "", "", "Multiple freezing levels from the surface to 12,000 ft."},
        {"M_FZLVL", "", "040", "120", "", "", "", "", "Multiple freezing levels from 4,000 ft to 12,000 ft."},
        {"VOLCANO", "", "", "", "", "", "", "ASH CLOUD", "VOLCANO: ASH CLOUD"},
        {"", "", "", "", "", "", "", "", ""},
    };
    // Arguments go in the order hazard, severity, base, top, level, fzlbase, fzltop, dueTo.
    for (const auto& c : cases)
        EXPECT_EQ(DescribeAdvisory(c.hazard, c.severity, c.base, c.top, c.level, c.fzlbase, c.fzltop, c.dueTo),
                  c.expected)
            << c.hazard << " " << c.dueTo;
}

}  // namespace
