#pragma once
// TmuxSession: runs a program in a real terminal (a detached tmux session on a
// server of its own), types keys into it and reads the screen back, for the
// whole-program tests of editing, history, paging and Ctrl+C.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TmuxSession {

class Session {
public:
    // Starts the command (program and arguments) in a window of the given size,
    // with exactly the environment given (TERM is added).
    Session(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment, int rows,
            int columns);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Presses keys by their tmux names: "Enter", "Up", "BSpace", "C-c", "Home", "DC" and so on.
    void Keys(const std::vector<std::string>& keys);
    // Types the text as it is.
    void Type(const std::string& text);
    // Pastes the text as the terminal pastes from its buffer: all of it at once.
    void Paste(const std::string& text);
    // The visible screen, one line per row, blanks at the ends of rows dropped.
    std::string Screen();
    // Every row the window has shown, those scrolled off its top first, one
    // line per row, blanks at the ends of rows dropped.
    std::string Scrollback();
    // The visible screen with its colours as SGR sequences.
    std::string ColouredScreen();
    // Waits until the screen shows the text; false (and the screen is kept
    // for the failure message) after the time-out.
    bool WaitFor(const std::string& text, int timeoutMs = 20000);
    // Waits until the screen meets the test; false after the time-out.
    bool WaitUntil(const std::function<bool(const std::string&)>& test, int timeoutMs = 20000);
    // Waits until the screen has stayed the same for a while, then returns it.
    std::string Settled(int quietMs = 300, int timeoutMs = 20000);
    // Waits until the program has ended; false after the time-out.
    bool WaitForExit(int timeoutMs = 20000);
    // The process id of the program the session started.
    int PanePid();
    // Changes the window's size.
    void Resize(int rows, int columns);
    // From now on appends every byte the program writes, as written, to the file.
    void RecordOutput(const std::string& path);
    // The screen when the last wait ran out.
    const std::string& LastScreen() const { return lastScreen; }

private:
    std::string run(const std::vector<std::string>& arguments);

    std::string folder;
    std::string socket;
    std::string lastScreen;
};

}  // namespace TmuxSession
