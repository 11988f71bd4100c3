#pragma once
// obstacleCommand: the obstacle command: obstacles to flight of the aviation
// weather data service in a circle, a box or a corridor along a saved route,
// filtered by height and type, sorted by any column (tallest first by
// default), as a table or as JSON.

class ParsedCommand;

namespace obstacleCommand {

// Runs the command for one parsed line.
void InterpretObstacleCommand(ParsedCommand& cmd);

}  // namespace obstacleCommand
