#pragma once
// OutputPDF: captured console output written as a PDF: a header band, one
// terminal-style section per captured text (colours kept, lines wrapped), a
// footer on every page and an outline, with the FAA chart PDFs queued during
// the run appended at its end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Pdf;

namespace OutputPDF {

// The last line of every page's footer, in every PDF the program makes.
inline constexpr const char* FooterDisclaimer = "Information from this software is not for flight planning or navigation.";

// Page and type size of one document, chosen from its longest line.
struct Layout {
    double pageWidth = 612, pageHeight = 792, textWidth = 496;
    double marginX = 46, topMargin = 46, bottomMargin = 60;
    double fontSize = 9.405, cellWidth = 0.6 * 9.405, lineHeight = 1.38 * 9.405;
    std::int64_t maxColumns = 87;
};

// One section of captured text as a grid of cells (a character and a style
// code each), its lines, and the rows the lines wrap into. A style code is
// foreground + 1000 x background + 1000000 x bold (SGR codes). A cell takes
// four bytes, its character kept as the one code point drawn (SafeCharacter)
// and its style packed, so that a capture of megabytes is held once.
struct Section {
    std::u16string cellChars;
    std::vector<std::uint16_t> cellStyles;
    std::vector<std::int64_t> lineStarts, lineLengths;
    std::vector<std::int64_t> viewStart, viewLength, viewIndent;

    // The character drawn for a cell (UTF-8), and its style code.
    std::string Character(std::int64_t cell) const;
    std::int64_t StyleOf(std::int64_t cell) const;
};

// The most pages of captured text one PDF may have: the document is held in
// memory until it is written, and this many pages of the densest text keep it
// under 100 MB.
inline constexpr std::int64_t MaxPages = 1500;

// Writes the PDF; false after a yellow message (no file given: false,
// silently), also when it would have more than MaxPages pages of its own.
// Each section's text is let go once it is drawn: hand them over (std::move).
bool Generate(const std::optional<std::string>& file, const std::string& title, const std::string& kind,
              const std::vector<std::string>& headerLines, const std::vector<std::string>& sectionTitles,
              std::vector<std::string> sectionTexts);
// Appends every queued chart to the document, with its outline entries,
// following the references of restricted charts on the way.
void ImportAttachments(Pdf& pdf);
// The pages of a chart file to take: all of them, or for an airport (onlyFor)
// page 1 and the pages that mention "(onlyFor)"; found and the airport's text.
std::vector<std::int64_t> PagesToImport(const std::string& file, std::int64_t pageCount, const std::string& onlyFor,
                                        bool& found, std::string& text);
// "Run 2026-11-04 16:59Z (2026-11-04 11:59 on the computer that made it)".
std::string RunLine();

// Portrait up to 111 cells, landscape beyond, the type no smaller than 6.5 pt.
Layout ChooseLayout(std::int64_t longest);
// The cells of a captured text; longest is its widest line in cells.
Section ParseSection(const std::string& text, std::int64_t& longest);
// The widest line of a captured text in cells, as ParseSection finds it, without keeping the cells.
std::int64_t LongestLine(const std::string& text);
// Wraps the parsed lines into rows of at most maxColumns cells (continuations indented by 2).
void WrapLines(Section& section, std::int64_t maxColumns);
// The rows WrapLines would make of a captured text, holding one line's cells at a time.
std::int64_t RowCount(const std::string& text, std::int64_t maxColumns);
// The RGB colour (0xRRGGBB) drawn for an SGR foreground / background code.
std::uint32_t ForeColorOf(std::int64_t code);
std::uint32_t BackColorOf(std::int64_t code);
// The character drawn for one character (UTF-8): itself when the WinAnsi fonts have it, else a stand-in.
std::string SafeCharacter(std::string_view character);

}  // namespace OutputPDF
