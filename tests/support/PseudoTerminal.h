#pragma once
// PseudoTerminal: a real terminal for unit tests (and a pipe for comparison). While a Console is in
// place, standard input (and, when asked, standard output) is the terminal's
// far end; the test types keys into it and reads back what the program wrote.

#include <mutex>
#include <string>
#include <thread>

namespace PseudoTerminal {

class Console {
public:
    // Opens a terminal of the size given and puts it behind standard input,
    // and behind standard output too when withOutput is true.
    Console(int rows, int columns, bool withOutput);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Types the bytes and, unless told not to, waits until the program side
    // can read them all; waiting needs a terminal that no longer buffers
    // whole lines (raw mode) and a program that is not reading meanwhile.
    void Type(const std::string& bytes, bool wait = true);
    // Everything the program wrote to standard output so far.
    std::string Output();
    // Waits until the program has written the text (for a second thread
    // that types in answer to the output); false after the time-out.
    bool WaitForOutput(const std::string& text, int timeoutMs = 10000);
    // How many times the program has written the text so far, without waiting.
    int TimesWritten(const std::string& text);
    // Changes the window size.
    void Resize(int rows, int columns);
    // Bytes that wait to be read on the program side.
    int PendingBytes() const;
    // Whether the terminal lets Ctrl+C raise a signal.
    bool SignalsOn() const;

private:
    int controller = -1;
    int device = -1;
    int savedInput = -1;
    int savedOutput = -1;
    std::thread reader;
    std::mutex outputLock;
    std::string output;
};

// Standard input from a pipe that holds the text, for the runs that are not
// typed at a console.
class PipedInput {
public:
    explicit PipedInput(const std::string& text);
    ~PipedInput();
    PipedInput(const PipedInput&) = delete;
    PipedInput& operator=(const PipedInput&) = delete;

    // Bytes still unread in the pipe.
    int PendingBytes() const;

private:
    int readEnd = -1;
    int savedInput = -1;
};

}  // namespace PseudoTerminal
