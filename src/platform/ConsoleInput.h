#pragma once
// ConsoleInput: the terminal behind standard input. Raw mode (echo, line
// buffering and the interrupt signal off) lets Ctrl+C arrive as the byte 3;
// pending bytes are gathered into a type-ahead buffer of our own, which the
// key reader empties first, so looking for Ctrl+C never loses a typed key.

#include <cstddef>
#include <string>

namespace ConsoleInput {

// Scan codes of the extended keys (the second code after the prefix 0 or 224).
enum ScanCode : int {
    F1 = 59, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PageDown = 81,
    Insert = 82, Delete = 83, F11 = 133, F12 = 134, OtherExtended = 0,
};

// The character codes of the control keys the line editor and pager answer.
enum CharacterCode : int {
    CtrlA = 1, CtrlC = 3, CtrlD = 4, CtrlE = 5, Backspace = 8, LineFeed = 10, Enter = 13, CtrlU = 21, Esc = 27,
};

// One key press: a character (its code point; see CharacterCode for the
// control keys) or an extended key (its scan code).
struct Key {
    bool extended = false;
    int code = 0;
    // Standard input has ended (the terminal was closed); no key was read.
    bool endOfInput = false;
    // No key either: the window changed size, or the program continued after
    // a stop; whoever waits for a key draws its part of the screen again.
    bool redraw = false;
};

// The saved state of the terminal's input settings.
struct Mode {
    unsigned inputFlags = 0;
    unsigned localFlags = 0;
    unsigned char minimumBytes = 1;
    unsigned char waitTenths = 0;
};

// Whether standard input is a terminal whose settings can be read.
bool IsTerminal();

// The terminal's current input settings; false when they cannot be read.
bool ReadMode(Mode& mode);
// Writes the input settings; false when that fails.
bool WriteMode(const Mode& mode);
// Whether the mode still lets the terminal handle Ctrl+C, echo and line editing.
bool ProcessedInput(const Mode& mode);
// The mode with Ctrl+C as a plain key: interrupt signal, echo and line buffering off.
Mode WithoutProcessedInput(const Mode& mode);
// The mode with the terminal's own handling back as it was before the program changed it.
Mode WithProcessedInput(const Mode& mode);

#ifdef QUILLWING_TEST_HOOKS
// Forgets the settings saved before the first change (tests swap standard input).
void ForgetOriginalMode();
#endif

// The process ignores the interrupt signal from now on.
void IgnoreInterrupt();
// From now on a write past a limit on the size of files ("ulimit -f") fails
// with "File too large", as on a full disk, so that the writer cleans up and
// says so, instead of the limit's signal ending the session mid-write.
void IgnoreFileSizeLimit();
// From now on a signal that ends the process first removes the program's
// temporary files and puts the terminal's settings back; once is enough.
void HandleEndingSignals();

// Ends the process as a closed standard output ends it (nobody reads on),
// with the terminal's settings put back.
[[noreturn]] void EndForClosedOutput();

// Moves what is pending on standard input, without waiting, into the
// type-ahead buffer, as long as it holds fewer than TypeAheadLimit bytes.
inline constexpr std::size_t TypeAheadLimit = 64;
void GatherPending();
// Whether the oldest TypeAheadLimit bytes of the type-ahead buffer hold a Ctrl+C (the byte 3).
bool PendingHasInterrupt();
// Drops the type-ahead buffer and everything the terminal still holds.
void DiscardPending();

// Reads one line of standard input that is not a terminal, without its line
// end (LF or CR LF); false at the end of input with nothing read.
bool ReadPlainLine(std::string& line);

// Reads one key without echo and without waiting for Enter: from the
// type-ahead buffer first, then waiting on the terminal. After a stop the
// program's settings of the terminal come back.
Key ReadKey();
// Asks the terminal which row of the window the cursor stands on (0 the top
// one) and waits a little for its answer, which is taken out of the keys;
// false when none came.
bool AskCursorRow(int& row);

// Whether a key waits to be read (in the type-ahead buffer or on the
// terminal), without waiting for one.
bool KeyWaiting();
// Forgets a window change or a stop noted so far: the screen has been drawn
// since (the settings still come back after a stop).
void DropRedraw();

// While one lives, every key typed before it began (pending on the terminal
// or already in the type-ahead buffer) is set aside and ReadKey reads only
// keys typed since, so a question shown meanwhile (the More prompt) is never
// answered by a key meant for a line typed ahead. The keys set aside come
// back first, for whoever reads next.
class TypeAheadKept {
public:
    TypeAheadKept();
    ~TypeAheadKept();
    TypeAheadKept(const TypeAheadKept&) = delete;
    TypeAheadKept& operator=(const TypeAheadKept&) = delete;

private:
    std::string held;
};

}  // namespace ConsoleInput
