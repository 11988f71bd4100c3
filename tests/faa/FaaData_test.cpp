#include "faa/FaaData.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace {

TEST(FaaData, TheCycleSpanFollowsTheClock) {
    struct Case { const char* now; const char* span; };
    const Case cases[] = {
        {"2025-12-13T10:00:00Z", "effective 2025-11-27, next cycle 2025-12-25"},
        {"2026-11-09T15:39:00Z", "effective 2026-10-29, next cycle 2026-11-26"},
        {"2026-10-29T12:00:00Z", "effective 2026-10-29, next cycle 2026-11-26"},
        {"2026-10-29T11:59:59Z", "effective 2026-10-01, next cycle 2026-10-29"},
        {"2026-11-26T12:00:01Z", "effective 2026-11-26, next cycle 2026-12-24"},
    };
    for (const Case& c : cases) {
        std::chrono::system_clock::time_point when;
        ASSERT_TRUE(Clock::ParseIsoUtc(c.now, when));
        Clock::SetNowForTests(when);
        EXPECT_EQ(FaaData::CycleSpan(), c.span) << c.now;
    }
    Clock::ResetNowForTests();
    EXPECT_EQ(FaaData::DateText(FaaData::CycleStart(0) - 2419200), FaaData::DateText(FaaData::CycleStart(1)));
}

}  // namespace
