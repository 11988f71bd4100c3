#include "console/LineLayout.h"

#include <algorithm>

#include "common/DisplayWidth.h"
#include "common/Strings.h"

namespace LineLayout {

Layout::Layout(const std::string& line, std::int64_t promptCells, std::int64_t columns) {
    std::int64_t cell = promptCells;
    for (std::string_view character : Strings::Characters(line)) {
        int width = DisplayWidth::Of(character);
        std::int64_t start = DisplayWidth::StartCell(cell, width, columns);
        pushed.push_back(start != cell);
        cell = start;
        // A mark at the line's start has no character of the line to join.
        joins.push_back(width == 0 && !starts.empty());
        starts.push_back(cell);
        cell += width;
    }
    starts.push_back(cell);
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
