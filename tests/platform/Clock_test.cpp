#include "platform/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, ParsesIsoUtcTimes) {
    std::chrono::system_clock::time_point when;
    ASSERT_TRUE(Clock::ParseIsoUtc("2025-11-09T15:00:00Z", when));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count(), 1762700400);
    for (const char* bad : {"2025-11-09 15:00:00Z", "2025-11-09T15:00:00", "2025-13-09T15:00:00Z", "soon"})
        EXPECT_FALSE(Clock::ParseIsoUtc(bad, when)) << bad;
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
    Clock::ResetNowForTests();
    EXPECT_NE(Clock::Now(), when);
}
