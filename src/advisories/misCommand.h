#pragma once
// misCommand: the mis command, which prints the Meteorological Information
// Statements of the Center Weather Service Units, all of them or those of the
// units named, as the data service's text or JSON.

#include <string>

#include "command/ParsedCommand.h"

namespace misCommand {

// The mis command: one request per unit named (one for all units when none is).
void InterpretMisCommand(const ParsedCommand& command);

// The data-service path for one unit ("" for all units) in the format word.
std::string RequestPath(const std::string& format, const std::string& unit);
// What is printed when the service has no statement for the unit ("" for all).
std::string EmptyAnswerMessage(const std::string& unit);

}  // namespace misCommand
