#pragma once
// airsigmetCommand: the airsigmet command: the U.S. SIGMETs and convective
// SIGMETs in effect, as the service's raw bulletins of a type, hazard and
// level, or, with an area, a limit or --json, through the advisory listing.

class ParsedCommand;

namespace airsigmetCommand {

// The command's entry: option checks, then the raw road or the listing.
void InterpretAirsigmetCommand(ParsedCommand& cmd);

}  // namespace airsigmetCommand
