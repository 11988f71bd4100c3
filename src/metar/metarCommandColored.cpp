// metarCommand: one raw report as one coloured line: the station, the time,
// the modifiers and the wind group coloured here, the rest by TempColor.

#include <cmath>
#include <string_view>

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

// A field of the report with where it ends in the report; missing past the report's end.
struct ReportField {
    std::string text;
    std::size_t end = 0;
    bool missing = false;
};

// The fields of a report one at a time, each trimmed: only the head is read
// field by field, so a report of megabytes is never held group by group.
class ReportFields {
public:
    explicit ReportFields(std::string_view report) : report(report) {}

    ReportField Next() {
        if (start > report.size()) return {"", report.size(), true};
        std::size_t blank = report.find(' ', start);
        if (blank == std::string_view::npos) blank = report.size();
        ReportField field{Strings::Trim(report.substr(start, blank - start)), blank};
        start = blank + 1;
        return field;
    }

private:
    std::string_view report;
    std::size_t start = 0;
};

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

void PrintColoredReport(std::string_view report) {
    const std::string_view text = WithoutReportType(report);
    ReportFields fields(text);

    // Broken at blanks where the window is too narrow, as every sentence is.
    TextUtil::FittedLine line;
    line.Add("", coloured(fields.Next().text, ShellColor::Green));
    const std::string time = fields.Next().text;
    addField(line, time, timeText(time));
    ReportField field = fields.Next();
    while (!field.missing && (Strings::EqualsNoCase(field.text, "AUTO") || Strings::EqualsNoCase(field.text, "COR"))) {
        addField(line, field.text, white(field.text));
        field = fields.Next();
    }
    addField(line, field.text, windText(field.text));

    TempColor::PrintMetarRemainder(line, field.missing ? std::string_view() : text.substr(field.end));
}

}  // namespace metarCommand
