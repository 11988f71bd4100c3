#pragma once
// convertCommand: the "convert" command: one number converted into each target
// unit given as an option, from every unit that converts to it.

class ParsedCommand;

namespace convertCommand {

// Entry of the command.
void InterpretConvertCommand(const ParsedCommand& command);

}  // namespace convertCommand
