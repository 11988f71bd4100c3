/*
 * Checks, case by case, that each whole-number conversion of a double gives a value only when the
 * input is finite and its result fits the target type, and gives nothing otherwise. One row drives
 * all three 64-bit forms, so each value is checked under rounding, truncation and flooring at
 * once. The 32-bit int forms are held to their own bounds in a second test.
 */
#include "common/WholeNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

TEST(WholeNumber, ConvertsOnlyFiniteValuesInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A nullopt expectation means the conversion must refuse the value. The -2.5 row shows the
    // three roundings differ: rounding goes away from zero (-3), truncation goes toward zero (-2)
    // and flooring goes down (-3).
    struct Case { double value; std::optional<std::int64_t> rounded, truncated, floored; };
    const Case cases[] = {
        {0.0, 0, 0, 0},
        {-0.0, 0, 0, 0},
        {2.5, 3, 2, 2},
        {-2.5, -3, -2, -3},
        {1e-300, 0, 0, 0},
        {-1e-300, -0, -0, -1},
        {9.2e18, 9200000000000000000, 9200000000000000000, 9200000000000000000},
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min(),
         std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
        {9223372036854775808.0, std::nullopt, std::nullopt, std::nullopt},
        {1e300, std::nullopt, std::nullopt, std::nullopt},
        {-1e300, std::nullopt, std::nullopt, std::nullopt},
        {inf, std::nullopt, std::nullopt, std::nullopt},
        {-inf, std::nullopt, std::nullopt, std::nullopt},
        {nan, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeNumber::Rounded(c.value), c.rounded) << c.value;
        EXPECT_EQ(WholeNumber::Truncated(c.value), c.truncated) << c.value;
        EXPECT_EQ(WholeNumber::Floored(c.value), c.floored) << c.value;
    }
}

TEST(WholeNumber, IntFormsRefuseWhatDoesNotFitIn32Bits) {
    struct Case { double value; std::optional<int> rounded; };
    const Case cases[] = {
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {2147483647.5, std::nullopt},
        {-2147483648.0, -2147483648},
        {-2147483648.6, std::nullopt},
        {3e15, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeNumber::RoundedInt(c.value), c.rounded) << c.value;
    // The 32-bit bound is checked after each rounding: 2147483647.5 rounds to 2147483648 and is
    // refused. -2147483648.9 truncates to the minimum, but it floors to -2147483649, one past the
    // minimum, so it is refused.
    EXPECT_EQ(WholeNumber::TruncatedInt(-2147483648.9), -2147483648);
    EXPECT_EQ(WholeNumber::FlooredInt(-2147483648.9), std::nullopt);
}
