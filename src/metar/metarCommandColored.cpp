// metarCommand: one raw report as one coloured line: the station, the time,
// the modifiers and the wind group coloured here, the rest by TempColor.

#include <cmath>

#include "common/Regex.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "prefs/ReportText.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "metar/metarCommand.h"
#include "metar/metarCommandParts.h"
#include "wxdecode/TempColor.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

constexpr double knotsPerMetreSecond = 1.943844;

std::string coloured(const std::string& text, ShellColor colour) {
    return ShellFormat::Colourise(text, colour, ShellColor::Black);
}

std::string white(const std::string& text) { return coloured(text, ShellColor::White); }

// A field of the report with where it ends in the report.
struct ReportField {
    std::string text;
    std::size_t end = 0;
};

std::vector<ReportField> fieldsOf(const std::string& report) {
    std::vector<ReportField> fields;
    std::size_t start = 0;
    while (start <= report.size()) {
        std::size_t blank = report.find(' ', start);
        if (blank == std::string::npos) blank = report.size();
        fields.push_back({Strings::Trim(std::string_view(report).substr(start, blank - start)), blank});
        start = blank + 1;
    }
    return fields;
}

// The day in White, hours and minutes in Yellow, "Z" in White; any other
// text in the time's place in White as it stands.
std::string timeText(const std::string& time) {
    static const Regex dayTime("^(\\d{2})(\\d{4})Z$", true);
    RegexMatch match;
    if (!dayTime.Search(time, match)) return white(time);
    return white(match.Group(1)) + coloured(match.Group(2), ShellColor::Yellow) + white("Z");
}

// The speed in its wind colour; speeds in metres per second are coloured by their knots.
std::string speedText(const std::string& shown, const std::string& speed, bool metresPerSecond) {
    std::string knots = speed;
    if (metresPerSecond) knots = std::to_string(WholeNumber::Rounded(ReportText::Leading(speed) * knotsPerMetreSecond).value_or(0));
    return coloured(shown, WeatherDecode::WindSpeedColor(knots));
}

// The wind group: direction White, speed and gust in their wind colours, unit
// White. A field that is no wind group (NIL, a visibility where the wind is
// missing) is written in White as it stands.
std::string windText(const std::string& wind) {
    static const Regex windGroup("^(\\d{3}|VRB)(\\d{2,3})(?:G(\\d{2,3}))?(KT|MPS)$", true);
    RegexMatch match;
    if (!windGroup.Search(wind, match)) return white(wind);
    const bool metresPerSecond = Strings::EqualsNoCase(match.Group(4), "MPS");
    std::string text = white(match.Group(1)) + speedText(match.Group(2), match.Group(2), metresPerSecond);
    if (match.Matched(3)) text += speedText("G" + match.Group(3), match.Group(3), metresPerSecond);
    return text + white(match.Group(4));
}

// A field of the head after the White blank that parts it from the one before; none when the report lacks it.
void addField(TextUtil::FittedLine& line, const std::string& field, const std::string& shown) {
    if (!field.empty()) line.Add(TempColor::Blank(), shown);
}

}  // namespace

void PrintColoredReport(const std::string& report) {
    const std::string text = StripReportType(report);
    const std::vector<ReportField> fields = fieldsOf(text);
    auto fieldAt = [&](std::size_t index) { return index < fields.size() ? fields[index].text : std::string(); };

    // Broken at blanks where the window is too narrow, as every sentence is.
    TextUtil::FittedLine line;
    line.Add("", coloured(fieldAt(0), ShellColor::Green));
    addField(line, fieldAt(1), timeText(fieldAt(1)));
    std::size_t index = 2;
    while (index < fields.size() && (Strings::EqualsNoCase(fields[index].text, "AUTO") ||
                                     Strings::EqualsNoCase(fields[index].text, "COR"))) {
        addField(line, fields[index].text, white(fields[index].text));
        ++index;
    }
    addField(line, fieldAt(index), windText(fieldAt(index)));

    const std::string remainder = index < fields.size() ? text.substr(fields[index].end) : "";
    TempColor::PrintMetarRemainder(line, remainder);
}

}  // namespace metarCommand
