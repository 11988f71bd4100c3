#pragma once
// findCommand: the find command, which searches the Stations table by text,
// identifier, name, state, country or distance from a place, and the list of
// reporting stations around a place that wx --near shows.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "command/ParsedCommand.h"

namespace findCommand {

// One row of Stations as a search reads it.
struct StationRow {
    std::string station_id, iata_id, faa_id, site, state, country;
    double latitude = 0, longitude = 0;
    std::int64_t elevation_m = 0, elevation_ft = 0;
    std::string METAR, TAF;
};

// A value bound to a "?" of a search: a text or a number.
using Parameter = std::variant<std::string, double>;

// The search of the command being run (texts trimmed, letter case as typed);
// each run starts from a fresh one.
struct CommandState {
    std::string findText;
    std::string findCode;
    std::string findLocation;
    std::string findState;
    std::string findCountry;
    std::string findNear;
    double findRadius = 25.0;
    std::int64_t findLimit = 100;
    // True only while the list of wx --near is being made: reporting stations only.
    bool findReportingOnly = false;
    // The placed --near point.
    double nearLat = 0;
    double nearLon = 0;
};
inline CommandState Run;

// The find command.
void InterpretFindCommand(const ParsedCommand& command);
// The reporting stations around wx --near, with distance and direction.
void ShowStationsNear(const ParsedCommand& command);

// Fills the search from the line.
void IdentifyFlagsAndArguments(const ParsedCommand& command);
// Checks --limit, --radius and places --near; false after saying why.
bool CheckNearOptions(const ParsedCommand& command);
// Whether an option that narrows the search was given (--radius and --limit do not count).
bool ThereAreFlags();
// The rows whose name, identifiers, state or country hold the text.
std::optional<std::vector<StationRow>> SimpleSearch(const std::string& text);
// The rows that every given option allows.
std::optional<std::vector<StationRow>> AdvancedSearch();
// The rows of one select of Stations; none when it gives no row or fails (said).
std::optional<std::vector<StationRow>> RunQuery(const std::string& sql, const std::vector<Parameter>& parameters);
// The results table, the count line and the notes.
void PrintSearchResults(const std::optional<std::vector<StationRow>>& rows);

}  // namespace findCommand
