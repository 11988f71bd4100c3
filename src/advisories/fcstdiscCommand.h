#pragma once
// fcstdiscCommand: the fcstdisc command, which shows the area forecast
// discussions of National Weather Service forecast offices (the aviation
// section, or the whole discussion), and lists the offices by state or near a
// place.

#include <string>
#include <vector>

#include "command/ParsedCommand.h"

namespace fcstdiscCommand {

// The fcstdisc command: the office list for --list, --state or --near, else
// the discussions of the offices named, fetched as one batch.
void InterpretFcstdiscCommand(const ParsedCommand& command);
// The forecast offices, all of them, of one state or near a place, in state and city order.
void ListOffices(const ParsedCommand& command);

// The whole address of one office's discussion ("afd" the aviation section, "af" the whole).
std::string RequestAddress(const std::string& office, const std::string& type);
// The four-letter form of a typed office identifier (a K before three letters).
std::string OfficeIdentifier(const std::string& typed);
// A bearing as the office list shows it: three digits, a degree sign and the compass point (250° WSW).
std::string DirectionText(double bearing);

}  // namespace fcstdiscCommand
