#pragma once
// datasetCommand: the dataset command, named lists of command lines run together.

namespace datasetCommand {

// True while a dataset runs: nothing is opened in the browser or downloaded then.
inline bool RunningDataset = false;

}  // namespace datasetCommand
