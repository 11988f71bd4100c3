#pragma once
// ReportText: how the report decoders find their way in report text, look up
// its codes, and read and write its numbers. Reports are messy, so nothing here throws: a text that
// is no number reads as "not numeric" or as 0, and every written form is ASCII.

#include <span>
#include <string>
#include <string_view>

namespace ReportText {

// Where the remarks of a raw report begin: the offset of the first " RMK "
// (any letter case), or the length of the report when it has none.
std::size_t RemarksStart(std::string_view raw);

// A code of the reports and the words it stands for.
struct CodeWord {
    const char* code;
    const char* word;
};

// The words of the code (any letter case) in the table; nullptr when the table lacks it.
const char* WordOf(std::span<const CodeWord> table, std::string_view code);

// Whether the whole text is a plain decimal number (optional sign, digits with an
// optional fraction); sets value when it is. No blanks, exponents or infinities.
bool Read(std::string_view text, double& value);
bool IsNumeric(std::string_view text);

// The number at the start of the text (after blanks): sign, digits, fraction;
// 0 when the text does not start with one ("15KT" reads 15, "M05" reads 0).
double Leading(std::string_view text);

// The value rounded to whole units, halves away from zero, without grouping ("0" mask).
std::string Whole(double value);

// The value rounded to at most decimals places, without trailing zeros (10, 1.5, 0.25).
std::string Shortest(double value, int decimals);

// The value rounded to whole units with thousands grouped ("###,##0" mask).
std::string Grouped(double value);

}  // namespace ReportText
