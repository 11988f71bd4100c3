#pragma once
// What the obstacle command's source shares with its tests: the reading of the
// sort column.

#include <string>

namespace obstacleCommand {

// The sort column a word names (name, type, position, msl, agl, agl/nm,
// distance, route); "" for none or more than one.
std::string SortColumnFor(const std::string& word);

}  // namespace obstacleCommand
