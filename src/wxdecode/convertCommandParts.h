#pragma once
// What the convert command's source shares with its tests: the steps of one line.

#include <string>

class ParsedCommand;

namespace convertCommand {

// Checks the number and prints the lines of each target option, in the order typed.
void IdentifyFlagsAndArguments(const ParsedCommand& command);
// Prints the lines of one target option ("-km") for the number as typed.
void ConvertTo(const std::string& flag, const std::string& value);

}  // namespace convertCommand
