#pragma once
// pagerCommand: the "prefs pager" sub-command: shows the pager settings,
// switches the pager on or off, sets the page length and saves them.

#include <string>
#include <vector>

#include "common/TextFiles.h"

namespace pagerCommand {

// Runs the sub-command with the words that follow "pager".
void Run(const std::vector<std::string>& words);
// The settings in a few words, for the preference listing.
std::string StatusText();
// Warns that a preference (the pager's or another) could not be saved, naming
// the file and the reason, so it lasts only until quit.
void WarnNotSaved(const TextFiles::SaveRefusal& refusal);
// Warns that the settings ("preferences", "pager settings") in the file could
// not be read, so the defaults stand in for them; nothing for no file ("").
void WarnNotRead(const std::string& settings, const std::string& file);

}  // namespace pagerCommand
