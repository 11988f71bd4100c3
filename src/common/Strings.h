#pragma once
// Strings: the text helpers every module needs. Text is UTF-8; lengths count
// Unicode code points; equality ignores letter case unless a caller says otherwise.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Strings {

// Number of characters (code points) of a UTF-8 text.
std::size_t CharLength(std::string_view text);

// The characters of a UTF-8 text, each a lead byte with its continuation bytes.
std::vector<std::string_view> Characters(std::string_view text);
// The byte offset just past the character that starts at byte offset start.
std::size_t CharacterEnd(std::string_view text, std::size_t start);

// The first count characters of a UTF-8 text (all of it when shorter).
std::string CharLeft(std::string_view text, std::size_t count);

// The characters from index start on, at most count of them.
std::string CharMid(std::string_view text, std::size_t start, std::size_t count = std::string::npos);

// Equality ignoring ASCII letter case (METAR equals metar).
bool EqualsNoCase(std::string_view a, std::string_view b);

// Whether text starts with / ends with / contains the other, ignoring letter case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
bool ContainsNoCase(std::string_view text, std::string_view part);
// Whether the text equals one of the words, ignoring letter case.
bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> words);

// ASCII upper and lower case.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// The text with its first character in ASCII upper case.
std::string FirstUpper(std::string_view text);

// The text without leading and trailing blanks, tabs, CR and LF.
std::string Trim(std::string_view text);
// Whether nothing is left of the text once trimmed; a long text is not copied.
bool IsBlank(std::string_view text);

// The pieces of text between separators (empty pieces kept).
std::vector<std::string> Split(std::string_view text, char separator);

// The parts joined with the separator between them.
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
// Words as a sentence part: "a, b and c" ("" for none).
std::string JoinWords(const std::vector<std::string>& words);

// The lines of a text whose line ends may be CR LF, LF or CR alone.
std::vector<std::string> Lines(std::string_view text);

// Every occurrence of from replaced by to (case-sensitive).
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// The shortest decimal text that reads back as the number: no exponent, "."
// as the point, no trailing zeros, no point for a whole number (36.5, 90, -0.25).
std::string PlainNumber(double value);

// The visible mark U+FFFD, shown in place of a character the terminal must not receive.
inline constexpr std::string_view VisibleMark = "\xEF\xBF\xBD";

// Text from outside (a service, a typed line, a stored file) made safe for a
// terminal: ESC and the C1 control characters (U+0080 to U+009F, or such a
// byte standing alone) become the visible mark U+FFFD, so that no sequence of
// theirs can retitle, clear or rewrite the screen. Other control characters
// (tab, line ends, the ETX of a forecast discussion) stay as they are.
std::string Printable(std::string text);

// Whether the byte is a control character of C0 or DEL; in UTF-8 each is a byte of its own.
bool IsControl(char c);
// The text without its control characters but tab and the line ends CR and
// LF: a bulletin's SOH and ETX, a stray BEL, backspace or SO from outside
// would ring, move the cursor or switch the terminal's character set.
std::string WithoutControls(std::string text);
// Text from outside as a line of the program shows it: Printable, then
// WithoutControls, so neither an escape nor a control of its own reaches the terminal.
std::string ForScreen(std::string text);

// The text as part of a file name that any system the file is copied to accepts: each folder
// separator (/ and \), each character Windows refuses (: * ? " < > |), each control character and
// each visible mark (what a typed control character became) replaced by the replacement ("" drops it).
std::string ForFileName(std::string_view text, std::string_view replacement);

}  // namespace Strings
