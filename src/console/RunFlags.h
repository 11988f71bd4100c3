#pragma once
// RunFlags: the shared flags that tell every command about the run it is part
// of (a line with --explain, a dataset run, live manual examples, an export
// collecting chart PDFs). They live this low so that any layer may read them.

namespace RunFlags {

// True while the line being run, or a line that encloses it, holds --explain.
inline bool Explaining = false;
// True while a dataset runs: nothing is opened in the browser or downloaded then.
inline bool RunningDataset = false;
// True while the examples of manual pages run live instead of coming from the
// stored outputs; questions asked meanwhile are answered no unless --yes was given.
inline bool LiveExamples = false;
// True while the examples of many pages are rendered; the pager never pauses then.
inline bool ShowProgress = false;
// True while an output PDF is being made, so chart commands queue their PDFs for it.
inline bool CollectAttachments = false;

// Puts every flag back to false: a line cut short, or a fault, leaves none set.
inline void Reset() {
    Explaining = false;
    RunningDataset = false;
    LiveExamples = false;
    ShowProgress = false;
    CollectAttachments = false;
}

}  // namespace RunFlags
