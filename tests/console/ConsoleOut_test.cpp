/*
 * Exercises the console writer through what reaches a captured screen, what captures collect, and
 * its helpers for colour, spacing and scanning. Most tests run their writes inside screenOf, which
 * opens a ScreenOutput, runs the step and returns what the screen received. Captures nest as a
 * stack, so every BeginCapture here is matched by EndCapture, EndCaptureRaw, DropCapture or
 * EndAllCaptures. Otherwise later writes would be diverted. Flight-category colouring is checked
 * three ways: on a whole string, block by block, and across a capture of several megabytes. All
 * three must agree.
 */
#include "console/ConsoleOut.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/ShellFormat.h"
#include "support/EnvironmentScope.h"
#include "support/ScreenOutput.h"

namespace {

// Escape byte that starts each terminal control sequence the expected strings are built from.
const std::string esc = "\x1b";

// Colours a word on black exactly as ShellFormat does, so expected output follows its sequences
// instead of spelling them out; yellow and red below work the same way.
std::string green(const std::string& word) { return ShellFormat::Colourise(word, ShellColor::Green, ShellColor::Black); }
std::string yellow(const std::string& word) { return ShellFormat::Colourise(word, ShellColor::Yellow, ShellColor::Black); }
std::string red(const std::string& word) { return ShellFormat::Colourise(word, ShellColor::Red, ShellColor::Black); }

// What one step of output puts on the screen.
std::string screenOf(const std::function<void()>& step) {
    // Built with an argument, the form the colour test uses for a terminal, so colour sequences
    // are let through; Take hands back what the screen received.
    ScreenOutput screen(100);
    step();
    return screen.Take();
}

}  // namespace

TEST(ConsoleOut, ScreenGetsOneLineEndPerLine) {
    struct Case { const char* name; std::function<void()> step; std::string expected; };
    // Write adds no line end and WriteLine adds one. Each CR LF becomes LF on the screen, so
    // one\r\ntwo\r\n plus WriteLine's own end gives one, two and an empty line. A CR not followed
    // by LF is left alone.
    const Case cases[] = {
        {"Write of two lines", [] { ConsoleOut::Write("a\nb"); }, "a\nb"},
        {"WriteLine of two lines", [] { ConsoleOut::WriteLine("a\nb"); }, "a\nb\n"},
        {"WriteLine of nothing", [] { ConsoleOut::WriteLine(""); }, "\n"},
        {"Write of nothing", [] { ConsoleOut::Write(""); }, ""},
        {"CR LF inside", [] { ConsoleOut::WriteLine("one\r\ntwo\r\n"); }, "one\ntwo\n\n"},
        {"lone CR stays", [] { ConsoleOut::Write("a\rb\n"); }, "a\rb\n"},
        {"Write then WriteLine", [] { ConsoleOut::Write("x"); ConsoleOut::WriteLine("y"); }, "xy\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(screenOf(c.step), c.expected) << c.name;
}

// Where the line editor starts its text: after what was written since the
// last line start, or since `clear` put the cursor at the top left.
TEST(ConsoleOut, TheRowTheEditorStartsOnFollowsLineEndsAndClearing) {
    // Fifteen characters: 12-15 is five, the space and 02:36Z bring it to twelve, and the space, >
    // and space make fifteen, the column expected after it.
    const std::string prompt = "12-15 02:36Z > ";
    struct Case { const char* name; std::string written; std::int64_t column; std::string row; };
    // The column counts only what shows: the coloured prompt gives 7, four for KTRI and three for
    // the space, > and space, while the row keeps its colour sequences. Cursor home plus the
    // clearing sequences leave an empty row at column 0. Text with no line end joins the six
    // characters of old > for column 10.
    const Case cases[] = {
        {"a prompt after a line", "done\n" + prompt, 15, prompt},
        {"a coloured prompt", "\n" + green("KTRI") + " > ", 7, green("KTRI") + " > "},
        {"a prompt after clear", "old" + esc + "[H" + esc + "[2J" + esc + "[3J" + prompt, 15, prompt},
        {"clear alone", "old" + esc + "[H" + esc + "[2J" + esc + "[3J", 0, ""},
        {"text going on along the row", "more", 10, "old > more"},
    };
    for (const auto& c : cases) {
        screenOf([&] {
            // Every case begins on the same known row holding old > before its own text is
            // written.
            ConsoleOut::WriteDirect("\nold > ");
            ConsoleOut::WriteDirect(c.written);
        });
        EXPECT_EQ(ConsoleOut::CursorColumn(), c.column) << c.name;
        EXPECT_EQ(ConsoleOut::CurrentRow(), c.row) << c.name;
    }
}

TEST(ConsoleOut, ScreenColoursFlightCategories) {
    // Whole upper-case VFR and IFR get their colours with the full stop left outside; LIFR is a
    // different word and stays plain.
    std::string screen = screenOf([] { ConsoleOut::WriteLine("VFR then IFR.\nLIFR"); });
    EXPECT_EQ(screen, green("VFR") + " then " + red("IFR") + ".\nLIFR\n");
}

TEST(ConsoleOut, SilentCaptureKeepsTextOffTheScreen) {
    std::string captured;
    std::string screen = screenOf([&] {
        // A silent capture keeps the text back from the screen; EndCaptureRaw returns it with any
        // colours intact.
        ConsoleOut::BeginCapture(true);
        ConsoleOut::WriteLine("x");
        captured = ConsoleOut::EndCaptureRaw();
    });
    EXPECT_EQ(captured, "x\n");
    EXPECT_EQ(screen, "");
}

TEST(ConsoleOut, VisibleCaptureShowsTextInOneUnchangedWrite) {
    std::string captured;
    std::string screen = screenOf([&] {
        // A visible capture sends the text both to its buffer and to the screen.
        ConsoleOut::BeginCapture(false);
        ConsoleOut::Write("one\ntwo\r\nMVFR");
        ConsoleOut::WriteLine("");
        captured = ConsoleOut::EndCaptureRaw();
    });
    EXPECT_EQ(captured, "one\ntwo\r\n" + yellow("MVFR") + "\n");
    // Line breaks reach the screen as written: no pager, no CR LF folding; the
    // open capture colours whatever the preference.
    EXPECT_EQ(screen, "one\ntwo\r\n" + esc + "[33;40;22;24mMVFR" + esc + "[0m\n");
}

TEST(ConsoleOut, OnlyTheInnermostCaptureDecidesAboutTheScreen) {
    // An innermost silent capture means nothing on screen whatever the outer one says; an
    // innermost visible one shows the line even inside a silent outer capture.
    struct Case { bool outerSilent; bool innerSilent; std::string expectedScreen; };
    const Case cases[] = {
        {false, true, ""},
        {true, false, "inner\n"},
        {true, true, ""},
        {false, false, "inner\n"},
    };
    for (const auto& c : cases) {
        std::string inner, outer;
        std::string screen = screenOf([&] {
            ConsoleOut::BeginCapture(c.outerSilent);
            ConsoleOut::BeginCapture(c.innerSilent);
            ConsoleOut::WriteLine("inner");
            inner = ConsoleOut::EndCapture();
            outer = ConsoleOut::EndCapture();
        });
        std::string label = std::string("outer ") + (c.outerSilent ? "silent" : "visible") + ", inner " +
                            (c.innerSilent ? "silent" : "visible");
        EXPECT_EQ(screen, c.expectedScreen) << label;
        EXPECT_EQ(inner, "inner\n") << label;
        // The outer buffer never sees what the inner one collected.
        EXPECT_EQ(outer, "") << label;
    }
}

TEST(ConsoleOut, CapturingFollowsTheOpenCaptures) {
    // Capturing can be read directly as well as through IsCapturing. It stays true while any
    // capture is open, so two begins need two ends, and EndCapture and EndCaptureRaw each close
    // one.
    EXPECT_FALSE(ConsoleOut::Capturing);
    ConsoleOut::BeginCapture(true);
    ConsoleOut::BeginCapture(true);
    EXPECT_TRUE(ConsoleOut::Capturing);
    EXPECT_TRUE(ConsoleOut::IsCapturing());
    ConsoleOut::EndCapture();
    EXPECT_TRUE(ConsoleOut::Capturing);
    ConsoleOut::EndCaptureRaw();
    EXPECT_FALSE(ConsoleOut::Capturing);
    EXPECT_FALSE(ConsoleOut::IsCapturing());
}

TEST(ConsoleOut, EndingACaptureWhenNoneIsOpenGivesNothing) {
    // With no capture open, both ends return an empty string and leave nothing open, so later
    // writes are not diverted.
    EXPECT_EQ(ConsoleOut::EndCapture(), "");
    EXPECT_FALSE(ConsoleOut::Capturing);
    EXPECT_EQ(ConsoleOut::EndCaptureRaw(), "");
    EXPECT_FALSE(ConsoleOut::Capturing);
    // Text written afterwards still reaches the screen.
    EXPECT_EQ(screenOf([] { ConsoleOut::WriteLine("after"); }), "after\n");
}

TEST(ConsoleOut, EndAllCapturesDropsEveryBuffer) {
    // Both silent captures are dropped at once, so the outer and inner lines are lost. The next
    // WriteLine reaches the screen, and a further EndCapture finds none open and returns empty.
    std::string screen = screenOf([] {
        ConsoleOut::BeginCapture(true);
        ConsoleOut::WriteLine("outer");
        ConsoleOut::BeginCapture(true);
        ConsoleOut::WriteLine("inner");
        ConsoleOut::EndAllCaptures();
        ConsoleOut::WriteLine("screen");
    });
    EXPECT_FALSE(ConsoleOut::Capturing);
    EXPECT_EQ(screen, "screen\n");
    EXPECT_EQ(ConsoleOut::EndCapture(), "");
}

TEST(ConsoleOut, EndCaptureStripsColoursAndEndCaptureRawKeepsThem) {
    // The cyan colouring from ShellFormat survives in EndCaptureRaw, which also shows VFR coloured
    // by the category pass; EndCapture removes both.
    std::string coloured = ShellFormat::Colourise("Tri-Cities", ShellColor::Cyan, ShellColor::Black);
    ConsoleOut::BeginCapture(true);
    ConsoleOut::Write(coloured + " VFR");
    EXPECT_EQ(ConsoleOut::EndCapture(), "Tri-Cities VFR");

    ConsoleOut::BeginCapture(true);
    ConsoleOut::Write(coloured + " VFR");
    EXPECT_EQ(ConsoleOut::EndCaptureRaw(), coloured + " " + green("VFR"));
}

TEST(ConsoleOut, ColoursReachOnlyATerminalWithoutNoColor) {
    struct Case {
        const char* name;
        bool terminal;
        const char* noColor;  // nullptr: not set
        const char* term;
        bool coloured;
    };
    // Colour reaches output only on a terminal with NO_COLOR absent and TERM not dumb. NO_COLOR
    // set to an empty string still counts as set, while an unset TERM does not block colour.
    const Case cases[] = {
        {"a terminal", true, nullptr, "xterm-256color", true},
        {"a file or a pipe", false, nullptr, "xterm-256color", false},
        {"NO_COLOR set to a value", true, "1", "xterm-256color", false},
        {"NO_COLOR set to nothing", true, "", "xterm-256color", false},
        {"a dumb terminal", true, nullptr, "dumb", false},
        {"a terminal that does not say what it is", true, nullptr, nullptr, true},
    };
    const std::string coloured = esc + "[31;40;22;4mIFR" + esc + "[0m ceiling";
    for (const auto& c : cases) {
        std::string written;
        {
            // A nullptr value leaves the variable unset for this inner block. The block also ends
            // the screen before the next case builds its own.
            EnvironmentScope environment{{"NO_COLOR", c.noColor}, {"TERM", c.term}};
            // Without an argument the output counts as a file or pipe rather than a terminal.
            std::unique_ptr<ScreenOutput> screen =
                c.terminal ? std::make_unique<ScreenOutput>(100) : std::make_unique<ScreenOutput>();
            ConsoleOut::WriteDirect(coloured);
            // Flush so whatever is held back reaches the screen before Take.
            ConsoleOut::Flush();
            written = screen->Take();
        }
        // Without colour the sequences are removed and only the text remains.
        EXPECT_EQ(written, c.coloured ? coloured : "IFR ceiling") << c.name;
    }
}

TEST(ConsoleOut, CapturedColoursDoNotDependOnThePreference) {
    // With two silent captures, the raw result comes from the inner one, and its colours are
    // present whatever the environment prefers. The outer one is closed afterwards so none stays
    // open.
    ConsoleOut::BeginCapture(true);
    ConsoleOut::BeginCapture(true);
    ConsoleOut::Write("MVFR");
    std::string raw = ConsoleOut::EndCaptureRaw();
    ConsoleOut::EndCapture();
    EXPECT_EQ(raw, esc + "[33;40;22;24mMVFR" + esc + "[0m");
}

TEST(ConsoleOut, OnlyWholeUpperCaseCategoryWordsAreColoured) {
    // Inside a capture the colours come out exactly as passed.
    ConsoleOut::BeginCapture(true);
    struct Case { std::string text; std::string expected; };
    // Only VFR, MVFR and IFR as whole upper-case words are coloured. Lower case, or a letter,
    // digit, underscore or non-ASCII letter next to them, leaves them plain, and LIFR is not a
    // category here.
    const Case cases[] = {
        {"VFR", esc + "[32;40;22;24mVFR" + esc + "[0m"},
        {"MVFR", esc + "[33;40;22;24mMVFR" + esc + "[0m"},
        {"IFR.", esc + "[31;40;22;24mIFR" + esc + "[0m."},
        {"was VFR, now IFR", "was " + esc + "[32;40;22;24mVFR" + esc + "[0m, now " + esc + "[31;40;22;24mIFR" + esc +
                                 "[0m"},
        {"LIFR", "LIFR"},
        {"vfr", "vfr"},
        {"VFRX", "VFRX"},
        {"KVFR", "KVFR"},
        {"VFR_1", "VFR_1"},
        {"ÉVFR", "ÉVFR"},
        {"no category here", "no category here"},
        {"", ""},
        // Already coloured by another routine: the m of the sequence is a word character.
        {esc + "[35;40;22;24mIFR" + esc + "[0m", esc + "[35;40;22;24mIFR" + esc + "[0m"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConsoleOut::ColorizeFlightCategories(c.text), c.expected) << c.text;
}

TEST(ConsoleOut, ColouringInBlocksColoursAsTheWholeTextDoes) {
    ConsoleOut::BeginCapture(true);
    // Each case is a list of blocks. Split words, split two-byte characters, split escape
    // sequences and empty blocks must all colour as if joined. For K then VFR IFR, the joined KVFR
    // stays plain, but IFR is coloured.
    const std::vector<std::vector<std::string>> cases = {
        {"was V", "FR, now IFR"},
        {"was MV", "FR"},
        {"was MVF", "R."},
        {"was VFR", " now MVFR"},
        // The word goes on past the edge, or began before it: no category.
        {"was VFR", "X now IFR"},
        {"K", "VFR IFR"},
        {"\xC3\x89", "VFR IFR"},
        {"\xC3", "\x89VFR IFR"},
        {"IFR \xC3", "\x89"},
        {"IFR\xC3", "\x89 VFR"},
        {esc + "[35;40;22;24m", "IFR" + esc + "[0m VFR"},
        {esc + "[35;40;22;24", "mIFR" + esc + "[0m VFR"},
        {"V", "F", "R", " I", "F", "R"},
        {"VFR", "", "", " M", "VFR", ""},
        {"AAAA", "BBBB", "VFR IFR"},
        {"IFR"},
        {"MVFR\n", "\nVFR_", "1 IFR"},
        {"", ""},
    };
    for (const auto& blocks : cases) {
        // A fresh BlockColouring per case. Add returns only what it can already settle, and Finish
        // gives what it still held, so the joined outputs match one whole-text pass.
        ConsoleOut::BlockColouring colouring;
        std::string whole, coloured;
        for (const std::string& block : blocks) {
            whole += block;
            coloured += colouring.Add(block);
        }
        coloured += colouring.Finish();
        EXPECT_EQ(coloured, ConsoleOut::ColorizeFlightCategories(whole)) << whole;
    }
    // Closes the capture opened above so later tests write to the screen again.
    ConsoleOut::EndCapture();
}

TEST(ConsoleOut, ACaptureOfManyBlocksIsColouredAsAWhole) {
    // Written in pieces that cut the words, over more than two of the
    // megabyte blocks a capture keeps.
    const std::vector<std::string> pieces = {"MV", "FR I", "FR ", "VF", "R ", "\xC3", "\x89VFR "};
    std::string written;
    ConsoleOut::BeginCapture(true);
    for (int i = 0; i < 150000; ++i) {
        for (const std::string& piece : pieces) {
            ConsoleOut::Write(piece);
            written += piece;
        }
    }
    const std::string raw = ConsoleOut::EndCaptureRaw();
    EXPECT_EQ(raw, ConsoleOut::ColorizeFlightCategories(written));
    // Joined, a round reads MVFR IFR VFR followed by a VFR after a non-ASCII letter, which stays
    // plain; the first three must come out coloured.
    EXPECT_NE(raw.find(yellow("MVFR") + " " + red("IFR") + " " + green("VFR")), std::string::npos);
}

TEST(ConsoleOut, StripColorsRemovesOnlyColourSequences) {
    struct Case { std::string text; std::string expected; };
    // Only sequences ending in m are colour sequences, with or without numbers; those ending in K
    // or x stay.
    const Case cases[] = {
        {esc + "[32;40;22;24mVFR" + esc + "[0m", "VFR"},
        {"a" + esc + "[1ma" + esc + "[mb", "aab"},
        {esc + "[2K" + "erased line", esc + "[2K" + "erased line"},
        {"plain", "plain"},
        {esc + "[12;3x", esc + "[12;3x"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ConsoleOut::StripColors(c.text), c.expected) << c.text;
}

TEST(ConsoleOut, NextShownSkipsWhiteSpaceAndColourSequences) {
    struct Case { std::string text; std::size_t at; std::size_t expected; };
    // NextShown returns the index of the next shown byte from at, or the text size if there is
    // none. A seven-byte colour sequence, a space and a four-byte reset put X at 12. A sequence
    // ending in K counts as shown at 0, as does an unfinished escape at 1.
    const Case cases[] = {
        {"", 0, 0}, {" \t\r\n", 0, 4}, {"  KTRI", 0, 2}, {"KTRI", 2, 2},
        {esc + "[1;31m " + esc + "[0mX", 0, 12}, {esc + "[m", 0, 3},
        {esc + "[2KX", 0, 0}, {" " + esc + "[1", 0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ConsoleOut::NextShown(c.text, c.at), c.expected) << c.text << " from " << c.at;
}

TEST(ConsoleOut, APlainCaptureHoldsWhatStrippingTheColouredOneGives) {
    // Several writes, and more than the megabyte a capture keeps in one block.
    std::string manyWords;
    // Each piece shows seven characters, so 150000 of them carry 1,050,000 shown bytes, past a
    // megabyte by either count even before colour.
    for (int i = 0; i < 150000; ++i) manyWords += ShellFormat::Colourise(" BKN020", ShellColor::White, ShellColor::Black);
    const std::vector<std::vector<std::string>> cases = {
        {esc + "[32;40;22;24mKTRI" + esc + "[0m", " and ", esc + "[2K" + "erased line"},
        {"a" + esc + "[1ma" + esc + "[mb", esc + "[12;3x", ""},
        {manyWords, "\n", manyWords},
    };
    for (const auto& writes : cases) {
        ConsoleOut::BeginCapture(true);
        for (const std::string& text : writes) ConsoleOut::Write(text);
        const std::string coloured = ConsoleOut::EndCapture();
        // The second argument asks for a plain capture. For the same writes, it must hold what
        // EndCapture gives after stripping the coloured one.
        ConsoleOut::BeginCapture(true, true);
        for (const std::string& text : writes) ConsoleOut::Write(text);
        // Taken as it was kept: no colour sequence left to strip.
        const std::string plain = ConsoleOut::EndCaptureRaw();
        EXPECT_EQ(plain, coloured) << writes[0].substr(0, 80);
        EXPECT_EQ(plain.find(esc + "[0m"), std::string::npos) << writes[0].substr(0, 80);
    }
}

TEST(ConsoleOut, StringOfSpaces) {
    struct Case { int count; std::string expected; };
    // A count of zero or below gives an empty string.
    const Case cases[] = {{0, ""}, {-3, ""}, {1, " "}, {4, "    "}};
    for (const auto& c : cases) EXPECT_EQ(ConsoleOut::StringOfSpaces(c.count), c.expected) << c.count;
}

// With SIGPIPE ignored and the pipe's read end closed, writing and flushing must still end the
// process by SIGPIPE with nothing on standard error. Exit code 3 marks a pipe that could not be
// made, which fails the check.
TEST(ConsoleOutDeathTest, AClosedOutputEndsTheProgramQuietly) {
    // Even where closed connections are ignored, the screen's reader gone
    // means nobody reads on.
    EXPECT_EXIT(
        {
            signal(SIGPIPE, SIG_IGN);
            int ends[2];
            if (pipe(ends) != 0) std::exit(3);
            close(ends[0]);
            dup2(ends[1], STDOUT_FILENO);
            ConsoleOut::WriteDirect("line\n");
            ConsoleOut::Flush();
            std::exit(0);
        },
        testing::KilledBySignal(SIGPIPE), "^$");
}
