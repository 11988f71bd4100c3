// The summary view: one row per station from the JSON form of the TAFs.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Strings.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"
#include "prefs/ReportText.h"
#include "prefs/TimeTools.h"
#include "prefs/Units.h"
#include "prefs/ValueRanges.h"
#include "taf/tafCommand.h"
#include "taf/tafCommandParts.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/ReportSummary.h"
#include "wxdecode/WeatherDecode.h"

namespace tafCommand {
namespace {

// A time member (Unix seconds); 0 (none) for one that cannot be a forecast's time.
double timeOf(const nlohmann::json& member, const char* key) {
    const double time = JsonUtil::Number(member, key, 0);
    return TimeTools::IsWithinCentury(time) ? time : 0;
}

std::string changeIndicatorOf(const nlohmann::json& period) {
    return Strings::ToUpper(JsonUtil::Text(period, "fcstChange", ""));
}

std::string probabilityOf(const nlohmann::json& period) { return JsonUtil::Text(period, "probability", ""); }

// One period of the JSON form read as the decoded view reads its XML element,
// with the height of its own VV group in the forecast's text.
TafPeriod periodOf(const nlohmann::json& period, const std::string& ownVerticalVisibility) {
    TafPeriod row;
    row.fromTime = timeOf(period, "timeFrom");
    row.toTime = timeOf(period, "timeTo");
    row.becomingTime = timeOf(period, "timeBec");
    row.changeIndicator = changeIndicatorOf(period);
    row.probability = probabilityOf(period);
    row.windDir = WeatherDecode::DirectionMember(period, "wdir");
    row.windSpeed = WeatherDecode::MeasuredMember(period, "wspd", ValueRanges::WindSpeed);
    row.windGust = WeatherDecode::MeasuredMember(period, "wgst", ValueRanges::WindSpeed);
    // Direction and speed are one reading: without either the period gives no wind.
    if (row.windDir.empty() != row.windSpeed.empty()) row.windDir = row.windSpeed = row.windGust = "";
    const std::string visibility = JsonUtil::Text(period, "visib", "");
    if (ValueRanges::IsVisibility(visibility)) row.visibility = visibility;
    std::vector<std::pair<std::string, std::string>> skies;
    for (const nlohmann::json& layer : WeatherDecode::CloudLayers(period, ownVerticalVisibility))
        if (layer.is_object()) skies.emplace_back(JsonUtil::Text(layer, "cover", ""), JsonUtil::Text(layer, "base", ""));
    SetClouds(row, skies, "");
    return row;
}

// The periods of a record that are objects, in order, each with its own VV group in its text.
std::vector<TafPeriod> periodsOf(const nlohmann::json& record, const std::string& raw) {
    std::vector<TafPeriod> rows;
    const nlohmann::json* periods = JsonUtil::Member(record, "fcsts");
    if (periods == nullptr || !periods->is_array()) return rows;
    std::vector<const nlohmann::json*> objects;
    std::vector<std::string> kinds;
    for (const nlohmann::json& period : *periods) {
        PollForCancel(objects.size());
        if (!period.is_object()) continue;
        objects.push_back(&period);
        kinds.push_back(ChangeKind(changeIndicatorOf(period), probabilityOf(period)));
    }
    const std::vector<std::string> own = OwnVerticalVisibilities(raw, kinds);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        PollForCancel(i);
        rows.push_back(periodOf(*objects[i], own[i]));
    }
    return rows;
}

// The cells CAT NOW, WIND NOW and LOWEST IN FORECAST of one forecast, from
// the conditions in force as the decoded view works them out.
std::vector<std::string> forecastCells(const nlohmann::json& record, double now) {
    const std::string raw = JsonUtil::Text(record, "rawTAF", "");
    if (DataNotes::IsCancelledForecast(raw)) return {"cancelled", "", ""};
    // A station that sent no forecast forecasts nothing, whatever periods its validity group gives.
    if (DataNotes::IsNilReport(raw)) return {"", "", ""};
    const std::vector<TafPeriod> periods = periodsOf(record, raw);
    const double validTo = timeOf(record, "validTimeTo");
    const std::vector<TafDerived> derived = DerivePeriods(periods, {timeOf(record, "validTimeFrom"), validTo});
    const std::size_t inForce = InForceAt(derived, now);
    std::string nowCategory, nowWind;
    if (inForce < derived.size()) {
        const ResolvedConditions current = ResolvedOf(periods, derived[inForce]);
        nowCategory = derived[inForce].periodCategory;
        nowWind = WeatherDecode::WindCell(current.windDir, current.windSpeed, current.windGust);
    }
    std::string lowestCategory, lowestLabel;
    double lowestStart = 0;
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const double start = derived[i].effectiveStart;
        // Every period not ended counts, also one never in force (written out
        // of order, or a change complete as the forecast ends); one without a
        // category, or without a real start, has nothing to add.
        const std::string& category = derived[i].periodCategory;
        if (start == 0 || now >= derived[i].effectiveEnd || category.empty()) continue;
        if (lowestCategory.empty() ||
            WeatherDecode::CategoryRank(lowestCategory) < WeatherDecode::CategoryRank(category)) {
            lowestCategory = category;
            lowestStart = start > now ? start : now;
            lowestLabel = derived[i].isTemporary ? " (" + periods[i].changeIndicator + ")" : "";
        }
    }
    if (validTo > 0 && now > validTo) nowCategory = "expired";
    std::string lowest =
        lowestCategory.empty() ? "" : lowestCategory + " from " + TimeTools::ZuluText(lowestStart) + lowestLabel;
    // Two empty categories say nothing about the forecast: the cell stays empty.
    if (!lowestCategory.empty() && lowestCategory == nowCategory && lowestStart <= now + 60 && lowestLabel.empty())
        lowest = "same as now";
    return {nowCategory, nowWind, lowest};
}

// The row of a station's forecast.
std::string rowOf(const nlohmann::json& record, double now) {
    const double issued = TimeTools::IsoToUnix(JsonUtil::Text(record, "issueTime", ""));
    // A time not given, or none that can be real, leaves the cell empty as a missing one does.
    const std::string issuedAgo = DataNotes::AgeCell(issued, now);
    const std::vector<std::string> cells = forecastCells(record, now);
    return TextUtil::Row(
        std::vector<std::string>{JsonUtil::Text(record, "icaoId", ""), issuedAgo, cells[0], cells[1], cells[2]});
}

// How new a forecast record is: the service marks the most recent of a station
// with "mostRecent" 1, and every record gives its issue time.
Issue issueOf(const nlohmann::json& record) {
    return {JsonUtil::Number(record, "mostRecent", 0) == 1,
            TimeTools::IsoToUnix(JsonUtil::Text(record, "issueTime", ""))};
}

// A forecast record carries its text or its periods, of which the row is
// made: a record of another kind (a METAR's, a station's) has neither, and
// would give a row of empty cells.
bool isForecast(const nlohmann::json& record) {
    const nlohmann::json* periods = JsonUtil::Member(record, "fcsts");
    return (periods != nullptr && periods->is_array()) || !Strings::IsBlank(JsonUtil::Text(record, "rawTAF", ""));
}

// Whether every forecast kept holds at most MaxPeriods periods.
bool periodsWithin(const std::map<std::string, nlohmann::json>& records) {
    for (const auto& [station, record] : records) {
        const nlohmann::json* periods = JsonUtil::Member(record, "fcsts");
        if (periods != nullptr && periods->is_array() && periods->size() > MaxPeriods) return false;
    }
    return true;
}

}  // namespace

void PrintSummary(const std::vector<std::string>& identifiers) {
    std::map<std::string, nlohmann::json> records;
    const auto newer = [](const nlohmann::json& candidate, const nlohmann::json& kept) {
        return IsNewerForecast(issueOf(candidate), issueOf(kept));
    };
    if (!ReportSummary::Fetch("taf", identifiers, "No forecasts were found for those stations.", records, newer,
                              isForecast))
        return;
    // A forecast of more periods than any has is refused for its size, as the XML views refuse it.
    if (!periodsWithin(records)) {
        WebData::PrintTooLarge(WebData::DataAddress(ReportSummary::Path("taf", identifiers)));
        return;
    }
    const double now = TimeTools::NowUnix();

    std::vector<std::string> rows;
    for (const std::string& identifier : identifiers) {
        const nlohmann::json* record = ReportSummary::RecordOf(records, identifier);
        rows.push_back(record != nullptr ? rowOf(*record, now)
                                         : TextUtil::Row(std::vector<std::string>{Strings::ToUpper(identifier),
                                                                                  "no forecast", "", "", ""}));
    }
    ReportSummary::PrintTable(TextUtil::Row(std::vector<std::string>{"STATION", "ISSUED AGO", "CAT NOW", "WIND NOW",
                                                                      "LOWEST IN FORECAST"}),
                              rows, "LRLLL");
}

}  // namespace tafCommand
