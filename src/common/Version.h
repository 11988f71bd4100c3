#pragma once
// Version: the program's version as the build sets it.

#include <string>

namespace Version {

// The version text, for example 0.2.0.51 alpha.
std::string CurrentAppVersion();

}  // namespace Version
