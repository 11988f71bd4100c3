#pragma once
// datasetCommand: the dataset command, named lists of command lines run together.

#include "console/RunFlags.h"

namespace datasetCommand {

using RunFlags::RunningDataset;

}  // namespace datasetCommand
