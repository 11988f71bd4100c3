#pragma once
// Pager: stops long screen output at a More prompt. ConsoleOut asks it about
// every screen line through ConsoleOut::PageAllows.

namespace Pager {

// Starts a new page count; called before every command line runs.
void Reset();

}  // namespace Pager
