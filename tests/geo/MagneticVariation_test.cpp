/*
 * Checks the magnetic declination code against World Magnetic Model fixtures in the test folder.
 * The first tests read the coefficient file row by row and compare each value with the four
 * parallel arrays that LoadCoefficients fills from the embedded CoefficientText. Later tests call
 * DeclinationAt with kilometres and decimal years, and Declination with feet and Unix time,
 * against published points, poles, wrapped longitudes and dates past the model span. The last two
 * tests pin DecimalYear and the ModelIsCurrent window. LoadCoefficients only fills the arrays
 * once, so one test writes into gCoefficient and puts the value back before it asserts.
 */
#include "geo/MagneticVariation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "common/Strings.h"
#include "prefs/TimeTools.h"

namespace {

// QUILLWING_TESTS_DIR comes from the build, and the fixture names are joined onto this folder.
const std::string wmmFolder = std::string(QUILLWING_TESTS_DIR) + "/fixtures/wmm/";

// Flattens degree n and order m into one array slot, row after row: (1,0) is 1, (1,1) is 2, and
// (12,12) is 78 + 12 = 90, the last of the 91 slots.
int termIndex(int n, int m) { return n * (n + 1) / 2 + m; }

}  // namespace

TEST(MagneticVariation, CoefficientTextHoldsThePublishedRows) {
    // The embedded text's length is pinned, and splitting it on ';' must give one piece per
    // coefficient row of the file.
    EXPECT_EQ(MagneticVariation::CoefficientText.size(), 2131u);
    EXPECT_EQ(Strings::Split(MagneticVariation::CoefficientText, ';').size(), 90u);
    // The arrays must be filled before they are indexed below.
    MagneticVariation::LoadCoefficients();

    std::ifstream file(wmmFolder + "WMM.COF");
    ASSERT_TRUE(file) << "missing WMM.COF fixture";
    std::string line;
    // The header line holds no coefficients, so it is read and dropped.
    std::getline(file, line);  // epoch and model name
    int rows = 0;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        int n, m;
        double g, h, gdot, hdot;
        if (!(fields >> n >> m >> g >> h >> gdot >> hdot)) continue;  // the closing rows of nines
        ++rows;
        // The row's n and m pick the slot, so a row placed in the wrong slot fails on its own n,m
        // message.
        const int i = termIndex(n, m);
        EXPECT_EQ(MagneticVariation::gCoefficient[i], g) << "g " << n << "," << m;
        EXPECT_EQ(MagneticVariation::hCoefficient[i], h) << "h " << n << "," << m;
        EXPECT_EQ(MagneticVariation::gRate[i], gdot) << "gdot " << n << "," << m;
        EXPECT_EQ(MagneticVariation::hRate[i], hdot) << "hdot " << n << "," << m;
    }
    // Every parsed row is counted, so a file cut short or padded fails here, not silently.
    EXPECT_EQ(rows, 90);
}

TEST(MagneticVariation, LoadedArraysPlaceEachDegreeAndOrder) {
    MagneticVariation::LoadCoefficients();
    struct Case { int index; double g, h, gdot, hdot; };
    // Slot 0 (n = 0, m = 0) has no row in the file and stays zero; slots 1 and 2 are degree 1 with
    // orders 0 and 1; slot 90 is (12,12).
    const Case cases[] = {
        {0, 0.0, 0.0, 0.0, 0.0},
        {1, -29351.8, 0.0, 12.0, 0.0},
        {2, -1410.8, 4545.4, 9.7, -21.5},
        {90, -0.7, 0.2, -0.1, -0.1},
    };
    ASSERT_EQ(MagneticVariation::gCoefficient.size(), 91u);
    for (const auto& c : cases) {
        EXPECT_EQ(MagneticVariation::gCoefficient[c.index], c.g) << c.index;
        EXPECT_EQ(MagneticVariation::hCoefficient[c.index], c.h) << c.index;
        EXPECT_EQ(MagneticVariation::gRate[c.index], c.gdot) << c.index;
        EXPECT_EQ(MagneticVariation::hRate[c.index], c.hdot) << c.index;
    }
}

TEST(MagneticVariation, TextIsParsedOnlyOnce) {
    MagneticVariation::LoadCoefficients();
    // The true value is saved and restored before the expectation, so a failure here does not
    // leave a bad coefficient for later tests.
    const double kept = MagneticVariation::gCoefficient[90];
    MagneticVariation::gCoefficient[90] = 12345;
    // A second load must leave the arrays alone, so the planted 12345 survives it.
    MagneticVariation::LoadCoefficients();
    const double afterSecondLoad = MagneticVariation::gCoefficient[90];
    MagneticVariation::gCoefficient[90] = kept;
    EXPECT_EQ(afterSecondLoad, 12345);
}

TEST(MagneticVariation, UsualTestPoints) {
    struct Case { double latitude, longitude, heightKm, year, declination; };
    // Longitude 240 is the same meridian as -120; heights are kilometres and years are decimal.
    const Case cases[] = {
        {80, 0, 0, 2025.0, 1.28},      {0, 120, 0, 2025.0, -0.16},      {-80, 240, 0, 2025.0, 68.78},
        {80, 0, 100, 2027.5, 2.16},    {0, 120, 100, 2027.5, -0.23},    {-80, 240, 100, 2027.5, 67.93},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(MagneticVariation::DeclinationAt(c.latitude, c.longitude, c.heightKm, c.year), c.declination,
                    0.005)
            << c.latitude << ", " << c.longitude << ", " << c.heightKm << " km, " << c.year;
}

TEST(MagneticVariation, OfficialTestValues) {
    std::ifstream file(wmmFolder + "WMM2025_TEST_VALUES.txt");
    ASSERT_TRUE(file) << "missing test values fixture";
    std::string line;
    int points = 0;
    while (std::getline(file, line)) {
        // Blank lines and '#' comment lines are skipped and are not counted as points.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        double year, heightKm, latitude, longitude, skipped, declination;
        fields >> year >> heightKm >> latitude >> longitude;
        // Six columns after the first four are read and dropped, so the declination is the
        // eleventh field on the line.
        for (int field = 5; field <= 10; ++field) fields >> skipped;
        fields >> declination;
        // Any failed extraction leaves the stream false, so a short or malformed line stops the
        // test here, not with a zero declination.
        ASSERT_TRUE(fields) << line;
        ++points;
        EXPECT_NEAR(MagneticVariation::DeclinationAt(latitude, longitude, heightKm, year), declination, 0.005)
            << line;
    }
    EXPECT_EQ(points, 12);
}

TEST(MagneticVariation, DeclinationFromFeetAndUnixTime) {
    // Tri-Cities airport at its elevation, 2025-11-09 15:00 UTC: shown as 7.2° W.
    const double when = TimeTools::CivilToUnix(2025, 11, 9, 15, 0, 0);
    // -7.17 degrees matches the 7.2° W that is shown, because west declination is negative.
    EXPECT_NEAR(MagneticVariation::Declination(36.4752, -82.4074, 1519, when), -7.17, 0.01);
    // Feet are turned into kilometres on the ellipsoid.
    EXPECT_DOUBLE_EQ(MagneticVariation::Declination(36.4752, -82.4074, 1519, when),
                     MagneticVariation::DeclinationAt(36.4752, -82.4074, 1519 * 0.0003048,
                                                      MagneticVariation::DecimalYear(when)));
    // 0 ft is the ellipsoid itself.
    EXPECT_DOUBLE_EQ(MagneticVariation::Declination(36.4752, -82.4074, 0, when),
                     MagneticVariation::DeclinationAt(36.4752, -82.4074, 0, MagneticVariation::DecimalYear(when)));
}

TEST(MagneticVariation, PolesAreClampedToTheirNeighbourhood) {
    // The expected value is at 89.99°, the latitude that every case below must match exactly.
    const double north = MagneticVariation::DeclinationAt(89.99, 0, 0, 2025.0);
    EXPECT_NEAR(north, 13.96, 0.005);
    struct Case { double latitude, sameAs; };
    // Out-of-range latitudes such as 95 and 1000 must give the same value as the clamped limit,
    // not NaN.
    const Case cases[] = {{90, 89.99}, {95, 89.99}, {1000, 89.99}, {-90, -89.99}, {-95, -89.99}};
    for (const auto& c : cases) {
        const double value = MagneticVariation::DeclinationAt(c.latitude, 0, 0, 2025.0);
        EXPECT_TRUE(std::isfinite(value)) << c.latitude;
        EXPECT_EQ(value, MagneticVariation::DeclinationAt(c.sameAs, 0, 0, 2025.0)) << c.latitude;
    }
}

TEST(MagneticVariation, LongitudeIsPeriodic) {
    // 180, -180, 540 and -540 are the same meridian, so the values agree to 1e-9.
    const double east = MagneticVariation::DeclinationAt(40, 180, 0, 2025.0);
    struct Case { double longitude; };
    const Case cases[] = {{-180}, {540}, {-540}};
    for (const auto& c : cases)
        EXPECT_NEAR(MagneticVariation::DeclinationAt(40, c.longitude, 0, 2025.0), east, 1e-9) << c.longitude;
    // -82.4074 + 360 = 277.5926.
    EXPECT_NEAR(MagneticVariation::DeclinationAt(36.4752, -82.4074, 0, 2025.0),
                MagneticVariation::DeclinationAt(36.4752, 277.5926, 0, 2025.0), 1e-9);
}

TEST(MagneticVariation, DatesOutsideTheSpanAreExtrapolated) {
    struct Case { double year, declination; };
    // The model is not held at its span's end: the value keeps drifting after 2030, from -7.13 to
    // -7.31 to -7.67.
    const Case cases[] = {{2025.0, -7.13}, {2030.0, -7.31}, {2040.0, -7.67}};
    for (const auto& c : cases)
        EXPECT_NEAR(MagneticVariation::DeclinationAt(36.4752, -82.4074, 0, c.year), c.declination, 0.005) << c.year;
}

TEST(MagneticVariation, DecimalYearCountsLeapDaysAndTimeOfDay) {
    struct Case { int year, month, day, hour, minute, second; double fraction; double decimalYear; };
    // July 2 at 12:00 is 182.5 days into 2025, and 182.5 / 365 = 0.5; in 2028, July 2 at 00:00 is
    // 183 days in, and 183 / 366 = 0.5.
    const Case cases[] = {
        {2025, 7, 2, 12, 0, 0, 0, 2025.5},
        {2028, 7, 2, 0, 0, 0, 0, 2028.5},  // 2028 has 366 days
        {2030, 1, 1, 0, 0, 0, 0, 2030.0},
        {2025, 1, 1, 0, 0, 0, 0.5, 2025.0 + 0.5 / (365 * 86400.0)},  // the fraction of a second counts
        {1969, 7, 2, 12, 0, 0, 0, 1969.5},
    };
    for (const auto& c : cases) {
        const double when = TimeTools::CivilToUnix(c.year, c.month, c.day, c.hour, c.minute, c.second) + c.fraction;
        EXPECT_NEAR(MagneticVariation::DecimalYear(when), c.decimalYear, 1e-12)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
}

TEST(MagneticVariation, ModelIsCurrentFromStartOf2025ToEndOf2029) {
    struct Case { int year, month, day, hour, minute, second; bool current; };
    const Case cases[] = {
        {2024, 12, 31, 23, 59, 59, false}, {2025, 1, 1, 0, 0, 0, true}, {2027, 6, 1, 0, 0, 0, true},
        {2029, 12, 31, 23, 59, 59, true},  {2030, 1, 1, 0, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MagneticVariation::ModelIsCurrent(
                      TimeTools::CivilToUnix(c.year, c.month, c.day, c.hour, c.minute, c.second)),
                  c.current)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
}
