#pragma once
// Launcher: opens a web address or a file for the user from any command.

#include <string>

namespace Launcher {

// Hands a web address or file to the system's default program; beeps when
// that fails, and shows the address when there is no program to hand it to.
void OpenWebPage(const std::string& target);

}  // namespace Launcher
