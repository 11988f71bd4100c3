#include "prefs/ValueRanges.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/Strings.h"
#include "prefs/ReportText.h"

namespace ValueRanges {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The C library reads the whole text as a number of some form: exponents,
// nan, inf and hexadecimal ones included.
bool readsAsAnyNumber(const std::string& text) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

}  // namespace

// Written so that "not a number" fails both comparisons.
bool Holds(Range range, double value) { return value >= range.lowest && value <= range.highest; }

bool IsVisibility(std::string_view text) {
    std::string number(text);
    if (!number.empty() && number.back() == '+') number.pop_back();
    return Checked(number, Visibility).has_value();
}

std::string Refusal(const std::string& description, Range range, const std::string& typed) {
    return "The " + description + " must be between " + Strings::PlainNumber(range.lowest) + " and " +
           Strings::PlainNumber(range.highest) + ", but " + Strings::Trim(typed) + " was given.";
}

std::optional<double> Checked(std::string_view text, Range range) {
    const std::string trimmed = Strings::Trim(text);
    double value = 0;
    if (!ReportText::Read(trimmed, value) || std::count_if(trimmed.begin(), trimmed.end(), isDigit) > 12 ||
        !Holds(range, value))
        return std::nullopt;
    return value;
}

std::string WordOrChecked(std::string_view text, Range range) {
    const std::string trimmed = Strings::Trim(text);
    if (!readsAsAnyNumber(trimmed) || Checked(trimmed, range)) return std::string(text);
    return "";
}

}  // namespace ValueRanges
