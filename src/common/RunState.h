#pragma once
// RunState: puts the program's per-run state back as at start. Each module
// with state that one command line fills (a command's options and answers,
// the caches of places and time zones) registers its own reset once; the
// fault path calls ResetRunState after an unexpected error, and tests call it
// before each case, so no list of resets is kept by hand anywhere.

namespace RunState {

// Adds one module's reset; returns true so that a module can register while
// its source file is loaded.
bool Register(void (*reset)());
// Runs every registered reset.
void ResetRunState();

}  // namespace RunState
