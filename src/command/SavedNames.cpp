/*
 * Checks and normalizes saved names. IsUsable and Unusable both trim first, so the message quotes
 * exactly what was checked, and Normalize lowercases so that "Home" and "home" are one name.
 */
#include "command/SavedNames.h"

#include "common/Regex.h"
#include "common/Strings.h"

namespace SavedNames {

std::string Normalize(const std::string& name) { return Strings::ToLower(Strings::Trim(name)); }

bool IsUsable(const std::string& name) {
    static const Regex usable("^[A-Za-z0-9_-]{1,20}$");
    return usable.IsMatch(Strings::Trim(name));
}

std::string Unusable(const std::string& name) {
    return "'" + Strings::Trim(name) +
           "' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no spaces.";
}

}  // namespace SavedNames
