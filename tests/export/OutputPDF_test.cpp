#include "export/OutputPDF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "console/ConsoleOut.h"
#include "support/ChartPdfs.h"
#include "support/ProgramRun.h"

namespace {

// The cells of a parsed section as text, one string per line.
std::vector<std::string> linesOf(const OutputPDF::Section& section) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < section.lineStarts.size(); ++i) {
        std::string line;
        for (std::int64_t c = 0; c < section.lineLengths[i]; ++c) line += section.Character(section.lineStarts[i] + c);
        lines.push_back(line);
    }
    return lines;
}

// A parsed line of n cells, "x" everywhere but the given columns (1-based), which hold spaces.
OutputPDF::Section lineOf(std::int64_t n, const std::vector<std::int64_t>& spaces) {
    std::string text(n, 'x');
    for (std::int64_t column : spaces) text[column - 1] = ' ';
    std::int64_t longest = 0;
    return OutputPDF::ParseSection(text, longest);
}

}  // namespace

TEST(OutputPDF, LayoutFromTheLongestLine) {
    struct Case { std::int64_t longest; bool portrait; double size; std::int64_t columns; };
    const Case cases[] = {
        {0, true, 9.5, 87},       {87, true, 9.5, 87},     {111, true, 7.447, 112},
        {112, false, 9.5, 119},   {174, false, 6.5, 175},  {200, false, 6.5, 175},
    };
    for (const auto& c : cases) {
        const OutputPDF::Layout layout = OutputPDF::ChooseLayout(c.longest);
        EXPECT_EQ(layout.pageWidth, c.portrait ? 612 : 792) << c.longest;
        EXPECT_NEAR(layout.fontSize, 0.99 * c.size, 0.001) << c.longest;
        EXPECT_EQ(layout.maxColumns, c.columns) << c.longest;
        EXPECT_NEAR(layout.lineHeight, 1.38 * layout.fontSize, 1e-9) << c.longest;
    }
}

TEST(OutputPDF, ParsingColoursTabsOverprintsAndBlankEdges) {
    struct Case { const char* text; std::vector<std::string> lines; };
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
        std::int64_t longest = -1;
        const OutputPDF::Section section = OutputPDF::ParseSection(c.text, longest);
        EXPECT_EQ(linesOf(section), c.lines) << c.text;
        std::int64_t widest = 0;
        for (std::int64_t length : section.lineLengths) widest = std::max(widest, length);
        EXPECT_EQ(longest, widest) << c.text;
        // The walks that keep no cells find what parsing and wrapping find.
        EXPECT_EQ(OutputPDF::LongestLine(c.text), longest) << c.text;
        OutputPDF::Section wrapped = section;
        OutputPDF::WrapLines(wrapped, 6);
        EXPECT_EQ(OutputPDF::RowCount(c.text, 6), static_cast<std::int64_t>(wrapped.viewStart.size())) << c.text;
    }
}

TEST(OutputPDF, StylesCarryAcrossLinesUntilReset) {
    std::int64_t longest = 0;
    const OutputPDF::Section section =
        OutputPDF::ParseSection("\x1b[31mr\r\nr\x1b[m d\x1b[1;33my\x1b[4m\x1b[0mz\x1b[100m \x1b[38;5;1mq", longest);
    const std::int64_t plain = 39 + 49000;
    const std::vector<std::int64_t> expected = {31 + 49000, 31 + 49000, plain, plain,
                                                33 + 49000 + 1000000, plain, 39 + 100000, 39 + 100000};
    std::vector<std::int64_t> styles;
    for (std::size_t cell = 0; cell < section.cellStyles.size(); ++cell)
        styles.push_back(section.StyleOf(static_cast<std::int64_t>(cell)));
    EXPECT_EQ(styles, expected);
}

TEST(OutputPDF, ColoursOfCodes) {
    EXPECT_EQ(OutputPDF::ForeColorOf(30), 0x6B7683u);
    EXPECT_EQ(OutputPDF::ForeColorOf(91), 0xFF6B6Bu);
    EXPECT_EQ(OutputPDF::ForeColorOf(90), 0x8D99A6u);
    EXPECT_EQ(OutputPDF::ForeColorOf(37), 0xE6EDF5u);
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
    const Case cases[] = {
        {90, {}, {90}, {0}},
        {100, {}, {90, 10}, {0, 2}},                 // a hard break
        {100, {80}, {80, 20}, {0, 2}},               // up to the space, which stays at the row's end
        {100, {60}, {90, 10}, {0, 2}},               // a space too far back is not used
        {91, {91}, {90, 0}, {0, 2}},                 // the rest is only a space: an empty row
        {200, {}, {90, 88, 22}, {0, 2, 2}},          // continuations have two cells less
    };
    for (const auto& c : cases) {
        OutputPDF::Section section = lineOf(c.cells, c.spaces);
        OutputPDF::WrapLines(section, 90);
        EXPECT_EQ(section.viewLength, c.lengths) << c.cells;
        EXPECT_EQ(section.viewIndent, c.indents) << c.cells;
    }
}

TEST(OutputPDF, KindLineTitlesBandsAndBoldTextAreSetInBoldFaces) {
    ProgramRun::TempHome home;
    const std::string file = home.Path() + "/bold.pdf";
    ConsoleOut::BeginCapture(true);
    const bool made = OutputPDF::Generate(file, "metar KTRI", "Command output", {"Run line"}, {"Reports"},
                                          {"\x1b[1;33mBOLD\x1b[0m plain\r\n"});
    const std::string printed = ConsoleOut::EndCapture();
    ASSERT_TRUE(made) << printed;
    const std::map<std::string, std::string> fonts = ChartPdfs::FontsOfTexts(file, 1);
    struct Case { const char* text; const char* font; };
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
