#pragma once
// RunwayWinds: the runway winds of airport --runway: crosswind and head- or
// tailwind on each runway end for the wind of the airport's latest METAR.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace RunwayWinds {

// Prints the runway-wind block of the airport record for its runway objects:
// every runway end, or those of the runway named by the filter ("09L", "27").
void PrintRunwayWinds(const nlohmann::json& airport, const std::vector<nlohmann::json>& runways,
                      const std::string& filter);

}  // namespace RunwayWinds
