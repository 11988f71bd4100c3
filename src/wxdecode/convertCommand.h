#pragma once
// convertCommand: the "convert" command: one number converted into each target
// unit given as an option, from every unit that converts to it.

#include <string>

class ParsedCommand;

namespace convertCommand {

// Entry of the command.
void InterpretConvertCommand(const ParsedCommand& command);
// Checks the number and prints the lines of each target option, in the order typed.
void IdentifyFlagsAndArguments(const ParsedCommand& command);
// Prints the lines of one target option ("-km") for the number as typed.
void ConvertTo(const std::string& flag, const std::string& value);

}  // namespace convertCommand
