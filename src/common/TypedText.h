#pragma once
// TypedText: a line the user typed (or one kept from such a line), made safe
// to keep and to repeat in messages.

#include <cstddef>
#include <string>

namespace TypedText {

// The longest command line the program runs or keeps in its history, in
// characters. The stations of a line travel in one address of the data
// services, and web servers refuse a request line past 8 KB (414 URI Too
// Long): a longer line cannot be answered, and costs its own size many
// times over before the refusal.
inline constexpr std::size_t LongestLine = 8000;
// Whether the line is longer than LongestLine.
bool TooLong(const std::string& line);

// Every control character becomes the visible mark U+FFFD, as
// Strings::Printable marks ESC and the C1 controls: NUL, BEL, backspace, SO
// and the others would ring, move the cursor or switch the terminal's
// character set where a message repeats the line. The tab stays: it
// separates words as a blank does.
std::string Shown(std::string text);

}  // namespace TypedText
