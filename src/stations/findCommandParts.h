#pragma once
// What the sources of the find command share among themselves: the rows and
// searches of the Stations table, the state of one line and its steps.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class ParsedCommand;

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

// One select of Stations and the values of its "?"s in order; it can be read
// more than once, so a long result need not be held.
struct Search {
    std::string sql;
    std::vector<Parameter> parameters;
};

// The search of one find or wx --near line (texts trimmed, letter case as
// typed): made fresh by the entry and handed to the steps.
struct CommandState {
    std::string findText;
    std::string findCode;
    std::string findLocation;
    std::string findState;
    std::string findCountry;
    std::string findNear;
    double findRadius = 25.0;
    std::int64_t findLimit = 100;
    // The list of wx --near: reporting stations only.
    bool findReportingOnly = false;
    // The placed --near point.
    double nearLat = 0;
    double nearLon = 0;
};

// Fills the search from the line.
void IdentifyFlagsAndArguments(CommandState& run, const ParsedCommand& command);
// Checks --limit, --radius and places --near; false after saying why.
bool CheckNearOptions(CommandState& run, const ParsedCommand& command);
// Whether an option that narrows the search was given (--radius and --limit do not count).
bool ThereAreFlags(const CommandState& run);
// The search of the rows whose name, identifiers, state or country hold the text.
std::optional<Search> SimpleSearch(const CommandState& run, const std::string& text);
// With --state and no --country, a state that U.S. stations have means the
// U.S. state: the country becomes US, with a note; false after saying the
// search could not be run.
bool PreferUnitedStatesState(CommandState& run);
// The search of the rows that every given option allows.
std::optional<Search> AdvancedSearch(const CommandState& run);
// Reads the search's rows one at a time, in its order; false when it fails (said).
bool RunQuery(const Search& search, const std::function<void(const StationRow&)>& visit);
// The results table, the count line and the notes; the rows are read as they
// are printed, holding only what the order of the table needs.
void PrintSearchResults(const CommandState& run, const std::optional<Search>& search);

}  // namespace findCommand
