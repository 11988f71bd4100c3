#pragma once
// cwaCommand: the cwa command: the Center Weather Advisories in effect, as the
// service's raw product, all of it or the blocks that mention given units, or,
// with an area, a limit or --json, through the advisory listing.

class ParsedCommand;

namespace cwaCommand {

// The command's entry: option checks, then the raw road or the listing.
void InterpretCwaCommand(ParsedCommand& cmd);

}  // namespace cwaCommand
