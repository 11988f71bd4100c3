#include "platform/EventPump.h"

#include <gtest/gtest.h>

// An hour-long wait that returned at all returned at once: the main loop's call
// after every line costs nothing while no transfer is in flight.
TEST(EventPump, NothingInFlightReturnsAtOnce) {
    ASSERT_EQ(EventPump::Active(), 0);
    EventPump::DoEvents(3600 * 1000);
    EXPECT_EQ(EventPump::Active(), 0);
}
