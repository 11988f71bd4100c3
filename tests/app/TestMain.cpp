// The test program's start: the program's own wiring (every module's reset
// registered with RunState, the hooks installed), then the tests. Without it
// the tests' resets would reach no module.
#include <gtest/gtest.h>

#include "app/Wiring.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Wiring::Install();
    return RUN_ALL_TESTS();
}
