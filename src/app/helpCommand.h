#pragma once
// helpCommand: the categorised summary of the commands that help prints.

namespace helpCommand {

// Prints the summary: weather, navigation, tools, interface, then notes.
void ShowHelpText();

}  // namespace helpCommand
