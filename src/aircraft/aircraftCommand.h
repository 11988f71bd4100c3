#pragma once
// aircraftCommand: the `aircraft` command, which adds, edits, copies, shows,
// lists, renames and deletes saved aircraft profiles and chooses the default
// aircraft. Every handler checks its whole line before it changes anything.

class ParsedCommand;

namespace aircraftCommand {

// Runs one `aircraft` line: picks the handler of its subcommand word.
void InterpretAircraftCommand(ParsedCommand& command);

}  // namespace aircraftCommand
