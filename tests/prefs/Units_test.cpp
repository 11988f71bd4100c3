/*
 * Checks text forms of weather quantities in US and metric units: visibility, altimeter setting,
 * precipitation and temperature. Each test runs its cases under both systems in the systems table.
 * The forms called without a UnitSystem must equal the explicit form for the system
 * Units::Preferred reads from prefs.txt, and must follow a change at once.
 */
#include "prefs/Units.h"

#include <gtest/gtest.h>

#include "prefs/PrefsHome.h"

namespace {

// The systems every loop runs through. nameOf tags a failing case with the one in use.
constexpr UnitSystem systems[] = {UnitSystem::Us, UnitSystem::Metric};

const char* nameOf(UnitSystem units) { return units == UnitSystem::Metric ? " metric" : " us"; }

}  // namespace

TEST(Units, VisibilityInMilesAndKilometres) {
    struct Case { double miles; bool plus; const char* us; const char* metric; };
    // Metric uses 1 mile to 1.609 km. Larger values show whole kilometres (5 miles gives 8 km) and
    // middle values one decimal (3 miles gives 4.8 km). Under 1 km the result is metres rounded to
    // the hundred: 0.6 mile is 966 m, shown as 1000 m. US shows one decimal from 1 mile, dropping
    // .0 (1.25 gives 1.3, 0.999 gives 1), and up to two below (0.125 gives 0.13).
    const Case cases[] = {
        {10, true, "10+ sm", "16+ km"},   {10, false, "10 sm", "16 km"},   {6, true, "6+ sm", "10+ km"},
        {5, false, "5 sm", "8 km"},       {3, false, "3 sm", "4.8 km"},    {2.5, false, "2.5 sm", "4.0 km"},
        {1.5, false, "1.5 sm", "2.4 km"}, {1.25, false, "1.3 sm", "2.0 km"}, {1, false, "1 sm", "1.6 km"},
        {0.999, false, "1 sm", "1.6 km"}, {0.75, false, "0.75 sm", "1.2 km"}, {0.6, false, "0.6 sm", "1000 m"},
        {0.5, false, "0.5 sm", "800 m"},  {0.25, false, "0.25 sm", "400 m"}, {0.125, false, "0.13 sm", "200 m"},
        {0, false, "0 sm", "0 m"},        {0.25, true, "0.25+ sm", "0+ km"},
    };
    for (UnitSystem units : systems) {
        const bool metric = units == UnitSystem::Metric;
        for (const auto& c : cases)
            EXPECT_EQ(Units::Visibility(c.miles, c.plus, units), metric ? c.metric : c.us)
                << c.miles << (c.plus ? "+" : "") << nameOf(units);
    }
}

TEST(Units, VisibilityFromReportText) {
    struct Case { const char* text; const char* us; const char* metric; };
    // Mixed numbers and fractions are read, so 1 1/2 is 1.5. P6SM and 3SM lose their letters and
    // convert as plain numbers. Text with no number gets ' sm' appended and is not converted.
    const Case cases[] = {
        {"10+", "10+ sm", "16+ km"}, {"1/2", "0.5 sm", "800 m"},   {"1 1/2", "1.5 sm", "2.4 km"},
        {"", " sm", " sm"},          {"P6SM", "6 sm", "10 km"},    {"+", "+ sm", "+ sm"},
        {"3SM", "3 sm", "4.8 km"},
    };
    for (UnitSystem units : systems) {
        const bool metric = units == UnitSystem::Metric;
        for (const auto& c : cases)
            EXPECT_EQ(Units::VisibilityFromText(c.text, units), metric ? c.metric : c.us)
                << "'" << c.text << "'" << nameOf(units);
    }
}

TEST(Units, AltimeterTexts) {
    struct Case { double inches; const char* us; const char* metric; };
    // US keeps inches to two decimals with hectopascals in brackets, so 29.92 inHg is 1013 hPa.
    // The cell form starts from hectopascals: 1013.2 becomes 29.92 inHg, and 1012.5 rounds up to
    // 1013 hPa. The heading is ALT for US and QNH for metric.
    const Case cases[] = {{29.92, "29.92 inHg (1013 hPa)", "1013 hPa"}, {30.00, "30.00 inHg (1016 hPa)", "1016 hPa"},
                          {28.5, "28.50 inHg (965 hPa)", "965 hPa"}};
    struct CellCase { double hectopascals; const char* us; const char* metric; };
    const CellCase cells[] = {{1013.2, "29.92", "1013"}, {1013, "29.91", "1013"}, {1000, "29.53", "1000"},
                              {1012.5, "29.90", "1013"}};
    for (UnitSystem units : systems) {
        const bool metric = units == UnitSystem::Metric;
        for (const auto& c : cases)
            EXPECT_EQ(Units::Altimeter(c.inches, units), metric ? c.metric : c.us) << c.inches << nameOf(units);
        for (const auto& c : cells)
            EXPECT_EQ(Units::AltimeterCell(c.hectopascals, units), metric ? c.metric : c.us)
                << c.hectopascals << nameOf(units);
        EXPECT_EQ(Units::AltimeterHeading(units), metric ? "QNH" : "ALT");
    }
}

TEST(Units, PrecipitationTexts) {
    struct Case { const char* inches; const char* us; const char* metric; };
    // US repeats the report text. Metric multiplies by 25.4 to one decimal, so 0.01 in is 0.254
    // and shows as 0.3 mm, and non-numeric text such as trace shows 0.0 mm.
    const Case cases[] = {{"0.01", "0.01 in", "0.3 mm"}, {"0.1", "0.1 in", "2.5 mm"}, {"2", "2 in", "50.8 mm"},
                          {"0.005", "0.005 in", "0.1 mm"}, {"trace", "trace in", "0.0 mm"}};
    for (UnitSystem units : systems) {
        const bool metric = units == UnitSystem::Metric;
        for (const auto& c : cases)
            EXPECT_EQ(Units::Precipitation(c.inches, units), metric ? c.metric : c.us) << c.inches << nameOf(units);
    }
}

TEST(Units, TemperaturePairs) {
    struct Case { double celsius; const char* us; const char* metric; };
    // Fahrenheit is C times 9/5 plus 32, to one decimal: 21.7 gives 71.06, shown as 71.1. -0.04
    // shows as 0.0 C with no minus sign.
    const Case cases[] = {
        {15, "15.0 C / 59.0 F", "15.0 C"},     {-40, "-40.0 C / -40.0 F", "-40.0 C"},
        {21.7, "21.7 C / 71.1 F", "21.7 C"},   {-17.8, "-17.8 C / 0.0 F", "-17.8 C"},
        {-0.04, "0.0 C / 31.9 F", "0.0 C"},    {0, "0.0 C / 32.0 F", "0.0 C"},
    };
    for (UnitSystem units : systems) {
        const bool metric = units == UnitSystem::Metric;
        for (const auto& c : cases)
            EXPECT_EQ(Units::TemperaturePair(c.celsius, units), metric ? c.metric : c.us) << c.celsius << nameOf(units);
    }
}

TEST(Units, FormsWithoutUnitsFollowThePreference) {
    // kelvin and an empty file fall back to US units, and METRIC matches without case.
    const struct { const char* file; UnitSystem units; } cases[] = {
        {"units=us\n", UnitSystem::Us},      {"units=metric\n", UnitSystem::Metric},
        {"units=METRIC\n", UnitSystem::Metric}, {"units=kelvin\n", UnitSystem::Us}, {"", UnitSystem::Us},
    };
    PrefsHome home;
    for (const auto& c : cases) {
        home.WritePrefs(c.file);
        EXPECT_EQ(Units::Preferred(), c.units) << c.file;
        EXPECT_EQ(Units::Altimeter(29.92), Units::Altimeter(29.92, c.units)) << c.file;
        EXPECT_EQ(Units::AltimeterCell(1013.2), Units::AltimeterCell(1013.2, c.units)) << c.file;
        EXPECT_EQ(Units::AltimeterHeading(), Units::AltimeterHeading(c.units)) << c.file;
        EXPECT_EQ(Units::VisibilityFromText("1 1/2"), Units::VisibilityFromText("1 1/2", c.units)) << c.file;
        EXPECT_EQ(Units::Precipitation("0.1"), Units::Precipitation("0.1", c.units)) << c.file;
        EXPECT_EQ(Units::TemperaturePair(15), Units::TemperaturePair(15, c.units)) << c.file;
    }
}

TEST(Units, FollowsAChangeOfThePreferenceAtOnce) {
    PrefsHome home;
    home.WritePrefs("units=us\n");
    EXPECT_EQ(Units::Altimeter(29.92), "29.92 inHg (1013 hPa)");
    // The very next Altimeter call already reads metric, so no unit choice outlives SetValue.
    Prefs::SetValue("units", "metric");
    EXPECT_EQ(Units::Altimeter(29.92), "1013 hPa");
}
