#pragma once
// ProgramInTerminal: what the whole-program runs in tmux share: the whole
// environment of the program in a temporary home, the screen's rows and
// prompt, and the program's own state while a test holds it.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/Strings.h"
#include "support/ProgramRun.h"

namespace ProgramInTerminal {

// Everything the program finds in its environment: tmux starts it with nothing else.
inline std::map<std::string, std::string> Environment(const ProgramRun::TempHome& home) {
    return {
        {"HOME", home.Path()},
        {"XDG_DATA_HOME", home.Path() + "/.local/share"},
        {"TMPDIR", home.Path() + "/tmp"},
        {"TZ", "UTC"},
        {"LANG", "en_US.UTF-8"},
        {"QUILLWING_NOW", "2025-11-09T15:00:00Z"},
        {"PATH", "/usr/bin:/bin"},
    };
}

// The program in a terminal under a shell, for a test that stops and starts
// it again: tmux itself would wake a stopped program of its own at once.
inline const std::vector<std::string> UnderShell = {"/bin/sh", "-c", "\"$0\"; exit $?", QUILLWING_BINARY};

// The environment in the home of a program that talks to the fake services
// at the root, at the fixtures' time.
inline std::map<std::string, std::string> ServedEnvironment(const ProgramRun::TempHome& home, const std::string& root) {
    std::map<std::string, std::string> environment = Environment(home);
    environment["QUILLWING_SERVICE_ROOT"] = root;
    environment["QUILLWING_NOW"] = "2026-11-09T15:40:00Z";
    return environment;
}

// A home where the terms were agreed to, without colours or the pager.
inline void Prepare(const ProgramRun::TempHome& home) {
    home.WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
    home.WriteFile(".local/share/Quillwing/prefs.txt", "color=off\nunits=us\ntime=zulu\n");
    home.WriteFile(".local/share/Quillwing/pager.txt", "off\n");
}

// The screen's rows, without the empty ones at the bottom.
inline std::vector<std::string> Rows(const std::string& screen) {
    std::vector<std::string> rows = Strings::Split(screen, '\n');
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

// Whether the screen ends with the program's prompt.
inline bool AtPrompt(const std::string& screen) {
    std::vector<std::string> rows = Rows(screen);
    const std::string end = "UTC) >";
    return !rows.empty() && rows.back().size() >= end.size() &&
           rows.back().compare(rows.back().size() - end.size(), end.size(), end) == 0;
}

// The program that a shell started (0 when there is none), such as the one
// under the sh -c of a session that a test stops and starts again.
inline int ProgramUnder(int shell) {
    const std::string id = std::to_string(shell);
    return std::atoi(ProgramRun::ReadFile("/proc/" + id + "/task/" + id + "/children").c_str());
}

// Whether the process is stopped.
inline bool IsStopped(int process) {
    const std::string status = ProgramRun::ReadFile("/proc/" + std::to_string(process) + "/stat");
    const std::size_t end = status.rfind(')');
    return end != std::string::npos && status.compare(end, 4, ") T ") == 0;
}

// The bytes typed at the process's terminal that it has not read yet.
inline int UnreadInput(int process) {
    const int terminal = ::open(("/proc/" + std::to_string(process) + "/fd/0").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    int count = 0;
    if (terminal >= 0) ::ioctl(terminal, FIONREAD, &count);
    if (terminal >= 0) ::close(terminal);
    return count;
}

// Whether the test holds within a minute, looked at as often as it can be.
inline bool Eventually(const std::function<bool()>& test) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!test())
        if (std::chrono::steady_clock::now() > deadline) return false;
        else std::this_thread::yield();
    return true;
}

}  // namespace ProgramInTerminal
