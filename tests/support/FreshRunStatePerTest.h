#pragma once
// FreshRunStatePerTest: puts the run state back as at start (every reset
// registered with RunState, caches included) before each test begins, so no
// test sees what the tests before it left, whatever order they run in. It acts
// before the test's fixture is made; what a test or fixture sets up is its own.

#include <gtest/gtest.h>

class FreshRunStatePerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override;
};
