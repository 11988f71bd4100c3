#pragma once
// Terminal: what the program learns of the terminal it runs in.

namespace Terminal {

// Whether standard output is a terminal.
bool StdoutIsTerminal();

// Whether standard input is a terminal.
bool StdinIsTerminal();

// Whether colour sequences may be written: standard output is a terminal
// that is not a dumb one (TERM=dumb), and NO_COLOR is not set (to anything).
bool SequencesAllowed();

// Whether the screen may be cleared: standard output is a terminal that is
// not a dumb one, whatever NO_COLOR says.
bool ScreenControlAllowed();

// The window's width in columns; 0 when standard output is not a terminal.
int WindowWidth();

// The window's height in rows; 0 when standard output is not a terminal.
int WindowHeight();

}  // namespace Terminal
