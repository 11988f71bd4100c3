/*
 * Checks DisplayWidth::Of, the number of terminal columns one UTF-8 encoded character takes, over
 * named cases: wide characters take two columns, while combining marks, the joiner and variation
 * selectors take none. A truncated sequence or a lone continuation byte counts as one column
 * rather than failing.
 */
#include "common/DisplayWidth.h"

#include <gtest/gtest.h>

#include <string>

TEST(DisplayWidth, ColumnsOfACharacter) {
    struct Case {
        const char* name;
        std::string character;
        int columns;
    };
    const Case cases[] = {
        {"a letter", "a", 1},
        {"a letter with its accent in one code point", "\xc3\xa9", 1},
        {"a combining accent", "\xcc\x81", 0},
        {"a CJK ideograph", "\xe6\x9d\xb1", 2},
        {"a Hangul syllable", "\xea\xb0\x80", 2},
        {"a full-width letter", "\xef\xbc\xa1", 2},
        {"an emoji", "\xf0\x9f\x9b\xab", 2},
        {"an emoji of the first plane", "\xe2\x9c\x85", 2},
        {"a symbol drawn narrow", "\xe2\x9c\x88", 1},
        {"the zero-width joiner", "\xe2\x80\x8d", 0},
        {"a variation selector", "\xef\xb8\x8f", 0},
        {"the soft hyphen shows", "\xc2\xad", 1},
        {"an ideograph of the second plane", "\xf0\xa0\x80\x80", 2},
        {"a malformed character", "\xe6\x9d", 1},
        {"a stray continuation byte", "\x81", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayWidth::Of(c.character), c.columns) << c.name;
}
