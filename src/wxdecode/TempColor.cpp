#include "wxdecode/TempColor.h"

#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "prefs/ReportText.h"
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

}  // namespace

std::string Colorize(const std::string& text, double celsius) {
    return coloured(text, celsius > 0 ? ShellColor::Green : ShellColor::Blue);
}

double MetarTemperature(const std::string& text) {
    if (!text.empty() && (text[0] == 'M' || text[0] == 'm')) return -ReportText::Leading(text.substr(1));
    return ReportText::Leading(text);
}

std::string White(const std::string& text) { return text.empty() ? "" : coloured(text, ShellColor::White); }

void PrintMetarRemainder(const std::string& text) {
    static const Regex temperatures("^(M?\\d{2})/(M?\\d{2})?$", true);
    // The line is put together first and written once: the same text as writing
    // each piece, at a fraction of the cost on long report lists.
    const std::string blank = White(" ");
    const std::string slash = White("/");
    std::string line;
    line.reserve(text.size() * 8);
    RegexMatch match;
    bool first = true;
    for (std::string_view token : ReportText::Groups(text)) {
        if (!first) line += blank;
        first = false;
        if (token.size() >= 3 && token.size() <= 7 && temperatures.Search(token, match)) {
            line += temperature(match.Group(1));
            line += slash;
            if (match.Length(2) > 0) line += temperature(match.Group(2));
        } else if (!token.empty()) {
            line += White(std::string(token));
        }
    }
    ConsoleOut::Write(line);
    ConsoleOut::WriteLine("");
}

std::string ColorizeTaf(const std::string& text) {
    std::vector<std::string> lines = Strings::Lines(text);
    bool stationSeen = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::vector<std::string> tokens = Strings::Split(lines[index], ' ');
        for (std::string& token : tokens)
            if (!token.empty()) token = tafToken(token, index == 0, stationSeen);
        lines[index] = Strings::Join(tokens, " ");
    }
    return Strings::Join(lines, ConsoleOut::LineEnd);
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
