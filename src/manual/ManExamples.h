#pragma once
// ManExamples: the examples of the manual pages, run live or taken from the
// stored sample outputs.

namespace ManExamples {

// True while the examples of manual pages run live instead of coming from the
// stored outputs; questions asked meanwhile are answered no unless --yes was given.
inline bool LiveExamples = false;
// True while the examples of many pages are rendered; the pager never pauses then.
inline bool ShowProgress = false;

}  // namespace ManExamples
