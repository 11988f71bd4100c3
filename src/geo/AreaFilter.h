#pragma once
// AreaFilter: the area filter a listing command builds from --near, --route,
// --state and --radius and hands to its steps. It says in a heading phrase what
// the area keeps, decides whether a point or an advisory outline lies in it and
// why, and fetches the items of a data-service product by query boxes.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

class ParsedCommand;

namespace Sqlite {
class Statement;
}

namespace AreaFilter {

// What an area is made of.
enum class Kind { None, Near, Route, State };

// A place of the area: the --near place or a waypoint of the --route.
struct Place {
    double lat = 0;
    double lon = 0;
    std::string label;
};

// A United States station that has a state, as the --state area reads it.
struct Station {
    std::string id;
    double lat = 0;
    double lon = 0;
    std::string state;
};

// The area of one command; Prepare builds it afresh.
struct Area {
    Kind kind = Kind::None;
    // In NM: --radius, else the caller's default.
    double radius = 0;
    // The --near place, its label the text as typed, in upper case.
    Place near;
    // The --route name as typed and its waypoints in route order.
    std::string routeName;
    std::vector<Place> route;
    // The --state codes in upper case, in the order typed.
    std::vector<std::string> wantedStates;
    // The stations of LoadStations, read for --state only.
    std::vector<Station> stations;
};

// Builds the area from the command's area options (an area of no kind without
// them); false after a yellow refusal.
bool Prepare(const ParsedCommand& cmd, double defaultRadius, bool statesAllowed, Area& area);
// The area has a kind: one of the options was given.
bool Active(const Area& area);
// The heading phrase of the area ("within 25 NM of KTRI"); "" for none.
std::string Description(const Area& area);
// The point lies in the area; why and the distance say how.
bool AppliesToPoint(const Area& area, double lat, double lon, std::string& why, double& distance);
// The advisory's "coords" outline as GeoTools::ReadOutline reads it; false when it has none.
bool PolygonOf(const nlohmann::json& item, std::vector<double>& latitudes, std::vector<double>& longitudes);
// The advisory outline concerns the area; why says how. An area is closed in
// every test; a line (isLine) has no inside and is measured and crossed as drawn.
bool AppliesToArea(const Area& area, const std::vector<double>& latitudes, const std::vector<double>& longitudes,
                   std::string& why, bool isLine = false);

// The data-service boxes ("minLat,minLon,maxLat,maxLon") that cover the area.
std::vector<std::string> QueryBoxes(const Area& area);
// The items of a product ("feature?format=json") in every box of the area,
// each once, of the kind isItem takes (nullptr: every object; as
// ArrayAnswer::ReadRecords); false with none after printing the failure of a
// request or an answer that is no list of items.
bool FetchItems(const Area& area, const std::string& path, std::vector<nlohmann::json>& items,
                const std::function<bool(const nlohmann::json&)>& isItem = nullptr);
// The words of --type.
std::vector<std::string> TypeList(const ParsedCommand& cmd);
// The item's type contains one of the words (any type passes an empty list).
bool TypeAllowed(const std::string& type, const std::vector<std::string>& list);
// Adds the --state codes, upper case, in the order typed; false after refusing
// one that is not two letters, or a list without a code (naming the example).
bool StateCodes(const ParsedCommand& cmd, std::vector<std::string>& codes, const std::string& example);

// What reading the stations gave.
enum class StationsRead { Some, None, Failed };
// Reads the stations into the area (Prepare does for --state); Failed after
// saying the station list could not be read (StationTable::SayReadFailure).
StationsRead LoadStations(Area& area);
// Runs a select on the Stations table and hands each row to take: None
// without a database or a row; Failed after saying the list could not be read,
// when the rows taken so far are no list to use.
StationsRead ReadStations(const std::string& select, const std::function<void(const Sqlite::Statement&)>& take);
// The state of the area's nearest station closer than 100 NM; "" when none.
std::string StateOfNearestStation(const Area& area, double lat, double lon);
// The states of the area's stations inside the outline, sorted.
std::vector<std::string> StatesInPolygon(const Area& area, const std::vector<double>& latitudes,
                                         const std::vector<double>& longitudes);

}  // namespace AreaFilter
