#pragma once
// ScreenOutput: catches what the program writes to standard output, by putting a
// temporary file, or a pseudo-terminal of a chosen window width, in place of
// file descriptor 1 for as long as it lives. Take the text before checking it:
// the test framework's own messages would otherwise land in the catch too.

#include <string>

class ScreenOutput {
public:
    // Standard output redirected to a temporary file (not a terminal).
    ScreenOutput();
    // Standard output is a terminal whose window is this many columns wide.
    explicit ScreenOutput(int columns);
    ~ScreenOutput();
    ScreenOutput(const ScreenOutput&) = delete;
    ScreenOutput& operator=(const ScreenOutput&) = delete;

    // Puts the old standard output back and returns every byte written meanwhile.
    std::string Take();

private:
    void redirectTo(int descriptor);
    std::string drain();
    void restore();

    int savedStdout = -1;
    int reader = -1;  // the temporary file, or the terminal's master side
    bool terminal = false;
    std::string collected;
};
