#pragma once
// airportCommand: the runway winds of airport --runway: crosswind and head- or
// tailwind on each runway end for the wind of the airport's latest METAR.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace airportCommand {

// The runway asked for after --runway (upper case as typed); "" for every runway.
struct RunState {
    std::string RunwayFilter;
};
inline RunState State;

// Prints the runway-wind block of the airport record for its runway objects.
void PrintRunwayWinds(const nlohmann::json& airport, const std::vector<nlohmann::json>& runways);

}  // namespace airportCommand
