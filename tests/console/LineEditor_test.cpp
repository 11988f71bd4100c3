#include "console/LineEditor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "common/AppDatabase.h"
#include "console/Cancel.h"
#include "console/HistoryManager.h"
#include "support/PseudoTerminal.h"

namespace {

const std::string enter = "\r";
const std::string backspace = "\x7f";
const std::string up = "\x1b[A";
const std::string down = "\x1b[B";
const std::string right = "\x1b[C";
const std::string left = "\x1b[D";
const std::string home = "\x1b[H";
const std::string end = "\x1b[F";
const std::string del = "\x1b[3~";
const std::string esc = "\x1b";

struct Typed {
    std::string line;
    std::string echo;
};

// Types the keys at a console whose history holds the entries, and reads one line.
Typed typeLine(const std::vector<std::string>& history, const std::string& keys) {
    AppDatabase::Connection().Close();
    HistoryManager::Load();
    for (const auto& entry : history) HistoryManager::Add(entry);
    PseudoTerminal::Console console(24, 80, true);
    Cancel::ProcessedInputOff();
    console.Type(keys);
    Typed typed;
    typed.line = LineEditor::ReadLine();
    typed.echo = console.Output();
    return typed;
}

std::string back(int columns) { return "\x1b[" + std::to_string(columns) + "D"; }
const std::string eraseRest = "\x1b[K";

}  // namespace

TEST(LineEditor, EditsTheLineKeyByKey) {
    struct Case {
        const char* name;
        std::string keys;
        std::string line;
    };
    const Case cases[] = {
        {"plain typing", "metar ktri" + enter, "metar ktri"},
        {"Backspace", "metarx" + backspace + enter, "metar"},
        {"Ctrl+H is Backspace", "metarx\x08" + enter, "metar"},
        {"Backspace in the middle", "abc" + left + backspace + enter, "ac"},
        {"Delete in the middle", "abc" + home + del + enter, "bc"},
        {"Delete at the end does nothing", "abc" + del + enter, "abc"},
        {"Backspace at the start does nothing", "abc" + home + backspace + enter, "abc"},
        {"insert after Home", "taf" + home + "x" + enter, "xtaf"},
        {"End after Home", "taf" + home + end + "s" + enter, "tafs"},
        {"Ctrl+A and Ctrl+E", "bc\x01" "a\x05" "d" + enter, "abcd"},
        {"Left then Right", "ac" + left + right + left + "b" + enter, "abc"},
        {"Right at the end does nothing", "ab" + right + "c" + enter, "abc"},
        {"Left at the start does nothing", "b" + home + left + "a" + enter, "ab"},
        {"Esc empties the line", "metar" + esc + "taf" + enter, "taf"},
        {"Ctrl+U empties the line", "metar\x15taf" + enter, "taf"},
        {"Ctrl+C empties the line", "metar\x03taf" + enter, "taf"},
        {"Enter in the middle returns the whole line", "metar ktri" + home + right + enter, "metar ktri"},
        {"Tab, F1 and Ctrl+D insert nothing", "a\t\x1bOP\x04" "b" + enter, "ab"},
        {"characters beyond ASCII", "caf\xc3\xa9" + left + left + "x" + enter, "caxf\xc3\xa9"},
        {"a with grave", "\xc3\xa0" "b" + enter, "\xc3\xa0" "b"},
        {"an empty line", enter, ""},
    };
    for (const auto& c : cases) {
        Typed typed = typeLine({}, c.keys);
        EXPECT_EQ(typed.line, c.line) << c.name;
        EXPECT_FALSE(Cancel::Requested) << c.name;
    }
}

TEST(LineEditor, WalksTheHistory) {
    const std::vector<std::string> history = {"metar ktri", "taf kjfk"};
    struct Case {
        const char* name;
        std::string keys;
        std::string line;
    };
    const Case cases[] = {
        {"Up shows the newest", up + enter, "taf kjfk"},
        {"Up twice shows the older", up + up + enter, "metar ktri"},
        {"Up stops at the oldest", up + up + up + up + enter, "metar ktri"},
        {"down again brings back the typed text", "abc" + up + up + down + down + enter, "abc"},
        {"the typed text is kept at the cursor's end", "abc" + up + down + "d" + enter, "abcd"},
        {"Down at the bottom does nothing", "abc" + down + enter, "abc"},
        {"a recalled entry can be edited", up + backspace + backspace + backspace + "ktri" + enter, "taf kktri"},
        {"an edit lasts only while the entry is shown", up + backspace + up + down + enter, "taf kjfk"},
        {"clearing keeps the walk", up + esc + up + enter, "metar ktri"},
    };
    for (const auto& c : cases) {
        Typed typed = typeLine(history, c.keys);
        EXPECT_EQ(typed.line, c.line) << c.name;
        EXPECT_EQ(HistoryManager::Count(), 2) << c.name << ": the editor never changes the history";
        EXPECT_EQ(HistoryManager::Entry(1), "taf kjfk") << c.name;
    }
}

TEST(LineEditor, WritesTheEchoAndRedrawsAsTheTerminalNeedsThem) {
    struct Case {
        const char* name;
        std::vector<std::string> history;
        std::string keys;
        std::string echo;
    };
    const Case cases[] = {
        {"typing at the end echoes each character", {}, "ab" + enter, "ab\r\n"},
        {"inserting in the middle redraws the line",
         {},
         "metar ktri" + home + right + right + right + right + right + "s" + enter,
         "metar ktri" + back(10) + "metar ktri" + eraseRest + back(10) +
             "metar ktri" + eraseRest + back(9) + back(1) + "metar ktri" + eraseRest + back(8) + back(2) +
             "metar ktri" + eraseRest + back(7) + back(3) + "metar ktri" + eraseRest + back(6) + back(4) +
             "metar ktri" + eraseRest + back(5) + back(5) + "metars ktri" + eraseRest + back(5) + "\r\n"},
        {"Esc on an empty line erases only", {}, esc + enter, eraseRest + "\r\n"},
        {"Esc on a line goes back over it", {}, "abc" + esc + enter, "abc" + back(3) + eraseRest + "\r\n"},
        {"keys that do nothing write nothing",
         {"metar ktri"},
         backspace + left + del + right + down + "\t" + enter,
         "\r\n"},
        {"Up at the oldest writes nothing",
         {"metar ktri"},
         up + up + enter,
         "metar ktri" + eraseRest + "\r\n"},
        {"a shorter entry erases the rest of a longer line",
         {"taf"},
         "metar ktri" + up + enter,
         "metar ktri" + back(10) + "taf" + eraseRest + "\r\n"},
        {"Backspace at the end", {}, "ab" + backspace + enter, "ab" + back(2) + "a" + eraseRest + "\r\n"},
    };
    for (const auto& c : cases) {
        Typed typed = typeLine(c.history, c.keys);
        EXPECT_EQ(typed.echo, c.echo) << c.name;
    }
}

TEST(LineEditor, LeavesCtrlCAsAKeyAfterTheLine) {
    AppDatabase::Connection().Close();
    HistoryManager::Load();
    PseudoTerminal::Console console(24, 80, true);
    ASSERT_TRUE(console.SignalsOn());
    // The keys come once the editor has switched the terminal, as a user's would.
    std::thread typist([&] {
        while (console.SignalsOn()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        console.Type("ls" + enter, false);
    });
    std::string line = LineEditor::ReadLine();
    typist.join();
    EXPECT_EQ(line, "ls");
    EXPECT_FALSE(console.SignalsOn()) << "the command that follows runs with Ctrl+C as a key";
}

TEST(LineEditor, ReadsPipedLinesAsTheyAre) {
    PseudoTerminal::PipedInput input("metar ktri\n  taf\x1b[A kjfk  \r\n");
    EXPECT_FALSE(LineEditor::StdinIsConsole());
    LineEditor::InputEnded = false;
    EXPECT_EQ(LineEditor::ReadLine(), "metar ktri");
    EXPECT_EQ(LineEditor::ReadLine(), "  taf\x1b[A kjfk  ");
    EXPECT_FALSE(LineEditor::InputEnded);
    EXPECT_EQ(LineEditor::ReadLine(), "");
    EXPECT_TRUE(LineEditor::InputEnded);
    LineEditor::InputEnded = false;
}

TEST(LineEditor, TheConsoleTestIsMadeOncePerRun) {
    PseudoTerminal::PipedInput input("");
    EXPECT_FALSE(LineEditor::IsInteractive());
    PseudoTerminal::Console console(24, 80, false);
    // The console swapped in after the first test forgets the answer; a plain
    // swap of standard input does not.
    EXPECT_TRUE(LineEditor::IsInteractive());
    int saved = dup(0);
    int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, 0);
    EXPECT_TRUE(LineEditor::StdinIsConsole()) << "the answer stays for the run";
    dup2(saved, 0);
    close(saved);
    close(nothing);
}
