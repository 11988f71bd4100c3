#include <optional>

#include "aircraft/AircraftStore.h"
#include "command/NestedRun.h"
#include "command/ParsedCommand.h"
#include "common/Errors.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/Headings.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/RouteStore.h"
#include "geo/distanceCommand.h"
#include "routes/RoutePlanner.h"
#include "routes/routeCommandParts.h"

namespace routeCommand {
namespace {

std::string headingOf(const std::string& name, const std::vector<std::string>& waypoints) {
    std::vector<std::string> numbered;
    for (std::size_t i = 0; i < waypoints.size(); ++i) numbered.push_back(std::to_string(i + 1) + " " + waypoints[i]);
    return "ROUTE " + Strings::ToUpper(name) + ": " + Strings::Join(numbered, " > ");
}

bool wantsPlanner(const ParsedCommand& command) {
    for (const char* option : {"speed", "altitude", "depart", "aircraft"})
        if (command.Has(option)) return true;
    return false;
}

std::string messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "";
    }
}

// Plans the route; false when the aircraft could not be applied, which ends the show.
bool planRoute(const std::string& name, const std::vector<std::string>& waypoints, ParsedCommand& command) {
    std::optional<AircraftRecord> aircraft;
    if (!AircraftStore::ApplyTo(command, {"speed", "altitude", "burn", "reserve", "taxi", "capacity", "ceiling"},
                                {"speed", "altitude"}, aircraft))
        return false;
    // Any fault of the planner, a Ctrl+C too, ends the plan but not the show.
    // The plan is only shown and saves nothing, so once the user has quit the
    // paging its look-ups of time zones and winds end the show quietly.
    try {
        Cancel::ForScreenOnly screenOnly;
        RoutePlanner::Show(name, waypoints, command);
    } catch (const ScreenQuitException& quit) {
        Cancel::Rethrow(quit);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        ShellFormat::Warn("The route could not be planned (" + ExceptionClassName(error) + "): " + messageOf(error));
    }
    return true;
}

}  // namespace

void ShowRoute(ParsedCommand& command) {
    if (command.Args.size() < 2) {
        ShellFormat::Warn("Usage: route show NAME");
        return;
    }
    const std::string name = Strings::ToLower(Strings::Trim(command.Args[1]));
    const std::vector<std::string> waypoints = RouteStore::LoadRoute(name);
    if (waypoints.empty()) {
        if (!RouteStore::LastReadFailed)
            ShellFormat::Warn("Route '" + name + "' not found.");
        return;
    }
    // A typed value that cannot be read is refused before the route is shown;
    // like the planner's other refusals, it leaves the weather asked for to follow.
    if (wantsPlanner(command) && !RoutePlanner::TypedValuesUsable(command)) {
        if (command.Has("weather")) ShowRouteWeather(name);
        return;
    }
    TextUtil::Heading(headingOf(name, waypoints));
    if (!wantsPlanner(command)) distanceCommand::PrintLegs(waypoints, 0);
    else if (!planRoute(name, waypoints, command)) return;
    if (command.Has("weather")) ShowRouteWeather(name);
}

void ShowRouteWeather(const std::string& name) {
    ConsoleOut::WriteLine();
    TextUtil::Heading("WEATHER ALONG ROUTE " + Strings::ToUpper(name));
    for (const std::string& line : {"metar --route " + name + " --summary", "taf --route " + name + " --summary",
                                    "gairmet --route " + name, "pirep --route " + name + " --limit 10"}) {
        ConsoleOut::WriteLine();
        ShellFormat::PrintGray("> " + line + ConsoleOut::LineEnd);
        Headings::Written();
        NestedRun::InterpretAsPart(line);
    }
}

}  // namespace routeCommand
