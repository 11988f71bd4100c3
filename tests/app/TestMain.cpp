// The test program's start: the program's own wiring (every module's reset
// registered with RunState, the hooks installed), then the tests, each from
// the run state the program has at start. Without the wiring the resets would
// reach no module.
#include <gtest/gtest.h>

#include "app/Wiring.h"
#include "support/FreshRunStatePerTest.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Wiring::Install();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRunStatePerTest);
    return RUN_ALL_TESTS();
}
