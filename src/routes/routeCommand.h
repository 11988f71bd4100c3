#pragma once
// routeCommand: the `route` command that adds, edits, copies, renames, deletes,
// lists and shows saved routes. Their store lives below the places and area
// filters that read it (geo/RouteStore).

class ParsedCommand;

namespace routeCommand {

// Runs one `route` line: the sub-command named by its first argument.
void InterpretRouteCommand(ParsedCommand& command);

}  // namespace routeCommand
