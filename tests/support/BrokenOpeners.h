#pragma once
// BrokenOpeners: the ways nothing opens a file or an address for the user, as
// the xdg-open of a test's own PATH folder: none at all, and one that fails.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace BrokenOpeners {

struct Opener {
    const char* script;  // nullptr: no xdg-open at all
    const char* reason;  // what the program says of it
};

inline const Opener Each[] = {
    {nullptr, "xdg-open was not found."},
    {"#!/bin/sh\nexit 4\n", "xdg-open ended with exit status 4."},
};

// Makes the opener the only xdg-open of the folder, replacing what was there.
inline void Install(const Opener& opener, const std::string& folder) {
    const std::string path = folder + "/xdg-open";
    std::filesystem::remove(path);
    if (opener.script == nullptr) return;
    std::filesystem::create_directories(folder);
    std::ofstream(path) << opener.script;
    chmod(path.c_str(), 0755);
}

}  // namespace BrokenOpeners
