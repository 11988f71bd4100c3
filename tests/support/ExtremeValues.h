#pragma once
// Helpers of the extreme-value tables: the numbers every command is tried
// with, and the test that output shows none of them as absurd digits.

#include <string>
#include <vector>

#include "common/Regex.h"
#include "common/Strings.h"

namespace ExtremeValues {

// The values every table tries, as typed or as a service writes them.
inline const std::vector<std::string> Texts = {"1e300", "-1e300", "1e-300", "nan", "inf", "3e15", "0", "-0"};

// The values no physical quantity can have: beyond every range, or no number at all.
inline bool IsAbsurd(const std::string& text) {
    return text == "1e300" || text == "-1e300" || text == "nan" || text == "inf" || text == "3e15";
}

// The first line that holds a number of more than 12 digits, grouped by
// commas or not, or the smallest 64-bit integer (what an overflowed cast
// prints); "" when there is none.
inline std::string AbsurdLine(const std::string& output) {
    static const Regex longRun("\\d(?:,?\\d){12}");
    for (const std::string& line : Strings::Split(output, '\n'))
        if (longRun.IsMatch(line) || line.find("-9223372036854775808") != std::string::npos) return line;
    return "";
}

}  // namespace ExtremeValues
