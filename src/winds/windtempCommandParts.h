#pragma once
// What the windtemp command's source shares with its tests: the words of one
// decoded line.

#include <string>

namespace windtempCommand {

// One decoded line: "314 deg at 15 kt, +8 C", the temperature coloured; a
// wind or temperature outside the bounds of GFSWinds is left out, and "" when
// neither is left.
std::string DecodedText(double east, double north, double temperature);

}  // namespace windtempCommand
