#pragma once
// datasetCommand: the dataset command, named lists of command lines that are
// saved, shown, edited, copied, renamed, deleted and run together.

#include "console/RunFlags.h"

class ParsedCommand;

namespace datasetCommand {

// True while a dataset runs: nothing is opened in the browser or downloaded then.
using RunFlags::RunningDataset;

// The entry: hands the line to the sub-command named by its first argument.
void InterpretDatasetCommand(ParsedCommand& command);

}  // namespace datasetCommand
