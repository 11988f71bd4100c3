#pragma once
// What the sources of the route command share among themselves: the
// sub-commands and the checks of new names and points.

#include <string>
#include <vector>

class ParsedCommand;

namespace routeCommand {

// `route add` (save, create, edit, modify): a new route, or a change of a saved
// one by --replace, --append, --insert N or --remove.
void AddRoute(ParsedCommand& command);
// `route copy` (copy true) and `route rename` (copy false): NAME NEWNAME.
void CopyRoute(ParsedCommand& command, bool copy);
// `route delete NAME`, after a yes/no question that --yes answers.
void DeleteRoute(ParsedCommand& command);
// `route list`: every saved route with its waypoints.
void ListRoutes();
// `route show NAME`: the legs, planned with winds aloft when asked, then the
// weather along the route with --weather.
void ShowRoute(ParsedCommand& command);
// Runs the metar, taf, gairmet and pirep lines along the route, as parts of
// the route line, each under its echo: a service that failed one of them is
// not asked again, and a later part it fails says so in a short line.
void ShowRouteWeather(const std::string& name);

// True when a new route name (lower case) keeps the name rule; otherwise its yellow message.
bool CheckNewName(const std::string& name);
// True when new points may be saved: no equal neighbours, each one located;
// otherwise one yellow message and false.
bool PointsExist(const std::vector<std::string>& points);
// The usage line of an edit mode ("replace", "append", "insert", "remove", other).
std::string UsageFor(const std::string& mode);
// The text is one or more decimal digits and nothing else.
bool IsWholeNumber(const std::string& text);

}  // namespace routeCommand
