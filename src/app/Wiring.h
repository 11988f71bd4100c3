#pragma once
// Wiring: what start-up connects, in one place: the reset of every module whose
// state a command line fills or that keeps a cache, registered with RunState,
// and the hooks through which lower layers reach the dispatcher, the manual,
// the colour preference and the busy notice. The program calls it first; the test program
// calls it before the first test, so the tests run with the same resets.

namespace Wiring {

// Registers the resets and installs the hooks; once per process.
void Install();

}  // namespace Wiring
