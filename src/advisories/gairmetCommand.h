#pragma once
// gairmetCommand: the gairmet command. G-AIRMET advisories of the data API,
// each described in words under its hazard, with the states and forecast
// airports inside its area; narrowed to airports, a saved route, states or
// places within a radius, to an altitude and to a forecast snapshot; as text
// or JSON, with the G-AIRMET chart page on request.

class ParsedCommand;

namespace gairmetCommand {

// Runs one gairmet command line.
void InterpretGairmetCommand(ParsedCommand& cmd);

}  // namespace gairmetCommand
