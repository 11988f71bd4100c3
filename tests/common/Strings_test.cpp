/*
 * Pins down the string helpers on UTF-8 text: lengths and slices counted in characters,
 * comparisons that ignore letter case, splitting and joining, and line breaking at each kind of
 * line end. It also covers walking a text by characters even over broken sequences, and printing
 * numbers as the shortest decimal. Three filters differ in what they drop or mark: Printable,
 * WithoutControls and ForFileName.
 */
#include "common/Strings.h"

#include <gtest/gtest.h>

TEST(Strings, LengthsCountCharactersNotBytes) {
    struct Case { const char* text; std::size_t length; };
    // Counts are of UTF-8 sequences: °C is three bytes but two characters, and Zürich is seven
    // bytes but six characters.
    const Case cases[] = {{"", 0}, {"KTRI", 4}, {"°C", 2}, {"Zürich", 6}, {"→ N", 3}};
    for (const auto& c : cases) EXPECT_EQ(Strings::CharLength(c.text), c.length) << c.text;
    EXPECT_EQ(Strings::CharLeft("Zürich", 2), "Zü");
    EXPECT_EQ(Strings::CharMid("Zürich", 1, 3), "üri");
    // A start past the end gives an empty string rather than failing.
    EXPECT_EQ(Strings::CharMid("ab", 5), "");
}

TEST(Strings, EqualityIgnoresLetterCase) {
    EXPECT_TRUE(Strings::EqualsNoCase("METAR", "metar"));
    EXPECT_FALSE(Strings::EqualsNoCase("METAR", "metars"));
    EXPECT_TRUE(Strings::StartsWithNoCase("--Route", "--r"));
    EXPECT_TRUE(Strings::EndsWithNoCase("file.PDF", ".pdf"));
    EXPECT_TRUE(Strings::ContainsNoCase("Tri-Cities", "CITIES"));
}

TEST(Strings, IsOneOfMatchesAWholeWordOfTheListIgnoringCase) {
    struct Case { const char* text; bool expected; };
    // Matching is against whole entries: a prefix, a longer word or a leading space all fail, and
    // an empty text matches nothing.
    const Case cases[] = {{"OVC", true}, {"ovc", true}, {"Bkn", true}, {"OV", false}, {"OVCX", false},
                          {" OVC", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(Strings::IsOneOf(c.text, {"BKN", "OVC"}), c.expected) << c.text;
    EXPECT_FALSE(Strings::IsOneOf("OVC", {})) << "an empty list";
}

TEST(Strings, SplitTrimJoinReplace) {
    // Empty fields between adjacent separators are kept.
    EXPECT_EQ(Strings::Split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    // Trim strips carriage returns and line feeds as well as spaces.
    EXPECT_EQ(Strings::Trim("  x y \r\n"), "x y");
    EXPECT_TRUE(Strings::IsBlank(""));
    EXPECT_TRUE(Strings::IsBlank(" \t\r\n"));
    EXPECT_FALSE(Strings::IsBlank(" \r\nx "));
    EXPECT_EQ(Strings::Join({"a", "b"}, ", "), "a, b");
    EXPECT_EQ(Strings::ReplaceAll("a\r\nb\r\n", "\r\n", "\n"), "a\nb\n");
}

TEST(Strings, SentencePartsOfWords) {
    EXPECT_EQ(Strings::JoinWords({}), "");
    EXPECT_EQ(Strings::JoinWords({"mist"}), "mist");
    EXPECT_EQ(Strings::JoinWords({"mist", "fog"}), "mist and fog");
    // No comma goes before the last word.
    EXPECT_EQ(Strings::JoinWords({"clouds", "precipitation", "mist"}), "clouds, precipitation and mist");
    EXPECT_EQ(Strings::FirstUpper(""), "");
    EXPECT_EQ(Strings::FirstUpper("icing"), "Icing");
    EXPECT_EQ(Strings::FirstUpper("Already"), "Already");
}

TEST(Strings, LinesEndAtCrLfLfOrCrAlone) {
    using Lines = std::vector<std::string>;
    struct Case { std::string text; Lines lines; };
    const Case cases[] = {
        {"", {""}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a", ""}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Strings::Lines(c.text), c.lines) << c.text;
}

TEST(Strings, CutsTextIntoCharacters) {
    struct Case { std::string text; std::vector<std::string> characters; };
    const Case cases[] = {
        {"", {}},
        {"ab", {"a", "b"}},
        {"Zü", {"Z", "ü"}},
        {"→N", {"→", "N"}},
        {"\x80x", {"\x80", "x"}},   // a stray continuation byte stands alone
        {"a\xC3", {"a", "\xC3"}},   // a lead byte cut off at the end
    };
    for (const auto& c : cases) {
        std::vector<std::string> characters;
        for (auto character : Strings::Characters(c.text)) characters.emplace_back(character);
        EXPECT_EQ(characters, c.characters) << c.text;
    }
    // ü starts at byte 1 and takes two bytes, so the character there ends at byte 3.
    EXPECT_EQ(Strings::CharacterEnd("Zürich", 1), 3u);
    EXPECT_EQ(Strings::CharacterEnd("Zürich", 0), 1u);
}

TEST(Strings, PlainNumberIsTheShortestDecimalText) {
    struct Case { double value; const char* text; };
    // Negative zero prints as 0, and very small or large values never switch to exponent notation.
    const Case cases[] = {{36.5, "36.5"}, {90, "90"}, {-82.9171, "-82.9171"}, {0, "0"}, {-0.0, "0"},
                          {0.1, "0.1"},   {1e-5, "0.00001"}, {1e15, "1000000000000000"}, {-0.25, "-0.25"},
                          {36.063, "36.063"}};
    for (const auto& c : cases) EXPECT_EQ(Strings::PlainNumber(c.value), c.text) << c.text;
}

TEST(Strings, PrintableMarksEscapeAndC1ControlsOnly) {
    // The mark that each replaced byte or sequence becomes.
    const std::string mark = "\xEF\xBF\xBD";
    struct Case { std::string text; std::string expected; };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"VFR\x1b[2J", "VFR" + mark + "[2J"},
        {"\x1b]0;title\x07", mark + "]0;title\x07"},                 // BEL stays: only ESC starts a sequence
        {"a\xc2\x9b" "2Jb", "a" + mark + "2Jb"},                     // C1 CSI as a character
        {"a\x9b" "2Jb", "a" + mark + "2Jb"},                         // C1 CSI as a lone byte
        {"\xc2\xa0\xc3\xa9 \xe2\x82\xac", "\xc2\xa0\xc3\xa9 \xe2\x82\xac"},  // no-break space, é, € stay
        {"line\r\nETX\x03\ttab", "line\r\nETX\x03\ttab"},            // other controls stay
        {"\xff\xa0", "\xff\xa0"},                                    // other stray bytes stay
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings::Printable(c.text), c.expected) << c.text;
}

TEST(Strings, WithoutControlsKeepsOnlyTabAndLineEnds) {
    struct Case { std::string text; std::string expected; };
    const Case cases[] = {
        {"\x01\n000\nTEXT\n99\n\x03", "\n000\nTEXT\n99\n"},  // a bulletin's SOH and ETX
        {std::string("a\0b\x07" "c\x08" "d\x0e" "e\x0f" "f\x7f" "g\x1b", 14), "abcdefg"},  // NUL BEL BS SO SI DEL ESC
        {"line\r\nnext\rlast\tcell\n", "line\r\nnext\rlast\tcell\n"},
        {"\xc2\x9b\xc3\xa9 \xEF\xBF\xBD", "\xc2\x9b\xc3\xa9 \xEF\xBF\xBD"},  // bytes above ASCII are Printable's
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings::WithoutControls(c.text), c.expected) << c.text;
}

TEST(Strings, ForFileNameReplacesSeparatorsRefusedAndControlCharactersAndTheirMarks) {
    struct Case { std::string text; const char* replacement; std::string expected; };
    const Case cases[] = {
        {"../../x airport diagram", "", "....x airport diagram"},
        {"a\\b/c:d*e?f\"g<h>i|j", "-", "a-b-c-d-e-f-g-h-i-j"},
        {"tab\there\nline\x7f", "", "tabhereline"},
        // A typed control character arrives as the visible mark.
        {"K\xEF\xBF\xBDTRI \xEF\xBF\xBD\xEF\xBF\xBD", "-", "K-TRI --"},
        {"\xEF\xBF\xBD" "a\xEF\xBF" "b", "", "a\xEF\xBF" "b"},  // a cut mark is no mark
        {"UTC+05:30", "", "UTC+0530"},
        {"ILS OR LOC RWY 23 (CAT II) \xc3\xa9.", "-", "ILS OR LOC RWY 23 (CAT II) \xc3\xa9."},  // all else stays
        {"", "-", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings::ForFileName(c.text, c.replacement), c.expected) << c.text;
}
