#pragma once
// What the update command's source shares with its tests: the comparison of
// version numbers.

#include <cstdint>
#include <vector>

namespace updateCommand {

// -1 when version a is older than b, 1 when newer, 0 when equal; missing parts count as 0.
std::int64_t CompareVersions(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b);

}  // namespace updateCommand
