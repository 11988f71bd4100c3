#pragma once
// contributeCommand: the contribute command, which says that no contribution
// link is set up yet.

namespace contributeCommand {

// Prints its one line; opens nothing and asks nothing of the network.
void Contribute();

}  // namespace contributeCommand
