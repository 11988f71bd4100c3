/*
 * Tests the Regex wrapper: search groups and offsets, replacement with $ references,
 * case-insensitive matching, escaping and invalid UTF-8. It also tests the limit on runaway
 * backtracking, which by default reads as no match and with OverLimit::Raise throws
 * RegexLimitException. FindAll also takes a check that runs between matches and can stop the
 * search by throwing.
 */
#include "common/Regex.h"

#include <gtest/gtest.h>

TEST(Regex, SearchGivesGroupsAndOffsets) {
    static const Regex wind(R"((\d{3}|VRB)(\d{2,3})(?:G(\d{2,3}))?KT)");
    RegexMatch match;
    ASSERT_TRUE(wind.Search("KTRI 101153Z 24012G20KT 10SM", match));
    EXPECT_EQ(match.Group(1), "240");
    EXPECT_EQ(match.Group(3), "20");
    // Start is the byte offset of the whole match, 13 for the wind group in this report.
    EXPECT_EQ(match.Start(), 13u);
    ASSERT_TRUE(wind.Search("VRB03KT", match));
    // An optional group that took no part reports unmatched and gives an empty string.
    EXPECT_FALSE(match.Matched(3));
    EXPECT_EQ(match.Group(3), "");
}

TEST(Regex, ReplaceAllAndCaseOption) {
    static const Regex colours("\x1b\\[[0-9;]*m");
    EXPECT_EQ(colours.ReplaceAll("\x1b[32;40mVFR\x1b[0m ok", ""), "VFR ok");
    static const Regex swap("(\\w+)-(\\w+)");
    EXPECT_EQ(swap.ReplaceAll("a-b c-d", "$2-$1"), "b-a d-c");
    EXPECT_TRUE(Regex("metar", true).IsMatch("METAR"));
    EXPECT_FALSE(Regex("metar").IsMatch("METAR"));
    // A pattern that can match nothing matches at each position including the end, so "ab" gives
    // three matches.
    EXPECT_EQ(Regex("x*").FindAll("ab").size(), 3u);
}

TEST(Regex, InvalidUtf8NeverFails) {
    static const Regex word("\\bIFR\\b");
    EXPECT_TRUE(word.IsMatch(std::string("\xff\xfe IFR")));
}

TEST(Regex, AnEscapedTextMatchesOnlyItself) {
    const char* texts[] = {"aeronav.faa.gov", "a+b(c)[d]{2}|e^f$g?h*i\\j/k-l#m", "", "ANY"};
    for (const char* text : texts) {
        const Regex exact("^" + Regex::Escape(text) + "$");
        EXPECT_TRUE(exact.IsMatch(text)) << text;
        EXPECT_FALSE(exact.IsMatch(std::string(text) + "x")) << text;
    }
    EXPECT_FALSE(Regex(Regex::Escape("aeronav.faa.gov")).IsMatch("aeronavXfaa.gov"));
}

TEST(Regex, ASearchThatWouldBacktrackWithoutEndFailsInsteadOfAnsweringNo) {
    // Nested repeats before a letter that comes too late: billions of ways to try.
    static const Regex nested("^(a+)+b", false, Regex::OverLimit::Raise);
    const std::string text = std::string(40, 'a') + "cb";
    RegexMatch match;
    EXPECT_THROW(nested.Search(text, match), RegexLimitException);
    EXPECT_THROW(nested.FindAll(text), RegexLimitException);
    // The limit ends only long searches: with four a's the search finishes and answers no.
    EXPECT_FALSE(nested.IsMatch(std::string(4, 'a') + "cb")) << "a short text is still searched";
    EXPECT_TRUE(nested.IsMatch(std::string(40, 'a') + "b"));
}

TEST(Regex, ASearchThatWouldBacktrackWithoutEndIsNoMatchUnlessAskedToFail) {
    static const Regex nested("^(a+)+b");
    const std::string tangled = std::string(40, 'a') + "cb";
    RegexMatch match;
    EXPECT_FALSE(nested.Search(tangled, match));
    EXPECT_FALSE(nested.IsMatch(tangled));
    static const Regex anywhere("(a+)+b");
    // FindAll keeps the matches found before the limit is reached, here only "aab", and drops the
    // later " ab".
    EXPECT_EQ(anywhere.FindAll("aab" + std::string(40, 'a') + "c ab").size(), 1u)
        << "the matches before the tangled part";
    EXPECT_TRUE(nested.IsMatch(std::string(40, 'a') + "b"));
}

TEST(Regex, TheCheckBetweenSearchesCanEndALongRun) {
    static const Regex word("[a-z]+");
    int checks = 0;
    EXPECT_EQ(word.FindAll("one two three", [&checks] { ++checks; }).size(), 3u);
    // The check ran once for each of the three words found.
    EXPECT_EQ(checks, 3);
    struct Stop {};
    checks = 0;
    // An exception from the check passes out of FindAll and stops it at that call.
    EXPECT_THROW(word.FindAll("one two three", [&checks] {
        if (++checks == 2) throw Stop{};
    }),
                 Stop);
    EXPECT_EQ(checks, 2);
}
