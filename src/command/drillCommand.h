#pragma once
// drillCommand: a long command that exists in test builds only, so tests can
// press Ctrl+C while a command works, see the busy notice and check that the
// files it made are removed. Nothing of it is in the program users run.

#ifdef QUILLWING_TEST_HOOKS

class ParsedCommand;

namespace drillCommand {

// "drill FOLDER [SECONDS]": makes FOLDER with two files in it, each
// announced for removal on cancel, then works for SECONDS (default 30),
// ticking the busy notice, and says "Drill finished.".
void InterpretDrillCommand(const ParsedCommand& command);

}  // namespace drillCommand

#endif
