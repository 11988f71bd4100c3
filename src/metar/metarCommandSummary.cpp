// metarCommand: one line per station from the JSON form of the latest
// reports, asked for all stations in one request.

#include <map>

#include <nlohmann/json.hpp>

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "metar/metarCommand.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"
#include "prefs/TimeTools.h"
#include "prefs/Units.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/TempColor.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

// Reports older than this have an age cell in yellow.
constexpr double oldReportSeconds = 5400;

std::string text(const nlohmann::json& report, const char* key) { return JsonUtil::Text(report, key, ""); }

std::string ageCell(const nlohmann::json& report, double now) {
    // A report without its time has no age to show.
    if (text(report, "obsTime").empty()) return "";
    const double age = now - JsonUtil::Number(report, "obsTime", 0);
    const std::string cell = DataNotes::AgeText(age);
    return age > oldReportSeconds ? ShellFormat::Colourise(cell, ShellColor::Yellow, ShellColor::Black) : cell;
}

std::string speedColoured(const std::string& shown, const std::string& speed) {
    return ShellFormat::Colourise(shown, WeatherDecode::WindSpeedColor(speed), ShellColor::Black);
}

std::string windCell(const nlohmann::json& report) {
    const std::string speed = text(report, "wspd");
    const std::string direction = text(report, "wdir");
    const std::string gust = text(report, "wgst");
    if (speed.empty()) return "";
    if (speed == "0") return "Calm";
    std::string cell = Strings::EqualsNoCase(direction, "VRB") ? "VRB" : direction + " deg";
    cell += " " + speedColoured(speed, speed);
    if (!gust.empty()) cell += speedColoured("G" + gust, gust);
    return cell + " kt";
}

std::string ceilingCell(const nlohmann::json& report) {
    const nlohmann::json* clouds = JsonUtil::Member(report, "clouds");
    const int ceiling =
        WeatherDecode::CeilingOf(clouds != nullptr && clouds->is_array() ? *clouds : nlohmann::json::array());
    if (ceiling >= WeatherDecode::NoCeiling) return "none";
    return TextUtil::WithCommas(std::to_string(ceiling)) + " ft";
}

std::string temperature(double celsius) { return TempColor::Colorize(TextUtil::Fixed(celsius, 1), celsius); }

std::string temperatureCell(const nlohmann::json& report) {
    if (text(report, "temp").empty()) return "";
    std::string cell = temperature(JsonUtil::Number(report, "temp", 0));
    if (!text(report, "dewp").empty()) cell += " / " + temperature(JsonUtil::Number(report, "dewp", 0));
    return cell;
}

std::string altimeterCell(const nlohmann::json& report) {
    if (text(report, "altim").empty()) return "";
    return Units::AltimeterCell(JsonUtil::Number(report, "altim", 0));
}

std::string rowOf(const nlohmann::json& report, double now) {
    const std::string visibility = text(report, "visib");
    return TextUtil::Row(text(report, "icaoId"), text(report, "fltCat"), ageCell(report, now), windCell(report),
                         visibility.empty() ? "" : Units::VisibilityFromText(visibility), ceilingCell(report),
                         temperatureCell(report), altimeterCell(report));
}

}  // namespace

void PrintSummary(const std::vector<std::string>& stations) {
    const std::string body = WebData::Retrieve("metar?format=json" + WebData::Param("ids", Strings::Join(stations, ",")),
                                               "No reports were found for those stations.");
    if (body.empty()) return;

    // An answer that cannot be read is a failure, never "no report" for every station.
    std::vector<nlohmann::json> answer;
    if (!JsonUtil::ReadArray(body, answer)) {
        WebData::PrintUnreadable();
        return;
    }
    std::map<std::string, nlohmann::json> reports;
    for (const nlohmann::json& report : answer)
        reports.emplace(Strings::ToUpper(text(report, "icaoId")), report);

    const double now = TimeTools::NowUnix();
    std::vector<std::string> rows;
    for (const std::string& station : stations) {
        const std::string key = Strings::ToUpper(station);
        auto found = reports.find(key);
        if (found == reports.end()) found = reports.find("K" + key);
        if (found == reports.end()) rows.push_back(TextUtil::Row(key, "", "no report", "", "", "", "", ""));
        else rows.push_back(rowOf(found->second, now));
    }

    TextUtil::PrintTable(
        TextUtil::Row("STATION", "CAT", "AGE", "WIND", "VIS", "CEILING", "TEMP / DEW C", Units::AltimeterHeading()),
        rows, "LLRLRRRR");
    ConsoleOut::WriteLine(std::to_string(rows.size()) + (rows.size() == 1 ? " station." : " stations."));
}

}  // namespace metarCommand
