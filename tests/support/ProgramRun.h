#pragma once
// ProgramRun: starts the built quillwing in a temporary home with command lines
// piped in, and hands back what it printed.

#include <map>
#include <string>

namespace ProgramRun {

// A temporary home for one run: HOME, XDG_DATA_HOME and TMPDIR point inside it.
// The line of a consent file as the program writes it on agreement.
inline constexpr const char* AgreementLine =
    "Agreed to the terms of use on 2025-11-01 10:00:00 (local time), Quillwing 0.2.0.51 alpha\n";

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& Path() const { return path; }
    // The program's own folder inside this home (created).
    std::string QuillwingFolder() const;
    // Writes a file under the home (folders created).
    void WriteFile(const std::string& relativePath, const std::string& content) const;
    // Reads a file under the home; "" when missing.
    std::string ReadFile(const std::string& relativePath) const;

private:
    std::string path;
};

struct Result {
    std::string output;  // standard output and standard error, byte for byte
    int exitCode = -1;
};

// The window of a pseudo-terminal for standard output; no rows: a file instead.
struct TerminalSize {
    int rows = 0;
    int columns = 0;
};

// Runs the program with input on standard input (and standard output on a
// pseudo-terminal when a size is given, where colours are written); extra
// environment entries override the defaults (TZ=UTC, LANG=en_US.UTF-8, TERM=xterm-256color);
// the built program unless another copy of it is named.
Result Run(const TempHome& home, const std::string& input, const std::map<std::string, std::string>& environment = {},
           TerminalSize terminal = {}, const std::string& program = QUILLWING_BINARY);

// The text without the busy notices, which show only when a step happens to
// take half a second and so depend on the machine's load. A notice can follow
// the prompt on its line, since piped input is not echoed.
std::string WithoutBusyNotices(const std::string& text);

// The whole content of a file; "" when missing.
std::string ReadFile(const std::string& path);

}  // namespace ProgramRun
