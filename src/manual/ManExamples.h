#pragma once
// ManExamples: the examples of the manual pages, run live or taken from the
// stored sample outputs.

#include "console/RunFlags.h"

namespace ManExamples {

using RunFlags::LiveExamples;
using RunFlags::ShowProgress;

}  // namespace ManExamples
