#include "command/NestedRun.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/distanceCommand.h"
#include "routes/routeCommand.h"

namespace routeCommand {
namespace {

void warn(const std::string& message) { ShellFormat::PrintYellow(message + ConsoleOut::LineEnd); }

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


}  // namespace

void ShowRoute(ParsedCommand& command) {
    if (command.Args.size() < 2) {
        warn("Usage: route show NAME");
        return;
    }
    const std::string name = Strings::ToLower(Strings::Trim(command.Args[1]));
    const std::vector<std::string> waypoints = LoadRoute(name);
    if (waypoints.empty()) {
        warn("Route '" + name + "' not found.");
        return;
    }
    TextUtil::Heading(headingOf(name, waypoints));
    if (!wantsPlanner(command)) distanceCommand::PrintLegs(waypoints, 0);
    if (command.Has("weather")) ShowRouteWeather(name);
}

void ShowRouteWeather(const std::string& name) {
    ConsoleOut::WriteLine();
    TextUtil::Heading("WEATHER ALONG ROUTE " + Strings::ToUpper(name));
    for (const std::string& line : {"metar --route " + name + " --summary", "taf --route " + name + " --summary",
                                    "gairmet --route " + name, "pirep --route " + name + " --limit 10"}) {
        ConsoleOut::WriteLine();
        ShellFormat::PrintGray("> " + line + ConsoleOut::LineEnd);
        NestedRun::Interpret(line);
    }
}

}  // namespace routeCommand
