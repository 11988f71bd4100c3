#pragma once
// misCommand: the mis command, which prints the Meteorological Information
// Statements of the Center Weather Service Units, all of them or those of the
// units named, as the data service's text or JSON.

class ParsedCommand;

namespace misCommand {

// The mis command: one request per unit named (one for all units when none is).
void InterpretMisCommand(const ParsedCommand& command);

}  // namespace misCommand
