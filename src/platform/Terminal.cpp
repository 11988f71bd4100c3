/*
 * The answers come from isatty and the TIOCGWINSZ ioctl on the standard streams, and from TERM and
 * NO_COLOR. SequencesAllowed builds on ScreenControlAllowed, which builds on StdoutIsTerminal.
 * Each call asks afresh, so a resized window gives new numbers.
 */
#include "platform/Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace Terminal {
namespace {

// A dumb terminal shows control sequences as text.
bool dumbTerminal() {
    const char* name = std::getenv("TERM");
    return name != nullptr && std::strcmp(name, "dumb") == 0;
}

bool windowSize(winsize& size) {
    // A column count of zero counts as failure, so both width and height are 0 then.
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
}

}  // namespace

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool SequencesAllowed() { return ScreenControlAllowed() && std::getenv("NO_COLOR") == nullptr; }

bool ScreenControlAllowed() { return StdoutIsTerminal() && !dumbTerminal(); }

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

int WindowWidth() {
    winsize size{};
    return windowSize(size) ? size.ws_col : 0;
}

int WindowHeight() {
    winsize size{};
    return windowSize(size) ? size.ws_row : 0;
}

}  // namespace Terminal
