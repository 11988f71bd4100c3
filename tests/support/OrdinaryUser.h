#pragma once
// OrdinaryUser: the program, or a step of a test, run as a user whom
// permissions bind, for the tests of what an ordinary user may not do. The
// suite runs as root in CI, and the system lets root read and write
// anything; there the program or the step runs as the user nobody instead,
// with the home handed over to that user.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/ProgramRun.h"

namespace OrdinaryUser {

// The user and group nobody of Debian.
inline constexpr uid_t Nobody = 65534;

// Whether the suite runs as root, and so starts the program as nobody.
inline bool SuiteIsRoot() { return geteuid() == 0; }

// Hands the home and all in it to nobody; false when something could not be.
inline bool HandOver(const ProgramRun::TempHome& home) {
    if (lchown(home.Path().c_str(), Nobody, Nobody) != 0) return false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
        if (lchown(entry.path().c_str(), Nobody, Nobody) != 0) return false;
    return true;
}

// The program to start as an ordinary user: run as root, a script in the
// home's bin folder that starts the built program as nobody, after the home
// and all in it were handed to nobody; otherwise the built program itself.
inline std::string Program(const ProgramRun::TempHome& home) {
    if (!SuiteIsRoot()) return QUILLWING_BINARY;
    const std::string script = home.Path() + "/bin/as-nobody";
    const std::string id = std::to_string(Nobody);
    home.WriteFile("bin/as-nobody", "#!/bin/sh\nexec setpriv --reuid=" + id + " --regid=" + id +
                                        " --clear-groups -- '" + QUILLWING_BINARY + "'\n");
    chmod(script.c_str(), 0755);
    return HandOver(home) ? script : "";
}

// Runs the step in a child process as an ordinary user (run as root, as
// nobody, after the home was handed over) and gives the text the step
// returned, or why the child could not run it as that user.
inline std::string InChild(const ProgramRun::TempHome& home, const std::function<std::string()>& step) {
    if (SuiteIsRoot() && !HandOver(home)) return "the home could not be handed to nobody";
    int channel[2];
    if (pipe(channel) != 0) return "no pipe to the child";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const bool ordinary = !SuiteIsRoot() || (setgroups(0, nullptr) == 0 && setresgid(Nobody, Nobody, Nobody) == 0 &&
                                                 setresuid(Nobody, Nobody, Nobody) == 0);
        const std::string said = ordinary ? step() : "the child could not become nobody";
        const bool written = write(channel[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        said += "\nthe child did not end normally";
    return said;
}

}  // namespace OrdinaryUser
