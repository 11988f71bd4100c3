#include "console/LineLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::string wideEast = "\xe6\x9d\xb1";     // 東, two columns
const std::string wideCapital = "\xe4\xba\xac";  // 京, two columns
const std::string acute = "\xcc\x81";            // a combining acute accent
const std::string departure = "\xf0\x9f\x9b\xab";  // an emoji, two columns

}  // namespace

TEST(LineLayout, PlacesEachCharacterByItsDisplayColumns) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::int64_t> cells;  // of each character and after the last, prompt "> " in 10 columns
    };
    const Case cases[] = {
        {"one column each", "abc", {2, 3, 4, 5}},
        {"wide characters take two", wideEast + wideCapital + "x", {2, 4, 6, 7}},
        {"an emoji takes two", "a" + departure + "b", {2, 3, 5, 6}},
        {"a combining mark takes none", "e" + acute + "x", {2, 3, 3, 4}},
        {"a wide character never starts in the last column", "abcdefg" + wideEast + "h", {2, 3, 4, 5, 6, 7, 8, 10, 12, 13}},
        {"one that fits ends the row", "abcdef" + wideEast + "h", {2, 3, 4, 5, 6, 7, 8, 10, 11}},
    };
    for (const auto& c : cases) {
        LineLayout::Layout layout(c.line, 2, 10);
        ASSERT_EQ(layout.Length() + 1, static_cast<std::int64_t>(c.cells.size())) << c.name;
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(layout.CellOf(static_cast<std::int64_t>(i)), c.cells[i]) << c.name << ", character " << i;
    }
}

TEST(LineLayout, TheCursorStepsOverACharacterWithItsMarks) {
    // c a f e ´ ␣ x: the accent (index 4) belongs to the e.
    LineLayout::Layout layout("cafe" + acute + " x", 2, 80);
    const std::int64_t nexts[] = {1, 2, 3, 5, 5, 6, 7, 7};
    const std::int64_t previouses[] = {0, 0, 1, 2, 3, 3, 5, 6};
    for (std::int64_t i = 0; i <= layout.Length(); ++i) {
        EXPECT_EQ(layout.Next(i), nexts[i]) << "right from " << i;
        EXPECT_EQ(layout.Previous(i), previouses[i]) << "left from " << i;
    }
    LineLayout::Layout leading(acute + "a", 2, 80);
    EXPECT_EQ(leading.Next(0), 1) << "a mark at the start has no letter before it to join";
}

TEST(LineLayout, ARowsWritingStartsAtItsFirstWholeCharacter) {
    // "> " and the line in 6 columns. The wide character, pushed down from
    // the last column, starts row 1; the e ends row 1 and its accent stays
    // with it, so row 2 starts with the x.
    LineLayout::Layout pushed("abc" + wideEast + "d", 2, 6);
    EXPECT_EQ(pushed.CellOf(3), 6);
    EXPECT_EQ(pushed.CharacterFrom(6), 3);
    LineLayout::Layout marked("abcd" + wideEast + "fghe" + acute + "x", 2, 6);
    EXPECT_EQ(marked.CellOf(9), 12);
    EXPECT_EQ(marked.CharacterFrom(12), 10);
    EXPECT_EQ(marked.CharacterFrom(100), marked.Length());
}
