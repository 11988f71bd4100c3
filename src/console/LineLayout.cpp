#include "console/LineLayout.h"

#include <algorithm>

#include "common/DisplayWidth.h"
#include "common/Strings.h"

namespace LineLayout {

Layout::Layout(const std::string& line, std::int64_t promptCells, std::int64_t columns)
    : width(columns), starts{promptCells} {
    for (std::string_view character : Strings::Characters(line)) Append(character);
}

void Layout::Append(std::string_view character) {
    // The last start is the cell just after the line: the new character's, unless it is pushed.
    std::int64_t cell = starts.back();
    int cells = DisplayWidth::Of(character);
    std::int64_t start = DisplayWidth::StartCell(cell, cells, width);
    pushed.push_back(start != cell);
    // A mark at the line's start has no character of the line to join.
    joins.push_back(cells == 0 && Length() > 0);
    starts.back() = start;
    starts.push_back(start + cells);
}

std::int64_t Layout::CharacterFrom(std::int64_t cell) const {
    std::int64_t character = 0;
    while (character < Length() && (CellOf(character) < cell || joins[static_cast<std::size_t>(character)]))
        ++character;
    return character;
}

std::int64_t Layout::Next(std::int64_t character) const {
    std::int64_t next = std::min(character + 1, Length());
    while (next < Length() && joins[static_cast<std::size_t>(next)]) ++next;
    return next;
}

std::int64_t Layout::Previous(std::int64_t character) const {
    std::int64_t previous = std::max<std::int64_t>(character - 1, 0);
    while (previous > 0 && joins[static_cast<std::size_t>(previous)]) --previous;
    return previous;
}

}  // namespace LineLayout
