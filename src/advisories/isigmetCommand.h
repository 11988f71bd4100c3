#pragma once
// isigmetCommand: the isigmet command, which prints the international SIGMETs
// in force as the data service's raw text, or one table line per advisory,
// optionally asked for one hazard or altitude and filtered by text.

class ParsedCommand;

namespace isigmetCommand {

// The isigmet command: option checks, one request, the text filter, then the
// advisories in full or as the summary table.
void InterpretIsigmetCommand(const ParsedCommand& command);

}  // namespace isigmetCommand
