// metarCommand: one line per station from the JSON form of the latest
// reports, asked for all stations in one request.

#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "common/Strings.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "metar/metarCommandParts.h"
#include "net/JsonUtil.h"
#include "prefs/TimeTools.h"
#include "prefs/Units.h"
#include "prefs/ValueRanges.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/ReportSummary.h"
#include "wxdecode/TempColor.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

// Reports older than this have an age cell in yellow.
constexpr double oldReportSeconds = 5400;

// A missing key gives an empty string, which the range checks below reject.
std::string text(const nlohmann::json& report, const char* key) { return JsonUtil::Text(report, key, ""); }

// The age is now minus obsTime. It is yellow beyond 5400 s or when ahead of the clock: 1000 s old
// stays plain, while 6000 s old, or -120 s if IsAheadOfClock holds, turns yellow.
std::string ageCell(const nlohmann::json& report, double now) {
    const double time = JsonUtil::Number(report, "obsTime", 0);
    const double age = now - time;
    const std::string cell = DataNotes::AgeCell(time, now);
    const bool doubtful = age > oldReportSeconds || DataNotes::IsAheadOfClock(age);
    return doubtful ? ShellFormat::Colourise(cell, ShellColor::Yellow, ShellColor::Black) : cell;
}

// Direction, speed and gust are each taken through their own member check, with speed and gust
// held to the wind speed range.
std::string windCell(const nlohmann::json& report) {
    return WeatherDecode::WindCell(WeatherDecode::DirectionMember(report, "wdir"),
                                   WeatherDecode::MeasuredMember(report, "wspd", ValueRanges::WindSpeed),
                                   WeatherDecode::MeasuredMember(report, "wgst", ValueRanges::WindSpeed));
}

// An empty optional means no sky group. A value at or above NoCeiling means sky with no ceiling.
// Otherwise the feet get commas: 12000 gives "12,000 ft".
std::string ceilingCell(const std::optional<int>& ceiling) {
    // A report without a sky group says nothing of a ceiling.
    if (!ceiling) return "not reported";
    if (*ceiling >= WeatherDecode::NoCeiling) return "none";
    return TextUtil::WithCommas(std::to_string(*ceiling)) + " ft";
}

std::string temperature(double celsius) { return TempColor::Colorize(TextUtil::Fixed(celsius, 1), celsius); }

// Empty when the air temperature fails its range check. The dew point is appended only after a
// valid air temperature, so a dew point alone is never shown. Example: 15 and 9 give "15.0 / 9.0",
// each part coloured by its own value.
std::string temperatureCell(const nlohmann::json& report) {
    const std::optional<double> air = ValueRanges::Checked(text(report, "temp"), ValueRanges::Temperature);
    if (!air) return "";
    std::string cell = temperature(*air);
    if (const auto dew = ValueRanges::Checked(text(report, "dewp"), ValueRanges::Temperature))
        cell += " / " + temperature(*dew);
    return cell;
}

// The altim value is checked against the hectopascal range before Units::AltimeterCell formats it;
// out of range gives an empty cell.
std::string altimeterCell(const nlohmann::json& report) {
    const auto altimeter = ValueRanges::Checked(text(report, "altim"), ValueRanges::AltimeterHectopascals);
    return altimeter ? Units::AltimeterCell(*altimeter) : "";
}

std::string rowOf(const nlohmann::json& report, double now) {
    const std::string sent = text(report, "visib");
    // Visibility text that IsVisibility rejects leaves the cell empty rather than showing it
    // unconverted.
    const std::string visibility = ValueRanges::IsVisibility(sent) ? sent : "";
    const std::optional<int> ceiling = WeatherDecode::SkyCeiling(report);
    // The category every other view shows for the same report.
    return TextUtil::Row(text(report, "icaoId"), WeatherDecode::JsonReportCategory(report), ageCell(report, now),
                         windCell(report), visibility.empty() ? "" : Units::VisibilityFromText(visibility),
                         ceilingCell(ceiling), temperatureCell(report), altimeterCell(report));
}

}  // namespace

// One request covers every station, and Fetch skips records without an observation time. When
// Fetch returns false, nothing is printed here. Rows follow the order of stations, not of the
// answer.
void PrintSummary(const std::vector<std::string>& stations) {
    std::map<std::string, nlohmann::json> reports;
    // A record without its observation time is no report: the station's next one, if any, is shown.
    if (!ReportSummary::Fetch("metar", stations, "No reports were found for those stations.", reports, nullptr,
                              WeatherDecode::HasObservationTime))
        return;

    const double now = TimeTools::NowUnix();
    std::vector<std::string> rows;
    for (const std::string& station : stations) {
        const nlohmann::json* report = ReportSummary::RecordOf(reports, station);
        rows.push_back(report != nullptr ? rowOf(*report, now)
                                         : TextUtil::Row(Strings::ToUpper(station), "", "no report", "", "", "", "", ""));
    }
    ReportSummary::PrintTable(
        TextUtil::Row("STATION", "CAT", "AGE", "WIND", "VIS", "CEILING", "TEMP / DEW C", Units::AltimeterHeading()),
        rows, "LLRLRRRR");
}

}  // namespace metarCommand
