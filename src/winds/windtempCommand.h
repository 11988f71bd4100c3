#pragma once
// windtempCommand: the `windtemp` command. Forecast winds and temperatures
// aloft at places, from the GFS model, now or up to 72 hours ahead: a table of
// winds-aloft groups for the low or high altitudes, or plain-language lines.

class ParsedCommand;

namespace windtempCommand {

// Runs one `windtemp` line: the table or the lines, or one yellow message.
void InterpretWindtempCommand(ParsedCommand& cmd);

}  // namespace windtempCommand
