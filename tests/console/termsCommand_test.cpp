/*
 * Tests the terms-of-use command. The full printout must be a title, a blank line, the
 * introduction and another blank line. Nine sections follow, each a heading, lines wrapped and
 * indented by two blanks, and a closing blank line. Section bodies are checked to be single
 * paragraphs, and the section printer is tried on short, exact-fit, overlong and empty bodies.
 */
#include "console/termsCommand.h"
#include "console/termsCommandParts.h"

#include <gtest/gtest.h>

#include "support/ShellTestSupport.h"
#include "common/Strings.h"

namespace {

// Turns CR LF into LF and drops the empty piece after the final newline, so printed text compares
// line by line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines = Strings::Split(Strings::ReplaceAll(text, "\r\n", "\n"), '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST(Terms, PrintsTitleIntroductionAndNineWrappedSections) {
    std::vector<std::string> lines = linesOf(ShellTest::Printed(termsCommand::Terms));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "QUILLWING - TERMS OF USE");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], termsCommand::Introduction());
    EXPECT_EQ(lines[3], "");
    std::vector<std::string> headings = termsCommand::Headings();
    std::vector<std::string> bodies = termsCommand::Bodies();
    ASSERT_EQ(headings.size(), 9u);
    ASSERT_EQ(bodies.size(), 9u);
    std::size_t at = 4;
    for (std::size_t section = 0; section < 9; ++section) {
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at++], headings[section]);
        std::vector<std::string> words;
        // Collects the wrapped words of one section up to its empty line. Each line must start
        // with two blanks, stay within 99 characters and not end in a blank, so the words joined
        // with single blanks must equal the body exactly.
        for (; at < lines.size() && !lines[at].empty(); ++at) {
            const std::string& line = lines[at];
            EXPECT_EQ(line.rfind("  ", 0), 0u) << line;
            EXPECT_LE(Strings::CharLength(line), 99u) << line;
            EXPECT_NE(line.back(), ' ') << line;
            for (const std::string& word : Strings::Split(line.substr(2), ' ')) words.push_back(word);
        }
        EXPECT_EQ(Strings::Join(words, " "), bodies[section]) << headings[section];
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at++], "") << "an empty line closes section " << section + 1;
    }
    EXPECT_EQ(at, lines.size());
}

TEST(Terms, BodiesAreSingleParagraphsNamingTheMakerOnce) {
    std::vector<std::string> bodies = termsCommand::Bodies();
    // Each body must be one line with single blanks. The program's own name must not appear in any
    // body, and the maker's name must appear in the first body only.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(bodies[i].find('\n'), std::string::npos) << i + 1;
        EXPECT_EQ(bodies[i].find("  "), std::string::npos) << i + 1;
        EXPECT_EQ(bodies[i].find("Quillwing"), std::string::npos) << "the program is the Software: " << i + 1;
        EXPECT_EQ(bodies[i].find("Brambleworth") != std::string::npos, i == 0) << i + 1;
    }
    EXPECT_NE(bodies[0].find("\"Creator\""), std::string::npos);
}

TEST(TermsSection, WrapsAtOneHundredColumnsWithATwoBlankIndent) {
    const std::string word97(97, 'w');
    const std::string word120(120, 'x');
    struct Case {
        std::string body;
        std::vector<std::string> expected;
    };
    // Worked widths: two blanks plus 97 characters already make 99, so ' z' starts a new line. A
    // 120-character word is printed whole on a line of its own. An empty body prints only the
    // heading and the closing blank line.
    const Case cases[] = {
        {"short body", {"H", "  short body", ""}},
        // "b" still fits (the line reaches 100 with its blank); "c" does not.
        {std::string(95, 'a') + " b c", {"H", "  " + std::string(95, 'a') + " b", "  c", ""}},
        {word97 + " z", {"H", "  " + word97, "  z", ""}},
        {"a " + word120 + " b", {"H", "  a", "  " + word120, "  b", ""}},
        {"", {"H", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(ShellTest::Printed([&] { termsCommand::Section("H", c.body); })), c.expected) << c.body;
}

}  // namespace
