#pragma once
// TypedText: a line the user typed (or one kept from such a line), made safe
// to keep and to repeat in messages.

#include <string>

namespace TypedText {

// Every control character becomes the visible mark U+FFFD, as
// Strings::Printable marks ESC and the C1 controls: NUL, BEL, backspace, SO
// and the others would ring, move the cursor or switch the terminal's
// character set where a message repeats the line. The tab stays: it
// separates words as a blank does.
std::string Shown(std::string text);

}  // namespace TypedText
