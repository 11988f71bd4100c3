#pragma once
// Terminal: what the program learns of the terminal it runs in.

namespace Terminal {

// Whether standard output is a terminal.
bool StdoutIsTerminal();

// Whether standard input is a terminal.
bool StdinIsTerminal();

// Whether colour and cursor sequences may be written: standard output is a
// terminal and NO_COLOR is not set (to anything).
bool SequencesAllowed();

// The window's width in columns; 0 when standard output is not a terminal.
int WindowWidth();

// The window's height in rows; 0 when standard output is not a terminal.
int WindowHeight();

}  // namespace Terminal
