/*
 * Tests the layout of the help summary printed by helpCommand::ShowHelpText. One test checks the
 * order of the titled blocks and their line counts. The other checks single command lines,
 * including the tabs that align their descriptions. Both work on the captured text split into
 * lines by helpLines.
 */
#include "app/helpCommand.h"

#include <gtest/gtest.h>

#include "support/ShellTestSupport.h"
#include "common/Strings.h"

namespace {

std::vector<std::string> helpLines() {
    std::string text = ShellTest::Printed(helpCommand::ShowHelpText);
    // The text must end with a newline. Splitting then leaves an empty last element, which
    // pop_back removes so that back() is the last printed line.
    EXPECT_EQ(text.back(), '\n');
    std::vector<std::string> lines = Strings::Split(text, '\n');
    lines.pop_back();
    return lines;
}

TEST(Help, BlocksInOrderWithOneEmptyLineBetween) {
    std::vector<std::string> lines = helpLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "") << "the summary starts with an empty line";
    struct Block {
        const char* title;
        std::size_t bodyLines;
    };
    // Each body line is one two-space indented entry. Changing the number of commands in a block
    // means changing its count here.
    const Block blocks[] = {{"WEATHER:", 13}, {"NAVIGATION:", 10}, {"TOOLS:", 4}, {"INTERFACE:", 8}};
    std::size_t at = 1;
    for (const Block& block : blocks) {
        // Guards the indexing below, so a short help text fails here instead of reading past the
        // end.
        ASSERT_LT(at + block.bodyLines + 1, lines.size());
        EXPECT_EQ(lines[at], block.title);
        for (std::size_t i = 1; i <= block.bodyLines; ++i)
            EXPECT_EQ(lines[at + i].rfind("  ", 0), 0u) << block.title << " line " << i << ": " << lines[at + i];
        EXPECT_EQ(lines[at + block.bodyLines + 1], "") << block.title;
        at += block.bodyLines + 2;
    }
    ASSERT_LT(at, lines.size());
    EXPECT_EQ(lines[at], "NOTES:");
    // The notes are joined back into one string so the searched item can be found even if it spans
    // printed lines.
    std::string notes = Strings::Join(std::vector<std::string>(lines.begin() + at + 1, lines.end()), "\n");
    EXPECT_EQ(notes.rfind("  - Commands often require arguments, and many have options.", 0), 0u) << notes;
    EXPECT_NE(notes.find("  - Options use UNIX style: -d (short), -dx (combined), -h 4 or --hours 4 (with a value)"),
              std::string::npos)
        << notes;
    EXPECT_NE(lines.back(), "") << "nothing follows the notes";
    EXPECT_EQ(lines.back().back(), '.');
}

TEST(Help, WordColumnsAndTheirTabs) {
    std::vector<std::string> lines = helpLines();
    struct Case {
        const char* line;
    };
    // Lines must match exactly, tabs and trailing space included. With tab stops every eight
    // columns, a word that ends before column 8 gets two tabs and a longer word gets one. Either
    // way, "  chart" (7 columns) and "  airportdata" (13 columns) both put their description at
    // column 16.
    const Case cases[] = {
        {"  airsigmet\tGet U.S. SIGMETs."},
        {"  chart\t\tOpen weather charts and maps in your web browser."},
        {"  cwa\t\tGet Center Weather Advisories issued by NWS Center Weather Service Units (CWSUs). "},
        {"  wx\t\tGet information about a weather station."},
        {"  airportdata\tManage which airports and weather stations are in the searchable database."},
        {"  route\t\tCreate and manage routes."},
        {"  time/now/Z\tShow the current UTC / Zulu time"},
        {"  clear/clr/cls\tClear the screen."},
        {"  man\t\tGet more information about a command."},
    };
    for (const Case& c : cases)
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
    for (const std::string& line : lines) {
        // Only the start of the prefs line is fixed; whatever follows must end with a period.
        if (line.rfind("  prefs\t\t", 0) == 0) {
            EXPECT_EQ(line.rfind("  prefs\t\tShow or change your preferences", 0), 0u);
            EXPECT_EQ(line.back(), '.');
        }
        // These commands must not be listed as command lines anywhere in the summary.
        for (const char* unlisted : {"  terms", "  update", "  website"}) EXPECT_NE(line.rfind(unlisted, 0), 0u);
    }
}

}  // namespace
