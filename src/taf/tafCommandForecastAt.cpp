// The forecast at one instant, for comparing an observation with its TAF.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/Strings.h"
#include "common/Xml.h"
#include "console/TextUtil.h"
#include "prefs/Units.h"
#include "taf/tafCommand.h"
#include "taf/tafCommandParts.h"
#include "taf/tafXml.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/WeatherDecode.h"

namespace tafCommand {

std::string TempLabel(const std::string& changeIndicator, const std::string& probability) {
    if (probability.empty()) return changeIndicator.empty() ? "TEMPO" : changeIndicator;
    if (Strings::EqualsNoCase(changeIndicator, "TEMPO")) return "PROB" + probability + " TEMPO";
    return "PROB" + probability;
}

bool ForecastAt(const _xmlNode* taf, double time, std::string& category, std::string& summary, std::string& label) {
    const TafStation station = ReadStation(taf, time);
    if (station.validTo > 0 && (time >= station.validTo || time < station.validFrom)) return false;

    std::vector<TafPeriod> periods;
    std::vector<bool> hasClouds;
    for (const _xmlNode* child : Xml::Children(taf)) {
        if (named(child, "forecast")) {
            PollForCancel(periods.size());
            TafPeriodElement element = ReadPeriod(child);
            periods.push_back(std::move(element.row));
            hasClouds.push_back(element.hasClouds);
        }
        // A cancelled forecast forecasts nothing, whatever periods the answer still holds.
        // So does one never sent (NIL), even with a validity group.
        else if (named(child, "raw_text") && (DataNotes::IsCancelledForecast(Xml::Text(child)) ||
                                              DataNotes::IsNilReport(Xml::Text(child))))
            return false;
    }
    // Each period begins where the decoded view places it in the sequence of the forecast.
    const std::vector<TafDerived> times = PeriodTimes(periods, {station.validFrom, station.validTo});

    label = "";
    std::string windDir, windSpeed, windGust, visText;
    double visibility = 99;
    std::int64_t ceiling = WeatherDecode::NoCeiling;
    bool found = false, visibilityGiven = false, skyGiven = false;

    // The non-temporary periods begun by the time, the last one winning group by group.
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const TafPeriod& period = periods[i];
        if (times[i].isTemporary || times[i].outOfOrder || time < times[i].effectiveStart) continue;
        found = true;
        if (!period.windDir.empty() || !period.windSpeed.empty()) {
            windDir = period.windDir;
            windSpeed = period.windSpeed;
            windGust = period.windGust;
        }
        if (!period.visibility.empty()) {
            visText = period.visibility;
            visibility = visibilityMiles(period.visibility);
            visibilityGiven = true;
        }
        if (hasClouds[i]) {
            ceiling = period.ceiling;
            skyGiven = true;
        }
    }
    // Without a visibility or a sky the forecast gives no category to judge an observation by.
    if (found && !visibilityGiven && !skyGiven) return false;

    category = WeatherDecode::FlightCategoryOf(visibility, static_cast<int>(ceiling));
    std::vector<std::string> parts;
    std::string wind = WeatherDecode::ComposeWind(windDir, windSpeed, windGust, true);
    if (!wind.empty()) parts.push_back("winds " + wind);
    if (!visText.empty()) parts.push_back("vis " + Units::VisibilityFromText(visText));
    if (ceiling < WeatherDecode::NoCeiling) parts.push_back("ceiling " + TextUtil::WithCommas(std::to_string(ceiling)) + " ft");
    else parts.push_back("no ceiling");
    summary = Strings::Join(parts, ", ");

    // The worst temporary period covering the time, when worse than the category.
    int worstRank = -1;
    const int rankNow = WeatherDecode::CategoryRank(category);
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const TafPeriod& period = periods[i];
        if (!times[i].isTemporary || !(period.fromTime <= time && time < period.toTime)) continue;
        const double tempoVisibility = period.visibility.empty() ? visibility : visibilityMiles(period.visibility);
        const std::int64_t tempoCeiling = hasClouds[i] ? period.ceiling : ceiling;
        const std::string tempoCategory =
            WeatherDecode::FlightCategoryOf(tempoVisibility, static_cast<int>(tempoCeiling));
        const int rank = WeatherDecode::CategoryRank(tempoCategory);
        if (rankNow < rank && worstRank < rank) {
            worstRank = rank;
            label = WeatherDecode::CategoryColored(tempoCategory) + " (" +
                    TempLabel(period.changeIndicator, period.probability) + ")";
        }
    }
    return found;
}

}  // namespace tafCommand
