/*
 * Checks that a heading counts as empty until visible text follows it, using a silent capture that
 * is dropped after each case.
 */
#include <gtest/gtest.h>

#include "console/ConsoleOut.h"
#include "console/Headings.h"
#include "console/TextUtil.h"

namespace {

TEST(Headings, AHeadingStandsEmptyUntilSomethingShowsUnderIt) {
    struct Case { const char* written; bool empty; };
    // Blank lines and colour sequences show nothing; any word does.
    const Case cases[] = {
        {"", true},
        {"\n\n", true},
        {"  \r\n", true},
        {"\x1b[33;40m\x1b[0m\n", true},
        {"000", false},
        {"\x1b[33;40mNot answered: see the problem above.\n\x1b[0m", false},
    };
    for (const Case& c : cases) {
        // Silent, so nothing reaches the screen, and dropped at the end so the next case starts
        // without the heading.
        ConsoleOut::BeginCapture(true);
        TextUtil::Heading("FORECAST DISCUSSION - KEAX");
        EXPECT_TRUE(Headings::StandsEmpty());
        ConsoleOut::Write(c.written);
        EXPECT_EQ(Headings::StandsEmpty(), c.empty) << c.written;
        ConsoleOut::WriteLine("and a line of its own");
        EXPECT_FALSE(Headings::StandsEmpty()) << c.written;
        ConsoleOut::DropCapture();
    }
}

}  // namespace
