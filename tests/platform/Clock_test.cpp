/*
 * Tests Clock: parsing ISO UTC text into a system_clock time point, the range of instants that
 * parsing accepts, the monotonic microsecond clock, and the test hook that fixes Now and UnixNow
 * at a chosen instant until it is reset.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, ParsesIsoUtcTimes) {
    std::chrono::system_clock::time_point when;
    ASSERT_TRUE(Clock::ParseIsoUtc("2025-11-09T15:00:00Z", when));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count(), 1762700400);
    // The T separator and the trailing Z are both required, and the month must be valid; any other
    // shape fails.
    for (const char* bad : {"2025-11-09 15:00:00Z", "2025-11-09T15:00:00", "2025-13-09T15:00:00Z", "soon"})
        EXPECT_FALSE(Clock::ParseIsoUtc(bad, when)) << bad;
}

TEST(Clock, OnlyInstantsTheClockCanHoldAreParsed) {
    struct Case { const char* text; bool parsed; };
    // Each bound is checked from both sides: one second outside the range the time point can hold
    // is refused rather than wrapped, and the edge instant itself parses.
    const Case cases[] = {
        {"0000-01-01T00:00:00Z", false}, {"1677-12-31T23:59:59Z", false}, {"1678-01-01T00:00:00Z", true},
        {"2261-12-31T23:59:59Z", true},  {"2262-01-01T00:00:00Z", false}, {"9999-12-31T23:59:59Z", false},
    };
    std::chrono::system_clock::time_point when;
    for (const auto& c : cases) EXPECT_EQ(Clock::ParseIsoUtc(c.text, when), c.parsed) << c.text;
    ASSERT_TRUE(Clock::ParseIsoUtc("1678-01-01T00:00:00Z", when));
    // The earliest accepted instant lies before the epoch, so its count is negative: -9214560000
    // seconds.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count(), -9214560000);
}

TEST(Clock, MonotonicClockNeverGoesBack) {
    auto first = Clock::MonotonicMicros();
    EXPECT_GE(Clock::MonotonicMicros(), first);
}

TEST(Clock, TestsCanStopTheWallClockAtAnInstant) {
    std::chrono::system_clock::time_point when;
    ASSERT_TRUE(Clock::ParseIsoUtc("2024-08-01T00:30:00Z", when));
    Clock::SetNowForTests(when);
    EXPECT_EQ(Clock::Now(), when);
    EXPECT_EQ(Clock::UnixNow(), 1722472200);
    // Reset must return Now to the real clock, so it no longer equals the fixed instant.
    Clock::ResetNowForTests();
    EXPECT_NE(Clock::Now(), when);
}
