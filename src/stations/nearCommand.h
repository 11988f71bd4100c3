#pragma once
// nearCommand: what lies near a point or along a route: the list of airports,
// weather stations, navaids and fixes of info and airport with --near or
// --route, and the nearest-facility lines of the facility reports.

#include <string>
#include <vector>

#include "command/ParsedCommand.h"

namespace nearCommand {

// The list mode of info (kind "") and airport (kind "airport", airports only).
void Everything(const ParsedCommand& command, const std::string& kind);

// Distance and direction from the first position to the second ("12.6 nm ESE").
std::string FromText(double lat1, double lon1, double lat2, double lon2);

// The nearest airport, navaid and fix of a position, as three labelled lines;
// the described facility (its identifier) is never its own nearest. A navaid
// or fix whose request failed, or whose answer is no list, is not known, and
// a line after the three says why, each reason once.
std::vector<std::string> NearestLines(double lat, double lon, const std::string& identifier);

}  // namespace nearCommand
