#pragma once
// OrdinaryUser: the program started as a user whom permissions bind, for the
// tests of what an ordinary user may not do. The suite runs as root in CI,
// and the system lets root write anything; there the program is started as
// the user nobody instead, with the home handed over to that user.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/ProgramRun.h"

namespace OrdinaryUser {

// The user and group nobody of Debian.
inline constexpr uid_t Nobody = 65534;

// Whether the suite runs as root, and so starts the program as nobody.
inline bool SuiteIsRoot() { return geteuid() == 0; }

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
    if (lchown(home.Path().c_str(), Nobody, Nobody) != 0) return "";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
        if (lchown(entry.path().c_str(), Nobody, Nobody) != 0) return "";
    return script;
}

}  // namespace OrdinaryUser
