/*
 * Tests the text side of the output PDF: how captured console text, stored as packed blocks, is
 * parsed into rows of characters and styles, then wrapped, measured and laid out on pages. Helpers
 * turn a text into rows through ForEachRow, into row strings and into unwrapped lines, and build
 * lines of x's with chosen spaces. Layout, colours, fonts and page estimates are checked against
 * chosen cases; the lower bound on pages is checked against a PDF actually generated, and reading
 * across block edges or in pieces against reading the whole. The last test types Ctrl+C on a
 * pseudo-terminal to show that each reader stops.
 */
#include "export/OutputPDF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "support/ChartPdfs.h"
#include "support/ProgramRun.h"
#include "support/PseudoTerminal.h"

namespace {

// The rows of a captured text, wrapped at maxColumns.
std::vector<OutputPDF::Row> rowsOf(const std::string& text, std::int64_t maxColumns) {
    std::vector<OutputPDF::Row> rows;
    // ForEachRow returns its own count of rows, which must match the number of times the callback
    // was called.
    const std::int64_t count =
        OutputPDF::ForEachRow(PackedBlocks::Of(text), maxColumns, [&](const OutputPDF::Row& row) { rows.push_back(row); });
    EXPECT_EQ(count, static_cast<std::int64_t>(rows.size())) << text;
    return rows;
}

// The characters of a row.
std::string textOf(const OutputPDF::Row& row) {
    std::string text;
    for (std::size_t c = 0; c < row.cellChars.size(); ++c) text += row.Character(static_cast<std::int64_t>(c));
    return text;
}

// The lines of a captured text: its rows where no line is wrapped.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    // 1 << 40 columns is wider than any test line, so every row is a whole line.
    for (const OutputPDF::Row& row : rowsOf(text, std::int64_t{1} << 40)) lines.push_back(textOf(row));
    return lines;
}

// A line of n cells, "x" everywhere but the given columns (1-based), which hold spaces.
std::string lineOf(std::int64_t n, const std::vector<std::int64_t>& spaces) {
    std::string text(n, 'x');
    // Columns are 1-based, so column 1 is index 0.
    for (std::int64_t column : spaces) text[column - 1] = ' ';
    return text;
}

}  // namespace

TEST(OutputPDF, LayoutFromTheLongestLine) {
    struct Case { std::int64_t longest; bool portrait; double size; std::int64_t columns; };
    // Up to 111 cells the page stays portrait (612 wide) and the font shrinks to fit, e.g. 111
    // cells give 7.447 points with 112 columns. From 112 cells the page turns landscape (792),
    // starting at 9.5 points and 119 columns, and shrinks down to 6.5 points and 175 columns.
    // Longer lines such as 200 cells keep that last layout and wrap.
    const Case cases[] = {
        {0, true, 9.5, 87},       {87, true, 9.5, 87},     {111, true, 7.447, 112},
        {112, false, 9.5, 119},   {174, false, 6.5, 175},  {200, false, 6.5, 175},
    };
    for (const auto& c : cases) {
        const OutputPDF::Layout layout = OutputPDF::ChooseLayout(c.longest);
        EXPECT_EQ(layout.pageWidth, c.portrait ? 612 : 792) << c.longest;
        // Every font size is the case's size scaled by 0.99.
        EXPECT_NEAR(layout.fontSize, 0.99 * c.size, 0.001) << c.longest;
        EXPECT_EQ(layout.maxColumns, c.columns) << c.longest;
        EXPECT_NEAR(layout.lineHeight, 1.38 * layout.fontSize, 1e-9) << c.longest;
    }
}

TEST(OutputPDF, ParsingColoursTabsOverprintsAndBlankEdges) {
    struct Case { const char* text; std::vector<std::string> lines; };
    // Blank lines at the start and end are dropped, inner ones kept. Tabs move to the next
    // multiple of 8: "abc" plus a tab pads to 8, and "abcdefgh" plus a tab pads to 16. Carriage
    // return overprints, but blanks written over text leave it standing. A lone escape byte or
    // bell vanishes while the characters after it stay. Characters the output cannot show become a
    // near ASCII sign or "?".
    const Case cases[] = {
        {"", {}},
        {"\r\n  \r\n\x1b[31m\x1b[0m\r\n", {}},
        {"\r\n\r\nfirst\r\n\r\nlast\r\n\r\n", {"first", "", "last"}},
        {"abc\tx", {"abc     x"}},
        {"abcdefgh\tx", {"abcdefgh        x"}},
        {"50%\r100%", {"100%"}},
        {"done\r   ", {"done"}},
        {"\x1b[2Kx", {"[2Kx"}},
        {"a\x1b", {"a"}},
        {"a\x1b" "b", {"ab"}},
        {"bell\x07!", {"bell!"}},
        {"caf\xc3\xa9 \xe2\x82\xac \xe2\x86\x92 \xe2\x89\xa5 \xe2\x89\xa4 \xe2\x98\x83",
         {"caf\xc3\xa9 \xe2\x82\xac > > < ?"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = linesOf(c.text);
        EXPECT_EQ(lines, c.lines) << c.text;
        std::int64_t widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, static_cast<std::int64_t>(Strings::CharLength(line)));
        // LongestLine, counted in characters and not bytes, must equal the widest parsed line.
        EXPECT_EQ(OutputPDF::LongestLine(PackedBlocks::Of(c.text)), widest) << c.text;
        // Wrapped narrow, the rows still hold every character that is not a blank at a break, in order.
        std::string wrapped, unwrapped;
        for (const OutputPDF::Row& row : rowsOf(c.text, 6)) wrapped += textOf(row);
        for (const std::string& line : lines) unwrapped += line;
        // Spaces are removed before comparing because a blank at a wrap point may be dropped.
        EXPECT_EQ(Strings::ReplaceAll(wrapped, " ", ""), Strings::ReplaceAll(unwrapped, " ", "")) << c.text;
        EXPECT_EQ(OutputPDF::RowCount(PackedBlocks::Of(c.text), 6), static_cast<std::int64_t>(rowsOf(c.text, 6).size())) << c.text;
    }
}

TEST(OutputPDF, StylesCarryAcrossLinesUntilReset) {
    const std::vector<OutputPDF::Row> rows =
        rowsOf("\x1b[31mr\r\nr\x1b[m d\x1b[1;33my\x1b[4m\x1b[0mz\x1b[100m \x1b[38;5;1mq", 80);
    // Each style reads as the foreground code plus the background code times 1000, plus 1000000
    // for bold: the default is 39 + 49 * 1000.
    const std::int64_t plain = 39 + 49000;
    // Cells in order: the red "r" and the red carried onto the next line, then the space and "d"
    // after the reset, the bold yellow "y", the "z" after the underline and reset, and the space
    // and "q" on the grey background; the 38;5;1 sequence leaves the foreground at the default.
    const std::vector<std::int64_t> expected = {31 + 49000, 31 + 49000, plain, plain,
                                                33 + 49000 + 1000000, plain, 39 + 100000, 39 + 100000};
    std::vector<std::int64_t> styles;
    for (const OutputPDF::Row& row : rows)
        for (std::size_t cell = 0; cell < row.cellStyles.size(); ++cell)
            styles.push_back(row.StyleOf(static_cast<std::int64_t>(cell)));
    EXPECT_EQ(styles, expected);
}

TEST(OutputPDF, ColoursOfCodes) {
    EXPECT_EQ(OutputPDF::ForeColorOf(30), 0x6B7683u);
    EXPECT_EQ(OutputPDF::ForeColorOf(91), 0xFF6B6Bu);
    EXPECT_EQ(OutputPDF::ForeColorOf(90), 0x8D99A6u);
    EXPECT_EQ(OutputPDF::ForeColorOf(37), 0xE6EDF5u);
    // An unknown foreground code gets the same colour as 37, and background 49 the same as 40.
    EXPECT_EQ(OutputPDF::ForeColorOf(12345), 0xE6EDF5u);
    EXPECT_EQ(OutputPDF::BackColorOf(100), 0x3A4655u);
    EXPECT_EQ(OutputPDF::BackColorOf(104), 0x1F4F8Fu);
    EXPECT_EQ(OutputPDF::BackColorOf(40), 0x1B2430u);
    EXPECT_EQ(OutputPDF::BackColorOf(49), 0x1B2430u);
}

TEST(OutputPDF, WrappingAtNinetyColumns) {
    struct Case {
        std::int64_t cells;
        std::vector<std::int64_t> spaces;
        std::vector<std::int64_t> lengths, indents;
    };
    // Continuation rows start 2 cells in, so they hold 88 cells: 200 unbroken cells give 90 + 88 +
    // 22. A space at column 80 ends the first row there, as its last cell. A space at column 60 is
    // too far back, so the row breaks hard at 90. Blanks right after a break are dropped, so 100
    // cells with spaces at 88 to 92 give 90 then 8.
    const Case cases[] = {
        {90, {}, {90}, {0}},
        {100, {}, {90, 10}, {0, 2}},                 // a hard break
        {100, {80}, {80, 20}, {0, 2}},               // up to the space, which stays at the row's end
        {100, {60}, {90, 10}, {0, 2}},               // a space too far back is not used
        {91, {91}, {90, 0}, {0, 2}},                 // the rest is only a space: an empty row
        {200, {}, {90, 88, 22}, {0, 2, 2}},          // continuations have two cells less
        {100, {88, 89, 90, 91, 92}, {90, 8}, {0, 2}},  // the blanks after the break are dropped
        {200, {91, 92, 93}, {90, 88, 19}, {0, 2, 2}},  // also when they come after a hard break
    };
    for (const auto& c : cases) {
        std::vector<std::int64_t> lengths, indents;
        for (const OutputPDF::Row& row : rowsOf(lineOf(c.cells, c.spaces), 90)) {
            lengths.push_back(static_cast<std::int64_t>(row.cellChars.size()));
            indents.push_back(row.indent);
        }
        EXPECT_EQ(lengths, c.lengths) << c.cells;
        EXPECT_EQ(indents, c.indents) << c.cells;
    }
}

TEST(OutputPDF, KindLineTitlesBandsAndBoldTextAreSetInBoldFaces) {
    ProgramRun::TempHome home;
    const std::string file = home.Path() + "/bold.pdf";
    // Capture starts before Generate so any failure message can be shown with the assertion.
    ConsoleOut::BeginCapture(true);
    const bool made = OutputPDF::Generate(file, "metar KTRI", "Command output", {"Run line"}, {"Reports"},
                                          {PackedBlocks::Of("\x1b[1;33mBOLD\x1b[0m plain\r\n")});
    const std::string printed = ConsoleOut::EndCapture();
    ASSERT_TRUE(made) << printed;
    // Maps each text run on page 1 to the font it is set in.
    const std::map<std::string, std::string> fonts = ChartPdfs::FontsOfTexts(file, 1);
    struct Case { const char* text; const char* font; };
    // The title band, the command, the section title and text in bold style use bold faces; plain
    // text, the run line and the page footer use regular ones.
    const Case cases[] = {
        {"QUILLWING  -  COMMAND OUTPUT", "Helvetica-Bold"}, {"metar KTRI", "Courier-Bold"},
        {"Reports", "Helvetica-Bold"}, {"BOLD", "Courier-Bold"}, {" plain", "Courier"},
        {"Run line", "Helvetica"}, {"Page 1 of 1", "Helvetica"},
    };
    for (const Case& c : cases) {
        const auto found = fonts.find(c.text);
        ASSERT_NE(found, fonts.end()) << c.text;
        EXPECT_EQ(found->second, c.font) << c.text;
    }
}

TEST(OutputPDF, FewestPagesNeverPassThePagesOfThePdf) {
    // Short lines, lines of the widest portrait layout (whose pages hold the
    // most rows), and one line wrapped many times on the widest page.
    struct Case { const char* shape; std::string text; std::int64_t atLeast; };
    std::string shortLines, portraitLines;
    for (int i = 0; i < 4000; ++i) shortLines += "KTRI 091153Z\r\n";
    for (int i = 0; i < 3000; ++i) portraitLines += std::string(110, 'x') + "y\r\n";
    // The lower bounds show that FewestPages grows with the text: 4000 short lines need at least
    // 60 pages, 3000 lines of 111 cells at least 46, and one 100000-cell line of coloured pieces
    // at least 7.
    const Case cases[] = {
        {"short lines", shortLines, 60},
        {"lines of 111 cells", portraitLines, 46},
        {"one long line", Strings::ReplaceAll(std::string(100000, 'x'), "xxxxxxxx", "BKN020 \x1b[36mx\x1b[0m"), 7},
    };
    for (const Case& c : cases) {
        const std::int64_t fewest = OutputPDF::FewestPages(PackedBlocks::Of(c.text));
        EXPECT_GE(fewest, c.atLeast) << c.shape;
        ProgramRun::TempHome home;
        const std::string file = home.Path() + "/pages.pdf";
        ConsoleOut::BeginCapture(true);
        const bool made = OutputPDF::Generate(file, "taf KTRI", "Command output", {"Run line"}, {""}, {PackedBlocks::Of(c.text)});
        const std::string printed = ConsoleOut::EndCapture();
        ASSERT_TRUE(made) << printed;
        // FewestPages is a lower bound, so it must never exceed the page count the PDF actually
        // has.
        EXPECT_LE(fewest, ChartPdfs::PageCount(file)) << c.shape;
    }
}

TEST(OutputPDF, APdfOfTooManyPagesIsRefusedWithTheAdviceGiven) {
    std::string lines;
    // 80000 short lines give an estimate of 1569 pages, above the 1500 limit.
    for (int i = 0; i < 80000; ++i) lines += "KTRI\r\n";
    ProgramRun::TempHome home;
    const std::string file = home.Path() + "/long.pdf";
    const std::string advice = "Give --export in place of --pdf to save the output as text.";
    ConsoleOut::BeginCapture(true);
    const bool made = OutputPDF::Generate(file, "taf KTRI", "Command output", {}, {""}, {PackedBlocks::Of(lines)}, advice);
    const std::string printed = ConsoleOut::EndCapture();
    EXPECT_FALSE(made);
    // The warning is wrapped to the screen's width, continuations indented.
    EXPECT_EQ(Strings::ReplaceAll(printed, "\n  ", " "), "The PDF would have 1569 pages, more than the 1500 a PDF may have, so it was not made. " +
                           advice + "\n");
    // A refused PDF leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(OutputPDF, LinesCutByBlockEdgesAreReadWhole) {
    // Numbered lines of colours, tabs, a character of two bytes and an
    // overprinted piece, more than three blocks long: every edge of a block
    // falls somewhere inside a line, its sequences or its characters.
    std::string text = "\r\n\r\n";
    std::vector<std::string> expected;
    // Lines are added until the text is more than three blocks long, so block edges fall at varied
    // points inside lines, escape sequences and multi-byte characters.
    for (int n = 0; text.size() < 3 * PackedBlocks::BlockSize + 4321; ++n) {
        const std::string number = std::to_string(n);
        text += "\x1b[33m50%\r" + number + "\t\x1b[0;36mBKN020\x1b[0m caf\xc3\xa9 \xe2\x86\x92\r\n";
        // Each number overprints the "50%" before it, and the tab pads it to the next multiple of
        // 8, e.g. "7" gets 7 spaces and "10" gets 6.
        expected.push_back(number + std::string(8 - number.size() % 8, ' ') + "BKN020 caf\xc3\xa9 >");
    }
    text += "\r\n  \r\n";
    const PackedBlocks blocks = PackedBlocks::Of(text);
    std::int64_t rows = 0;
    std::size_t line = 0;
    const std::int64_t count = OutputPDF::ForEachRow(blocks, std::int64_t{1} << 40, [&](const OutputPDF::Row& row) {
        ASSERT_LT(line, expected.size());
        EXPECT_EQ(textOf(row), expected[line]) << "line " << line;
        // The last cell is plain because of the reset before " caf"; the first "B" is cyan (36).
        EXPECT_EQ(row.StyleOf(row.cellChars.size() - 1), 39 + 49000) << "line " << line;
        EXPECT_EQ(row.StyleOf(static_cast<std::int64_t>(expected[line].find('B'))), 36 + 49000) << "line " << line;
        ++line;
        ++rows;
    });
    EXPECT_EQ(count, rows);
    EXPECT_EQ(line, expected.size()) << "every line, none doubled";
    // The counts read as the text comes, in pieces that cut sequences and characters, are those of the whole.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100003}}) {
        OutputPDF::ShownLines lines;
        for (std::size_t at = 0; at < text.size(); at += piece) lines.Add(std::string_view(text).substr(at, piece));
        lines.Finish();
        // Line numbers grow, so the last line is the longest.
        EXPECT_EQ(lines.Longest(), static_cast<std::int64_t>(Strings::CharLength(expected.back()))) << piece;
        EXPECT_EQ(lines.FewestPages(), OutputPDF::FewestPages(blocks)) << piece;
    }
    EXPECT_GT(OutputPDF::FewestPages(blocks), 0);
}

TEST(OutputPDF, ACtrlCTypedWhileATextIsReadForAPdfStopsTheReading) {
    PseudoTerminal::Console console(24, 80, false);
    std::string text;
    // Three times RowsPerCheck lines, so every reader passes several cancellation checks.
    for (int n = 0; n < 3 * OutputPDF::RowsPerCheck; ++n) text += "\x1b[36mBKN020\x1b[0m line " + std::to_string(n) + "\r\n";
    const PackedBlocks blocks = PackedBlocks::Of(text);
    struct Case { const char* reader; std::function<void()> read; };
    const Case cases[] = {
        {"LongestLine", [&] { OutputPDF::LongestLine(blocks); }},
        {"FewestPages", [&] { OutputPDF::FewestPages(blocks); }},
        {"RowCount", [&] { OutputPDF::RowCount(blocks, 87); }},
        {"ForEachRow", [&] { OutputPDF::ForEachRow(blocks, 87, [](const OutputPDF::Row&) {}); }},
    };
    for (const Case& c : cases) {
        // Each reader runs once with no key pressed and must finish, then again after Ctrl+C (byte
        // 0x03) is typed and must throw; Acknowledge then reports that the cancel was seen.
        Cancel::Begin();
        EXPECT_NO_THROW(c.read()) << c.reader << " without a key";
        console.Type("\x03");
        EXPECT_THROW(c.read(), CancelledException) << c.reader;
        Cancel::Finish();
        EXPECT_TRUE(Cancel::Acknowledge()) << c.reader;
    }

    // A key typed while the rows are drawn stops them within a few hundred rows.
    Cancel::Begin();
    std::int64_t drawn = 0;
    const std::int64_t typedAt = 10;
    EXPECT_THROW(OutputPDF::ForEachRow(blocks, 87,
                                       [&](const OutputPDF::Row&) {
                                           if (++drawn == typedAt) console.Type("\x03");
                                       }),
                 CancelledException);
    // Cancellation is checked once every RowsPerCheck rows, so the rows drawn after the key can be
    // at most that many.
    EXPECT_LE(drawn, typedAt + OutputPDF::RowsPerCheck);
    Cancel::Finish();
    EXPECT_TRUE(Cancel::Acknowledge());
}
