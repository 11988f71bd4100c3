/*
 * Drives LineEditor::ReadLine through a pseudo terminal. Each case types raw keys after a prompt,
 * then checks the line returned and the bytes the editor echoed after the prompt. showPrompt
 * resets the history to the given entries and switches input before the prompt is written, so
 * typeLine calls it before any key is typed. The expected echoes are built from the cursor moves
 * that sequence and redraw compose. Further tests cover dumb terminals, wrapped and over-tall
 * lines, window-size and continue signals sent from a second thread, Ctrl+D as end of input, lines
 * typed ahead, piped input and the console test made once per run.
 */
#include "console/LineEditor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "common/AppDatabase.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/HistoryManager.h"
#include "support/EnvironmentScope.h"
#include "support/PseudoTerminal.h"

namespace {

// Keys as the terminal sends them once the editor has it raw: Enter as a carriage return,
// Backspace as the DEL byte, and the arrows, Home, End and Delete as escape sequences.
const std::string enter = "\r";
const std::string backspace = "\x7f";
const std::string up = "\x1b[A";
const std::string down = "\x1b[B";
const std::string right = "\x1b[C";
const std::string left = "\x1b[D";
const std::string home = "\x1b[H";
const std::string end = "\x1b[F";
const std::string del = "\x1b[3~";
// A lone escape byte. With a letter straight after it, it is read as Alt with that letter, so
// cases that mean Esc follow it with nothing printable.
const std::string esc = "\x1b";
// Four characters of two columns each, and a combining acute accent.
const std::string tokyoAirport = "\xe6\x9d\xb1\xe4\xba\xac\xe7\xa9\xba\xe6\xb8\xaf";
// Two bytes that take no column: the cursor and Backspace treat the letter before them and the
// mark as one character.
const std::string acute = "\xcc\x81";
// The first three bytes of tokyoAirport, which make its first character, two columns wide.
const std::string wideEast = tokyoAirport.substr(0, 3);

// The result of one ReadLine: the line it returned and everything written after the prompt until
// it returned.
struct Typed {
    std::string line;
    std::string echo;
};

// Two columns wide, which is why redraw moves two columns right after each carriage return and why
// cursor columns in the expected echoes start at 2.
const std::string prompt = "> ";

// Sets the history to just the entries, takes the console's keys raw and
// writes the prompt on a line of its own.
void showPrompt(const std::vector<std::string>& history) {
    // Done for every case, so the history holds only the entries added next; WalksTheHistory
    // checks that count after each case.
    AppDatabase::Connection().Close();
    HistoryManager::Load();
    for (const auto& entry : history) HistoryManager::Add(entry);
    // Ctrl+C has to reach the editor as the 0x03 byte: the key cases expect it to empty the line
    // and leave Cancel::Requested false.
    Cancel::ProcessedInputOff();
    // The line end starts the prompt on a row of its own, so the editor's columns count from the
    // prompt's first cell.
    ConsoleOut::WriteDirect(ConsoleOut::LineEnd);
    ConsoleOut::WriteDirect(prompt);
    ConsoleOut::Flush();
}

// Types the keys after the prompt at a console whose history holds the
// entries, and reads one line; the echo leaves out the prompt.
Typed typeLine(const std::vector<std::string>& history, const std::string& keys, int columns = 80, int rows = 24) {
    // A new console for each call, so no keys or output carry over between cases; rows and columns
    // set the window the editor lays the line out in.
    PseudoTerminal::Console console(rows, columns, true);
    showPrompt(history);
    // All keys are typed before ReadLine starts, so the editor finds them waiting and reads them
    // as one burst; keys that never end the line would leave ReadLine waiting.
    console.Type(keys);
    // Everything up to this offset is the line end and prompt that showPrompt wrote, so the echo
    // begins with the editor's first byte.
    std::size_t promptEnd = console.Output().size();
    Typed typed;
    typed.line = LineEditor::ReadLine();
    typed.echo = console.Output().substr(promptEnd);
    return typed;
}

// A control sequence with one count: sequence(5, 'C') is ESC [ 5 C, five columns right; 'A' moves
// up and 'B' down.
std::string sequence(int count, char final) { return "\x1b[" + std::to_string(count) + final; }
// The line written again from its start after the prompt, the cursor then at the
// given column of the given row below the line's first one.
std::string redraw(int rowsUp, const std::string& line, int rowsBack, int column) {
    // Up rowsUp rows to the line's first row, back to column 0, two right past the prompt, the
    // line, ESC [ J to clear whatever was left below and to the right, then up rowsBack rows and
    // right to column. A count of 0 writes no move at all, e.g. redraw("ab", 2) is "\r", ESC [ 2
    // C, "ab", ESC [ J, "\r", ESC [ 4 C.
    return (rowsUp > 0 ? sequence(rowsUp, 'A') : "") + "\r" + sequence(2, 'C') + line + "\x1b[J" +
           (rowsBack > 0 ? sequence(rowsBack, 'A') : "") + "\r" + (column > 0 ? sequence(column, 'C') : "");
}
// On one row: the cursor after the given character of the line.
std::string redraw(const std::string& line, int cursor) { return redraw(0, line, 0, 2 + cursor); }

}  // namespace

// Each case starts with an empty history and checks only the returned line, never the echo.
TEST(LineEditor, EditsTheLineKeyByKey) {
    struct Case {
        const char* name;
        std::string keys;
        std::string line;
    };
    // Cursor keys step over whole characters: in "wide characters", Left twice from the end of
    // tokyoAirport stops after its second character, so X lands six bytes into it.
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
        {"Esc empties the line", "metar" + esc + enter, ""},
        {"Alt with a letter is no Esc", "metar" + esc + "t" + "s" + enter, "metars"},
        {"Ctrl+U empties the line", "metar\x15taf" + enter, "taf"},
        {"Ctrl+C empties the line", "metar\x03taf" + enter, "taf"},
        {"Enter in the middle returns the whole line", "metar ktri" + home + right + enter, "metar ktri"},
        {"Tab, F1 and Ctrl+D insert nothing", "a\t\x1bOP\x04" "b" + enter, "ab"},
        {"characters beyond ASCII", "caf\xc3\xa9" + left + left + "x" + enter, "caxf\xc3\xa9"},
        {"a with grave", "\xc3\xa0" "b" + enter, "\xc3\xa0" "b"},
        {"an empty line", enter, ""},
        {"a line feed (Ctrl+J, or a line typed ahead) is Enter", "metar ktri\n", "metar ktri"},
        {"wide characters", "abb " + tokyoAirport + left + left + "X" + enter,
         "abb \xe6\x9d\xb1\xe4\xba\xacX\xe7\xa9\xba\xe6\xb8\xaf"},
        {"Left goes over a letter with its accent", "cafe" + acute + " x" + left + left + left + "Y" + enter,
         "cafYe" + acute + " x"},
        {"Right too", "e" + acute + "x" + home + right + "Y" + enter, "e" + acute + "Yx"},
        {"Backspace takes the accent with its letter", "cafe" + acute + backspace + enter, "caf"},
        {"Delete too", "e" + acute + "x" + home + del + enter, "x"},
        {"an accent typed after a letter joins it", "cafe" + left + right + acute + "s" + enter, "cafe" + acute + "s"},
    };
    // typeLine builds a fresh console and history per case, so no case depends on the one before.
    for (const auto& c : cases) {
        Typed typed = typeLine({}, c.keys);
        EXPECT_EQ(typed.line, c.line) << c.name;
        // No key read by the editor, Ctrl+C included, may set the cancel flag.
        EXPECT_FALSE(Cancel::Requested) << c.name;
    }
}

TEST(LineEditor, WalksTheHistory) {
    // Up shows "taf kjfk" first, the entry added last, then "metar ktri".
    const std::vector<std::string> history = {"metar ktri", "taf kjfk"};
    struct Case {
        const char* name;
        std::string keys;
        std::string line;
    };
    // In the edit case: Up shows "taf kjfk", Backspace makes it "taf kjf", Up moves on to "metar
    // ktri", and Down shows "taf kjfk" again, not the edit.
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
        // Editing a recalled entry changes only the shown line: after every case, even one that
        // backspaced over an entry, the history still holds both entries unchanged.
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
    // After Home, each Right redraws the whole line with the cursor one character further:
    // redraw("metar ktri", 5) ends with ESC [ 7 C, the prompt's 2 plus 5. Typing at the end echoes
    // only the character; inserting anywhere else redraws. In "Up at the oldest", only the first
    // Up writes anything.
    const Case cases[] = {
        {"typing at the end echoes each character", {}, "ab" + enter, "ab\n"},
        {"inserting in the middle redraws the line",
         {},
         "metar ktri" + home + right + right + right + right + right + "s" + enter,
         "metar ktri" + redraw("metar ktri", 0) + redraw("metar ktri", 1) + redraw("metar ktri", 2) +
             redraw("metar ktri", 3) + redraw("metar ktri", 4) + redraw("metar ktri", 5) + redraw("metars ktri", 6) +
             "\n"},
        {"Esc on an empty line erases only", {}, esc + enter, redraw("", 0) + "\n"},
        {"Esc on a line goes back over it", {}, "abc" + esc + enter, "abc" + redraw("", 0) + "\n"},
        {"keys that do nothing write nothing",
         {"metar ktri"},
         backspace + left + del + right + down + "\t" + enter,
         "\n"},
        {"Up at the oldest writes nothing",
         {"metar ktri"},
         up + up + enter,
         redraw("metar ktri", 10) + "\n"},
        {"a shorter entry erases the rest of a longer line",
         {"taf"},
         "metar ktri" + up + enter,
         "metar ktri" + redraw("taf", 3) + "\n"},
        {"Backspace at the end", {}, "ab" + backspace + enter, "ab" + redraw("a", 1) + "\n"},
        {"the cursor stands by display columns",
         {},
         tokyoAirport + left + "X" + enter,
         tokyoAirport + redraw(tokyoAirport, 6) + redraw(tokyoAirport.substr(0, 9) + "X" + tokyoAirport.substr(9), 7) +
             "\n"},
        {"an accent typed with its letter is written with it, the keys taken as one paste",
         {},
         "ae" + acute + enter,
         "ae" + acute + "\n"},
    };
    // The returned line is not checked here: the keys' effect on it is covered by
    // EditsTheLineKeyByKey.
    for (const auto& c : cases) {
        Typed typed = typeLine(c.history, c.keys);
        EXPECT_EQ(typed.echo, c.echo) << c.name;
    }
}

TEST(LineEditor, OnADumbTerminalEditsAtTheEndWithoutControlSequences) {
    // TERM is dumb only while this scope lasts. Then the editor may write characters, backspaces
    // and blanks only, so cursor keys that would need a move do nothing.
    EnvironmentScope dumb({{"TERM", "dumb"}});
    // Erases one column: back, a blank over it, back again. A wide character needs two erases, and
    // a letter with its accent needs one.
    const std::string erase = "\b \b";
    struct Case {
        const char* name;
        std::vector<std::string> history;
        std::string keys;
        std::string line;
        std::string echo;
    };
    // "Down erases what the entry added": Up wrote " ktri" after the shared "metar", so Down takes
    // back those five columns with five erases.
    const Case cases[] = {
        {"typing echoes each character", {}, "abb ovc" + enter, "abb ovc", "abb ovc\n"},
        {"Backspace erases with backspace, blank, backspace", {}, "metarx" + backspace + " ktri" + enter, "metar ktri",
         "metarx" + erase + " ktri\n"},
        {"a wide character takes two columns", {}, "ab" + wideEast + backspace + enter, "ab",
         "ab" + wideEast + erase + erase + "\n"},
        {"an accent goes with its letter", {}, "cafe" + acute + backspace + enter, "caf",
         "cafe" + acute + erase + "\n"},
        {"Ctrl+U erases the whole line", {}, "abc\x15" "d" + enter, "d", "abc" + erase + erase + erase + "d\n"},
        {"keys that would move the cursor leave it at the end", {},
         "ac" + left + home + "\x01" + del + right + end + "b" + enter, "acb", "acb\n"},
        {"Up shows an entry after what the lines share", {"metar ktri"}, "metar" + up + enter, "metar ktri",
         "metar ktri\n"},
        {"Down erases what the entry added", {"metar ktri"}, "metar" + up + down + enter, "metar",
         "metar ktri" + erase + erase + erase + erase + erase + "\n"},
    };
    // Each case checks both the line and the echo, since both depend on the editor never moving
    // the cursor back.
    for (const auto& c : cases) {
        Typed typed = typeLine(c.history, c.keys);
        EXPECT_EQ(typed.line, c.line) << c.name;
        EXPECT_EQ(typed.echo, c.echo) << c.name;
    }
}

TEST(LineEditor, EditsALineThatWrapsOverRows) {
    // A window 20 columns wide: the prompt and 18 characters fill the first row.
    const std::string first = "abcdefghijklmnopqr";
    // 23 characters: 18 fill the first row after the prompt and "stuvw" take the second. After the
    // character in the last column the echo adds a blank and a carriage return, which start the
    // next row at its first column.
    const std::string line = first + "stuvw";
    struct Case {
        const char* name;
        std::string keys;
        std::string line;
        std::string echo;
    };
    // Backspace across the boundary: removing "s" redraws from the first row up to the blank and
    // carriage return, leaving the cursor at column 0 of the second row. The next Backspace
    // redraws 17 characters with the cursor at column 19, that is 2 plus 17. Enter from the first
    // row moves down one row, ESC [ 1 B, before the line feed.
    const Case cases[] = {
        {"typing past the last column goes on at the next row's start, the rows kept joined", line + enter, line,
         first + " \r" + "stuvw" + "\n"},
        {"Home goes up to the first row; Enter then goes down below the line",
         line + home + enter, line,
         first + " \rstuvw" + redraw(1, line, 1, 2) + sequence(1, 'B') + "\n"},
        {"inserting on the first row redraws both rows",
         line + home + "x" + enter, "x" + line,
         first + " \rstuvw" + redraw(1, line, 1, 2) + redraw(0, "x" + line, 1, 3) + sequence(1, 'B') + "\n"},
        {"Backspace across the row boundary",
         first + "s" + backspace + backspace + enter, first.substr(0, 17),
         first + " \rs" + redraw(1, first + " \r", 0, 0) + redraw(1, first.substr(0, 17), 0, 19) + "\n"},
        {"Ctrl+U from the second row clears both",
         line + "\x15" + enter, "",
         first + " \rstuvw" + redraw(1, "", 0, 2) + "\n"},
        {"a wide character that does not fit in the last column starts the next row, a blank before it",
         first.substr(0, 17) + wideEast + left + enter, first.substr(0, 17) + wideEast,
         first.substr(0, 17) + wideEast + redraw(1, first.substr(0, 17) + " " + wideEast, 0, 0) + "\n"},
    };
    // 20 columns and the default 24 rows, so every line here fits the window.
    for (const auto& c : cases) {
        Typed typed = typeLine({}, c.keys, 20);
        EXPECT_EQ(typed.line, c.line) << c.name;
        EXPECT_EQ(typed.echo, c.echo) << c.name;
    }
}

TEST(LineEditor, ALineTallerThanTheWindowShowsItsStartAgainOnHome) {
    // A window of 5 rows of 20 columns: the prompt and 110 characters take 6 rows,
    // so the first row has scrolled away over the top.
    std::string line;
    // 110 letters running a to z and starting over, so each row holds different text.
    for (int i = 0; i < 110; ++i) line += static_cast<char>('a' + i % 26);
    std::string echo;
    // Character i sits in cell 2 + i. When cell 2 + i + 1 is a multiple of 20 the row is full and
    // the echo adds the blank and carriage return: i = 17 ends the first row and i = 97 the fifth,
    // which leaves 12 characters on the sixth row.
    for (std::size_t i = 0; i < line.size(); ++i) {
        echo += line[i];
        if ((2 + i + 1) % 20 == 0) echo += " \r";
    }
    Typed typed = typeLine({}, line + home + enter, 20, 5);
    EXPECT_EQ(typed.line, line);
    // Only 5 rows show, so Home moves up 4 rows and writes the prompt and 98 characters, 2 + 98 =
    // 100 cells or five full rows, then goes back up to column 2. Enter then rewrites the whole
    // line from there and ends at column 12 of its last row.
    EXPECT_EQ(typed.echo, echo +
                              // Home: up to the top row, the prompt's end and the rows the window holds.
                              sequence(4, 'A') + "\r> " + line.substr(0, 98) + sequence(4, 'A') + "\r" +
                              sequence(2, 'C') +
                              // Enter: the whole line, then below it.
                              "\r" + sequence(2, 'C') + line + "\x1b[J\r" + sequence(12, 'C') + "\n");
}

// Reads a line while a second thread, once the typed text shows, does what
// comes before the signal, sends the signal to the program and, once the
// redraw shows, does what comes after it and types the rest of the line.
Typed lineAcrossASignal(int signalNumber, const std::function<void()>& before, const std::function<void()>& after) {
    // Its own console, so this test needs no typeLine: the keys are typed from two places, here
    // and from the thread.
    PseudoTerminal::Console console(24, 80, true);
    showPrompt({});
    // The offset is taken before "abc" is typed, so the echo includes the editor's first echo of
    // it.
    std::size_t promptEnd = console.Output().size();
    // Typed before ReadLine starts, so the editor has echoed "abc" by the time the thread sends
    // the signal.
    console.Type("abc");
    // ReadLine blocks this thread until Enter, so the signal and the rest of the line must come
    // from another thread.
    std::thread user([&] {
        EXPECT_TRUE(console.WaitForOutput("> abc"));
        before();
        kill(getpid(), signalNumber);
        // The redraw of prompt and line shows that the signal has been handled before after()
        // looks at the terminal.
        EXPECT_TRUE(console.WaitForOutput("\r> abc\x1b[J"));
        after();
        // "d" and Enter end the line, so ReadLine returns "abcd" in both signal tests.
        console.Type("d" + enter, false);
    });
    Typed typed;
    typed.line = LineEditor::ReadLine();
    // Joined before the output is read, so the thread's expectations have run and its last keys
    // are in the output.
    user.join();
    typed.echo = console.Output().substr(promptEnd);
    return typed;
}

TEST(LineEditor, ANewWindowSizeDrawsThePromptAndTheLineAgain) {
    Typed typed = lineAcrossASignal(SIGWINCH, [] {}, [] {});
    // Besides "abc", the echo holds the cursor query ESC [ 6 n, the prompt and line written again,
    // and a move of 5 columns, 2 for the prompt plus 3 for "abc", before "d".
    EXPECT_EQ(typed.line, "abcd");
    // The editor asks the terminal where its cursor stands; this one does not answer.
    EXPECT_EQ(typed.echo, "abc\x1b[6n\r> abc\x1b[J\r" + sequence(5, 'C') + "d\n");
}

TEST(LineEditor, BackFromAStopTheKeysAreTheEditorsAgain) {
    // Set in after(), on the second thread, and read only once ReadLine's thread has joined it.
    bool rawAgain = false;
    Typed typed = lineAcrossASignal(
        SIGCONT,
        [] {
            // The shell that stopped the program gives the terminal back as it keeps it.
            termios settings{};
            tcgetattr(STDIN_FILENO, &settings);
            settings.c_lflag |= ISIG | ICANON | ECHO;
            settings.c_iflag |= ICRNL;
            // Turns canonical input, echo, signal keys and carriage return translation back on, as
            // a stopped shell leaves them.
            tcsetattr(STDIN_FILENO, TCSANOW, &settings);
        },
        [&] {
            termios settings{};
            tcgetattr(STDIN_FILENO, &settings);
            // True only when all four are off again once the editor has handled SIGCONT.
            rawAgain = (settings.c_lflag & (ISIG | ICANON | ECHO)) == 0 && (settings.c_iflag & ICRNL) == 0;
        });
    EXPECT_EQ(typed.line, "abcd") << "Enter ends the line, once";
    // The same bytes as after a resize: the continue leads to the same query and redraw.
    EXPECT_EQ(typed.echo, "abc\x1b[6n\r> abc\x1b[J\r" + sequence(5, 'C') + "d\n") << "the typed text is not echoed twice";
    EXPECT_TRUE(rawAgain);
}

TEST(LineEditor, CtrlDOnAnEmptyLineEndsTheInput) {
    // Ctrl+D on an empty line returns "" with InputEnded set.
    Typed typed = typeLine({}, "\x04");
    EXPECT_EQ(typed.line, "");
    EXPECT_TRUE(LineEditor::InputEnded);
    // The terminal is still there: the next line (one that answers a question again) is read as any other.
    typed = typeLine({}, "ab\x04" + enter);
    EXPECT_EQ(typed.line, "ab") << "elsewhere Ctrl+D does nothing";
    EXPECT_FALSE(LineEditor::InputEnded) << "the Ctrl+D of the line before still ends the input";
    // A second Ctrl+D sets it again, so the next read must be the one that clears it.
    typed = typeLine({}, "\x04");
    EXPECT_TRUE(LineEditor::InputEnded);
    // An empty line read after it returns "" too, but with InputEnded false, which tells an empty
    // answer from the end of input.
    typed = typeLine({}, enter);
    EXPECT_EQ(typed.line, "");
    EXPECT_FALSE(LineEditor::InputEnded) << "an empty line after a Ctrl+D ends the input";
}

TEST(LineEditor, LinesTypedAheadAreReadOneByOne) {
    PseudoTerminal::Console console(24, 80, true);
    showPrompt({});
    // Typed while the terminal still made lines itself: each ends in a line feed.
    console.Type("abb ovc\nhistory\nexit\n");
    EXPECT_EQ(LineEditor::ReadLine(), "abb ovc");
    EXPECT_EQ(LineEditor::ReadLine(), "history");
    EXPECT_EQ(LineEditor::ReadLine(), "exit");
    // The third read has taken everything up to its line feed, leaving no byte behind for the next
    // read.
    EXPECT_EQ(console.PendingBytes(), 0);
}

TEST(LineEditor, LeavesCtrlCAsAKeyAfterTheLine) {
    // The history is reset here, but processed input is left as the console made it, so the signal
    // keys are still on when ReadLine starts.
    AppDatabase::Connection().Close();
    HistoryManager::Load();
    PseudoTerminal::Console console(24, 80, true);
    // The precondition that makes the last check mean something: the signal keys are on before the
    // editor runs.
    ASSERT_TRUE(console.SignalsOn());
    // The keys come once the editor has switched the terminal, as a user's would.
    std::thread typist([&] {
        while (console.SignalsOn()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Typed only once the editor has turned the signal keys off, so no key arrives while the
        // terminal still handles Ctrl+C itself.
        console.Type("ls" + enter, false);
    });
    std::string line = LineEditor::ReadLine();
    typist.join();
    EXPECT_EQ(line, "ls");
    // ReadLine leaves the signal keys off after it returns.
    EXPECT_FALSE(console.SignalsOn()) << "the command that follows runs with Ctrl+C as a key";
}

TEST(LineEditor, ReadsPipedLinesAsTheyAre) {
    // An escape sequence and a line ended by carriage return and line feed, fed through a pipe
    // rather than a console.
    PseudoTerminal::PipedInput input("metar ktri\n  taf\x1b[A kjfk  \r\n");
    EXPECT_FALSE(LineEditor::StdinIsConsole());
    // Cleared first, since an earlier test may have left it set.
    LineEditor::InputEnded = false;
    EXPECT_EQ(LineEditor::ReadLine(), "metar ktri");
    // From a pipe the escape bytes and the spaces at both ends are kept; only the carriage return
    // and line feed at the end go.
    EXPECT_EQ(LineEditor::ReadLine(), "  taf\x1b[A kjfk  ");
    EXPECT_FALSE(LineEditor::InputEnded);
    // At the pipe's end ReadLine returns "" and sets InputEnded; it is cleared again below for the
    // tests that follow.
    EXPECT_EQ(LineEditor::ReadLine(), "");
    EXPECT_TRUE(LineEditor::InputEnded);
    LineEditor::InputEnded = false;
}

TEST(LineEditor, TheConsoleTestIsMadeOncePerRun) {
    // Standard input from an empty pipe: not interactive.
    PseudoTerminal::PipedInput input("");
    EXPECT_FALSE(LineEditor::IsInteractive());
    PseudoTerminal::Console console(24, 80, false);
    // The console swapped in after the first test forgets the answer; a plain
    // swap of standard input does not.
    EXPECT_TRUE(LineEditor::IsInteractive());
    // Keeps the console's descriptor, puts /dev/null on descriptor 0, then puts the console back
    // and closes both copies, so later tests read from the console again.
    int saved = dup(0);
    int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, 0);
    // Standard input is now /dev/null, yet the answer already given still stands.
    EXPECT_TRUE(LineEditor::StdinIsConsole()) << "the answer stays for the run";
    dup2(saved, 0);
    close(saved);
    close(nothing);
}
