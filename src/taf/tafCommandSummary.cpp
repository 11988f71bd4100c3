// The summary view: one row per station from the JSON form of the TAFs.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "net/ArrayAnswer.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"
#include "prefs/ReportText.h"
#include "prefs/TimeTools.h"
#include "prefs/Units.h"
#include "prefs/ValueRanges.h"
#include "taf/tafCommandParts.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/WeatherDecode.h"

namespace tafCommand {
namespace {

// A time member (Unix seconds); 0 (none) for one that cannot be a forecast's time.
double timeOf(const nlohmann::json& member, const char* key) {
    const double time = JsonUtil::Number(member, key, 0);
    return TimeTools::IsWithinCentury(time) ? time : 0;
}

std::string windNow(const nlohmann::json& period) {
    const std::string speed = WeatherDecode::MeasuredMember(period, "wspd", ValueRanges::WindSpeed);
    if (speed == "0") return "Calm";
    if (speed.empty()) return "";
    const std::string direction = WeatherDecode::DirectionMember(period, "wdir");
    const std::string gust = WeatherDecode::MeasuredMember(period, "wgst", ValueRanges::WindSpeed);
    // Direction and speed are one reading: without either there is no wind.
    if (direction.empty()) return "";
    const bool variable = WeatherDecode::IsVariableWind(direction, ReportText::Leading(speed));
    std::string text = (variable ? std::string("VRB") : direction + " deg") + " " +
                       ShellFormat::Colourise(speed, WeatherDecode::WindSpeedColor(speed), ShellColor::Black);
    if (!gust.empty())
        text += ShellFormat::Colourise("G" + gust, WeatherDecode::WindSpeedColor(gust), ShellColor::Black);
    return text + " kt";
}

// The cloud layers of a period; a vertical visibility is the base of its obscured layer.
nlohmann::json layersOf(const nlohmann::json& period) {
    const nlohmann::json* clouds = JsonUtil::Member(period, "clouds");
    nlohmann::json layers = clouds != nullptr && clouds->is_array() ? *clouds : nlohmann::json::array();
    if (JsonUtil::Text(period, "vertVis", "").empty()) return layers;
    for (nlohmann::json& layer : layers)
        if (layer.is_object() && Strings::EqualsNoCase(JsonUtil::Text(layer, "cover", ""), "OVX"))
            layer["base"] = JsonUtil::Number(period, "vertVis", 0);
    return layers;
}

// The periods of a record, and their times as the decoded view reads them: a
// BECMG change starts at "timeBec", and the period before it holds until then.
struct RecordPeriods {
    std::vector<const nlohmann::json*> periods;
    std::vector<TafDerived> times;
};

RecordPeriods periodsOf(const nlohmann::json& record) {
    RecordPeriods result;
    const nlohmann::json* periods = JsonUtil::Member(record, "fcsts");
    if (periods == nullptr || !periods->is_array()) return result;
    std::vector<TafPeriod> rows;
    for (const nlohmann::json& period : *periods) {
        if (!period.is_object()) continue;
        TafPeriod row;
        row.fromTime = timeOf(period, "timeFrom");
        row.toTime = timeOf(period, "timeTo");
        row.becomingTime = timeOf(period, "timeBec");
        row.changeIndicator = Strings::ToUpper(JsonUtil::Text(period, "fcstChange", ""));
        rows.push_back(row);
        result.periods.push_back(&period);
    }
    result.times = PeriodTimes(rows);
    return result;
}

}  // namespace

void PrintSummary(const std::vector<std::string>& identifiers) {
    const std::string body = WebData::Retrieve("taf?format=json" + WebData::Param("ids", Strings::Join(identifiers, ",")),
                                               "No forecasts were found for those stations.");
    if (body.empty()) return;

    // An answer that cannot be read is a failure, never "no forecast" for every station.
    std::vector<nlohmann::json> answer;
    if (!ArrayAnswer::Read(body, answer)) return;
    std::map<std::string, nlohmann::json> records;
    for (const nlohmann::json& record : answer) {
        if (!record.is_object()) continue;
        const std::string key = Strings::ToUpper(JsonUtil::Text(record, "icaoId", ""));
        auto found = records.find(key);
        if (found == records.end()) records[key] = record;
        else if (JsonUtil::Number(record, "mostRecent", 0) == 1) found->second = record;
    }
    const double now = TimeTools::NowUnix();

    std::vector<std::string> rows;
    for (const std::string& identifier : identifiers) {
        std::string key = Strings::ToUpper(identifier);
        if (records.count(key) == 0 && records.count("K" + key) > 0) key = "K" + key;
        auto found = records.find(key);
        if (found == records.end()) {
            rows.push_back(TextUtil::Row(std::vector<std::string>{Strings::ToUpper(identifier), "no forecast", "", "", ""}));
            continue;
        }
        const nlohmann::json& record = found->second;
        std::string nowCategory, nowWind, lowestCategory, lowestLabel;
        double nowStart = 0, lowestStart = 0;
        const RecordPeriods periods = periodsOf(record);
        for (std::size_t i = 0; i < periods.periods.size(); ++i) {
            const nlohmann::json& period = *periods.periods[i];
            const double start = periods.times[i].effectiveStart;
            const double end = periods.times[i].effectiveEnd;
            const std::string change = Strings::ToUpper(JsonUtil::Text(period, "fcstChange", ""));
            const bool temporary = periods.times[i].isTemporary;
            // A period without real times cannot be placed in the forecast.
            if (start == 0 || now >= end) continue;
            const std::string visibility = JsonUtil::Text(period, "visib", "");
            const std::string category = WeatherDecode::FlightCategoryOf(
                Units::VisibilityMiles(ValueRanges::IsVisibility(visibility) ? visibility : ""),
                WeatherDecode::CeilingOf(layersOf(period)));
            if (!temporary && now >= start && start >= nowStart) {
                nowCategory = category;
                nowStart = start;
                nowWind = windNow(period);
            }
            if (lowestCategory.empty() ||
                WeatherDecode::CategoryRank(lowestCategory) < WeatherDecode::CategoryRank(category)) {
                lowestCategory = category;
                lowestStart = start > now ? start : now;
                lowestLabel = temporary ? " (" + change + ")" : "";
            }
        }
        const double issued = TimeTools::IsoToUnix(JsonUtil::Text(record, "issueTime", ""));
        // A time not given, or none that can be real, leaves the cell empty as a missing one does.
        const std::string issuedAgo = DataNotes::AgeCell(issued, now);
        const double validTo = timeOf(record, "validTimeTo");
        if (validTo > 0 && now > validTo) nowCategory = "expired";
        std::string lowest =
            lowestCategory.empty() ? "" : lowestCategory + " from " + TimeTools::ZuluText(lowestStart) + lowestLabel;
        // Two empty categories say nothing about the forecast: the cell stays empty.
        if (!lowestCategory.empty() && lowestCategory == nowCategory && lowestStart <= now + 60 && lowestLabel.empty())
            lowest = "same as now";
        rows.push_back(TextUtil::Row(
            std::vector<std::string>{JsonUtil::Text(record, "icaoId", ""), issuedAgo, nowCategory, nowWind, lowest}));
    }
    TextUtil::PrintTable(TextUtil::Row(std::vector<std::string>{"STATION", "ISSUED AGO", "CAT NOW", "WIND NOW",
                                                                 "LOWEST IN FORECAST"}),
                         rows, "LRLLL");
    ConsoleOut::WriteLine(std::to_string(rows.size()) + (rows.size() == 1 ? " station." : " stations."));
}

}  // namespace tafCommand
