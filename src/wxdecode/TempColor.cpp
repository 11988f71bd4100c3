#include "wxdecode/TempColor.h"

#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "prefs/ReportText.h"
#include "wxdecode/ReportGroups.h"
#include "wxdecode/WeatherDecode.h"

namespace TempColor {
namespace {

std::string coloured(const std::string& text, ShellColor colour) {
    return ShellFormat::Colourise(text, colour, ShellColor::Black);
}

// A report temperature (M05, 12) coloured by its value.
std::string temperature(const std::string& text) { return Colorize(text, MetarTemperature(text)); }

std::string tafToken(const std::string& token, bool stationAllowed, bool& stationSeen) {
    static const Regex station("^[A-Z][A-Z0-9]{3}$", true);
    static const Regex issueTime("^(\\d{2})(\\d{4})Z$", true);
    static const Regex wind("^(\\d{3}|VRB)(\\d{2,3})(G\\d{2,3})?KT$", true);
    static const Regex temperatureForecast("^(T[XN])(M?\\d{2})(/.*)$", true);
    RegexMatch match;
    if (stationAllowed && !stationSeen && token.size() == 4 && station.IsMatch(token)) {
        stationSeen = true;
        return coloured(token, ShellColor::Green);
    }
    if (token.size() == 7 && issueTime.Search(token, match))
        return White(match.Group(1)) + coloured(match.Group(2), ShellColor::Yellow) + White("Z");
    if (token.size() >= 7 && wind.Search(token, match)) {
        std::string speed = match.Group(2);
        std::string text = White(match.Group(1)) + coloured(speed, WeatherDecode::WindSpeedColor(speed));
        if (match.Matched(3)) {
            std::string gust = match.Group(3);
            text += coloured(gust, WeatherDecode::WindSpeedColor(gust.substr(1)));
        }
        return text + White("KT");
    }
    if (token.size() >= 5 && temperatureForecast.Search(token, match))
        return White(match.Group(1)) + temperature(match.Group(2)) + White(match.Group(3));
    return White(token);
}

// Calls back with each line of a TAF as it is shown, and whether it is a
// from-group: the TAF's own lines (CR LF, CR or LF), and each from-group
// (" FM") on a line of its own, the blank before it dropped.
template <typename Visit>
void forEachTafLine(std::string_view text, Visit visit) {
    static constexpr std::string_view fromGroup = " FM";
    std::size_t start = 0;
    bool from = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\r' || c == '\n') {
            visit(text.substr(start, at - start), from);
            if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
            start = at + 1;
            from = false;
        } else if (text.compare(at, fromGroup.size(), fromGroup) == 0) {
            visit(text.substr(start, at - start), from);
            start = at + 1;
            from = true;
        }
    }
    visit(text.substr(start), from);
}

// Writes the groups of the text on the line, each as word gives it, with the
// blanks before it: the lead before the first, one blank before each other
// (empty groups adding theirs); then the blanks at its end, and ends the line.
template <typename Word>
void writeGroups(TextUtil::FittedLine& line, std::string_view text, std::string gap, const std::string& blank,
                 Word word) {
    // The groups take no more room than the text: a line that fits is not measured word by word.
    line.Expect(TextUtil::VisibleLength(gap) + static_cast<std::int64_t>(Strings::CharLength(text)));
    bool first = true;
    ReportGroups::ForEach(text, [&](std::string_view token) {
        if (!first) gap += blank;
        first = false;
        if (token.empty()) return;
        line.Add(gap, word(token));
        gap.clear();
    });
    line.Add(gap, "");
    line.End();
}

}  // namespace

std::string Colorize(const std::string& text, double celsius) {
    return coloured(text, celsius > 0 ? ShellColor::Green : ShellColor::Blue);
}

double MetarTemperature(const std::string& text) {
    if (!text.empty() && (text[0] == 'M' || text[0] == 'm')) return -ReportText::Leading(text.substr(1));
    return ReportText::Leading(text);
}

std::string White(const std::string& text) { return text.empty() ? "" : coloured(text, ShellColor::White); }

std::string Blank() { return White(" "); }

void PrintMetarRemainder(TextUtil::FittedLine& line, std::string_view text) {
    static const Regex temperatures("^(M?\\d{2})/(M?\\d{2})?$", true);
    const std::string blank = Blank();
    const std::string slash = White("/");
    RegexMatch match;
    writeGroups(line, text, "", blank, [&](std::string_view token) {
        if (token.size() < 3 || token.size() > 7 || !temperatures.Search(token, match)) return White(std::string(token));
        std::string word = temperature(match.Group(1)) + slash;
        if (match.Length(2) > 0) word += temperature(match.Group(2));
        return word;
    });
}

void PrintTaf(const std::string& text) {
    bool stationSeen = false;
    bool firstLine = true;
    forEachTafLine(text, [&](std::string_view lineText, bool from) {
        TextUtil::FittedLine line;
        // A from-group stands five blanks in.
        writeGroups(line, lineText, from ? "     " : "", " ", [&](std::string_view token) {
            return tafToken(std::string(token), firstLine, stationSeen);
        });
        firstLine = false;
    });
}

std::string ColorizePirepLine(const std::string& line) {
    if (!Strings::ContainsNoCase(line, "/TA ")) return line;
    std::vector<std::string> parts = Strings::Split(line, '/');
    for (std::string& part : parts) {
        if (!Strings::StartsWithNoCase(part, "TA ")) continue;
        std::string rest = part.substr(3);
        std::string value = Strings::Trim(rest);
        if (value.empty()) continue;
        part = "TA " + temperature(value) + (rest.back() == ' ' ? " " : "");
    }
    return Strings::Join(parts, "/");
}

std::string ColorizeWindTempRow(const std::string& row) {
    static const Regex signedCell("^(\\d{4})([+-]\\d{2})$");
    static const Regex belowZeroCell("^(\\d{4})(\\d{2})$");
    std::vector<std::string> cells = Strings::Split(row, ' ');
    RegexMatch match;
    for (std::string& cell : cells) {
        if (cell.size() == 7 && signedCell.Search(cell, match)) {
            std::string degrees = match.Group(2);
            cell = match.Group(1) + Colorize(degrees, ReportText::Leading(degrees));
        } else if (cell.size() == 6 && belowZeroCell.Search(cell, match)) {
            std::string degrees = match.Group(2);
            cell = match.Group(1) + Colorize(degrees, -ReportText::Leading(degrees));
        }
    }
    return Strings::Join(cells, " ");
}

}  // namespace TempColor
