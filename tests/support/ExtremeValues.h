#pragma once
// Helpers of the extreme-value tables: the numbers every command is tried
// with, how a service's answer carries them, and the test that output shows
// none of them as absurd digits.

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

// The value as a JSON member could hold it: numbers bare, nan and inf quoted
// (JSON has no literal for them).
inline std::string AsJson(const std::string& value) {
    return value == "nan" || value == "inf" ? "\"" + value + "\"" : value;
}

// The XML document with the text of its first element of that name replaced.
inline std::string WithElementText(std::string document, const std::string& element, const std::string& text) {
    const std::string open = "<" + element + ">";
    const std::size_t start = document.find(open) + open.size();
    return document.replace(start, document.find("</" + element + ">") - start, text);
}

}  // namespace ExtremeValues
