#pragma once
// TextUtil: text layout for the console: width and wrapping, padding, aligned
// tables, definition lists and number formats.

#include <cstdint>
#include <string>
#include <vector>

namespace TextUtil {

// The width for wrapped output, 50 to 100 (100 while a capture is open).
std::int64_t ConsoleWidth();
// The window's width as ConsoleWidth counts it, without its limits; 0 while a
// capture is open or when standard output is not a terminal.
std::int64_t WindowWidth();
// Length in characters without colour sequences.
std::int64_t VisibleLength(const std::string& text);
// The text with its long plain lines wrapped, lines joined with CR LF.
std::string WrapProse(const std::string& text, std::int64_t width);
// WrapProse for messages: runs of blanks do not keep a long line whole, and
// stay as they are where the line is not broken.
std::string WrapMessage(const std::string& text, std::int64_t width);
// The line broken at blanks into lines of at most width visible characters,
// each after the first beginning with the prefix; runs of blanks stay where
// the line is not broken. A word longer than the room stands alone.
std::vector<std::string> BreakAtBlanks(const std::string& line, std::int64_t width, const std::string& prefix);
// The line broken at blanks into lines that fit the window, each after the
// first indented two blanks more than the line; the line alone when it fits
// or there is no window (WindowWidth 0). Colour sequences take no room.
std::vector<std::string> FitToWindow(const std::string& line);
// Writes the line with ConsoleOut::WriteLine as FitToWindow breaks it.
void WriteLineFitted(const std::string& line);
// The same, the lines after the first beginning at the column continuedAt
// (a hanging indent: the text of a labelled row goes on under its value).
void WriteLineFitted(const std::string& line, std::int64_t continuedAt);
// One line written word by word and broken at its gaps as FitToWindow breaks
// a line, each screen line written as soon as it is full, so that a line of
// any length is never held whole (a raw report of megabytes): without a
// window it stays one line, written in pieces without being measured.
class FittedLine {
public:
    // The line begins where the cursor stands.
    FittedLine();
    // The same, the lines after the first beginning at the column continuedAt.
    explicit FittedLine(std::int64_t continuedAt);
    // The rest of the line takes at most so many characters: when they fit on
    // the row, nothing of it is measured or broken.
    void Expect(std::int64_t characters);
    // A word after the gap (blanks, which may be coloured) that parts it from
    // the word before: the gaps before the first word are the line's indent,
    // the lines after the first begin two blanks further in, and a gap where
    // the line breaks is dropped. Gaps and words may hold colour sequences.
    void Add(const std::string& gap, const std::string& word);
    // Writes the rest of the line and ends it.
    void End();

private:
    // Counts the word on the row; true when it went on the next row instead,
    // written there after the row before was ended.
    bool wentOnNextRow(const std::string& gap, const std::string& word);

    std::int64_t width;
    std::int64_t used;
    // Where the lines after the first begin; below 0: two blanks in from the first word.
    std::int64_t continuedAt = -1;
    std::string prefix;
    std::string pending;
    bool started = false;
};
// The text's words gathered into lines of at most width characters.
std::vector<std::string> WrapWords(const std::string& text, std::int64_t width);
// Writes the text wrapped to the console width, uncoloured, ended by one line end.
void PrintWrapped(const std::string& text);
// The text wrapped to the console width: the first line keeps its leading
// blanks, the lines after it are indented by indent blanks.
std::string WrapHanging(const std::string& text, std::int64_t indent);
// The text padded with blanks in front / after it to the width (unchanged when longer).
std::string PadLeft(const std::string& text, std::int64_t width);
std::string PadRight(const std::string& text, std::int64_t width);

// The cells joined with Tab.
std::string Row(const std::vector<std::string>& cells);
template <typename... Cells>
std::string Row(const Cells&... cells) {
    return Row(std::vector<std::string>{std::string(cells)...});
}
// One aligned line per Tab-separated row; alignSpec has L or R per column.
std::vector<std::string> AlignColumns(const std::vector<std::string>& rows, const std::string& alignSpec,
                                      std::int64_t gap);
// Prints the bold header row and the rows, aligned.
void PrintTable(const std::string& header, const std::vector<std::string>& rows, const std::string& alignSpec);
// Widens the column widths to one row's cells: a table too long to hold is
// measured a row at a time, then printed with AlignRow and PrintTableHeader.
void WidenColumns(std::vector<std::int64_t>& widths, const std::vector<std::string>& cells);
// One row's cells aligned at the widths, as AlignColumns lays out each row.
std::string AlignRow(const std::vector<std::string>& cells, const std::vector<std::int64_t>& widths,
                     const std::string& alignSpec, std::int64_t gap);
// Prints an aligned header line as PrintTable does, bold.
void PrintTableHeader(const std::string& line);
// Prints each term with its definition, definitions wrapped beside the terms.
void PrintDefinitions(const std::vector<std::string>& terms, const std::vector<std::string>& definitions);
// One bold cyan line ended by a line end.
void Heading(const std::string& text);

// The value rounded to the decimals (halves away from zero), grouped with commas.
std::string Fixed(double value, std::int64_t decimals);
// The value written through a format mask such as "###,###,##0.0" or "00": "0"
// a digit always written, "#" one written only when significant, "," grouping
// by three, "." the point. An exact half rounds to the even digit (144.5 -> 144).
std::string Masked(double value, const std::string& mask);
// The number in the text grouped with commas; other texts unchanged.
std::string WithCommas(const std::string& text);
// How far a line passes the longest the program takes: "8,001 characters;
// the program takes at most 8,000".
std::string OverLongLine(const std::string& line);
// A direction as three digits 000 to 359.
std::string Bearing(double degrees);

}  // namespace TextUtil
