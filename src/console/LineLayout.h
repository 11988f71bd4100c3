#pragma once
// LineLayout: where the characters of a line being edited stand on the screen.
// The line follows its prompt and wraps at the window's width as the terminal
// wraps it: a character takes the columns DisplayWidth gives it, a wide one
// that would start in a row's last column starts the next row (the column
// stays empty), and a combining mark stays with the character before it.
// Places are cells counted along the rows from the start of the prompt's
// first row: the row is cell / columns, the column cell % columns.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace LineLayout {

class Layout {
public:
    // The line after a prompt that ends at promptCells, in a window so many columns wide.
    Layout(const std::string& line, std::int64_t promptCells, std::int64_t columns);

    // Lays out one more character (code point) after the line's end: what is
    // typed at the end is laid out alone, never the whole line again.
    void Append(std::string_view character);
    // The width of the window the line is laid out in.
    std::int64_t Columns() const { return width; }

    // The line's characters (code points).
    std::int64_t Length() const { return static_cast<std::int64_t>(starts.size()) - 1; }
    // The cell where the character with this index starts; Length() gives
    // the cell just after the line.
    std::int64_t CellOf(std::int64_t character) const { return starts[static_cast<std::size_t>(character)]; }
    // Whether the character, a wide one, starts a row because it did not fit
    // in the last column of the row before.
    bool Pushed(std::int64_t character) const { return pushed[static_cast<std::size_t>(character)]; }
    // The first character at or after the cell that is no combining mark
    // (Length() when there is none): a row's writing starts there.
    std::int64_t CharacterFrom(std::int64_t cell) const;
    // The cursor's place one step right or left of the given one: over a
    // character and the combining marks after it.
    std::int64_t Next(std::int64_t character) const;
    std::int64_t Previous(std::int64_t character) const;

private:
    std::int64_t width;
    std::vector<std::int64_t> starts;
    // Whether each character is a combining mark, part of the character before it.
    std::vector<bool> joins;
    std::vector<bool> pushed;
};

}  // namespace LineLayout
