// The test program's start: the program's own wiring (every module's reset
// registered with RunState, the hooks installed), then the tests, each of
// which starts from the run state the program has at start, whatever the
// tests before it left. Without the wiring the resets would reach no module.
#include <gtest/gtest.h>

#include "app/Wiring.h"
#include "common/RunState.h"

namespace {

class FreshRunStatePerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { RunState::ResetRunState(); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Wiring::Install();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRunStatePerTest);
    return RUN_ALL_TESTS();
}
