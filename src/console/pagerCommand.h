#pragma once
// pagerCommand: the "prefs pager" sub-command: shows the pager settings,
// switches the pager on or off, sets the page length and saves them.

#include <string>
#include <vector>

namespace pagerCommand {

// Runs the sub-command with the words that follow "pager".
void Run(const std::vector<std::string>& words);
// The settings in a few words, for the preference listing.
std::string StatusText();

}  // namespace pagerCommand
