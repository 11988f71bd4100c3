/*
 * Tests the raw bulletin helpers. FilterBlocks splits text at runs of hyphens, keeps each distinct
 * block that mentions a term, and ends every kept block with a 22-hyphen line. PrintRaw writes
 * text to the console and colours its heading lines. Both take CR, CR LF and CR CR LF as single
 * line ends. Console capture collects the printed text for the checks.
 */
#include <gtest/gtest.h>

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "net/WebData.h"

namespace {

// The separator FilterBlocks writes after each kept block.
const std::string dashes(22, '-');

// Turns CR LF into LF so the expected texts need only plain line ends.
std::string lf(const std::string& text) { return Strings::ReplaceAll(text, "\r\n", "\n"); }

TEST(WebDataRaw, FilterBlocksKeepsTheBlocksThatMentionATerm) {
    struct Case {
        const char* name;
        std::string raw;
        std::vector<std::string> terms;
        std::string expected;
    };
    // Blocks are trimmed, compared without regard to letter case, and kept once in their first
    // form. Terms match in any case, and with no terms every non-blank block is kept. A run of 30
    // hyphens splits as a 22-hyphen separator, with the other 8 beginning the next block, and a
    // separator need not stand on its own line.
    const Case cases[] = {
        {"one block mentions ice", "A turb\n" + dashes + "\nB Ice here\n" + dashes + "\n", {"ICE"},
         "B Ice here\n" + dashes},
        {"identical blocks once", "SAME\n" + dashes + "\nSAME\n", {}, "SAME\n" + dashes},
        {"blocks differing only in letter case once, first form kept", "Same ice\n" + dashes + "\nSAME ICE\n" + dashes +
         "\nsame ice", {"ICE"}, "Same ice\n" + dashes},
        {"no terms takes all", "A\r\n" + dashes + "\r\nB", {}, "A\n" + dashes + "\nB\n" + dashes},
        {"nothing matches", "A\n" + dashes + "\nB", {"TS"}, ""},
        {"only blanks", " \n" + dashes + "\n\n", {}, ""},
        {"first term that hits decides", "CONVECTIVE SIGMET\n" + dashes + "\nTURB", {"xyz", "turb"}, "TURB\n" + dashes},
        {"a longer run of hyphens", "A\n" + std::string(30, '-') + "\nB", {}, "A\n" + dashes + "\n--------\nB\n" + dashes},
        {"separator inside a line", "A" + dashes + "B", {}, "A\n" + dashes + "\nB\n" + dashes},
        {"carriage returns alone", "A\rline\r" + dashes + "\rB", {"line"}, "A\nline\n" + dashes},
        {"bulletin line ends CR CR LF", "A\r\r\nB\r\r\n" + dashes + "\r\r\nC", {}, "A\nB\n" + dashes + "\nC\n" + dashes},
    };
    for (const auto& c : cases) {
        std::string filtered = WebData::FilterBlocks(c.raw, c.terms);
        EXPECT_EQ(lf(filtered), c.expected) << c.name;
        // The comparison above normalises line ends, so this separately checks that no CR is left
        // at all.
        if (!filtered.empty()) {
            EXPECT_EQ(filtered.find('\r'), std::string::npos) << c.name << ": console line ends";
        }
    }
}

TEST(WebDataRaw, PrintRawColoursTheHeadingLines) {
    ConsoleOut::BeginCapture(true);
    WebData::PrintRaw("Hazard: ICE\nText\n  Type: indented\r\nCWA -\ntype: lower\nCWA-1\n");
    // Read back raw, so the colour escape codes stay in the captured text.
    std::string printed = ConsoleOut::EndCaptureRaw();
    auto lines = Strings::Split(lf(printed), '\n');
    struct Case { std::size_t line; const char* text; bool cyan; };
    // Here the lines starting with a word and a colon, in any letter case, and "CWA -" are
    // coloured. The indented line, plain text and CWA-1 are not.
    const Case cases[] = {
        {0, "Hazard: ICE", true}, {1, "Text", false}, {2, "  Type: indented", false}, {3, "CWA -", true},
        {4, "type: lower", true}, {5, "CWA-1", false}, {6, "", false},
    };
    ASSERT_EQ(lines.size(), 8u) << printed;
    for (const auto& c : cases) {
        EXPECT_EQ(ConsoleOut::StripColors(lines[c.line]), c.text) << c.line;
        EXPECT_EQ(lines[c.line].find("\x1b[36;") != std::string::npos, c.cyan) << c.line << ": " << lines[c.line];
        // The colour ends before the line end: the next line starts plain.
        if (!c.cyan) {
            EXPECT_EQ(lines[c.line].find('\x1b'), std::string::npos) << c.line << ": " << lines[c.line];
        }
    }
    EXPECT_EQ(lines[7], "");
}

TEST(WebDataRaw, PrintRawTakesBulletinLineEndsAsOne) {
    ConsoleOut::BeginCapture(true);
    // The trailing CR after CR LF makes an empty line, and a line end is added after LAST.
    WebData::PrintRaw("000\r\r\nFXUS64 KMRX 091130\r\r\n\r\r\nTEXT\r\n\rLAST");
    EXPECT_EQ(lf(ConsoleOut::EndCapture()), "000\nFXUS64 KMRX 091130\n\nTEXT\n\nLAST\n");
}

}  // namespace
