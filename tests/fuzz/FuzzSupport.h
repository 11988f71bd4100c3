#pragma once
// FuzzSupport: what several fuzz targets share: stopping the run when a
// promise breaks, and a temporary home that keeps the user's folders out of reach.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace FuzzSupport {

// Stops the run, naming the broken promise and the input, unless it holds.
inline void Require(bool holds, const char* what, const std::string& text) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s for '%s'\n", what, text.c_str());
    std::abort();
}

// Points HOME and XDG_DATA_HOME at a new folder under /tmp, removed when the
// run ends; its path, or "" when none could be made.
inline std::string UseTemporaryHome(const std::string& name) {
    static std::string folder;
    folder = "/tmp/" + name + "_XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) return "";
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return folder;
}

}  // namespace FuzzSupport
