#pragma once
// What the distance command's source shares with its tests: the locating of
// the places of a leg table.

#include <string>
#include <vector>

namespace distanceCommand {

// Locates every place in turn, appending positions and labels; false after the
// message about the first place that cannot be located.
bool Resolve(const std::vector<std::string>& places, std::vector<double>& latitudes, std::vector<double>& longitudes,
             std::vector<std::string>& labels);

}  // namespace distanceCommand
