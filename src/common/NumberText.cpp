#include "common/NumberText.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <locale.h>
#include <string>

#include "common/Strings.h"
#include "common/WholeNumber.h"

namespace NumberText {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The white space the number test allows around a number.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A number text cut into its parts, commas and blanks removed.
struct NumberParts {
    bool negative = false;
    std::string whole;     // digits before the point
    std::string fraction;  // digits after the point
    std::string exponent;  // "" or the exponent with its sign, as in "-3"
};

bool readDigits(std::string_view text, std::size_t& i, std::string& digits, bool commasAllowed) {
    std::size_t start = i;
    for (; i < text.size() && (isDigit(text[i]) || (commasAllowed && text[i] == ',')); ++i)
        if (text[i] != ',') digits += text[i];
    return i > start;
}

// Commas stand only between groups of three, after a first group of one to
// three digits that does not begin with 0: 1,000 and 12,345 are thousands, but
// 1,5 or 0,100 are decimal commas and 1,00 a slip, and reading any of them as
// a whole number would give ten or a hundred times the value meant.
bool wellGrouped(std::string_view written) {
    const std::size_t firstComma = written.find(',');
    if (firstComma == std::string_view::npos) return true;
    if (firstComma == 0 || firstComma > 3 || written[0] == '0') return false;
    for (std::size_t comma = firstComma; comma != std::string_view::npos; comma = written.find(',', comma + 1)) {
        const std::size_t next = written.find(',', comma + 1);
        const std::size_t groupEnd = next == std::string_view::npos ? written.size() : next;
        if (groupEnd - comma - 1 != 3) return false;
    }
    return true;
}

// Reads a whole text as a number; false when it is anything else.
bool scanNumber(std::string_view text, NumberParts& number) {
    std::size_t i = 0;
    bool grouped = false;
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!readDigits(text, i, number.fraction, false)) return false;
    } else {
        const std::size_t wholeStart = i;
        if (!readDigits(text, i, number.whole, true)) return false;
        const std::string_view written = text.substr(wholeStart, i - wholeStart);
        if (!wellGrouped(written)) return false;
        grouped = written.find(',') != std::string_view::npos;
        if (i < text.size() && text[i] == '.') {
            ++i;
            readDigits(text, i, number.fraction, false);
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Grouping is for writing a number out in full; 1,000e3 is neither form.
        if (grouped) return false;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.exponent += text[i++];
        if (!readDigits(text, i, number.exponent, false)) return false;
    }
    while (i < text.size() && isSpace(text[i])) ++i;
    return i == text.size();
}

double valueOf(const NumberParts& number) {
    std::string plain = number.negative ? "-" : "";
    plain += number.whole.empty() ? "0" : number.whole;
    if (!number.fraction.empty()) plain += "." + number.fraction;
    if (!number.exponent.empty()) plain += "e" + number.exponent;
    // The user's locale must not turn the point into a comma.
    static const locale_t plainLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    double value = strtod_l(plain.c_str(), nullptr, plainLocale);
    if (std::isinf(value)) return value < 0 ? -DBL_MAX : DBL_MAX;
    return value;
}

constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();

// The whole digits (the fraction dropped), held within the 64-bit range.
std::int64_t wholeOf(const NumberParts& number) {
    // Counting down from zero reaches the smallest value, which has no positive twin.
    std::int64_t magnitude = 0;  // kept as a negative number
    bool saturated = false;
    auto addDigit = [&](int digit) {
        if (magnitude < (smallest + digit) / 10) saturated = true;
        else magnitude = magnitude * 10 - digit;
    };
    for (char c : number.whole)
        if (!saturated) addDigit(c - '0');
    if (number.negative) return saturated ? smallest : magnitude;
    if (saturated || magnitude == smallest) return largest;
    return -magnitude;
}

}  // namespace

bool IsNumber(std::string_view text) {
    NumberParts number;
    return scanNumber(text, number);
}

double ToDouble(std::string_view text) {
    NumberParts number;
    return scanNumber(text, number) ? valueOf(number) : 0.0;
}

std::int64_t ToInteger(std::string_view text) {
    NumberParts number;
    if (!scanNumber(text, number)) return 0;
    if (number.exponent.empty()) return wholeOf(number);
    const double value = valueOf(number);
    if (const std::optional<std::int64_t> whole = WholeNumber::Truncated(value)) return *whole;
    return value > 0 ? largest : smallest;
}

std::string PlainDigits(std::string_view text) {
    NumberParts number;
    if (!scanNumber(text, number)) return "";
    return Strings::PlainNumber(valueOf(number));
}

}  // namespace NumberText
