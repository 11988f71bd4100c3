#pragma once
// NumberText: the one number test of the command language, shared with the
// console's own number readers (pager length, history recalls).

#include <cstdint>
#include <string>
#include <string_view>

namespace NumberText {

// The number test: optional blanks and sign, digits with an optional point
// and fraction or a point and digits, an optional exponent, optional blanks.
// The digits before the point may be grouped in threes by commas (1,000 and
// 12,345.5), then without an exponent; any other comma (1,5 1,00 ,100
// 0,100 1,000e3) makes the text no number. No inf, nan or hexadecimal forms.
bool IsNumber(std::string_view text);
// The number a text that passes the test stands for (commas ignored); 0 for
// any other text. Too large a magnitude gives the largest double.
double ToDouble(std::string_view text);
// The same number as a whole number, its fraction dropped (2.9 gives 2, as a
// count of 2.9 items is 2 whole ones), held within the 64-bit range; 0 for a
// text that is not a number.
std::int64_t ToInteger(std::string_view text);
// The number a text that passes the test stands for, in the plain decimal
// digits a web service reads: no blanks, commas, plus sign or exponent, and
// the fewest digits that give the same number back (1,000 and 1E3 give 1000,
// +2.50 gives 2.5, 1e-3 gives 0.001); "" for any other text.
std::string PlainDigits(std::string_view text);

}  // namespace NumberText
