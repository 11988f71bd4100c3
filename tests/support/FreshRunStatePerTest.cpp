/*
 * Resets the run state as each test starts, before its fixture exists.
 */
#include "support/FreshRunStatePerTest.h"

#include "common/RunState.h"

void FreshRunStatePerTest::OnTestStart(const testing::TestInfo&) { RunState::ResetRunState(); }
