#pragma once
// ProgramInTerminal: what the whole-program runs in tmux share: the whole
// environment of the program in a temporary home, and the screen's rows and
// prompt.

#include <map>
#include <string>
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

}  // namespace ProgramInTerminal
