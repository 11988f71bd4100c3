#pragma once
// SavedNames: the names under which the user saves datasets and aircraft:
// 1 to 20 letters, digits, hyphens or underscores, stored trimmed in lower case.

#include <string>

namespace SavedNames {

// The stored form of a name: trimmed, lower case.
std::string Normalize(const std::string& name);
// Whether the name, trimmed, follows the rule (letters of either case).
bool IsUsable(const std::string& name);
// The refusal of a name that does not follow the rule, quoting it trimmed.
std::string Unusable(const std::string& name);

}  // namespace SavedNames
