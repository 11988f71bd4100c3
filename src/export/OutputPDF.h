#pragma once
// OutputPDF: captured console output written as a PDF: a header band, one
// terminal-style section per captured text (colours kept, lines wrapped), a
// footer on every page and an outline, with the FAA chart PDFs queued during
// the run appended at its end.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/PackedBlocks.h"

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

// One row of captured text as drawn: its cells (a character and a style code
// each) and the cells it is indented by. A style code is foreground + 1000 x
// background + 1000000 x bold (SGR codes). A cell keeps its character as the
// one code point drawn (SafeCharacter) and its style packed.
struct Row {
    std::u16string cellChars;
    std::vector<std::uint16_t> cellStyles;
    std::int64_t indent = 0;

    // The character drawn for a cell (UTF-8), and its style code.
    std::string Character(std::int64_t cell) const;
    std::int64_t StyleOf(std::int64_t cell) const;
};

// The most pages of captured text one PDF may have: the document is held in
// memory until it is written, and this many pages of the densest text keep it
// under 100 MB.
inline constexpr std::int64_t MaxPages = 1500;

// What a refused PDF advises when the command line without --pdf saves its output as text.
inline constexpr const char* LeaveOutPdf = "Leave out --pdf to save the output as text.";

// Writes the PDF; false after a yellow message (no file given: false,
// silently), also when it would have more than MaxPages pages of its own,
// said with textAdvice. Each section's text is read a block at a time and
// let go once it is drawn: hand them over (std::move).
bool Generate(const std::optional<std::string>& file, const std::string& title, const std::string& kind,
              const std::vector<std::string>& headerLines, const std::vector<std::string>& sectionTitles,
              std::vector<PackedBlocks> sectionTexts, const std::string& textAdvice = LeaveOutPdf);
// The refusal of a PDF of more than MaxPages pages (at least that many when
// counted before all of it was there), ending in the advice on saving it as text.
std::string TooManyPages(std::int64_t pages, bool atLeast, const std::string& textAdvice);
// Looks for Ctrl+C at each page of a PDF being made (this writer's or the
// manual's) and right before its file is written: a key typed while it is
// made stops it before any file is touched (CancelledException).
void CheckMaking();
// Appends every queued chart to the document, with its outline entries,
// following the references of restricted charts on the way.
void ImportAttachments(Pdf& pdf);
// The pages of a chart file to take: all of them, or for an airport (onlyFor)
// page 1 and the pages that mention "(onlyFor)"; found and the airport's text.
std::vector<std::int64_t> PagesToImport(const std::string& file, std::int64_t pageCount, const std::string& onlyFor,
                                        bool& found, std::string& text);
// "Run 2026-11-04 16:59Z (2026-11-04 11:59 on the computer that made it)".
std::string RunLine();

// Rows of captured text made between two looks for Ctrl+C: a small part of a
// second of work on a slow machine, and the look costs next to nothing.
inline constexpr std::int64_t RowsPerCheck = 256;
// Portrait up to 111 cells, landscape beyond, the type no smaller than 6.5 pt.
Layout ChooseLayout(std::int64_t longest);
// Hands each row of a captured text to visit in order (its lines from the
// first that is not blank to the last, each wrapped into rows of at most
// maxColumns cells, continuations indented by 2), holding one block and one
// row's cells at a time, so that a line of megabytes takes no more; the rows.
// It looks for Ctrl+C at every block it reads and every RowsPerCheck rows.
std::int64_t ForEachRow(const PackedBlocks& text, std::int64_t maxColumns, const std::function<void(const Row&)>& visit);
// The rows ForEachRow makes of a captured text.
std::int64_t RowCount(const PackedBlocks& text, std::int64_t maxColumns);
// The widest line of a captured text in cells; like FewestPages, it looks for
// Ctrl+C at every block it reads.
std::int64_t LongestLine(const PackedBlocks& text);
// The fewest pages of the PDF that a captured text fills whatever the layout
// and whatever else the PDF holds: the sum over the texts of a PDF is at most
// its pages, known before all of them are there.
std::int64_t FewestPages(const PackedBlocks& text);

// The shown lines of a captured text read as it comes, piece by piece (a
// character or colour sequence cut between two pieces is read whole): which
// lines show, and what they fill, without keeping the text.
class ShownLines {
public:
    // Reads the next piece of the text.
    void Add(std::string_view piece);
    // Reads the end of the text: its last line needs no line end.
    void Finish();
    // The fewest pages, as FewestPages counts them, of the lines read so far.
    std::int64_t FewestPages() const;
    // The widest line read so far in cells.
    std::int64_t Longest() const { return longest; }
    // Where the first shown line begins and the last one ends (npos and 0
    // when none shows), and the parts of overprinted lines that do not show,
    // in order: what a second reading draws.
    std::size_t From() const { return from; }
    std::size_t To() const { return to; }
    const std::vector<std::pair<std::size_t, std::size_t>>& Hidden() const { return hidden; }

private:
    void read(std::string_view whole);
    void endPiece(std::size_t at);
    void endLine(std::size_t at);

    // A character or sequence cut at the end of the last piece, read with the next.
    std::string held;
    // Bytes read, where the line and its piece since the last CR begin, and the last CR.
    std::size_t position = 0, lineStart = 0, pieceStart = 0, lastCr = std::string_view::npos;
    // The line's and the piece's cells; the last shown piece of the line and its cells.
    std::int64_t lineCells = 0, pieceCells = 0, shownCells = -1;
    std::size_t shownBegin = 0, shownEnd = 0;
    bool pieceShown = false;
    std::size_t from = std::string_view::npos, to = 0;
    std::vector<std::pair<std::size_t, std::size_t>> hidden;
    // The rows of the shown lines at the widest layout, those of the blank
    // lines since the last shown line (counted once a shown line follows),
    // and the widest lines of both.
    std::int64_t rows = 0, blankRows = 0, longest = 0, blankLongest = 0;
};

// The RGB colour (0xRRGGBB) drawn for an SGR foreground / background code.
std::uint32_t ForeColorOf(std::int64_t code);
std::uint32_t BackColorOf(std::int64_t code);
// The character drawn for one character (UTF-8): itself when the WinAnsi fonts have it, else a stand-in.
std::string SafeCharacter(std::string_view character);

}  // namespace OutputPDF
