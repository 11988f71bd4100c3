#pragma once
// RunState: puts the program's per-run state back as at start. Each module
// with state that a command line fills (a command's options and answers, the
// run flags, open captures and busy periods) has a reset in its header, and so
// does each cache kept from line to line (places, time zones, runway ends);
// start-up registers them all in one list (app/Wiring). The main loop calls
// ResetLineState after a line cut short (a cancel, a database that could not
// be used) and ResetRunState after an unexpected error, and tests call
// ResetRunState before each case.

namespace RunState {

// How long what a reset puts back is kept: one command line, or from line to
// line (a cache, dropped only after a fault).
enum class Lasts { Line, Run };

// Adds one module's reset.
void Register(void (*reset)(), Lasts lasts = Lasts::Line);
// Runs every reset of what lasts one line: after a line that was cut short.
void ResetLineState();
// Runs every registered reset, caches too: after a fault and before each test case.
void ResetRunState();

}  // namespace RunState
