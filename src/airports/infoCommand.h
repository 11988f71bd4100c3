#pragma once
// infoCommand: the facility look-ups of info, airport and wx: the report of an
// airport, weather station, navaid, fix or position, brief rows, raw records
// and the output grouped by kind.

#include <string>

class ParsedCommand;

namespace infoCommand {

// The entry of info (and stationinfo).
void InterpretInfoCommand(ParsedCommand& command);
// The entry of airport (kind "airport") and wx (kind "station").
void InterpretKindCommand(ParsedCommand& command, const std::string& kind);

}  // namespace infoCommand
