#pragma once
// historyCommand: the "history" command: lists the newest entries of the
// command history, searches it, or erases it.

class ParsedCommand;

namespace historyCommand {

// Runs "history [-c|--clear] [-s|--search TEXT] [N]".
void InterpretHistoryCommand(const ParsedCommand& command);

}  // namespace historyCommand
