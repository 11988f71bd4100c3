#pragma once
// updateCommand: the update command, which tells whether a newer version of the
// program has been published on the product's web site.

class ParsedCommand;

namespace updateCommand {

// Runs update: fetches the site's version document and compares versions.
void InterpretUpdateCommand(const ParsedCommand& command);

}  // namespace updateCommand
