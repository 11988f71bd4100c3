#pragma once
// findCommand: the find command, which searches the Stations table by text,
// identifier, name, state, country or distance from a place, and the list of
// reporting stations around a place that wx --near shows.

class ParsedCommand;

namespace findCommand {

// The find command.
void InterpretFindCommand(const ParsedCommand& command);
// The reporting stations around wx --near, with distance and direction.
void ShowStationsNear(const ParsedCommand& command);

}  // namespace findCommand
