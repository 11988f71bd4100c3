#pragma once
// airportdataCommand: the station list of the aviation weather service and the
// airportdata command: the download into stationList.xml, the import of chosen
// countries into the Stations table, their removal, and the list of loaded countries.

class ParsedCommand;

namespace airportdataCommand {

// The airportdata command (alias data).
void InterpretStationsCommand(const ParsedCommand& command);
// At start-up: a hint when the station list is missing or old; never fails.
void StartupHints();

}  // namespace airportdataCommand
