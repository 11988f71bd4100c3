#pragma once
// Launcher: opens a web address or a file for the user from any command.

#include <string>

namespace Launcher {

// Hands a web address or file to the system's default program. Throws
// RuntimeException, with the reason, when nothing could be started to open it
// or what was started reported failure; the caller says so.
void OpenWebPage(const std::string& target);

// Opens a file or folder with its default program; when that fails, says in
// yellow that the file could not be opened, and why.
void OpenFile(const std::string& path);

}  // namespace Launcher
