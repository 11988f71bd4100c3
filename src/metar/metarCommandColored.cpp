// metarCommand: one raw report as one coloured line: the station, the time,
// the modifiers and the wind group coloured here, the rest by TempColor.

#include <algorithm>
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

// A field of the report with where it ends in the report; not present past its end.
struct ReportField {
    std::string text;
    std::size_t end = 0;
    bool present = false;
};

// The field that starts at the byte, trimmed. Only the head of a report is
// read field by field: a report of megabytes is never split whole.
ReportField fieldFrom(const std::string& report, std::size_t start) {
    if (start > report.size()) return {};
    const std::size_t blank = std::min(report.find(' ', start), report.size());
    return {Strings::Trim(std::string_view(report).substr(start, blank - start)), blank, true};
}

ReportField fieldAfter(const std::string& report, const ReportField& field) {
    return field.present ? fieldFrom(report, field.end + 1) : ReportField{};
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
    const ReportField station = fieldFrom(text, 0);
    const ReportField time = fieldAfter(text, station);

    // Broken at blanks where the window is too narrow, as every sentence is.
    TextUtil::FittedLine line;
    line.Add("", coloured(station.text, ShellColor::Green));
    addField(line, time.text, timeText(time.text));
    ReportField field = fieldAfter(text, time);
    while (field.present &&
           (Strings::EqualsNoCase(field.text, "AUTO") || Strings::EqualsNoCase(field.text, "COR"))) {
        addField(line, field.text, white(field.text));
        field = fieldAfter(text, field);
    }
    addField(line, field.text, windText(field.text));

    const std::string remainder = field.present ? text.substr(field.end) : "";
    TempColor::PrintMetarRemainder(line, remainder);
}

}  // namespace metarCommand
