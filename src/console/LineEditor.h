#pragma once
// LineEditor: reads one line of user input. On a terminal the line is edited
// key by key and the Up and Down keys walk the command history; from a pipe
// or a file one line is read as it is.

#include <cstdint>
#include <string>

namespace LineEditor {

// The last line read ended the input (piped input used up, the terminal
// closed, or Ctrl+D on an empty line at the terminal); ReadLine then returns "".
inline bool InputEnded = false;

// Reads one line without its line end; neither trimmed nor changed.
std::string ReadLine();

// Whether standard input is a console; asked once, fixed for the whole run.
bool IsInteractive();
// The answer of IsInteractive, for the pager, busy notice and cancellation.
bool StdinIsConsole();

// Reads a line on the console: Ctrl+C becomes a key, then ReadLineWindowsKeys.
std::string ReadLineWindows();
// The key-by-key editor itself.
std::string ReadLineWindowsKeys();
// Rewrites the line on the screen, over as many rows as it wraps to: back to
// its start from cursorBefore, the new line, erase the rest of the screen,
// the cursor to cursorAfter. A dumb terminal, where the cursor stays at the
// end of the line, gets backspace, blank, backspace over what changed and
// the new end.
void Redraw(std::int64_t cursorBefore, const std::string& line, std::int64_t cursorAfter);

#ifdef QUILLWING_TEST_HOOKS
// Forgets the console test so the next call asks again (tests swap standard input).
void ForgetConsoleTest();
#endif

}  // namespace LineEditor
