/*
 * Reads and writes the numbers of report text without throwing. numberLength measures a plain
 * decimal at the start of a text, and Read, IsNumeric and Leading build on it with strtod, turning
 * an infinite result into failure or 0. The writers round with std::round, so halves go away from
 * zero, and fixed drops the sign of a negative zero. RemarksStart and WordOf scan the report and a
 * code table from the front, so the first match wins.
 */
#include "prefs/ReportText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/Strings.h"
#include "console/TextUtil.h"

namespace ReportText {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number at the start of the text: sign, digits, fraction; 0 when none.
std::size_t numberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        std::size_t point = i++;
        std::size_t fraction = 0;
        while (i < text.size() && isDigit(text[i])) ++i, ++fraction;
        // A point with no digits after it is kept only when digits come before it: "15.KT"
        // measures 3, while "." and "-." measure 0.
        if (fraction == 0) i = point + (digits > 0 ? 1 : 0);
        digits += fraction;
    }
    return digits > 0 ? i : 0;
}

double parse(std::string_view number) {
    std::string copy(number);
    double value = std::strtod(copy.c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

// The value with the given decimals, "-0" written as "0".
std::string fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    // Room for the 309 integer digits of the largest finite double at 0 decimals, the only count
    // callers here pass.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

double roundedHalfAway(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}  // namespace

std::size_t RemarksStart(std::string_view raw) {
    static constexpr std::string_view marker = " RMK ";
    // Each space is tried in turn. A report that ends in " RMK" with no space after it has no
    // remarks by this test.
    for (std::size_t at = raw.find(' '); at != std::string_view::npos && at + marker.size() <= raw.size();
         at = raw.find(' ', at + 1))
        if (Strings::EqualsNoCase(raw.substr(at, marker.size()), marker)) return at;
    return raw.size();
}

const char* WordOf(std::span<const CodeWord> table, std::string_view code) {
    for (const CodeWord& entry : table)
        if (Strings::EqualsNoCase(code, entry.code)) return entry.word;
    return nullptr;
}

bool Read(std::string_view text, double& value) {
    std::size_t length = numberLength(text);
    // The scanned number must cover the whole text, so "1e5" and " 15" fail. A digit string too
    // long for a double overflows to infinity and fails too.
    if (length == 0 || length != text.size()) return false;
    std::string copy(text);
    double parsed = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool IsNumeric(std::string_view text) {
    double ignored = 0;
    return Read(text, ignored);
}

double Leading(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    text.remove_prefix(start);
    std::size_t length = numberLength(text);
    return length == 0 ? 0 : parse(text.substr(0, length));
}

std::string Whole(double value) { return fixed(std::round(value), 0); }

std::string Shortest(double value, int decimals) {
    double rounded = roundedHalfAway(value, decimals);
    return Strings::PlainNumber(rounded);
}

std::string Grouped(double value) { return TextUtil::WithCommas(Whole(value)); }

}  // namespace ReportText
