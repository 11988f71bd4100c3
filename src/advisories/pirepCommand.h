#pragma once
// pirepCommand: the pirep command: pilot reports near stations, in a box, near
// a place, along a saved route or in a state, shown as the service's own text
// or as a listing filtered by area, kind and count, as lines or as JSON.

class ParsedCommand;

namespace pirepCommand {

// The command's entry: option checks, then the plain or the filtered listing.
void InterpretPirepCommand(ParsedCommand& cmd);

}  // namespace pirepCommand
