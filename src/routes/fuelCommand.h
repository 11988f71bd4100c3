#pragma once
// fuelCommand: the `fuel` command. The fuel for one trip at a constant true
// airspeed and burn against a steady headwind: time en route, trip fuel,
// reserve, taxi fuel and their total in gallons, pounds of avgas and litres,
// with the endurance of full tanks and of the fuel aboard. The distance may
// come from a saved route, the figures from a saved aircraft.

class ParsedCommand;

namespace fuelCommand {

// Runs one `fuel` line: the plan, or one yellow message.
void InterpretFuelCommand(ParsedCommand& command);

}  // namespace fuelCommand
