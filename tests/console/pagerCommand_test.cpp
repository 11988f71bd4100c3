/*
 * Checks the pager preference command against a settings file. Each case seeds pager.txt in a
 * temporary home, runs the command in a pseudo-terminal and compares both the printed text and the
 * file left behind. The file holds an on or off line and a line count, where 0 stands for the
 * height of the window. Further tests cover the one-line status text and piped input, where the
 * value is still saved but a note follows. They also cover a settings folder that is gone, where
 * the change holds in memory only.
 */
#include "console/pagerCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/PagerHome.h"
#include "support/PseudoTerminal.h"

namespace {

// The texts the command prints for a refusal, shared by several cases below.
const std::string usage =
    "Use prefs pager on, prefs pager off, prefs pager lines N or prefs pager lines auto. See 'man prefs'.\n";
const std::string range = "A page is 5 to 500 lines, or auto for the height of the window. See 'man prefs'.\n";
const std::string askLines = "Give the number of lines in a page, or auto: prefs pager lines 30. See 'man prefs'.\n";
const std::string notHere = "It is not used here, because the program is not being typed at in a console.\n";

// Flushes ConsoleOut before the capture ends, so text it holds back still reaches the captured
// stdout. Color codes are stripped so cases compare plain text.
std::string printed(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    ConsoleOut::Flush();
    return ConsoleOut::StripColors(testing::internal::GetCapturedStdout());
}

}  // namespace

TEST(pagerCommand, ShowsAndChangesTheSettings) {
    struct Case {
        std::vector<std::string> words;
        std::string before;  // pager.txt before the run
        std::string output;
        std::string after;  // pager.txt after the run
    };
    const std::string status = "The pager is on; a page is the height of the window.\n";
    const Case cases[] = {
        {{}, "", status, ""},
        {{"lines", "30"}, "", "The pager is on; a page is 30 lines.\n", "on\n30\n"},
        {{"30"}, "", "The pager is on; a page is 30 lines.\n", "on\n30\n"},
        {{"lines", "5"}, "", "The pager is on; a page is 5 lines.\n", "on\n5\n"},
        {{"lines", "500"}, "", "The pager is on; a page is 500 lines.\n", "on\n500\n"},
        {{"lines", "4"}, "on\n30\n", range, "on\n30\n"},
        {{"lines", "501"}, "on\n30\n", range, "on\n30\n"},
        {{"0"}, "on\n30\n", range, "on\n30\n"},
        {{"lines", "many"}, "", range, ""},
        // A fraction is dropped, as the manual says; a comma only groups thousands.
        {{"lines", "5.5"}, "", "The pager is on; a page is 5 lines.\n", "on\n5\n"},
        {{"lines", "4.9"}, "on\n30\n", range, "on\n30\n"},
        {{"lines", "2,5"}, "on\n30\n", range, "on\n30\n"},
        {{"auto"}, "on\n30\n", usage, "on\n30\n"},
        {{"lines", "auto"}, "on\n30\n", status, "on\n0\n"},
        {{"lines", "AUTO"}, "off\n30\n", "The pager is off; a page is the height of the window.\n",
         "off\n0\n"},
        {{"OFF"}, "on\n30\n", "The pager is off; a page is 30 lines.\n", "off\n30\n"},
        {{"on", "extra"}, "off\n0\n", status, "on\n0\n"},
        {{"LINES"}, "", askLines, ""},
        {{"test"}, "on\n30\n", "", "on\n30\n"},
        {{"canceltest"}, "", "", ""},
        {{"sometimes"}, "", usage, ""},
    };
    for (const auto& c : cases) {
        // Names each case by its first two words, so a failure shows which words it came from.
        std::string name = c.words.empty() ? "(no words)" : c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : "");
        PagerHome home(c.before);
        // A 24-row, 80-column console whose input counts as typed, so none of these cases prints
        // the note that the piped test expects.
        PseudoTerminal::Console console(24, 80, false);
        EXPECT_EQ(printed([&] { pagerCommand::Run(c.words); }), c.output) << name;
        EXPECT_EQ(home.ReadSettings(), c.after) << name;
    }
}

TEST(pagerCommand, StatusTextForThePreferenceListing) {
    struct Case {
        const char* settings;
        const char* expected;
    };
    // Settings with CR LF line ends are read, and a negative count such as -3 is shown as the
    // window height, like 0.
    const Case cases[] = {
        {"", "on; a page is the height of the window"},
        {"off\r\n30\r\n", "off; a page is 30 lines"},
        {"on\r\n-3\r\n", "on; a page is the height of the window"},
    };
    for (const auto& c : cases) {
        PagerHome home(c.settings);
        EXPECT_EQ(pagerCommand::StatusText(), c.expected) << c.settings;
    }
}

TEST(pagerCommand, NotesThatPipedInputIsNeverPaged) {
    PagerHome home("");
    PseudoTerminal::PipedInput input("");
    EXPECT_EQ(printed([] { pagerCommand::Run({"lines", "30"}); }),
              "The pager is on; a page is 30 lines.\n" + notHere);
    // With no words the status still reports 30 lines, which shows that the piped run before it
    // did save its value.
    EXPECT_EQ(printed([] { pagerCommand::Run({}); }), "The pager is on; a page is 30 lines.\n" + notHere);
}

TEST(pagerCommand, ANewValueHoldsForTheRunWhenItCannotBeSaved) {
    PagerHome home("");
    std::string folder = home.Folder();
    // With the settings folder removed the save fails; the check after the run confirms that the
    // command does not create the folder again.
    std::filesystem::remove_all(folder);
    PseudoTerminal::Console console(24, 80, false);
    EXPECT_EQ(Strings::ReplaceAll(printed([] { pagerCommand::Run({"off"}); }), "\n  ", " "),
              "The preference could not be saved to '" + folder + "/pager.txt': there is no folder '" + folder +
                  "', so it lasts only until you quit.\n"
                  "The pager is off; a page is the height of the window.\n");
    EXPECT_FALSE(std::filesystem::exists(folder));
    // The new value still takes effect for this run although nothing was written.
    EXPECT_FALSE(ConsoleOut::PagerOn);
}
