#pragma once
// DisplayWidth: the columns of a terminal a character takes. East Asian wide
// and full-width characters and emoji take two; combining marks and the other
// characters that draw nothing of their own (zero-width joiners, variation
// selectors, format characters) take none and stay with the character before
// them; every other character takes one.
//
// The table is the program's own (Unicode 14, as the C library of the time
// has it) rather than wcwidth's: wcwidth answers only under a UTF-8 locale,
// and the user's locale may be "C" or name one that is not installed, while
// the terminal lays the characters out the same either way.

#include <cstdint>
#include <string_view>

namespace DisplayWidth {

// The columns the code point takes: 0, 1 or 2.
int OfCode(char32_t code);

// The columns one UTF-8 character (a lead byte and its continuation bytes)
// takes; a malformed one takes one, as the terminal's replacement mark does.
int Of(std::string_view character);

// Where a character of the given width starts when the next free cell of a
// run of rows so many columns wide is cell (cells counted along the rows):
// there, or at the next row's start for a wide one that would otherwise
// start in a row's last column, since a terminal never splits it.
std::int64_t StartCell(std::int64_t cell, int width, std::int64_t columns);

}  // namespace DisplayWidth
