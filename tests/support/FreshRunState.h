#pragma once
// FreshRunState: the program's run state as at start (every reset registered
// with RunState, caches included) when a test begins and again when it ends,
// so no test sees what an earlier one left. A fixture holds one as a member:
// it is made before SetUp and goes after TearDown.

#include "common/RunState.h"

class FreshRunState {
public:
    FreshRunState() { RunState::ResetRunState(); }
    ~FreshRunState() { RunState::ResetRunState(); }
    FreshRunState(const FreshRunState&) = delete;
    FreshRunState& operator=(const FreshRunState&) = delete;
};
