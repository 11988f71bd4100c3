#pragma once
// fcstdiscCommand: the fcstdisc command, which shows the area forecast
// discussions of National Weather Service forecast offices (the aviation
// section, or the whole discussion), and lists the offices by state or near a
// place.

class ParsedCommand;

namespace fcstdiscCommand {

// The fcstdisc command: the office list for --list, --state or --near, else
// the discussions of the offices named, fetched as one batch.
void InterpretFcstdiscCommand(const ParsedCommand& command);

}  // namespace fcstdiscCommand
