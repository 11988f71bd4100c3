/*
 * Tests the pager in ConsoleOut: text written through ConsoleOut pauses at a More prompt once a
 * page of rows has been shown, and the key typed at the pause decides what comes next. paged runs
 * the writes on a pseudo terminal while a second thread waits for each More prompt and types the
 * next answer; the output comes back with each prompt and its erasure replaced by "<More>". Each
 * test builds a PagerHome first, so the pager.txt settings are read afresh from a temporary home,
 * and ResetPager starts the page count as a new command line does. Cases cover keys at the pause,
 * row counting, window resizes, Ctrl+C and quits in the Cancel scopes, settings, and where no
 * pause may happen.
 */
#include "console/Pager.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/Confirmation.h"
#include "console/ConsoleOut.h"
#include "console/LineEditor.h"
#include "console/PagerHome.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"
#include "console/ShellFormat.h"
#include "support/PseudoTerminal.h"

namespace {

// The More prompt as a window of the given width shows it, and its erasure.
std::string moreAndErase(int columns);

// The More prompt, as written, for a window of the given width.
std::string moreFor(int columns) {
    // Cut at the first carriage return, where the erasure of the prompt begins.
    std::string erased = moreAndErase(columns);
    return erased.substr(0, erased.find('\r'));
}

std::string moreAndErase(int columns) {
    // Chosen by width: 40 columns lie between 28 and 56 and get "-- More --  Space Enter A Q";
    // below 9 columns "--More--" is cut to the width, so 6 columns give "--More".
    std::string prompt = columns >= 76   ? "-- More --  Space: next page   Enter: next line   A: all the rest   Q: quit"
                         : columns >= 57 ? "-- More --  Space: page   Enter: line   A: all   Q: quit"
                         : columns >= 28 ? "-- More --  Space Enter A Q"
                         : columns >= 11 ? "-- More --"
                         : columns >= 9  ? "--More--"
                                         : std::string("--More--").substr(0, static_cast<std::size_t>(columns));
    // Two blanks more than the longest prompt, as far as the row goes.
    std::size_t erase = columns >= 76 ? std::min(77, columns) : prompt.size();
    // The prompt in white on cyan, then a carriage return, blanks over it and another carriage
    // return. From 76 columns on, min(77, columns) blanks are written, e.g. 77 for 80 columns,
    // which is the 75-character prompt plus two; narrower windows blank just the prompt's length.
    return ShellFormat::Formatted(prompt, true, false, ShellColor::White, ShellColor::Cyan) + "\r" +
           std::string(erase, ' ') + "\r";
}

// Runs the writes on a terminal of the given size, the keys typedAhead typed
// before they begin. Each More prompt is answered, once it is shown, by the
// next of the answers (by q when they are used up, so a pause too many
// shows in the result instead of waiting for ever); the More prompt and its
// erasure read as "<More>" in the result.
std::string paged(int rows, int columns, const std::vector<std::string>& answers,
                  const std::function<void()>& writes, const std::string& typedAhead = "") {
    PseudoTerminal::Console console(rows, columns, true);
    // Keys at the pause, Ctrl+C and Esc among them, must reach the pager as bytes.
    Cancel::ProcessedInputOff();
    // Typed before ResetPager and before the writes begin, so they are waiting when the first
    // pause or ReadLine looks at the input.
    console.Type(typedAhead);
    // The page count starts at zero, as it does for each new command line.
    ConsoleOut::ResetPager();
    // Shared by both threads: set once the writes return, it ends the answering thread even when
    // no further prompt comes.
    std::atomic<bool> written = false;
    std::thread user([&] {
        for (std::size_t pause = 0;; ++pause) {
            // Waits until the More prompt has been written more often than answers given so far:
            // for pause 0 until the first prompt shows, for pause 1 until the second does.
            while (!written && console.TimesWritten(moreFor(columns)) <= static_cast<int>(pause))
                std::this_thread::yield();
            if (written) return;
            // Answers past the end of the list are "q", so a pause the case did not expect ends
            // the writes and shows up in the result.
            console.Type(pause < answers.size() ? answers[pause] : "q", false);
        }
    });
    writes();
    written = true;
    // Joined before the output is read, so no answer is still being typed.
    user.join();
    std::string output = console.Output();
    // Every prompt and its erasure become "<More>", whatever the width.
    return Strings::ReplaceAll(output, moreAndErase(columns), "<More>");
}

// Inclusive of both ends, each line with a line feed; from > to gives "", e.g. numberedLines(1, 0)
// when a case writes no line.
std::string numberedLines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// Changes the size of the terminal behind standard output, as the user does with the window.
void resizeWindow(int rows, int columns) {
    // Sets the size of the terminal behind standard output; the pager learns of it only by
    // measuring the window again.
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(STDOUT_FILENO, TIOCSWINSZ, &size);
}

void writeNumberedLines(int count) {
    // Each number is a separate WriteLine, so the pager counts them one line at a time.
    for (int i = 1; i <= count; ++i) ConsoleOut::WriteLine("line " + std::to_string(i));
}

}  // namespace

TEST(Pager, KeysAtTheMorePrompt) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::string expected;
    };
    // A window of 10 rows gives pages of 9 lines.
    const Case cases[] = {
        {"Space shows the next page", {" "}, numberedLines(1, 9) + "<More>" + numberedLines(10, 12)},
        {"any other key is Space", {"x"}, numberedLines(1, 9) + "<More>" + numberedLines(10, 12)},
        {"Page Down is Space", {"\x1b[6~"}, numberedLines(1, 9) + "<More>" + numberedLines(10, 12)},
        {"Enter shows one more line",
         {"\r", "\r", "a"},
         numberedLines(1, 9) + "<More>" + numberedLines(10, 10) + "<More>" + numberedLines(11, 11) + "<More>" +
             numberedLines(12, 12)},
        {"Down is Enter",
         {"\x1b[B", "\x1b[B", "q"},
         numberedLines(1, 9) + "<More>" + numberedLines(10, 10) + "<More>" + numberedLines(11, 11) + "<More>"},
        {"A shows all the rest", {"a"}, numberedLines(1, 9) + "<More>" + numberedLines(10, 25)},
        {"capital A too", {"A"}, numberedLines(1, 9) + "<More>" + numberedLines(10, 25)},
        {"Q drops the rest", {"q"}, numberedLines(1, 9) + "<More>"},
        {"Esc drops the rest", {"\x1b"}, numberedLines(1, 9) + "<More>"},
        {"Ctrl+C drops the rest", {"\x03"}, numberedLines(1, 9) + "<More>"},
    };
    // Each case has its own PagerHome, so the settings read are always the defaults.
    for (const auto& c : cases) {
        PagerHome home;
        int count = c.expected.find("line 25") != std::string::npos ? 25 : 12;
        // 10 rows and 40 columns: pages of 9 lines and the 28-column prompt.
        std::string shown = paged(10, 40, c.keys, [&] { writeNumberedLines(count); });
        EXPECT_EQ(shown, c.expected) << c.name;
        EXPECT_FALSE(Cancel::Requested) << c.name << ": the pager never cancels";
    }
}

TEST(Pager, QuitLastsUntilTheNextCommandLine) {
    PagerHome home;
    // After the quit, "still quiet" is dropped too; only ResetPager ends the quit, so "next
    // command" is shown.
    std::string shown = paged(10, 40, {"q"}, [] {
        writeNumberedLines(12);
        ConsoleOut::WriteLine("still quiet");
        ConsoleOut::ResetPager();
        ConsoleOut::WriteLine("next command");
    });
    EXPECT_EQ(shown, numberedLines(1, 9) + "<More>" + "next command\n");
}

TEST(Pager, AllLastsUntilTheNextCommandLine) {
    PagerHome home;
    std::string shown = paged(10, 40, {"a", " "}, [] {
        writeNumberedLines(20);
        ConsoleOut::ResetPager();
        writeNumberedLines(10);
    });
    EXPECT_EQ(shown, numberedLines(1, 9) + "<More>" + numberedLines(10, 20) + numberedLines(1, 9) + "<More>" +
                         numberedLines(10, 10));
}

TEST(Pager, TextKeptWholeOrUnpagedStaysSoUntilTheNextCommandLine) {
    struct Case {
        const char* name;
        void (*mode)();
        const char* key;
        std::string firstText;
    };
    const std::string keptWhole = numberedLines(1, 9) + "<More>" + numberedLines(10, 12);
    const Case cases[] = {
        {"Q ends only the pauses", ConsoleOut::KeepRestWhenQuit, "q", keptWhole},
        {"Esc ends only the pauses", ConsoleOut::KeepRestWhenQuit, "\x1b", keptWhole},
        {"Ctrl+C ends only the pauses", ConsoleOut::KeepRestWhenQuit, "\x03", keptWhole},
        {"no pause at all", ConsoleOut::WriteRestWithoutPauses, "q", numberedLines(1, 12)},
    };
    for (const auto& c : cases) {
        PagerHome home;
        // The first answer goes to the first pause, "q" to the pause after the reset. In the
        // no-pause case the first answer goes unused, since the first pause comes only after the
        // reset.
        std::string shown = paged(10, 40, {c.key, "q"}, [&] {
            // Called before the lines, so the mode holds for all 12 and is ended by ResetPager.
            c.mode();
            writeNumberedLines(12);
            ConsoleOut::ResetPager();
            writeNumberedLines(12);
        });
        // After the reset a quit drops the rest again.
        EXPECT_EQ(shown, c.firstText + numberedLines(1, 9) + "<More>") << c.name;
        EXPECT_FALSE(Cancel::Requested) << c.name << ": the pager never cancels";
    }
}

// The cases give the pager's rule: 9 rows hold 4 lines of two rows each, since a fifth would need
// rows 9 and 10. Tab cases assume stops every eight columns: "\t\t" reaches column 16, and ten
// more characters need two rows.
TEST(Pager, CountsWrappedRowsAtTheWindowWidth) {
    struct Case {
        const char* name;
        std::string line;
        int linesBeforePause;
    };
    // Pages of 9 rows in a window 20 columns wide.
    const Case cases[] = {
        {"a full row", std::string(20, 'x'), 9},
        {"one character more takes two rows", std::string(21, 'x'), 4},
        {"three rows", std::string(41, 'x'), 3},
        {"empty lines take a row", "", 9},
        {"colours take no room", ShellFormat::Colourise(std::string(20, 'x'), ShellColor::Cyan, ShellColor::Black), 9},
        {"a tab takes the room to the next stop", "\t\t" + std::string(10, 'x'), 4},
        {"a tab stops at the last column", std::string(17, 'x') + "\ty", 9},
        {"a tab in the last column stays there", std::string(19, 'x') + "\t", 9},
        {"tabs of a help line", "  cwa\t\tGet Center", 4},
        {"characters, not bytes", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                  "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         9},
        {"wide characters take two columns", repeated("\xe6\x9d\xb1", 10), 9},
        {"one wide character more takes two rows", repeated("\xe6\x9d\xb1", 11), 4},
        {"emoji take two columns", repeated("\xf0\x9f\x9b\xab", 10) + "x", 4},
        {"a wide character never starts in the last column", std::string(19, 'x') + "\xe6\x9d\xb1", 4},
        {"combining marks take no column", repeated("e\xcc\x81", 20), 9},
    };
    // Twelve of each line, enough to reach the pause in every case.
    for (const auto& c : cases) {
        PagerHome home;
        std::string shown = paged(10, 20, {"q"}, [&] {
            for (int i = 0; i < 12; ++i) ConsoleOut::WriteLine(c.line);
        });
        std::string expected;
        // The expected lines pass through ColorizeFlightCategories, as shown on screen.
        for (int i = 0; i < c.linesBeforePause; ++i) expected += ConsoleOut::ColorizeFlightCategories(c.line) + "\n";
        EXPECT_EQ(shown, expected + "<More>") << c.name;
    }
}

TEST(Pager, ALineWrittenInPiecesCountsTheRowsItShows) {
    struct Case {
        const char* name;
        std::function<void()> writes;
        std::string expected;
    };
    // Pages of 9 rows in a window 40 columns wide.
    const std::string half(35, 'x');
    // In the wrap case, 35 characters wait unfinished on row 9 and "0123456789" would wrap them
    // into a tenth row, so the line is ended before the prompt and its rest follows the pause. In
    // the progress case each carriage return writes over the same row, so 8 lines plus that row
    // fit the page and the Space answer is never used.
    const Case cases[] = {
        {"an unfinished line takes its row at once",
         [] {
             writeNumberedLines(9);
             ConsoleOut::Write("Continue? ");
             ConsoleOut::WriteLine("yes");
         },
         numberedLines(1, 9) + "<More>" + "Continue? yes\n"},
        {"a heading and its line end stay together on the page",
         [] {
             writeNumberedLines(8);
             ConsoleOut::Write("NAVIGATION:");
             ConsoleOut::WriteLine();
             ConsoleOut::WriteLine("line 10");
         },
         numberedLines(1, 8) + "NAVIGATION:\n<More>line 10\n"},
        {"a line that wraps on the last row ends its row before the prompt",
         [&] {
             writeNumberedLines(8);
             ConsoleOut::Write(half);
             ConsoleOut::WriteLine("0123456789");
         },
         numberedLines(1, 8) + half + "\n<More>0123456789\n"},
        {"a progress line written over itself keeps its one row",
         [] {
             writeNumberedLines(8);
             for (int i = 1; i <= 30; ++i) ConsoleOut::Write("\rImporting: " + std::to_string(i) + " / 30");
             ConsoleOut::WriteLine();
         },
         numberedLines(1, 8) + [] {
             std::string progress;
             for (int i = 1; i <= 30; ++i) progress += "\rImporting: " + std::to_string(i) + " / 30";
             return progress;
         }() + "\n"},
    };
    for (const auto& c : cases) {
        PagerHome home;
        std::string shown = paged(10, 40, {" "}, c.writes);
        EXPECT_EQ(shown, c.expected) << c.name;
    }
}

TEST(Pager, ThePromptFitsNarrowWindows) {
    // The widths sit on and beside each threshold of moreAndErase, down to 6 columns where only
    // part of "--More--" fits.
    for (int columns : {100, 77, 76, 75, 60, 57, 56, 40, 28, 27, 20, 11, 10, 9, 8, 7, 6}) {
        PagerHome home;
        // 5 rows give pages of 4 lines; 6 lines reach the pause.
        std::string shown = paged(5, columns, {"q"}, [] { writeNumberedLines(6); });
        EXPECT_EQ(shown, numberedLines(1, 4) + "<More>") << columns << " columns";
    }
}

TEST(Pager, ANewWindowSizeWritesThePromptAgainToFit) {
    struct Case {
        const char* name;
        int columns;
        std::string erase;  // of the prompt for 80 columns, at the new width
    };
    // At 40 columns the 75-character prompt has wrapped over two rows, so the erasure goes up one
    // row, to column 0, and clears to the end of the screen. At 100 columns it still sits on one
    // row, and 77 blanks cover it.
    const Case cases[] = {
        {"narrowed: the wrapped prompt is erased from its first row", 40, "\x1b[1A\r\x1b[J"},
        {"widened", 100, "\r" + std::string(77, ' ') + "\r"},
    };
    for (const auto& c : cases) {
        PagerHome home;
        PseudoTerminal::Console console(10, 80, true);
        Cancel::ProcessedInputOff();
        ConsoleOut::ResetPager();
        std::thread user([&] {
            EXPECT_TRUE(console.WaitForOutput(moreFor(80))) << c.name;
            // The new size is set on the terminal first, then the signal tells the program of it.
            console.Resize(10, c.columns);
            kill(getpid(), SIGWINCH);
            EXPECT_TRUE(console.WaitForOutput(c.erase + moreFor(c.columns))) << c.name;
            // Typed only once the prompt for the new width is shown, so the expected output holds
            // exactly one redraw.
            console.Type("q", false);
        });
        writeNumberedLines(12);
        user.join();
        // The last prompt is erased at the new width too.
        EXPECT_EQ(console.Output(), numberedLines(1, 9) + moreFor(80) + c.erase + moreAndErase(c.columns)) << c.name;
    }
}

TEST(Pager, ALineCountsItsRowsAgainAtTheWidthTheWindowHasAfterThePause) {
    PagerHome home;
    PseudoTerminal::Console console(10, 80, true);
    Cancel::ProcessedInputOff();
    ConsoleOut::ResetPager();
    const std::string wide(60, 'w');
    const std::string rows40 = wide + "\n" + wide + "\n" + wide + "\n" + wide + "\n";
    std::thread user([&] {
        EXPECT_TRUE(console.WaitForOutput(moreFor(80)));
        console.Resize(10, 40);
        kill(getpid(), SIGWINCH);
        EXPECT_TRUE(console.WaitForOutput(moreFor(40)));
        console.Type(" ", false);
        EXPECT_TRUE(console.WaitForOutput(rows40 + moreFor(40)));
        console.Type("q", false);
    });
    // The first line after the pause took one row of 80 columns; in 40 it takes two.
    writeNumberedLines(9);
    for (int i = 0; i < 6; ++i) ConsoleOut::WriteLine(wide);
    user.join();
    EXPECT_EQ(console.Output(),
              numberedLines(1, 9) + moreFor(80) + "\x1b[1A\r\x1b[J" + moreAndErase(40) + rows40 + moreAndErase(40));
}

TEST(Pager, QuittingTheTextLeavesTheQuestionAfterIt) {
    PagerHome home;
    std::string shown = paged(
        10, 40, {"q"},
        [] {
            writeNumberedLines(12);
            // Asked after the quit, it is still written and answered from the "n" and Enter typed
            // ahead; "after" is shown too.
            Confirmation::Ask("Go on?", false);
            ConsoleOut::WriteLine("after");
        },
        "n\r");
    EXPECT_EQ(shown, numberedLines(1, 9) + "<More>" + "Go on? (y/n): n\nafter\n");
}

TEST(Pager, ALineTallerThanThePageIsWrittenAPageAtATime) {
    const std::string tokyoAirport = "\xe6\x9d\xb1\xe4\xba\xac\xe7\xa9\xba\xe6\xb8\xaf";
    const std::string cyan = ShellFormat::Colourise("", ShellColor::Cyan, ShellColor::Black);
    // The colour's opening sequence, up to and including its 'm', which the pager writes again
    // after each pause.
    const std::string colourOn = cyan.substr(0, cyan.find('m') + 1);
    const std::string tall(100, 'x');
    struct Case {
        const char* name;
        std::string line;
        std::string expected;  // after the line "a"
    };
    // Pages of 3 rows in a window 20 columns wide: a line taller than a page
    // goes on after each pause where the page before it ended, on a row of its own.
    const Case cases[] = {
        {"a long line", tall,
         tall.substr(0, 40) + "\n<More>" + tall.substr(40, 60) + "\n<More>b\n"},
        {"wide characters, ten to a row", repeated(tokyoAirport, 10),
         repeated(tokyoAirport, 5) + "\n<More>" + repeated(tokyoAirport, 5) + "\nb\n"},
        {"a wide character that would start in a row's last column",
         std::string(39, 'y') + tokyoAirport + std::string(40, 'z'),
         std::string(39, 'y') + "\n<More>" + tokyoAirport + std::string(40, 'z') + "\n<More>b\n"},
        {"a line that fits on the next page waits for it whole", std::string(50, 'w'),
         "<More>" + std::string(50, 'w') + "\n<More>b\n"},
        {"the colour goes on after the pause", ShellFormat::Colourise(tall, ShellColor::Cyan, ShellColor::Black),
         colourOn + tall.substr(0, 40) + "\n<More>" + colourOn + tall.substr(40, 60) + "\x1b[0m\n<More>b\n"},
    };
    for (const auto& c : cases) {
        PagerHome home;
        // Pages of 3 lines in a window of 24 rows.
        home.WriteSettings("on\r\n3\r\n");
        std::string shown = paged(24, 20, {" ", " "}, [&] {
            ConsoleOut::WriteLine("a");
            ConsoleOut::WriteLine(c.line);
            ConsoleOut::WriteLine("b");
        });
        EXPECT_EQ(shown, "a\n" + c.expected) << c.name;
    }
}

TEST(Pager, KeysTypedBeforeThePauseAreKeptForTheNextLine) {
    struct Case {
        const char* name;
        std::string typedAhead;
        bool duringACommand;  // the Ctrl+C watch has looked at the keys before the pause
    };
    // Longer than the part of the input the Ctrl+C watch reads.
    const std::string longLine = "history --search " + std::string(60, 'x');
    const Case cases[] = {
        {"a line typed before the pause", "abb ovc\r", false},
        {"a line the Ctrl+C watch has seen", "exit\r", true},
        {"a line longer than the watch looks at", longLine + "\r", true},
    };
    for (const auto& c : cases) {
        PagerHome home;
        std::string line;
        std::string shown = paged(
            10, 40, {" "},
            [&] {
                // Begin and Poll let the Ctrl+C watch read the typed-ahead keys before the pause;
                // they still have to reach ReadLine afterwards.
                if (c.duringACommand) {
                    Cancel::Begin();
                    Cancel::Poll();
                }
                writeNumberedLines(12);
                if (c.duringACommand) Cancel::Finish();
                line = LineEditor::ReadLine();
            },
            c.typedAhead);
        // ReadLine returns the typed-ahead line without its carriage return, even after the pause
        // has read a key.
        EXPECT_EQ(line, c.typedAhead.substr(0, c.typedAhead.size() - 1)) << c.name;
        const std::string pages = numberedLines(1, 9) + "<More>" + numberedLines(10, 12);
        // Only the start is compared, since ReadLine echoes after the pages.
        EXPECT_EQ(shown.substr(0, pages.size()), pages) << c.name;
        // Neither the pause nor the watch recorded a cancel.
        EXPECT_FALSE(Cancel::Acknowledge()) << c.name;
    }
}

TEST(Pager, ACtrlCTypedBeforeThePauseCancelsTheCommand) {
    // Typed before the command began, or during it: waiting when the pause comes.
    for (const bool beforeTheCommand : {true, false}) {
        PagerHome home;
        PseudoTerminal::Console console(10, 40, true);
        Cancel::ProcessedInputOff();
        // In one run Ctrl+C is typed before ResetPager and Begin, in the other between the two
        // writes.
        if (beforeTheCommand) console.Type("ab\x03");
        ConsoleOut::ResetPager();
        Cancel::Begin();
        bool ended = false;
        try {
            ConsoleOut::Write(numberedLines(1, 5));
            if (!beforeTheCommand) console.Type("ab\x03");
            ConsoleOut::Write(numberedLines(6, 12));
        } catch (const CancelledException&) {
            ended = true;
        }
        Cancel::Finish();
        EXPECT_TRUE(ended) << beforeTheCommand << ": the command ends at the pause instead of running on";
        EXPECT_EQ(console.Output(), numberedLines(1, 9)) << beforeTheCommand << ": no pause, and nothing more";
        EXPECT_TRUE(Cancel::Acknowledge()) << beforeTheCommand;
    }
}

TEST(Pager, CtrlCAtAPauseCancelsTheCommandAndQuittingEndsOnlyTheWorkForTheScreen) {
    struct Case {
        const char* key;
        bool cancels;
    };
    for (const Case& c : {Case{"\x03", true}, Case{"q", false}, Case{"\x1b", false}}) {
        PagerHome home;
        bool cancelled = false;
        bool lastingWorkDone = false;
        bool capturedWorkDone = false;
        bool screenWorkStopped = false;
        std::string shown = paged(10, 40, {c.key}, [&] {
            // With Ctrl+C the first Check throws CancelledException. After q or Esc it returns, as
            // does the Check inside the capture, and only the Check after DropCapture, still in
            // the ForScreenOnly scope, throws ScreenQuitException.
            Cancel::Begin();
            try {
                writeNumberedLines(12);
                // A save goes on after the quit, and so does work whose output a capture takes.
                Cancel::Check();
                lastingWorkDone = true;
                Cancel::ForScreenOnly screenOnly;
                ConsoleOut::BeginCapture(true);
                Cancel::Check();
                capturedWorkDone = true;
                ConsoleOut::DropCapture();
                Cancel::Check();
            } catch (const ScreenQuitException&) {
                screenWorkStopped = true;
            } catch (const CancelledException&) {
                cancelled = true;
            }
            // Runs whichever way the try ended, so no capture begun inside it stays open for later
            // cases.
            ConsoleOut::EndAllCaptures();
            Cancel::Finish();
        });
        EXPECT_EQ(shown, numberedLines(1, 9) + "<More>") << c.key;
        EXPECT_EQ(cancelled, c.cancels) << c.key;
        EXPECT_EQ(Cancel::Acknowledge(), c.cancels) << c.key << ": only Ctrl+C counts as a cancel";
        EXPECT_EQ(lastingWorkDone, !c.cancels) << c.key;
        EXPECT_EQ(capturedWorkDone, !c.cancels) << c.key;
        EXPECT_EQ(screenWorkStopped, !c.cancels) << c.key;
    }
}

TEST(Pager, WhatADownloadOrSaveSaysOfItselfIsWrittenAfterAQuit) {
    struct Case {
        const char* name;
        int shownBefore;  // lines of shown text before the download's own
        std::vector<std::string> keys;
        std::string expected;
    };
    // The lines the download writes of itself, numbered from one.
    const auto said = [](int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i) text += "saved " + std::to_string(i) + "\n";
        return text;
    };
    // Pages of 9 lines; the shown text after the download's own is dropped once quit.
    const Case cases[] = {
        {"Q in the shown text", 12, {"q"}, numberedLines(1, 9) + "<More>" + said(1, 12)},
        {"Esc in the shown text", 12, {"\x1b"}, numberedLines(1, 9) + "<More>" + said(1, 12)},
        {"Ctrl+C outside a command", 12, {"\x03"}, numberedLines(1, 9) + "<More>" + said(1, 12)},
        {"Q at a line of its own", 8, {"q"}, numberedLines(1, 8) + said(1, 1) + "<More>" + said(2, 12)},
        {"Space pages it as any text",
         12,
         {" ", " "},
         numberedLines(1, 9) + "<More>" + numberedLines(10, 12) + said(1, 6) + "<More>" + said(7, 12) + "shown after\n"},
    };
    for (const auto& c : cases) {
        PagerHome home;
        std::string shown = paged(10, 40, c.keys, [&] {
            writeNumberedLines(c.shownBefore);
            {
                // Only for this scope do lines pass a quit; "shown after" comes after the scope
                // ends, and a quit drops it.
                ConsoleOut::ResultLines saving;
                for (int i = 1; i <= 12; ++i) ConsoleOut::WriteLine("saved " + std::to_string(i));
            }
            ConsoleOut::WriteLine("shown after");
        });
        EXPECT_EQ(shown, c.expected) << c.name;
    }
}

TEST(Pager, AQuitEndsNoWorkForTheScreenThatMustRunWhole) {
    for (const char* key : {"q", "\x1b"}) {
        PagerHome home;
        bool wholeWorkDone = false;
        bool screenWorkStopped = false;
        paged(10, 40, {key}, [&] {
            Cancel::Begin();
            try {
                writeNumberedLines(12);
                // Inside ForScreenOnly a quit ends the work, except within RunWhole, where Check
                // returns.
                Cancel::ForScreenOnly screenOnly;
                {
                    // Its warnings decide what runs next: it runs to its end.
                    Cancel::RunWhole whole;
                    Cancel::Check();
                    wholeWorkDone = true;
                }
                // Outside RunWhole but still in ForScreenOnly, the quit now throws
                // ScreenQuitException.
                Cancel::Check();
            } catch (const ScreenQuitException&) {
                screenWorkStopped = true;
            }
            Cancel::Finish();
        });
        EXPECT_TRUE(wholeWorkDone) << key;
        EXPECT_TRUE(screenWorkStopped) << key << ": outside it the quit ends the work for the screen";
        EXPECT_FALSE(Cancel::Acknowledge()) << key;
    }
}

TEST(Pager, PausesBeforeAPromptThatWouldPushUnseenRowsOut) {
    // The prompt of the shell as a window shows it: 33 characters.
    const std::string prompt = "11-09 15:00Z (11-09 15:00 UTC) > ";
    struct Case {
        const char* name;
        int rows;
        int columns;
        int lines;
        bool pauses;
    };
    const Case cases[] = {
        {"a prompt of two rows after a full page", 3, 20, 2, true},
        {"a prompt of two rows after a page of one row", 2, 20, 1, true},
        {"a prompt of one row in the More prompt's place", 2, 80, 1, false},
        {"room enough", 3, 20, 1, false},
        {"nothing on the page", 3, 10, 0, false},
    };
    for (const Case& c : cases) {
        PagerHome home;
        std::string shown = paged(c.rows, c.columns, {" "}, [&] {
            writeNumberedLines(c.lines);
            ConsoleOut::PauseBeforePrompt(prompt);
            // Reset before the prompt, as a new command line does; the prompt itself is written
            // past the pager.
            ConsoleOut::ResetPager();
            ConsoleOut::WriteDirect(prompt);
        });
        EXPECT_EQ(shown, numberedLines(1, c.lines) + (c.pauses ? "<More>" : "") + prompt) << c.name;
    }
}

TEST(Pager, MeasuresTheWindowForEveryLine) {
    PagerHome home;
    std::string shown = paged(30, 40, {"q"}, [] {
        writeNumberedLines(5);
        resizeWindow(6, 40);
        ConsoleOut::WriteLine("line 6");
    });
    EXPECT_EQ(shown, numberedLines(1, 5) + "<More>");
}

TEST(Pager, SettingsFromPagerTxt) {
    struct Case {
        const char* content;
        bool on;
        std::int64_t lines;
    };
    // The first line is on or off, with case and blanks ignored, and anything but off counts as
    // on. The second line is the page length, where text that is no number counts as 0 and 7.6
    // counts as 7; an empty file is on with 0.
    const Case cases[] = {
        {"on\r\n30\r\n", true, 30},
        {"off\r\n0\r\n", false, 0},
        {"OFF\n", false, 0},
        {"  off  \n 12 \n", false, 12},
        {"no\r\n7", true, 7},
        {"on\rmany\r", true, 0},
        {"\r\n\r\n", true, 0},
        {"on\n2\n", true, 2},
        {"on\n1000\n", true, 1000},
        {"on\n7.6\n", true, 7},  // a whole number drops the fraction, as every count does
        {"", true, 0},
    };
    for (const auto& c : cases) {
        PagerHome home;
        home.WriteSettings(c.content);
        ConsoleOut::ResetPager();
        EXPECT_EQ(ConsoleOut::PagerOn, c.on) << c.content;
        EXPECT_EQ(ConsoleOut::PagerLines, c.lines) << c.content;
    }
}

TEST(Pager, SettingsAreReadOncePerRun) {
    // Each PagerHome forgets the settings, so they are read from this home's file only.
    PagerHome home;
    home.WriteSettings("on\r\n30\r\n");
    ConsoleOut::ResetPager();
    // Changed after the first read; the second ResetPager keeps the first values.
    home.WriteSettings("off\r\n10\r\n");
    ConsoleOut::ResetPager();
    EXPECT_TRUE(ConsoleOut::PagerOn);
    EXPECT_EQ(ConsoleOut::PagerLines, 30);
}

TEST(Pager, SavesBothSettingsOnlyIntoAnExistingFolder) {
    {
        PagerHome home;
        ConsoleOut::PagerOn = false;
        ConsoleOut::PagerLines = 42;
        // No folder here: saving fails and the folder is not made.
        EXPECT_FALSE(ConsoleOut::SavePagerSettings());
        EXPECT_EQ(home.ReadSettings(), "") << "the folder is not made here";
    }
    {
        PagerHome home;
        home.MakeFolder();
        ConsoleOut::PagerOn = false;
        ConsoleOut::PagerLines = 42;
        EXPECT_TRUE(ConsoleOut::SavePagerSettings());
        EXPECT_EQ(home.ReadSettings(), "off\n42\n");
        // Forgetting makes ResetPager read the saved file back: off and 42.
        ConsoleOut::ForgetPagerSettings();
        ConsoleOut::ResetPager();
        EXPECT_FALSE(ConsoleOut::PagerOn);
        EXPECT_EQ(ConsoleOut::PagerLines, 42);
    }
}

TEST(Pager, PageLengthsFromTheSettings) {
    struct Case {
        const char* settings;
        int linesBeforePause;
    };
    // In a window of 30 rows.
    const Case cases[] = {{"on\n0\n", 29}, {"on\n2\n", 3}, {"on\n-4\n", 29}, {"on\n12\n", 12}, {"off\n5\n", 40}};
    for (const auto& c : cases) {
        PagerHome home;
        home.WriteSettings(c.settings);
        std::string shown = paged(30, 40, {"q"}, [] { writeNumberedLines(40); });
        std::string expected = numberedLines(1, c.linesBeforePause);
        if (c.linesBeforePause < 40) expected += "<More>";
        EXPECT_EQ(shown, expected) << c.settings;
    }
}

TEST(Pager, APageOfALowWindowLeavesTheMorePromptItsRow) {
    struct Case {
        int rows;
        const char* settings;
        int linesBeforePause;
    };
    // The page and the prompt's row fit the window: no row scrolls away unseen.
    const Case cases[] = {{2, "on\n0\n", 1}, {3, "on\n0\n", 2}, {4, "on\n0\n", 3},
                          {3, "on\n2\n", 2}, {2, "on\n1\n", 1}, {4, "on\n1\n", 3}};
    for (const auto& c : cases) {
        PagerHome home;
        home.WriteSettings(c.settings);
        std::string shown = paged(c.rows, 40, {"q"}, [] { writeNumberedLines(10); });
        EXPECT_EQ(shown, numberedLines(1, c.linesBeforePause) + "<More>") << c.rows << " rows, " << c.settings;
    }
}

TEST(Pager, NeverPausesWhereItCannotAsk) {
    PagerHome home;
    {
        // Standard input from a pipe, standard output on a terminal.
        PseudoTerminal::Console console(10, 40, true);
        // Standard input from a pipe: no key could answer a pause, so all 20 lines are written and
        // the "q" is never read.
        PseudoTerminal::PipedInput input("q");
        ConsoleOut::ResetPager();
        writeNumberedLines(20);
        EXPECT_EQ(console.Output(), numberedLines(1, 20));
    }
    {
        // Standard input a terminal, standard output not.
        PseudoTerminal::Console console(10, 40, false);
        // Captures descriptor 1, so the lines bypass the console's output.
        testing::internal::CaptureStdout();
        ConsoleOut::ResetPager();
        writeNumberedLines(20);
        ConsoleOut::Flush();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), numberedLines(1, 20));
    }
}

TEST(Pager, NeverPausesWhileTheManualRendersLiveExamples) {
    PagerHome home;
    std::string shown = paged(10, 40, {}, [] {
        // ShowProgress is true only for this scope; the answer list is empty, so any pause would
        // show as "<More>".
        ScopedValue progress(RunFlags::ShowProgress, true);
        writeNumberedLines(20);
    });
    EXPECT_EQ(shown, numberedLines(1, 20));
}

TEST(Pager, CapturedOutputIsNeverPaged) {
    PagerHome home;
    std::string captured;
    std::string shown = paged(10, 40, {}, [&] {
        // The captured lines are neither paged nor counted: the "after" written next does not
        // pause either.
        ConsoleOut::BeginCapture(false);
        writeNumberedLines(20);
        captured = ConsoleOut::EndCapture();
        ConsoleOut::WriteLine("after");
    });
    EXPECT_EQ(captured, numberedLines(1, 20));
    EXPECT_EQ(shown, numberedLines(1, 20) + "after\n") << "nor counted";
}

TEST(Pager, NothingReachesTheScreenOnceCtrlCWasSeen) {
    PagerHome home;
    std::string shown = paged(10, 40, {}, [] {
        ConsoleOut::WriteLine("before");
        // Set between the two lines and cleared again, so it does not reach the tests that follow;
        // "after" is never written.
        Cancel::Requested = true;
        ConsoleOut::WriteLine("after");
        Cancel::Requested = false;
    });
    EXPECT_EQ(shown, "before\n");
}
