#pragma once
// featureCommand: the feature command: the named geographical features of the
// aviation weather data service in a circle, a box or a corridor along a
// saved route, as a table (nearest first) or as JSON.

class ParsedCommand;

namespace featureCommand {

// Runs the command for one parsed line.
void InterpretFeatureCommand(ParsedCommand& cmd);

}  // namespace featureCommand
