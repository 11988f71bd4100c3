#include "common/RunState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What one line filled and what a cache kept, as the resets below put them back.
std::string lineState;
std::string cachedState;

// Once, however often the test runs.
void registerTheResets() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RunState::Register([] { lineState.clear(); });
    RunState::Register([] { cachedState.clear(); }, RunState::Lasts::Run);
}

TEST(RunState, ALineCutShortDropsItsStateAndAFaultTheCachesToo) {
    registerTheResets();
    struct Case {
        const char* name;
        void (*reset)();
        const char* lineAfter;
        const char* cacheAfter;
    };
    const Case cases[] = {
        {"after a cancelled line", RunState::ResetLineState, "", "kept"},
        {"after a fault or before a test", RunState::ResetRunState, "", ""},
    };
    for (const auto& c : cases) {
        lineState = "filled";
        cachedState = "kept";
        c.reset();
        EXPECT_EQ(lineState, c.lineAfter) << c.name;
        EXPECT_EQ(cachedState, c.cacheAfter) << c.name;
    }
}

}  // namespace
