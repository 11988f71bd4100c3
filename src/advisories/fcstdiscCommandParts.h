#pragma once
// What the sources of the fcstdisc command share among themselves: the office
// list, the request of a discussion and the words of an office's place.

#include <string>

class ParsedCommand;

namespace fcstdiscCommand {

// The forecast offices, all of them, of one state or near a place, in state and city order.
void ListOffices(const ParsedCommand& command);

// The whole address of one office's discussion ("afd" the aviation section, "af" the whole).
std::string RequestAddress(const std::string& office, const std::string& type);
// The four-letter form of a typed office identifier (a K before three letters).
std::string OfficeIdentifier(const std::string& typed);
// A bearing as the office list shows it: three digits, a degree sign and the compass point (250° WSW).
std::string DirectionText(double bearing);

}  // namespace fcstdiscCommand
