#pragma once
// areafcstCommand: the areafcst command, which prints the Alaska area
// forecasts of the data service as sent, one region after another.

#include <string>
#include <vector>

#include "command/ParsedCommand.h"

namespace areafcstCommand {

// The seven Alaska regions in the order they are shown when none is named.
inline constexpr const char* RegionChoices = "aknorth,akcentral,akaleutian,aksouth,aksouthwest,aksoutheast,akpanhandle";

// The areafcst command: checks every region, then fetches and prints each.
void InterpretAreafcstCommand(const ParsedCommand& command);

// The regions of a line: --region first, then each argument whole, lower case;
// the seven regions when none is named.
std::vector<std::string> RegionsOf(const ParsedCommand& command);
// The data-service path of one region's forecast.
std::string RequestPath(const std::string& region);

}  // namespace areafcstCommand
