#pragma once
// What the sources of the airportdata command share among themselves: the
// state of one line, the station list file, its import and the removals.

#include <optional>
#include <string>
#include <vector>

#include "stations/Station.h"

class ParsedCommand;
struct _xmlNode;

namespace airportdataCommand {

// What one airportdata line asks for: made fresh by the entry and handed to the steps.
struct CommandState {
    // The codes of the arguments, upper case, each followed by one blank ("US CA ").
    std::string countryList;
    // What the airportdata line asks for.
    bool downloadStationData = false;
    bool loadStationDataAll = false;
    bool loadSelectedCountries = false;
    bool removeSelectedCountries = false;
    bool showCurrentCountries = false;
    bool removeAll = false;
};

// The name of the downloaded list in the program's folder.
inline constexpr const char* StationListFile = "stationList.xml";
// Where the downloaded list lives.
std::string StationListPath();

// Fills countryList and the flags from the line.
void IdentifyFlagsAndArguments(CommandState& run, const ParsedCommand& command);

// Fetches the station list and keeps it as stationList.xml; reports on the console.
void DownloadStationList();
// Imports the stations of the countries (codes separated by blanks; "" for every
// country) from stationList.xml into Stations, replacing those countries' rows.
void ParseAndSave(const std::string& countries);
// One Station element read into a station; none when there is no element or
// its position is no place on the globe (not a number, or beyond 90 or 180 degrees).
std::optional<Station> ParseStationNode(const _xmlNode* node);
// The value of the node's first child when that is text; "" otherwise.
std::string NodeText(const _xmlNode* node);
// Writes the stations in one transaction after deleting the rows of the countries.
void SaveStationArrayToDatabase(const std::vector<Station>& stations, const std::string& countries);

// Deletes the rows of the countries in one transaction; with report, says how many go.
void RemoveCountriesFromDatabase(const std::string& codes, bool report);
// Deletes every row of Stations.
void RemoveAllData();
// Prints the loaded countries in columns and their count.
void ShowCountriesInDatabase();

}  // namespace airportdataCommand
