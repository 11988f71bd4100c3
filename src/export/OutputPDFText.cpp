#include <algorithm>
#include <cmath>

#include "common/Strings.h"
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

    std::int64_t Code() const { return foreground + 1000 * background + (bold ? 1000000 : 0); }
};

bool isBlank(const std::string& line) { return Strings::IsBlank(ConsoleOut::StripColors(line)); }

char32_t codePointOf(std::string_view character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
    if (character.empty()) return 0;
    if (byte(0) < 0x80 || character.size() == 1) return byte(0);
    char32_t value = byte(0) & (character.size() == 2 ? 0x1F : character.size() == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < character.size(); ++i) value = (value << 6) | (byte(i) & 0x3F);
    return value;
}

void applySgr(const std::string& parameters, Style& style) {
    std::vector<std::int64_t> codes;
    for (const std::string& part : Strings::Split(parameters.empty() ? "0" : parameters, ';'))
        codes.push_back(part.empty() ? 0 : std::stoll(part.substr(0, 9)));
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

// A line overprinted with CR shows its last piece that is not blank.
std::string visiblePart(const std::string& line) {
    if (line.find('\r') == std::string::npos) return line;
    const std::vector<std::string> pieces = Strings::Split(line, '\r');
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        if (!isBlank(*piece)) return *piece;
    return line;
}

void addCell(Section& section, std::string character, const Style& style) {
    section.flatChars.push_back(std::move(character));
    section.flatStyles.push_back(style.Code());
}

// Walks one line into cells; the style carries on to the next line.
std::int64_t parseLine(const std::string& line, Section& section, Style& style) {
    const std::vector<std::string_view> characters = Strings::Characters(line);
    std::int64_t column = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string_view c = characters[i];
        if (c == "\x1b") {
            if (i + 1 < characters.size() && characters[i + 1] == "[") {
                std::size_t end = i + 2;
                std::string parameters;
                while (end < characters.size() && (std::isdigit(static_cast<unsigned char>(characters[end][0])) ||
                                                   characters[end] == ";"))
                    parameters += characters[end++];
                if (end < characters.size() && characters[end] == "m") {
                    applySgr(parameters, style);
                    i = end;
                }
            }
            continue;
        }
        if (c == "\t") {
            const std::int64_t spaces = 8 - column % 8;
            for (std::int64_t k = 0; k < spaces; ++k) addCell(section, " ", style);
            column += spaces;
            continue;
        }
        if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 32) continue;
        addCell(section, SafeCharacter(c), style);
        ++column;
    }
    return column;
}

// How many cells of the rest go on one row: up to a space near the right edge, else all the room.
std::int64_t rowBreak(const Section& section, std::int64_t start, std::int64_t room) {
    for (std::int64_t j = room; j >= std::max<std::int64_t>(room - 24, 8); --j)
        if (section.flatChars[start + j - 1] == " ") return j;
    return room;
}

}  // namespace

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

Section ParseSection(const std::string& text, std::int64_t& longest) {
    Section section;
    longest = 0;
    std::vector<std::string> lines = Strings::Split(Strings::ReplaceAll(text, "\r\n", "\n"), '\n');
    while (!lines.empty() && isBlank(lines.back())) lines.pop_back();
    const auto firstShown = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !isBlank(l); });
    lines.erase(lines.begin(), firstShown);
    Style style;
    for (const std::string& line : lines) {
        section.lineStarts.push_back(static_cast<std::int64_t>(section.flatChars.size()));
        const std::int64_t cells = parseLine(visiblePart(line), section, style);
        section.lineLengths.push_back(cells);
        longest = std::max(longest, cells);
    }
    return section;
}

void WrapLines(Section& section, std::int64_t maxColumns) {
    section.viewStart.clear();
    section.viewLength.clear();
    section.viewIndent.clear();
    auto addRow = [&](std::int64_t start, std::int64_t length, std::int64_t indent) {
        section.viewStart.push_back(start);
        section.viewLength.push_back(length);
        section.viewIndent.push_back(indent);
    };
    for (std::size_t line = 0; line < section.lineStarts.size(); ++line) {
        std::int64_t start = section.lineStarts[line];
        std::int64_t left = section.lineLengths[line];
        std::int64_t indent = 0;
        while (left + indent > maxColumns) {
            const std::int64_t taken = rowBreak(section, start, maxColumns - indent);
            addRow(start, taken, indent);
            start += taken;
            left -= taken;
            while (left > 0 && section.flatChars[start] == " ") {
                ++start;
                --left;
            }
            indent = 2;
        }
        addRow(start, left, indent);
    }
}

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
    const char32_t code = codePointOf(character);
    // Below 256, and the few others the WinAnsi code page holds.
    static const char32_t alsoInWinAnsi[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122};
    if (code < 256 || std::find(std::begin(alsoInWinAnsi), std::end(alsoInWinAnsi), code) != std::end(alsoInWinAnsi))
        return std::string(character);
    if (code == 0x2192 || code == 0x2265) return ">";
    if (code == 0x2264) return "<";
    return "?";
}

}  // namespace OutputPDF
