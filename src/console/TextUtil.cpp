#include "console/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/Regex.h"
#include "common/Strings.h"
#include "common/TypedText.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/Headings.h"
#include "console/ShellFormat.h"
#include "platform/Terminal.h"

namespace TextUtil {
namespace {

constexpr std::int64_t narrowestWidth = 50;
constexpr std::int64_t widestWidth = 100;
// A fitted line is written in pieces of this size, so that no copy of a long line is made.
constexpr std::size_t pieceSize = 65536;
// Words laid out, or rows written, between two looks for Ctrl+C: a line of
// megabytes (a report's remarks) takes seconds to lay out and write.
constexpr std::size_t piecesPerLook = 1024;

std::int64_t charLength(const std::string& text) { return static_cast<std::int64_t>(Strings::CharLength(text)); }

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

// The non-empty pieces of the text between single blanks.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// One word of a line and the blanks that stand before it.
struct Spaced {
    std::string gap;
    std::string word;
};

// The words of a trimmed text, each with the run of blanks before it kept, so
// that a line left unbroken reads as it was typed.
std::vector<Spaced> spacedWordsOf(const std::string& body) {
    std::vector<Spaced> pieces;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t wordStart = body.find_first_not_of(' ', start);
        if (wordStart == std::string::npos) break;
        std::size_t wordEnd = body.find(' ', wordStart);
        if (wordEnd == std::string::npos) wordEnd = body.size();
        pieces.push_back({body.substr(start, wordStart - start), body.substr(wordStart, wordEnd - wordStart)});
        start = wordEnd;
    }
    return pieces;
}

using Measure = std::int64_t (*)(const std::string&);

// Whether a word no longer fits after its gap on a line of width characters
// of which used are taken: it then begins the next line.
bool breaksBefore(std::int64_t used, std::int64_t gapLength, std::int64_t wordLength, std::int64_t width) {
    return used + gapLength + wordLength > width;
}

// The words gathered into lines of at most width characters, counting the
// firstUsed characters before the first line and nextUsed before each other one.
std::vector<std::string> gatherWords(const std::vector<Spaced>& words, std::int64_t width, std::int64_t firstUsed,
                                     std::int64_t nextUsed, Measure measure) {
    std::vector<std::string> lines(1);
    std::int64_t used = firstUsed;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i % piecesPerLook == piecesPerLook - 1) Cancel::Check();
        std::int64_t gapLength = charLength(words[i].gap);
        std::int64_t wordLength = measure(words[i].word);
        if (i == 0) {
            lines.back() = words[i].word;
            used += wordLength;
        } else if (breaksBefore(used, gapLength, wordLength, width)) {
            lines.push_back(words[i].word);
            used = nextUsed + wordLength;
        } else {
            lines.back() += words[i].gap;
            lines.back() += words[i].word;
            used += gapLength + wordLength;
        }
    }
    return lines;
}

// Aligned columns and tables are laid out already: breaking them would scramble them.
bool isLaidOut(const std::string& line, std::int64_t width, bool runsKeepWhole) {
    if (charLength(line) <= width) return true;
    if (line.find('\t') != std::string::npos) return true;
    static const Regex columns("\\S {2,}\\S");
    return runsKeepWhole && columns.IsMatch(line);
}

// The line's leading white space and its text without white space at either end.
void splitIndent(const std::string& line, std::string& indent, std::string& body) {
    std::size_t bodyStart = 0;
    while (bodyStart < line.size() && isWhite(line[bodyStart])) ++bodyStart;
    std::size_t bodyEnd = line.size();
    while (bodyEnd > bodyStart && isWhite(line[bodyEnd - 1])) --bodyEnd;
    indent = line.substr(0, bodyStart);
    body = line.substr(bodyStart, bodyEnd - bodyStart);
}

// One long line broken at blanks into lines of at most width characters; the
// lines after the first begin with the prefix.
std::vector<std::string> breakLine(const std::string& indent, const std::string& body, const std::string& prefix,
                                   std::int64_t width, Measure measure) {
    std::vector<std::string> lines =
        gatherWords(spacedWordsOf(body), width, charLength(indent), charLength(prefix), measure);
    lines.front().insert(0, indent);
    for (std::size_t i = 1; i < lines.size(); ++i) lines[i].insert(0, prefix);
    return lines;
}

// One long line broken at blanks; continuation lines stand under the text, not the bullet.
std::string wrapLine(const std::string& line, std::int64_t width) {
    std::string indent;
    std::string body;
    splitIndent(line, indent, body);
    std::string prefix = indent.empty() ? "  " : indent;
    if (body.rfind("- ", 0) == 0) prefix = indent + "  ";
    return Strings::Join(breakLine(indent, body, prefix, width, charLength), ConsoleOut::LineEnd);
}

// The text's long lines wrapped; with runsKeepWhole, lines with runs of
// blanks count as laid out and stay whole.
std::string wrapText(const std::string& text, std::int64_t width, bool runsKeepWhole) {
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != '\r') plain += c;
    std::vector<std::string> lines = Strings::Split(plain, '\n');
    for (std::string& line : lines)
        if (!isLaidOut(line, width, runsKeepWhole)) line = wrapLine(line, width);
    return Strings::Join(lines, ConsoleOut::LineEnd);
}

// Blanks added in front of or after the text until it is width characters long.
std::string pad(const std::string& text, std::int64_t width, bool inFront) {
    std::int64_t missing = width - charLength(text);
    if (missing <= 0) return text;
    std::string blanks(static_cast<std::size_t>(missing), ' ');
    return inFront ? blanks + text : text + blanks;
}

// The fill a cell needs so that its visible text reaches the column width.
std::int64_t cellWidth(const std::string& cell, std::int64_t columnWidth) {
    return columnWidth + charLength(cell) - VisibleLength(cell);
}

// Plain decimal numbers only: an exponent or grouping would be mangled by regrouping.
bool isPlainNumber(const std::string& text) {
    // Digits, then a point with more digits: no two repeats can share a digit, so a long cell stays linear.
    static const Regex number("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$");
    return number.IsMatch(text);
}

// Rounds halves away from zero, as pilots expect of printed figures.
double roundHalfAway(double value) { return std::round(value); }

// A value the integer form cannot hold (not a number, infinite, or past 64 bits)
// still gets a readable text rather than an undefined conversion.
std::string fixedOutOfRange(double value, std::int64_t decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // No figure the program prints needs more decimals; the bound keeps the text finite.
    int places = static_cast<int>(std::clamp<std::int64_t>(decimals, 0, 100));
    // The largest double has 309 digits: with sign, point and decimals it fits.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    std::string text = buffer;
    if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
    return WithCommas(text);
}

// Each term on a line of its own, its definition under it four blanks in,
// wrapped to the window.
void printDefinitionsUnderTerms(const std::vector<std::string>& terms, const std::vector<std::string>& definitions,
                                std::int64_t window) {
    const std::string indent = "    ";
    for (std::size_t i = 0; i < terms.size(); ++i) {
        ConsoleOut::WriteLine("  " + terms[i]);
        const std::string definition = i < definitions.size() ? definitions[i] : "";
        if (definition.empty()) continue;
        for (const std::string& line : WrapWords(definition, window - charLength(indent)))
            ConsoleOut::WriteLine(indent + line);
    }
}

}  // namespace

std::int64_t WindowWidth() {
    if (ConsoleOut::Capturing) return 0;
    // Asked on every call so that a resized window counts at once.
    int columns = Terminal::WindowWidth();
    if (columns <= 0) return 0;
    // Two columns fewer than the window keeps the cursor off the last column.
    return std::max<std::int64_t>(static_cast<std::int64_t>(columns) - 2, 1);
}

std::int64_t ConsoleWidth() {
    std::int64_t width = WindowWidth();
    if (width == 0) return widestWidth;
    return std::clamp(width, narrowestWidth, widestWidth);
}

std::int64_t VisibleLength(const std::string& text) {
    // Counted where it stands, without a stripped copy: every word of a fitted line is measured.
    std::int64_t length = 0;
    std::size_t counted = 0;
    for (std::size_t escape = text.find('\x1b'); escape != std::string::npos; escape = text.find('\x1b', escape + 1)) {
        const std::size_t sequence = ConsoleOut::ColourSequenceLength(text, escape);
        if (sequence == 0) continue;
        length += static_cast<std::int64_t>(Strings::CharLength(std::string_view(text).substr(counted, escape - counted)));
        counted = escape + sequence;
    }
    return length + static_cast<std::int64_t>(Strings::CharLength(std::string_view(text).substr(counted)));
}

std::string WrapProse(const std::string& text, std::int64_t width) { return wrapText(text, width, true); }

std::string WrapMessage(const std::string& text, std::int64_t width) { return wrapText(text, width, false); }

namespace {

void writePieces(const std::vector<std::string>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i % piecesPerLook == piecesPerLook - 1) Cancel::Check();
        ConsoleOut::WriteLine(pieces[i]);
    }
}

}  // namespace

void WriteLineFitted(const std::string& line) { writePieces(FitToWindow(line)); }

void WriteLineFitted(const std::string& line, std::int64_t continuedAt) {
    const std::int64_t width = WindowWidth();
    // Without a window the line goes out as it is, not through a list of one.
    if (width == 0) {
        ConsoleOut::WriteLine(line);
        return;
    }
    const std::string under(static_cast<std::size_t>(std::max<std::int64_t>(continuedAt, 0)), ' ');
    writePieces(BreakAtBlanks(line, width, under));
}

FittedLine::FittedLine() : width(WindowWidth()), used(ConsoleOut::CursorColumn()) {}

FittedLine::FittedLine(std::int64_t continuedAt) : FittedLine() { this->continuedAt = continuedAt; }

void FittedLine::Expect(std::int64_t characters) {
    if (width > 0 && used + characters <= width) width = 0;
}

void FittedLine::Add(const std::string& gap, const std::string& word) {
    // Without a window, or when the rest fits, the words go on as they come.
    if (width > 0 && wentOnNextRow(gap, word)) return;
    pending += gap;
    // A word of megabytes is written as it is rather than copied in.
    if (word.size() >= pieceSize) {
        ConsoleOut::Write(pending);
        ConsoleOut::Write(word);
        pending.clear();
        return;
    }
    pending += word;
    if (pending.size() >= pieceSize) {
        ConsoleOut::Write(pending);
        pending.clear();
    }
}

bool FittedLine::wentOnNextRow(const std::string& gap, const std::string& word) {
    const std::int64_t gapLength = VisibleLength(gap), wordLength = VisibleLength(word);
    if (!started && word.empty()) {
        used += gapLength;
        return false;
    }
    if (!started) {
        started = true;
        const std::int64_t indent = continuedAt >= 0 ? continuedAt : used + gapLength + 2;
        prefix = std::string(static_cast<std::size_t>(indent), ' ');
    } else if (breaksBefore(used, gapLength, wordLength, width)) {
        // Blanks that end the line are no word to carry over.
        if (word.empty()) return true;
        ConsoleOut::WriteLine(pending);
        pending = prefix + word;
        used = charLength(prefix) + wordLength;
        return true;
    }
    used += gapLength + wordLength;
    return false;
}

void FittedLine::End() {
    ConsoleOut::WriteLine(pending);
    pending.clear();
}

std::vector<std::string> WrapWords(const std::string& text, std::int64_t width) {
    std::vector<Spaced> words;
    for (std::string& word : wordsOf(text)) words.push_back({" ", std::move(word)});
    return gatherWords(words, width, 0, 0, charLength);
}

std::vector<std::string> BreakAtBlanks(const std::string& line, std::int64_t width, const std::string& prefix) {
    if (VisibleLength(line) <= width) return {line};
    std::string indent;
    std::string body;
    splitIndent(line, indent, body);
    return breakLine(indent, body, prefix, width, VisibleLength);
}

std::vector<std::string> FitToWindow(const std::string& line) {
    std::int64_t width = WindowWidth();
    if (width == 0) return {line};
    std::string indent = line.substr(0, line.find_first_not_of(" \t"));
    return BreakAtBlanks(line, width, indent + "  ");
}

void PrintWrapped(const std::string& text) { ConsoleOut::WriteLine(WrapProse(text, ConsoleWidth())); }

std::string WrapHanging(const std::string& text, std::int64_t indent) {
    const std::string trimmed = Strings::Trim(text);
    const std::size_t lead = text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' ');
    const std::vector<std::string> lines = WrapWords(trimmed, ConsoleWidth() - indent);
    std::string wrapped;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) wrapped += ConsoleOut::LineEnd;
        wrapped += std::string(i == 0 ? lead : static_cast<std::size_t>(indent), ' ') + lines[i];
    }
    return wrapped;
}

std::string PadLeft(const std::string& text, std::int64_t width) { return pad(text, width, true); }

std::string PadRight(const std::string& text, std::int64_t width) { return pad(text, width, false); }

std::string Row(const std::vector<std::string>& cells) { return Strings::Join(cells, "\t"); }

void WidenColumns(std::vector<std::int64_t>& widths, const std::vector<std::string>& cells) {
    if (widths.size() < cells.size()) widths.resize(cells.size(), 0);
    for (std::size_t j = 0; j < cells.size(); ++j) widths[j] = std::max(widths[j], VisibleLength(cells[j]));
}

std::string AlignRow(const std::vector<std::string>& cells, const std::vector<std::int64_t>& widths,
                     const std::string& alignSpec, std::int64_t gap) {
    std::string separator(static_cast<std::size_t>(std::max<std::int64_t>(gap, 0)), ' ');
    std::string line;
    bool firstPiece = true;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::string& cell = cells[k];
        std::int64_t width = k < widths.size() ? widths[k] : 0;
        bool rightAligned = k < alignSpec.size() && alignSpec[k] == 'R';
        bool lastCell = k + 1 == cells.size();
        std::string piece;
        if (rightAligned) piece = PadLeft(cell, cellWidth(cell, width));
        else if (lastCell) {
            if (cell.empty()) break;
            piece = cell;
        } else piece = PadRight(cell, cellWidth(cell, width));
        if (!firstPiece) line += separator;
        line += piece;
        firstPiece = false;
    }
    return line;
}

std::vector<std::string> AlignColumns(const std::vector<std::string>& rows, const std::string& alignSpec,
                                      std::int64_t gap) {
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    std::vector<std::int64_t> widths;
    for (const std::string& row : rows) {
        cells.push_back(Strings::Split(row, '\t'));
        WidenColumns(widths, cells.back());
    }
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const std::vector<std::string>& rowCells : cells) lines.push_back(AlignRow(rowCells, widths, alignSpec, gap));
    return lines;
}

void PrintTableHeader(const std::string& line) {
    ConsoleOut::WriteLine(ShellFormat::Formatted(line, true, false, ShellColor::White, ShellColor::Black));
}

void PrintTable(const std::string& header, const std::vector<std::string>& rows, const std::string& alignSpec) {
    std::vector<std::string> all;
    all.reserve(rows.size() + 1);
    all.push_back(header);
    all.insert(all.end(), rows.begin(), rows.end());
    std::vector<std::string> lines = AlignColumns(all, alignSpec, 2);
    PrintTableHeader(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) ConsoleOut::WriteLine(lines[i]);
}

void PrintDefinitions(const std::vector<std::string>& terms, const std::vector<std::string>& definitions) {
    std::int64_t termWidth = 0;
    for (const std::string& term : terms) termWidth = std::max(termWidth, charLength(term));
    std::int64_t definitionWidth = std::max<std::int64_t>(ConsoleWidth() - termWidth - 4, 30);
    // A window narrower than that gets the definitions in the room it has
    // beside the terms, or, with less than 30 there, under their terms: it
    // would otherwise cut their words at its edge.
    const std::int64_t window = WindowWidth();
    if (window > 0 && termWidth + 4 + definitionWidth > window) {
        definitionWidth = window - termWidth - 4;
        if (definitionWidth < 30) {
            printDefinitionsUnderTerms(terms, definitions, window);
            return;
        }
    }
    std::string under = "  " + std::string(static_cast<std::size_t>(termWidth), ' ') + "  ";
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const std::string definition = i < definitions.size() ? definitions[i] : "";
        std::vector<std::string> lines = WrapWords(definition, definitionWidth);
        ConsoleOut::WriteLine("  " + PadRight(terms[i], termWidth) + "  " + lines[0]);
        for (std::size_t j = 1; j < lines.size(); ++j) ConsoleOut::WriteLine(under + lines[j]);
    }
}

void Heading(const std::string& text) {
    ShellFormat::PrintCyanBold(text);
    Headings::Written();
    ConsoleOut::WriteLine("");
}

std::string Fixed(double value, std::int64_t decimals) {
    std::int64_t places = std::max<std::int64_t>(decimals, 0);
    // 10^18 is the largest power of ten a 64-bit integer holds.
    if (!std::isfinite(value) || places > 18) return fixedOutOfRange(value, decimals);
    std::int64_t scale = 1;
    for (std::int64_t i = 0; i < places; ++i) scale *= 10;
    double scaled = roundHalfAway(std::fabs(value) * static_cast<double>(scale));
    // 2^63 is exact in double; anything at or above it does not fit.
    if (!(scaled < 9223372036854775808.0)) return fixedOutOfRange(value, decimals);
    std::int64_t n = static_cast<std::int64_t>(scaled);

    std::string text = WithCommas(std::to_string(n / scale));
    if (places > 0) {
        std::string fraction = std::to_string(n % scale);
        text += '.';
        text += std::string(static_cast<std::size_t>(places) - fraction.size(), '0');
        text += fraction;
    }
    if (value < 0 && n > 0) text.insert(0, 1, '-');
    return text;
}

std::string Masked(double value, const std::string& mask) {
    const std::size_t point = mask.find('.');
    const std::string wholeMask = mask.substr(0, point);
    const std::string fractionMask = point == std::string::npos ? "" : mask.substr(point + 1);
    const std::int64_t decimals = static_cast<std::int64_t>(fractionMask.size());
    if (!std::isfinite(value) || decimals > 18) return fixedOutOfRange(value, decimals);
    std::int64_t scale = 1;
    for (std::int64_t i = 0; i < decimals; ++i) scale *= 10;
    // nearbyint rounds in the default mode, which sends an exact half to the even digit.
    const double scaled = std::nearbyint(std::fabs(value) * static_cast<double>(scale));
    if (!(scaled < 9223372036854775808.0)) return fixedOutOfRange(value, decimals);
    const std::int64_t n = static_cast<std::int64_t>(scaled);

    const auto wholeDigits = static_cast<std::size_t>(std::count(wholeMask.begin(), wholeMask.end(), '0'));
    std::string whole = n / scale == 0 ? "" : std::to_string(n / scale);
    if (whole.size() < wholeDigits) whole.insert(0, wholeDigits - whole.size(), '0');
    if (wholeMask.find(',') != std::string::npos) whole = WithCommas(whole);

    std::string fraction;
    if (decimals > 0) {
        fraction = std::to_string(n % scale);
        fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
        // A "#" place keeps its digit only when a digit after it, or the digit itself, is not zero.
        const std::size_t fixedPlaces = fractionMask.find_last_of('0') == std::string::npos
                                            ? 0
                                            : fractionMask.find_last_of('0') + 1;
        while (fraction.size() > fixedPlaces && fraction.back() == '0') fraction.pop_back();
    }
    std::string text = fraction.empty() ? whole : whole + "." + fraction;
    if (value < 0 && n > 0) text.insert(0, 1, '-');
    return text;
}

std::string WithCommas(const std::string& text) {
    std::string trimmed = Strings::Trim(text);
    if (trimmed.empty() || !isPlainNumber(trimmed)) return text;
    std::string sign;
    if (trimmed[0] == '-' || trimmed[0] == '+') {
        sign = trimmed.substr(0, 1);
        trimmed.erase(0, 1);
    }
    std::size_t point = trimmed.find('.');
    std::string integerPart = trimmed.substr(0, point);
    std::string fractionPart = point == std::string::npos ? "" : trimmed.substr(point);
    // Groups of three counted from the point; the grouping counts characters.
    std::string grouped;
    grouped.reserve(integerPart.size() + integerPart.size() / 3 + sign.size() + fractionPart.size());
    grouped += sign;
    for (std::size_t i = 0; i < integerPart.size(); ++i) {
        if (i > 0 && (integerPart.size() - i) % 3 == 0) grouped += ',';
        grouped += integerPart[i];
    }
    grouped += fractionPart;
    return grouped;
}

std::string OverLongLine(const std::string& line) {
    return WithCommas(std::to_string(Strings::CharLength(line))) + " characters; the program takes at most " +
           WithCommas(std::to_string(TypedText::LongestLine));
}

std::string Bearing(double degrees) {
    if (std::isnan(degrees)) return "NaN";
    if (std::isinf(degrees)) return degrees < 0 ? "-Infinity" : "Infinity";
    // The remainder is taken in double, where it is exact, so no value can overflow an integer.
    double remainder = std::fmod(roundHalfAway(degrees), 360.0);
    if (remainder < 0) remainder += 360.0;
    char text[8];
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(remainder));
    return text;
}

}  // namespace TextUtil
