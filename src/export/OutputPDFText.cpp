#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <utility>

#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "export/OutputPDF.h"

namespace OutputPDF {
namespace {

constexpr std::int64_t defaultForeground = 39;
constexpr std::int64_t defaultBackground = 49;

struct Style {
    std::int64_t foreground = defaultForeground;
    std::int64_t background = defaultBackground;
    bool bold = false;

    // Every SGR colour code kept is below 128: seven bits each, and one for bold.
    std::uint16_t Packed() const {
        return static_cast<std::uint16_t>(foreground | background << 7 | (bold ? 1 << 14 : 0));
    }
};

char32_t codePointOf(std::string_view character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
    if (character.empty()) return 0;
    if (byte(0) < 0x80 || character.size() == 1) return byte(0);
    char32_t value = byte(0) & (character.size() == 2 ? 0x1F : character.size() == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < character.size(); ++i) value = (value << 6) | (byte(i) & 0x3F);
    return value;
}

// The code point drawn for one: itself when the WinAnsi fonts have it, else a stand-in.
char16_t safeCodePoint(char32_t code) {
    // Below 256, and the few others the WinAnsi code page holds.
    static const char32_t alsoInWinAnsi[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122};
    if (code < 256 || std::find(std::begin(alsoInWinAnsi), std::end(alsoInWinAnsi), code) != std::end(alsoInWinAnsi))
        return static_cast<char16_t>(code);
    if (code == 0x2192 || code == 0x2265) return u'>';
    if (code == 0x2264) return u'<';
    return u'?';
}

void applySgr(std::string_view parameters, Style& style) {
    std::vector<std::int64_t> codes;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        // Up to nine digits of each, as no code has more.
        const std::string_view part = parameters.substr(start, std::min<std::size_t>(end - start, 9));
        std::int64_t code = 0;
        std::from_chars(part.data(), part.data() + part.size(), code);
        codes.push_back(code);
        if (end == parameters.size()) break;
        start = end + 1;
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::int64_t code = codes[i];
        if (code == 38 || code == 48) {
            // Extended colours are not shown; their arguments are no codes of their own.
            if (i + 1 < codes.size()) i += codes[i + 1] == 5 ? 2 : codes[i + 1] == 2 ? 4 : 1;
            continue;
        }
        if (code == 0) style = Style{};
        else if (code == 1) style.bold = true;
        else if (code == 22) style.bold = false;
        else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97) || code == 39) style.foreground = code;
        else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107) || code == 49) style.background = code;
    }
}

// A tab reaches the next multiple of 8 cells.
std::int64_t tabCells(std::int64_t column) { return 8 - column % 8; }

// How many cells of the row go on it: up to a space near the right edge, else all the room.
std::int64_t rowBreak(const Row& row, std::int64_t room) {
    for (std::int64_t j = room; j >= std::max<std::int64_t>(room - 24, 8); --j)
        if (row.cellChars[static_cast<std::size_t>(j - 1)] == u' ') return j;
    return room;
}

// Wraps the cells of one line after another into rows as they come, holding
// only the row being filled: a row is handed on once a cell more would not fit.
class RowMaker {
public:
    RowMaker(std::int64_t maxColumns, const std::function<void(const Row&)>& visit)
        : maxColumns(maxColumns), visit(visit) {}

    void Add(char16_t character, const Style& style) {
        // The blanks at a break are dropped, as many as follow it.
        if (skipping && character == u' ') return;
        skipping = false;
        row.cellChars.push_back(character);
        row.cellStyles.push_back(style.Packed());
        while (static_cast<std::int64_t>(row.cellChars.size()) + row.indent > maxColumns) breakRow();
    }
    // The line's last row, empty when the line is or when nothing but blanks followed its last break.
    void EndLine() {
        handOn();
        row.indent = 0;
        skipping = false;
    }
    std::int64_t Rows() const { return rows; }

private:
    void breakRow() {
        const auto taken = static_cast<std::size_t>(rowBreak(row, maxColumns - row.indent));
        std::size_t rest = taken;
        while (rest < row.cellChars.size() && row.cellChars[rest] == u' ') ++rest;
        const std::u16string restChars = row.cellChars.substr(rest);
        const std::vector<std::uint16_t> restStyles(row.cellStyles.begin() + static_cast<std::ptrdiff_t>(rest),
                                                    row.cellStyles.end());
        row.cellChars.resize(taken);
        row.cellStyles.resize(taken);
        handOn();
        row.cellChars = restChars;
        row.cellStyles = restStyles;
        row.indent = 2;
        skipping = row.cellChars.empty();
    }
    void handOn() {
        if (visit) visit(row);
        if (++rows % RowsPerCheck == 0) Cancel::Check();
        row.cellChars.clear();
        row.cellStyles.clear();
    }

    std::int64_t maxColumns;
    const std::function<void(const Row&)>& visit;
    Row row;
    bool skipping = false;
    std::int64_t rows = 0;
};

// Walks the shown part of a captured text into cells, handing each to the
// rows with the style in force; the style carries on from line to line, the
// tab column starts again with each line.
class CellWalk {
public:
    explicit CellWalk(RowMaker& rows) : rows(rows) {}

    void Read(std::string_view text) {
        for (std::size_t at = 0, end; at < text.size(); at = end) {
            if (const std::size_t length = ConsoleOut::ColourSequenceLength(text, at)) {
                applySgr(text.substr(at + 2, length - 3), style);
                end = at + length;
                continue;
            }
            end = Strings::CharacterEnd(text, at);
            const std::string_view c = text.substr(at, end - at);
            if (c == "\n") EndLine();
            else if (c == "\t") {
                const std::int64_t spaces = tabCells(column);
                for (std::int64_t k = 0; k < spaces; ++k) rows.Add(u' ', style);
                column += spaces;
            } else if (c.size() > 1 || static_cast<unsigned char>(c[0]) >= 32) {
                rows.Add(safeCodePoint(codePointOf(c)), style);
                ++column;
            }
        }
    }
    void EndLine() {
        rows.EndLine();
        column = 0;
    }

private:
    RowMaker& rows;
    Style style;
    std::int64_t column = 0;
};

// The layouts' extremes: the most cells a row may have and the most rows a page may hold, in any of them.
struct Extremes {
    std::int64_t columns = 0, rowsOnAPage = 0;
};
Extremes layoutExtremes() {
    Extremes most;
    // Past a few hundred cells every line gets the smallest type on the widest page.
    for (std::int64_t longest = 0; longest <= 1000; ++longest) {
        const Layout l = ChooseLayout(longest);
        most.columns = std::max(most.columns, l.maxColumns);
        const double room = l.pageHeight - l.topMargin - l.bottomMargin - 16;
        most.rowsOnAPage = std::max(most.rowsOnAPage, static_cast<std::int64_t>(std::floor(room / l.lineHeight)));
    }
    return most;
}

const Extremes& extremes() {
    static const Extremes most = layoutExtremes();
    return most;
}

// The rows a line of so many cells takes at least: a blank line takes one.
std::int64_t fewestRows(std::int64_t cells) {
    const std::int64_t columns = extremes().columns;
    return std::max<std::int64_t>(1, (cells + columns - 1) / columns);
}

// The text read once through, to its end; a block of it takes a small part of a second.
ShownLines scanned(const PackedBlocks& text) {
    ShownLines lines;
    text.ForEachBlock([&](std::string_view block) {
        Cancel::Check();
        lines.Add(block);
    });
    lines.Finish();
    return lines;
}

}  // namespace

std::string Row::Character(std::int64_t cell) const {
    const char16_t code = cellChars[cell];
    std::string character;
    if (code < 0x80) character += static_cast<char>(code);
    else if (code < 0x800) {
        character += static_cast<char>(0xC0 | code >> 6);
        character += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        character += static_cast<char>(0xE0 | code >> 12);
        character += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        character += static_cast<char>(0x80 | (code & 0x3F));
    }
    return character;
}

std::int64_t Row::StyleOf(std::int64_t cell) const {
    const std::uint16_t packed = cellStyles[cell];
    return (packed & 0x7F) + 1000 * (packed >> 7 & 0x7F) + (packed >> 14 != 0 ? 1000000 : 0);
}

Layout ChooseLayout(std::int64_t longest) {
    Layout layout;
    const double n = static_cast<double>(longest);
    double size = longest <= 0 ? 9.5 : std::min(9.5, 496 / (0.6 * n));
    if (size < 7.4) {
        layout.pageWidth = 792;
        layout.pageHeight = 612;
        layout.textWidth = 676;
        size = std::max(6.5, std::min(9.5, 676 / (0.6 * n)));
    }
    layout.fontSize = 0.99 * size;
    layout.cellWidth = 0.6 * layout.fontSize;
    layout.lineHeight = 1.38 * layout.fontSize;
    layout.maxColumns = std::max<std::int64_t>(20, static_cast<std::int64_t>(std::floor(layout.textWidth / layout.cellWidth)));
    return layout;
}

void ShownLines::Add(std::string_view piece) {
    std::string joint;
    if (!held.empty()) {
        joint = std::exchange(held, {});
        joint += piece;
        piece = joint;
    }
    const std::size_t end = PackedBlocks::SafeEnd(piece);
    read(piece.substr(0, end));
    held.assign(piece.substr(end));
}

void ShownLines::Finish() {
    read(std::exchange(held, {}));
    endLine(position);
}

std::int64_t ShownLines::FewestPages() const { return rows / extremes().rowsOnAPage; }

void ShownLines::read(std::string_view whole) {
    for (std::size_t at = 0, end; at < whole.size(); at = end) {
        // Colour sequences show nothing and take no cell.
        if (const std::size_t length = ConsoleOut::ColourSequenceLength(whole, at)) {
            end = at + length;
            continue;
        }
        end = Strings::CharacterEnd(whole, at);
        const char c = whole[at];
        if (c == '\n') endLine(position + at);
        else if (c == '\r') {
            endPiece(position + at);
            lastCr = position + at;
        } else if (c == '\t') {
            lineCells += tabCells(lineCells);
            pieceCells += tabCells(pieceCells);
        } else {
            // Other control characters show (as NextShown has it) but take no cell.
            pieceShown = pieceShown || c != ' ';
            const bool cell = end - at > 1 || static_cast<unsigned char>(c) >= 32;
            lineCells += cell;
            pieceCells += cell;
        }
    }
    position += whole.size();
}

// A line overprinted with CR shows its last piece that is not blank.
void ShownLines::endPiece(std::size_t at) {
    if (pieceShown) {
        shownBegin = pieceStart;
        shownEnd = at;
        shownCells = pieceCells;
    }
    pieceStart = at + 1;
    pieceCells = 0;
    pieceShown = false;
}

void ShownLines::endLine(std::size_t at) {
    endPiece(at);
    if (shownCells < 0) {
        // A blank line counts only once a shown line follows it.
        if (from != std::string_view::npos) {
            blankRows += fewestRows(lineCells);
            blankLongest = std::max(blankLongest, lineCells);
        }
    } else {
        if (from == std::string_view::npos) from = lineStart;
        rows += std::exchange(blankRows, 0) + fewestRows(shownCells);
        longest = std::max({longest, std::exchange(blankLongest, 0), shownCells});
        to = at;
        // A CR just before the line end only ends the line.
        const std::size_t contentEnd = at > lineStart && lastCr + 1 == at ? at - 1 : at;
        if (shownBegin != lineStart || shownEnd != contentEnd) {
            if (shownBegin > lineStart) hidden.emplace_back(lineStart, shownBegin);
            if (shownEnd < at) hidden.emplace_back(shownEnd, at);
        }
    }
    lineStart = at + 1;
    pieceStart = at + 1;
    lineCells = 0;
    shownCells = -1;
}

std::int64_t ForEachRow(const PackedBlocks& text, std::int64_t maxColumns, const std::function<void(const Row&)>& visit) {
    // A first reading finds the lines that show; the second draws them.
    const ShownLines shown = scanned(text);
    RowMaker rows(maxColumns, visit);
    if (shown.From() == std::string_view::npos) return 0;
    CellWalk walk(rows);
    auto hidden = shown.Hidden().begin();
    std::size_t base = 0;
    text.ForEachBlock([&](std::string_view block) {
        std::size_t at = std::max(shown.From(), base);
        const std::size_t end = std::min(shown.To(), base + block.size());
        while (at < end) {
            while (hidden != shown.Hidden().end() && hidden->second <= at) ++hidden;
            if (hidden != shown.Hidden().end() && hidden->first <= at) {
                at = hidden->second;
                continue;
            }
            const std::size_t stop = hidden == shown.Hidden().end() ? end : std::min(end, hidden->first);
            walk.Read(block.substr(at - base, stop - at));
            at = stop;
        }
        base += block.size();
    });
    walk.EndLine();
    return rows.Rows();
}

std::int64_t RowCount(const PackedBlocks& text, std::int64_t maxColumns) { return ForEachRow(text, maxColumns, {}); }

std::int64_t LongestLine(const PackedBlocks& text) { return scanned(text).Longest(); }

std::int64_t FewestPages(const PackedBlocks& text) { return scanned(text).FewestPages(); }

std::uint32_t ForeColorOf(std::int64_t code) {
    switch (code) {
        case 30: return 0x6B7683;
        case 31: case 91: return 0xFF6B6B;
        case 32: case 92: return 0x5FD38D;
        case 33: case 93: return 0xF2C94C;
        case 34: case 94: return 0x6CB2FF;
        case 35: case 95: return 0xD58BFF;
        case 36: case 96: return 0x4FD1E0;
        case 90: return 0x8D99A6;
        default: return 0xE6EDF5;
    }
}

std::uint32_t BackColorOf(std::int64_t code) {
    switch (code) {
        case 41: case 101: return 0x7A2630;
        case 42: case 102: return 0x1F6B45;
        case 43: case 103: return 0x7A6A12;
        case 44: case 104: return 0x1F4F8F;
        case 45: case 105: return 0x6B2F8F;
        case 46: case 106: return 0x1F6B72;
        case 47: case 107: case 100: return 0x3A4655;
        default: return 0x1B2430;
    }
}

std::string SafeCharacter(std::string_view character) {
    const char16_t code = safeCodePoint(codePointOf(character));
    if (code == codePointOf(character)) return std::string(character);
    return std::string(1, static_cast<char>(code));
}

}  // namespace OutputPDF
