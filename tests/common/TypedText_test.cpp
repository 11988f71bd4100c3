#include "common/TypedText.h"

#include <gtest/gtest.h>

#include <string>

TEST(TypedText, EveryControlCharacterButTheTabShowsAsTheMark) {
    const std::string mark = "\xEF\xBF\xBD";
    struct Case { std::string text; std::string expected; };
    const Case cases[] = {
        {"metar KTRI", "metar KTRI"},
        {std::string("a\x00" "b", 3), "a" + mark + "b"},                                   // NUL
        {"\x07\x08\x0b\x0c\x0e\x0f", mark + mark + mark + mark + mark + mark},             // BEL BS VT FF SO SI
        {"a\rb\x7f" "c", "a" + mark + "b" + mark + "c"},                                   // CR, DEL
        {"a\x1b[2Jb\xc2\x9b" "c", "a" + mark + "[2Jb" + mark + "c"},                       // ESC, C1 CSI
        {"metar\tKTRI", "metar\tKTRI"},                                                    // the tab separates words
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},                          // é and € stay
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TypedText::Shown(c.text), c.expected) << c.text;
}
