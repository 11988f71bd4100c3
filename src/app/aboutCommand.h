#pragma once
// aboutCommand: what Quillwing is and where its data comes from, the version
// alone, and the newest notes of the fault log.

class ParsedCommand;

namespace aboutCommand {

// The command's entry: --version, --log or the about page.
void About(ParsedCommand& command);

}  // namespace aboutCommand
