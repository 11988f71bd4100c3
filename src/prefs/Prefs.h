#pragma once
// Prefs: the user's preferences.

#include <string>

namespace Prefs {

// The colour preference: "on", "off" or "safe" ("on" when unset or unknown).
std::string ColorMode();

}  // namespace Prefs
