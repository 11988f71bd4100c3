/*
 * Checks TextUtil's text layout and number formatting against whichever output target is in force.
 * A ScreenOutput built with a column count stands for a terminal window of that width, one built
 * without columns stands for redirected output, and ConsoleOut capture is a third target. The
 * captured and onTerminal helpers run one step of output under such a target. Console width
 * follows the window within 50 to 100 columns, while window width is zero off a terminal, so each
 * width-dependent test sets its target before calling. The cases cover wrapping of prose, messages
 * and word lists, streamed fitting with FittedLine, column alignment and tables, and the fixed,
 * grouped, bearing and masked number formats.
 */
#include "console/TextUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "support/ScreenOutput.h"

namespace {

// The escape character that begins every colour sequence in the expected strings.
const std::string esc = "\x1b";
using Lines = std::vector<std::string>;

// What one step of output puts into a silent capture, colours kept.
std::string captured(const std::function<void()>& step) {
    ConsoleOut::BeginCapture(true);
    step();
    return ConsoleOut::EndCaptureRaw();
}

// What one step of output puts on a terminal window of the given width.
std::string onTerminal(int columns, const std::function<void()>& step) {
    ScreenOutput screen(columns);
    step();
    return screen.Take();
}

}  // namespace

// Console width is the window's columns less two, held between 50 and 100. So 80 gives 78 and 53
// gives 51; 52, 40 and 1 all give 50; 101 gives 99; 102 and 120 both give 100.
TEST(TextUtil, ConsoleWidthFollowsTheWindowWithinLimits) {
    struct Case { int columns; std::int64_t width; };
    const Case cases[] = {{80, 78}, {120, 100}, {40, 50}, {52, 50}, {51, 50}, {53, 51}, {102, 100}, {101, 99}, {1, 50}};
    for (const auto& c : cases) {
        std::int64_t width = 0;
        // The width is read inside the step, while the simulated window is still in place; the
        // text onTerminal returns is not needed.
        onTerminal(c.columns, [&] { width = TextUtil::ConsoleWidth(); });
        EXPECT_EQ(width, c.width) << c.columns << " columns";
    }
}

// Redirected output and a capture both give the upper limit of 100, and a capture does so even on
// a 40-column window.
TEST(TextUtil, ConsoleWidthIsWidestWhenRedirectedOrCapturing) {
    std::int64_t redirected = 0;
    {
        ScreenOutput file;
        redirected = TextUtil::ConsoleWidth();
        file.Take();
    }
    EXPECT_EQ(redirected, 100);

    std::int64_t capturing = 0;
    onTerminal(40, [&] {
        ConsoleOut::BeginCapture(true);
        capturing = TextUtil::ConsoleWidth();
        ConsoleOut::EndCapture();
    });
    EXPECT_EQ(capturing, 100);
}

// Multi-byte characters such as ü and ° count once each, and a whole colour sequence, escape
// included, counts as nothing. The erase sequence in the last case counts all five of its
// characters.
TEST(TextUtil, VisibleLengthLeavesOutColourSequences) {
    struct Case { std::string text; std::int64_t length; };
    const Case cases[] = {
        {"", 0},
        {"KTRI", 4},
        {"Zürich °C", 9},
        {esc + "[32;40;22;24mVFR" + esc + "[0m", 3},
        {"a" + esc + "[1mü" + esc + "[0m", 2},
        // Only colour sequences are left out.
        {esc + "[2Kx", 5},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::VisibleLength(c.text), c.length) << c.text;
}

// A plain line wraps between words. Later lines get two blanks, or line up under the text of an
// indented paragraph or a list item. Lines with runs of blanks between words, lines with tabs, and
// single words longer than the width are kept as they are, and carriage returns are dropped, with
// \r\n becoming \n.
TEST(TextUtil, WrapProseWrapsPlainLinesAndKeepsLaidOutOnes) {
    std::string token(62, 'x');
    std::string spaced = "Runway 5  length 8,000 ft  width 150 ft  surface asphalt  lighting yes  ILS yes  PAPI";
    // The laid-out line is longer than the width of 50, so this case shows it is kept for its runs
    // of blanks and not because it is short.
    ASSERT_EQ(spaced.size(), 85u);
    std::string tabbed = "KTRI\tTri-Cities Regional Airport, Blountville, Tennessee, United States\t1519 ft";
    // Blank runs only at the start and end do not count as layout, so this line is still wrapped.
    std::string edgeBlanks = "  " + std::string(30, 'a') + " " + std::string(30, 'b') + "   ";
    struct Case { std::string text; std::int64_t width; std::string expected; };
    // In the width-50 cases, 48 letters plus " b" make exactly 50 and stay on one line, while "
    // bc" makes 51 and moves to a continuation line. At width 1 each word takes its own line,
    // because a word is never split.
    const Case cases[] = {
        {"Use the --near option with a place and --radius in nautical miles; the default radius is 25.\n", 50,
         "Use the --near option with a place and --radius in\n  nautical miles; the default radius is 25.\n"},
        {"  An indented paragraph keeps its indent on every line that follows it here.", 50,
         "  An indented paragraph keeps its indent on every\n  line that follows it here."},
        {"    - The first item of a list, long enough to need a second line of text.", 50,
         "    - The first item of a list, long enough to\n      need a second line of text."},
        {"- A list item without indent continues under its text when it wraps.", 50,
         "- A list item without indent continues under its\n  text when it wraps."},
        {"See the manual:\n" + token + " follows", 50, "See the manual:\n" + token + "\n  follows"},
        {spaced, 50, spaced},
        {tabbed, 50, tabbed},
        {"", 50, ""},
        {"\n", 50, "\n"},
        {"a\rb\r\nc\nd", 50, "ab\nc\nd"},
        {std::string(60, ' '), 50, std::string(60, ' ')},
        // Blank runs at the ends only: the line is wrapped, its trailing blanks gone.
        {edgeBlanks, 50, "  " + std::string(30, 'a') + "\n  " + std::string(30, 'b')},
        // A line exactly as long as the width stays whole, blanks included.
        {std::string(48, 'a') + " b", 50, std::string(48, 'a') + " b"},
        {std::string(48, 'a') + " bc", 50, std::string(48, 'a') + "\n  bc"},
        // Lengths count characters, not bytes.
        {"ééééé ééééé ééééé", 11, "ééééé ééééé\n  ééééé"},
        // Words gathered until the next one would pass the width.
        {"one two three four five six seven eight nine ten eleven twelve thirteen", 50,
         "one two three four five six seven eight nine ten\n  eleven twelve thirteen"},
        {"tiny words", 1, "tiny\n  words"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::WrapProse(c.text, c.width), c.expected) << c.text;
}

// WrapWords returns the lines without any continuation indent. Runs of blanks collapse to one and
// blanks at the ends go, so blank text gives one empty line. A newline counts as part of the word
// around it: "a\nb" is three characters and fits width 3. A word longer than the width takes a
// line alone.
TEST(TextUtil, WrapWordsGathersWordsIntoLines) {
    struct Case { std::string text; std::int64_t width; Lines expected; };
    const Case cases[] = {
        {"the quick  brown fox jumps over the lazy dog", 15, {"the quick brown", "fox jumps over", "the lazy dog"}},
        {"", 15, {""}},
        {"    ", 15, {""}},
        {"  word  ", 15, {"word"}},
        {"short unbreakable-long-word end", 5, {"short", "unbreakable-long-word", "end"}},
        {"a\nb c", 3, {"a\nb", "c"}},
        {"ab cd", 5, {"ab cd"}},
        {"ab cd", 4, {"ab", "cd"}},
        {"ü ü ü", 3, {"ü ü", "ü"}},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::WrapWords(c.text, c.width), c.expected) << c.text;
}

TEST(TextUtil, WrapHangingIndentsTheLinesAfterTheFirst) {
    ConsoleOut::BeginCapture(true);  // the width is 100 while captured
    const std::string text =
        "  3C: " + std::string("Moderate icing from the freezing level to 15,000 ft. Freezing level from the surface "
                               "to 3,000 ft. And then some more words to go over two lines of the console width.");
    // WrapHanging wraps to the console width, which is 100 under capture, and starts every line
    // after the first with the given 6 blanks.
    const Lines lines = Strings::Lines(TextUtil::WrapHanging(text, 6));
    ConsoleOut::EndCapture();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "  3C: Moderate icing from the freezing level to 15,000 ft. Freezing level from the surface to");
    EXPECT_TRUE(lines[1].starts_with("      3,000 ft. And")) << lines[1];
    for (const std::string& line : lines) EXPECT_LE(line.size(), 100u) << line;
    // Text that already fits comes back unchanged, leading blanks included.
    EXPECT_EQ(TextUtil::WrapHanging("  short", 6), "  short");
}

// WrapMessage keeps runs of blanks inside a line, where WrapProse would treat the line as laid out
// and leave it whole. Lines are joined with ConsoleOut::LineEnd. In the usage case the first line
// ends at "dataset" after 48 characters, because " add" would make 52 of the 50.
TEST(TextUtil, WrapMessageWrapsLinesWithRunsOfBlanksAndKeepsTheRuns) {
    const std::string& end = ConsoleOut::LineEnd;
    const std::string usage =
        "Usage: dataset add NAME \"command\"   or   dataset add NAME --last N   or   dataset add NAME";
    struct Case { std::string text; std::int64_t width; std::string expected; };
    const Case cases[] = {
        {usage, 50,
         "Usage: dataset add NAME \"command\"   or   dataset" + end + "  add NAME --last N   or   dataset add NAME"},
        // A name typed with two blanks stays as typed where the line is not broken.
        {"No dataset named 'my  morning' was found. Use 'dataset list' to see them.", 50,
         "No dataset named 'my  morning' was found. Use" + end + "  'dataset list' to see them."},
        // Short lines, tabbed lines and list items behave as in WrapProse.
        {"a  b", 50, "a  b"},
        {"KTRI\t" + std::string(60, 'x'), 50, "KTRI\t" + std::string(60, 'x')},
        {"  - one two three four five six seven eight nine ten eleven", 30,
         "  - one two three four five" + end + "    six seven eight nine ten" + end + "    eleven"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::WrapMessage(c.text, c.width), c.expected) << c.text;
    // Without runs of blanks a message wraps exactly as prose does.
    const std::string prose = "Use the --near option with a place and --radius in nautical miles; the default is 25.";
    EXPECT_EQ(TextUtil::WrapMessage(prose, 50), TextUtil::WrapProse(prose, 50));
}

// The prefix counts inside the width. In the first case, "    -d, --decode  Decode each" is 29 of
// 30 and adding " report" would make 36. So "report into" follows the 18-blank prefix, which is 29
// again.
TEST(TextUtil, BreakAtBlanksStartsLaterLinesWithThePrefix) {
    const std::string green = esc + "[32;40;22;24mVFR" + esc + "[0m";
    struct Case { std::string line; std::int64_t width; std::string prefix; Lines expected; };
    const Case cases[] = {
        {"    -d, --decode  Decode each report into plain words.", 30, "                  ",
         {"    -d, --decode  Decode each", "                  report into", "                  plain words."}},
        {"    KTRI  VFR   310 deg 6 kt", 18, "      ", {"    KTRI  VFR", "      310 deg 6 kt"}},
        {"fits as it is", 13, "  ", {"fits as it is"}},
        // Colour sequences take no room.
        {"  KTRI " + green + " now", 14, "    ", {"  KTRI " + green + " now"}},
        // A word longer than the room stands alone.
        {"a " + std::string(20, 'x') + " b", 10, "  ", {"a", "  " + std::string(20, 'x'), "  b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::BreakAtBlanks(c.line, c.width, c.prefix), c.expected) << c.line;
}

// On 40 columns the window width is 38. The first piece ends after "Intl" at 36 characters, and
// the continuations start two blanks further in than the row's own 8. At 80 columns the row fits
// whole, and redirected output and capture never break it.
TEST(TextUtil, FitToWindowBreaksOnlyWhatTheWindowCannotHold) {
    const std::string row = "        KCLT  Charlotte/Douglas Intl           METAR, TAF  35.2225N 080.9543W";
    Lines onForty, onEighty, redirected, capturing;
    onTerminal(40, [&] { onForty = TextUtil::FitToWindow(row); });
    onTerminal(80, [&] { onEighty = TextUtil::FitToWindow(row); });
    {
        ScreenOutput file;
        redirected = TextUtil::FitToWindow(row);
        file.Take();
    }
    onTerminal(40, [&] {
        ConsoleOut::BeginCapture(true);
        capturing = TextUtil::FitToWindow(row);
        ConsoleOut::EndCapture();
    });
    EXPECT_EQ(onForty, (Lines{"        KCLT  Charlotte/Douglas Intl", "          METAR, TAF  35.2225N", "          080.9543W"}));
    EXPECT_EQ(onEighty, Lines{row});
    EXPECT_EQ(redirected, Lines{row});
    EXPECT_EQ(capturing, Lines{row});
}

namespace {

// Writes the line a word at a time, each word after the blanks before it.
void writtenWordByWord(const std::string& line, const std::string& gapColour = "") {
    // FittedLine receives one gap-and-word pair at a time and decides where to break as it goes,
    // without ever seeing the whole line.
    TextUtil::FittedLine fitted;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t word = line.find_first_not_of(' ', start);
        if (word == std::string::npos) break;
        // find gives npos for the last word, and min turns that into the end of the line.
        const std::size_t end = std::min(line.find(' ', word), line.size());
        const std::string gap = line.substr(start, word - start);
        // A non-empty gap can be wrapped in a colour and a reset. This checks that a break drops
        // coloured blanks exactly as it drops plain ones.
        fitted.Add(gapColour.empty() || gap.empty() ? gap : gapColour + gap + esc + "[0m", line.substr(word, end - word));
        start = end;
    }
    // End finishes the line; the expected outputs show it adds the line end.
    fitted.End();
}

}  // namespace

// Each line is fitted by FitToWindow at three widths, and the stream written through FittedLine
// must match it once colours are stripped.
TEST(TextUtil, FittedLineBreaksWordByWordAsFitToWindowDoes) {
    const std::string lines[] = {
        "        KCLT  Charlotte/Douglas Intl           METAR, TAF  35.2225N 080.9543W",
        "TAF KTRI 091123Z 0912/1012 27006KT P6SM SCT035 TEMPO 0912/0916 4SM -SHRA BKN025 RMK NXT FCST BY 12Z",
        "     FM100200 31005KT P6SM FEW250",
        "ASHORTLINE",
    };
    for (const std::string& line : lines) {
        for (int columns : {30, 40, 80}) {
            Lines fitted;
            onTerminal(columns, [&] { fitted = TextUtil::FitToWindow(line); });
            // FitToWindow returns lines without ends, so they are joined and given a final newline
            // to compare with what was written.
            const std::string expected = Strings::Join(fitted, "\n") + "\n";
            EXPECT_EQ(ConsoleOut::StripColors(onTerminal(columns, [&] { writtenWordByWord(line); })), expected)
                << columns << " columns: " << line;
            // A coloured gap is dropped where the line breaks, as a plain one is.
            EXPECT_EQ(ConsoleOut::StripColors(onTerminal(columns, [&] { writtenWordByWord(line, esc + "[37;40m"); })),
                      expected)
                << columns << " columns, coloured gaps: " << line;
        }
        ScreenOutput file;
        writtenWordByWord(line);
        // Without a window FittedLine never breaks, however long the line.
        EXPECT_EQ(file.Take(), line + "\n") << "a file keeps the line whole: " << line;
    }
}

// The four blanks written before the line count as where it began, so continuations get six. On 30
// columns the window width is 28: the first line stops at 24 characters, because " 10SM" would
// make 29.
TEST(TextUtil, FittedLineGoesOnTwoBlanksFurtherInThanItBegan) {
    const std::string shown = onTerminal(30, [] {
        ConsoleOut::Write("    ");
        writtenWordByWord("KTRI 091453Z 00000KT 10SM CLR 11/04 A3020");
    });
    EXPECT_EQ(shown, "    KTRI 091453Z 00000KT\n      10SM CLR 11/04 A3020\n");
}

TEST(TextUtil, FittedLineOfMegabytesWithoutAWindowStaysOneLine) {
    std::string line = "TAF KTRI 091123Z 0912/1012";
    // About 2.1 million bytes of words with no window must still come out as a single line.
    for (int i = 0; i < 300000; ++i) line += " BKN020";
    ScreenOutput file;
    writtenWordByWord(line);
    const std::string written = file.Take();
    // The sizes are compared first because a failure there prints just two numbers. The full
    // comparison uses EXPECT_TRUE so that a failure does not print megabytes of text.
    EXPECT_EQ(written.size(), line.size() + 1);
    EXPECT_TRUE(written == line + "\n");
}

// On a real window WindowWidth matches ConsoleWidth at 80 columns, 78, but it has no floor of 50:
// one column gives 1. It is 0 for redirected output and during capture, even on an 80-column
// window.
TEST(TextUtil, WindowWidthIsZeroWithoutAWindow) {
    std::int64_t eighty = 0, one = 0, redirected = -1, capturing = -1;
    onTerminal(80, [&] { eighty = TextUtil::WindowWidth(); });
    onTerminal(1, [&] { one = TextUtil::WindowWidth(); });
    {
        ScreenOutput file;
        redirected = TextUtil::WindowWidth();
        file.Take();
    }
    onTerminal(80, [&] {
        ConsoleOut::BeginCapture(true);
        capturing = TextUtil::WindowWidth();
        ConsoleOut::EndCapture();
    });
    EXPECT_EQ(eighty, 78);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(redirected, 0);
    EXPECT_EQ(capturing, 0);
}

// On 52 columns the width is 50. On 200 columns it is the cap of 100, so the text stays on one
// line. Every case ends with a line end, and the output carries no colour sequences.
TEST(TextUtil, PrintWrappedWritesOneUncolouredBlock) {
    std::string text = "Use the --near option with a place and --radius in nautical miles; the default radius is 25.";
    struct Case { std::string text; int columns; std::string expected; };
    const Case cases[] = {
        {text, 52, "Use the --near option with a place and --radius in\n  nautical miles; the default radius is 25.\n"},
        {text, 200, text + "\n"},
        // A text ending with a line end gets an empty line after it.
        {"Done.\r\n", 80, "Done.\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(onTerminal(c.columns, [&] { TextUtil::PrintWrapped(c.text); }), c.expected) << c.text;
}

// A width of zero or below, or text already at or past the width, returns the text uncut. The °
// counts once, so "°C" gets two blanks to reach 4. In the last case the four-byte escape sequence
// is counted, so "x" gets one blank to reach 6.
TEST(TextUtil, PaddingFillsToTheWidthAndNeverCuts) {
    struct Case { std::string text; std::int64_t width; std::string left; std::string right; };
    const Case cases[] = {
        {"ab", 5, "   ab", "ab   "},
        {"abcde", 5, "abcde", "abcde"},
        {"abcdefg", 5, "abcdefg", "abcdefg"},
        {"", 2, "  ", "  "},
        {"x", 0, "x", "x"},
        {"x", -4, "x", "x"},
        {"°C", 4, "  °C", "°C  "},
        // Colour sequences count here; table code adds the difference itself.
        {esc + "[1mx", 6, " " + esc + "[1mx", esc + "[1mx "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextUtil::PadLeft(c.text, c.width), c.left) << c.text << " to " << c.width;
        EXPECT_EQ(TextUtil::PadRight(c.text, c.width), c.right) << c.text << " to " << c.width;
    }
}

TEST(TextUtil, RowJoinsCellsWithTabs) {
    // Row accepts separate cells or one vector. An empty cell still gets its tab, a single cell
    // gets none, and no cells give an empty string.
    EXPECT_EQ(TextUtil::Row("KTRI", "Tri-Cities", "1519"), "KTRI\tTri-Cities\t1519");
    EXPECT_EQ(TextUtil::Row(std::string("a"), ""), "a\t");
    EXPECT_EQ(TextUtil::Row(Lines{"x"}), "x");
    EXPECT_EQ(TextUtil::Row(Lines{}), "");
}

// Each column is as wide as its widest cell, counted in visible characters, with gap blanks
// between columns. L and R apply to columns by position, and columns with no letter are
// left-aligned. Rows with fewer cells stay short, and a left-aligned last cell gets no trailing
// blanks.
TEST(TextUtil, AlignColumnsLinesUpCells) {
    std::string green = esc + "[32;40;22;24mVFR" + esc + "[0m";
    struct Case { const char* name; Lines rows; std::string alignments; std::int64_t gap; Lines expected; };
    const Case cases[] = {
        {"left and right",
         {"ID\tName\tElev", "KTRI\tTri-Cities\t1519", "KATL\tAtlanta\t1026"}, "LLR", 2,
         {"ID    Name        Elev", "KTRI  Tri-Cities  1519", "KATL  Atlanta     1026"}},
        {"empty last cell",
         {"A\tBB", "CCC\tD", "EE\t"}, "LL", 2,
         {"A    BB", "CCC  D", "EE "}},
        {"right-aligned numbers",
         {"Name\tCount", "x\t5", "longer\t12345"}, "LR", 2,
         {"Name    Count", "x           5", "longer  12345"}},
        {"a longer row widens only its own columns",
         {"a\tb", "aa\tbb\tccc", "a"}, "LLL", 1,
         {"a  b", "aa bb ccc", "a"}},
        {"a short alignment text left-aligns the remaining columns",
         {"a\tb\tc", "aaa\tbbb\tccc"}, "R", 2,
         {"  a  b    c", "aaa  bbb  ccc"}},
        {"right-aligned last column filled",
         {"x\t1", "y\t100"}, "LR", 2,
         {"x    1", "y  100"}},
        {"coloured cell lines up by its visible length",
         {"Cat\tID", green + "\tKTRI", "MVFR\tKATL"}, "LL", 2,
         {"Cat   ID", green + "   KTRI", "MVFR  KATL"}},
        {"coloured right-aligned cell", {green, "12345"}, "R", 2, {"  " + green, "12345"}},
        {"characters, not bytes", {"Zürich\tx", "Bern\ty"}, "LL", 2, {"Zürich  x", "Bern    y"}},
        {"no rows", {}, "LL", 2, {}},
        {"empty row", {"", "a\tb"}, "LL", 2, {"", "a  b"}},
        {"right-aligned empty last cell", {"a\t", "b\tccc"}, "LR", 1, {"a    ", "b ccc"}},
        {"gap of zero", {"ab\tc", "d\te"}, "LL", 0, {"abc", "d e"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextUtil::AlignColumns(c.rows, c.alignments, c.gap), c.expected) << c.name;
        // Measured a row at a time and then aligned a row at a time, the table lines up the same.
        std::vector<std::int64_t> widths;
        // WidenColumns grows the widths to fit each row's cells in turn. After all rows they equal
        // what AlignColumns measures in its single pass, so AlignRow can then lay out one row at a
        // time.
        for (const std::string& row : c.rows) TextUtil::WidenColumns(widths, Strings::Split(row, '\t'));
        Lines rowByRow;
        for (const std::string& row : c.rows)
            rowByRow.push_back(TextUtil::AlignRow(Strings::Split(row, '\t'), widths, c.alignments, c.gap));
        EXPECT_EQ(rowByRow, c.expected) << c.name << ", row by row";
    }
}

// The header is measured with the rows, so a wide header widens its column. Only the header line
// is wrapped in bold white and a reset, and with no rows just the header is printed.
TEST(TextUtil, PrintTableMakesTheHeaderBoldWhite) {
    struct Case { const char* name; std::string header; Lines rows; std::string alignments; std::string expected; };
    const Case cases[] = {
        {"rows", "ID\tName\tElev", {"KTRI\tTri-Cities\t1519", "KATL\tAtlanta\t1026"}, "LLR",
         esc + "[37;40;1;24mID    Name        Elev" + esc + "[0m\nKTRI  Tri-Cities  1519\nKATL  Atlanta     1026\n"},
        {"header wider than the rows", "Identifier\tN", {"K\tx"}, "LL",
         esc + "[37;40;1;24mIdentifier  N" + esc + "[0m\nK           x\n"},
        {"no rows", "ID\tName", {}, "LL", esc + "[37;40;1;24mID  Name" + esc + "[0m\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captured([&] { TextUtil::PrintTable(c.header, c.rows, c.alignments); }), c.expected) << c.name;
}

// Terms are indented two blanks and padded to the longest term plus two, and definitions wrap
// beside them, continuing under the definition column. On 52 columns the definition column starts
// at 12, and the first line stops at "s" with 49 characters, since " t" would make 51. On 51
// columns the window width of 49 wins over the console width of 50. On 200 columns a 70-letter
// term still keeps 30 columns beside it, beyond the console width. On 50 columns a 20-letter term
// leaves too little room, so its definition goes underneath, indented four.
TEST(TextUtil, PrintDefinitionsWrapsDefinitionsBesideTheTerms) {
    std::string letters = "a b c d e f g h i j k l m n o p q r s t u v w x y z aa bb cc dd ee ff";
    std::string seventy(70, 'T');
    std::string thirtyWords = "one two three four five six seven eight";  // 39 characters
    struct Case { const char* name; int columns; Lines terms; Lines definitions; std::string expected; };
    const Case cases[] = {
        {"console width 100", 200, {"METAR", "TAF"}, {"routine weather report", "terminal aerodrome forecast"},
         "  METAR  routine weather report\n  TAF    terminal aerodrome forecast\n"},
        {"console width 50", 52, {"LONGTERM", "X"}, {letters, "short"},
         "  LONGTERM  a b c d e f g h i j k l m n o p q r s\n" + std::string(12, ' ') +
             "t u v w x y z aa bb cc dd ee ff\n  X         short\n"},
        {"at least 30 for the definitions", 200, {seventy}, {thirtyWords},
         "  " + seventy + "  one two three four five six\n" + std::string(74, ' ') + "seven eight\n"},
        {"a window narrower than the console width takes them in the room it has", 51, {"LONGTERMS"}, {letters},
         "  LONGTERMS  a b c d e f g h i j k l m n o p q r\n" + std::string(13, ' ') +
             "s t u v w x y z aa bb cc dd ee ff\n"},
        {"under the terms when fewer than 30 are left beside them", 50, {std::string(20, 'T'), "X"},
         {thirtyWords, ""}, "  " + std::string(20, 'T') + "\n    one two three four five six seven eight\n  X\n"},
        {"empty definition", 80, {"TERM", "LONGER"}, {"", "x"}, "  TERM    \n  LONGER  x\n"},
        {"no terms", 80, {}, {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(onTerminal(c.columns, [&] { TextUtil::PrintDefinitions(c.terms, c.definitions); }), c.expected)
            << c.name;
}

TEST(TextUtil, HeadingIsOneBoldCyanLine) {
    // The heading is wrapped in bold cyan and a reset, followed by one line end.
    EXPECT_EQ(captured([] { TextUtil::Heading("Stations near KTRI"); }),
              esc + "[36;40;1;24mStations near KTRI" + esc + "[0m\n");
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. But 1.005 gives 1.00, because the
// stored double lies just below the half. A negative value that rounds to zero loses its sign, a
// negative count of decimals acts as zero, and the integer part is grouped by thousands.
TEST(TextUtil, FixedRoundsHalvesAwayAndGroupsThousands) {
    struct Case { double value; std::int64_t decimals; const char* expected; };
    const Case cases[] = {
        {1234.5, 0, "1,235"},
        {-1234.567, 2, "-1,234.57"},
        {1234567.891, 0, "1,234,568"},
        {3.14159, 3, "3.142"},
        {7, 2, "7.00"},
        {0.007, 2, "0.01"},
        {999.96, 1, "1,000.0"},
        {-0.04, 1, "0.0"},
        {-2.5, 0, "-3"},
        {2.5, 0, "3"},
        {12.3, -1, "12"},
        {1.005, 2, "1.00"},
        {-0.004, 2, "0.00"},
        {-999.95, 1, "-1,000.0"},
        {0, 0, "0"},
        {-0.0, 2, "0.00"},
        {0.05, 3, "0.050"},
        {100, 0, "100"},
        {1000, 0, "1,000"},
        {-1000000, 1, "-1,000,000.0"},
        {9.2e18, 0, "9,200,000,000,000,000,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::Fixed(c.value, c.decimals), c.expected) << c.value << ", " << c.decimals;
}

// NaN and the infinities come back as words. Values beyond 64-bit range still print every integer
// digit, 2^63 in full, and up to 20 decimals are padded exactly.
TEST(TextUtil, FixedGivesPlainTextForValuesNoIntegerHolds) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case { double value; std::int64_t decimals; const char* expected; };
    const Case cases[] = {
        {std::nan(""), 2, "NaN"},
        {infinity, 0, "Infinity"},
        {-infinity, 1, "-Infinity"},
        {1e19, 0, "10,000,000,000,000,000,000"},
        {-1e19, 0, "-10,000,000,000,000,000,000"},
        {1e17, 2, "100,000,000,000,000,000.00"},
        {9223372036854775808.0, 0, "9,223,372,036,854,775,808"},
        {1.5, 20, "1.50000000000000000000"},
        {-1e-30, 19, "0.0000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::Fixed(c.value, c.decimals), c.expected) << c.value << ", " << c.decimals;
    // Absurd counts of decimals stop at 100.
    EXPECT_EQ(TextUtil::Fixed(2.5, std::numeric_limits<std::int64_t>::max()), "2.5" + std::string(99, '0'));
}

// Only a plain decimal number, optionally signed and blank-padded, is grouped, and then its blanks
// are trimmed. Anything else, including already grouped text, exponents and hexadecimal, comes
// back unchanged with its blanks. Leading zeros are grouped like other digits, so "0001234" gives
// "0,001,234".
TEST(TextUtil, WithCommasGroupsTheIntegerPartOfNumbers) {
    struct Case { std::string text; std::string expected; };
    const Case cases[] = {
        {"1234567", "1,234,567"},
        {"-1234.5", "-1,234.5"},
        {"+1000", "+1,000"},
        {"  12345  ", "12,345"},
        {"1234.5678", "1,234.5678"},
        {"999", "999"},
        {"FL180", "FL180"},
        {"", ""},
        {"   ", "   "},
        {"0001234", "0,001,234"},
        {"1234.", "1,234."},
        {".5", ".5"},
        {"-.12345", "-.12345"},
        {"100000", "100,000"},
        // Not plain decimal numbers: left as they are, untrimmed.
        {" 1,234 ", " 1,234 "},
        {"1e5", "1e5"},
        {"12345e10", "12345e10"},
        {"-", "-"},
        {"1.2.3", "1.2.3"},
        {"12 345", "12 345"},
        {"0x1234", "0x1234"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::WithCommas(c.text), c.expected) << "[" << c.text << "]";
}

// The degrees are rounded half away from zero and then brought into 0 to 359. So 359.6 becomes 360
// and shows 000, -0.5 becomes -1 and shows 359, -10 shows 350, 725 shows 005, and 7.5 shows 008.
TEST(TextUtil, BearingIsThreeDigitsFrom000To359) {
    struct Case { double degrees; const char* expected; };
    const Case cases[] = {
        {45.4, "045"}, {89.5, "090"}, {359.6, "000"}, {-10, "350"}, {-0.5, "359"}, {725, "005"},
        {360, "000"},  {-0.4, "000"}, {0, "000"},     {359.4, "359"}, {-360, "000"}, {-719.6, "000"},
        {7.5, "008"},
        // Far beyond any 64-bit integer: the remainder is still exact.
        {9.3e18, "120"}, {-9.3e18, "240"}, {1.23456789e20, "224"}, {-1.23456789e20, "136"}, {3.3e25, "168"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::Bearing(c.degrees), c.expected) << c.degrees;
}

// Values that give no direction come back as the same words Fixed uses.
TEST(TextUtil, BearingGivesPlainTextForValuesWithoutDirection) {
    EXPECT_EQ(TextUtil::Bearing(std::nan("")), "NaN");
    EXPECT_EQ(TextUtil::Bearing(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(TextUtil::Bearing(-std::numeric_limits<double>::infinity()), "-Infinity");
}

// Only a value stored exactly as a half goes to the even digit. That covers 144.5, 0.25 and
// -0.125, while 144.51 simply rounds up. Zeros in the mask are digits that are always written, and
// grouping follows the commas in the mask.
TEST(TextUtil, MaskedRoundsExactHalvesToEvenAndFollowsTheMask) {
    struct Case { double value; const char* mask; const char* expected; };
    const Case cases[] = {
        {144.5, "###,###,##0", "144"},       // an exact half goes to the even digit
        {145.5, "###,###,##0", "146"},
        {144.51, "###,###,##0", "145"},
        {1234567.25, "###,###,##0.0", "1,234,567.2"},
        {1234.56, "###,###,##0.0", "1,234.6"},
        {0.04, "###,###,##0.0", "0.0"},      // the "0" before the point is always written
        {-0.04, "###,###,##0.0", "0.0"},     // no sign on a value that rounds to zero
        {-0.125, "0.00", "-0.12"},           // exact binary halves below zero too
        {-2.5, "0", "-2"},
        {5, "00", "05"},
        {125, "00", "125"},
        {5, "000", "005"},
        {9.0, "0.##", "9"},                  // "#" decimals only when significant
        {9.5, "0.##", "9.5"},
        {0.25, "0.0", "0.2"},
        {1200, "###,###,##0", "1,200"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::Masked(c.value, c.mask), c.expected) << c.value << " " << c.mask;
    EXPECT_EQ(TextUtil::Fixed(144.5, 0), "145");  // Fixed keeps rounding halves away from zero
}
