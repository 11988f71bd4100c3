#include "platform/Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace Terminal {
namespace {

bool windowSize(winsize& size) {
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
}

}  // namespace

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool SequencesAllowed() { return StdoutIsTerminal() && std::getenv("NO_COLOR") == nullptr; }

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
