#pragma once
// What the areafcst command's source shares with its tests: the regions of a
// line and the request of each.

#include <string>
#include <vector>

class ParsedCommand;

namespace areafcstCommand {

// The seven Alaska regions in the order they are shown when none is named.
inline constexpr const char* RegionChoices = "aknorth,akcentral,akaleutian,aksouth,aksouthwest,aksoutheast,akpanhandle";

// The regions of a line: --region first, then each argument whole, lower case;
// the seven regions when none is named.
std::vector<std::string> RegionsOf(const ParsedCommand& command);
// The data-service path of one region's forecast.
std::string RequestPath(const std::string& region);

}  // namespace areafcstCommand
