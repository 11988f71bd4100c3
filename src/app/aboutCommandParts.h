#pragma once
// What the about command's source shares with its tests: the newest notes of
// the fault log.

namespace aboutCommand {

// The last five notes of errors.log, oldest first.
void ShowLog();

}  // namespace aboutCommand
