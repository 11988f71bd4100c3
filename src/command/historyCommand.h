#pragma once
// historyCommand: the "history" command: lists the newest entries of the
// command history, searches it, or erases it.

#include <cstdint>

class ParsedCommand;

namespace historyCommand {

// Runs "history [-c|--clear] [-s|--search TEXT] [N]".
void InterpretHistoryCommand(const ParsedCommand& command);
// Writes one entry: its number right-aligned in five characters, two blanks, the line.
void PrintEntry(std::int64_t index);

}  // namespace historyCommand
