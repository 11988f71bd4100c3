#pragma once
// updateCommand: the update command, which tells whether a newer version of the
// program has been published on the product's web site.

#include <cstdint>
#include <vector>

class ParsedCommand;

namespace updateCommand {

// Runs update: fetches the site's version document and compares versions.
void InterpretUpdateCommand(const ParsedCommand& command);

// -1 when version a is older than b, 1 when newer, 0 when equal; missing parts count as 0.
std::int64_t CompareVersions(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b);

}  // namespace updateCommand
