#pragma once
// areafcstCommand: the areafcst command, which prints the Alaska area
// forecasts of the data service as sent, one region after another.

class ParsedCommand;

namespace areafcstCommand {

// The areafcst command: checks every region, then fetches and prints each.
void InterpretAreafcstCommand(const ParsedCommand& command);

}  // namespace areafcstCommand
