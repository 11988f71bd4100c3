#pragma once
// What the windtemp command's source shares with its tests: the --at time,
// the words of one decoded line and the label column of the table.

#include <string>

#include "console/TextUtil.h"
#include "prefs/TimeTools.h"

namespace windtempCommand {

// The Zulu time of day of --at ("1800", "18:00", "1800Z") as Unix seconds,
// today or tomorrow when more than 90 minutes past; false for any other text.
using TimeTools::ParseAtTime;
// One decoded line: "314 deg at 15 kt, +8 C", the temperature coloured; ""
// for a wind or temperature no air has (GFSWinds::Plausible).
std::string DecodedText(double east, double north, double temperature);
// The text with blanks after it up to the width (the label column of the table).
using TextUtil::PadRight;

}  // namespace windtempCommand
