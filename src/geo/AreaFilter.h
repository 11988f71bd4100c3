#pragma once
// AreaFilter: the one area filter of the command being run. It turns --near,
// --route, --state and --radius into a filter, says in a heading phrase what it
// keeps, decides whether a point or an advisory outline lies in the area and
// why, and fetches the items of a data-service product by query boxes.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class ParsedCommand;

namespace AreaFilter {

// The filter of the command being run; Prepare starts it afresh.
struct FilterState {
    // The prepared filter: "near", "route", "state", or "" for none.
    std::string kind;
    // In NM: --radius, else the caller's default.
    double radius = 0;
    // The --near place and its text as typed, in upper case.
    double nearLat = 0;
    double nearLon = 0;
    std::string nearLabel;
    // The --route name as typed and its waypoints in route order.
    std::string routeName;
    std::vector<double> routeLats;
    std::vector<double> routeLons;
    std::vector<std::string> routeLabels;
    // The --state codes in upper case, in the order typed.
    std::vector<std::string> wantedStates;
    // The United States stations that have a state, read once per prepared filter.
    std::vector<std::string> stationIDs;
    std::vector<double> stationLats;
    std::vector<double> stationLons;
    std::vector<std::string> stationStates;
    bool stationLoaded = false;
};
inline FilterState Filter;
// A line cut short leaves no filter set.
inline void ResetLineState() { Filter = {}; }

// Sets the filter from the command's area options; false after a yellow refusal.
bool Prepare(const ParsedCommand& cmd, double defaultRadius, bool statesAllowed);
// A filter is set.
bool Active();
// The heading phrase of the filter ("within 25 NM of KTRI"); "" for none.
std::string Description();
// The point lies in the area; why and the distance say how.
bool AppliesToPoint(double lat, double lon, std::string& why, double& distance);
// Appends the advisory's "coords" outline; true when it had a vertex.
bool PolygonOf(const nlohmann::json& item, std::vector<double>& latitudes, std::vector<double>& longitudes);
// The advisory outline concerns the area; why says how.
bool AppliesToArea(const std::vector<double>& latitudes, const std::vector<double>& longitudes, std::string& why);

// The data-service boxes ("minLat,minLon,maxLat,maxLon") that cover the area.
std::vector<std::string> QueryBoxes();
// The items of a product ("feature?format=json") in every box, each once;
// empty after printing the failure of a request.
std::vector<nlohmann::json> FetchItems(const std::string& path);
// The words of --type.
std::vector<std::string> TypeList(const ParsedCommand& cmd);
// The item's type contains one of the words (any type passes an empty list).
bool TypeAllowed(const std::string& type, const std::vector<std::string>& list);

// Reads the station cache once per prepared filter; true when it holds a station.
bool LoadStations();
// The state of the nearest cached station closer than 100 NM; "" when none.
std::string StateOfNearestStation(double lat, double lon);
// The states of the cached stations inside the outline, sorted.
std::vector<std::string> StatesInPolygon(const std::vector<double>& latitudes, const std::vector<double>& longitudes);

}  // namespace AreaFilter
