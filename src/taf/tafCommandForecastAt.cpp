// The forecast at one instant, for comparing an observation with its TAF.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <libxml/tree.h>

#include "common/Strings.h"
#include "console/TextUtil.h"
#include "prefs/Units.h"
#include "taf/tafCommand.h"
#include "taf/tafXml.h"
#include "wxdecode/WeatherDecode.h"

namespace tafCommand {
namespace {

struct Period {
    std::string changeIndicator, probability, becoming;
    double from = 0, to = 0;
    std::string windDir, windSpeed, windGust, visibility;
    bool hasClouds = false;
    std::int64_t ceiling = 99999;

    bool temporary() const {
        return Strings::EqualsNoCase(changeIndicator, "TEMPO") || Strings::EqualsNoCase(changeIndicator, "PROB") ||
               !probability.empty();
    }
};

Period readPeriod(const xmlNode* element) {
    Period period;
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (named(child, "sky_condition")) {
            period.hasClouds = true;
            std::string cover = attribute(child, "sky_cover");
            std::string base = attribute(child, "cloud_base_ft_agl");
            bool ceilingCover = Strings::EqualsNoCase(cover, "BKN") || Strings::EqualsNoCase(cover, "OVC") ||
                                Strings::EqualsNoCase(cover, "OVX");
            if (ceilingCover && !base.empty()) {
                auto feet = static_cast<std::int64_t>(number(base));
                if (feet < period.ceiling) period.ceiling = feet;
            }
            continue;
        }
        const std::string value = WeatherDecode::NodeValue(child);
        if (named(child, "fcst_time_from")) period.from = WeatherDecode::IsoToUnix(value);
        else if (named(child, "fcst_time_to")) period.to = WeatherDecode::IsoToUnix(value);
        else if (named(child, "time_becoming")) period.becoming = value;
        else if (named(child, "change_indicator")) period.changeIndicator = value;
        else if (named(child, "probability")) period.probability = value;
        else if (named(child, "wind_dir_degrees")) period.windDir = value;
        else if (named(child, "wind_speed_kt")) period.windSpeed = value;
        else if (named(child, "wind_gust_kt")) period.windGust = value;
        else if (named(child, "visibility_statute_mi")) period.visibility = value;
    }
    return period;
}

}  // namespace

std::string TempLabel(const std::string& changeIndicator, const std::string& probability) {
    if (probability.empty()) return changeIndicator.empty() ? "TEMPO" : changeIndicator;
    if (Strings::EqualsNoCase(changeIndicator, "TEMPO")) return "PROB" + probability + " TEMPO";
    return "PROB" + probability;
}

bool ForecastAt(const _xmlNode* taf, double time, std::string& category, std::string& summary, std::string& label) {
    double validFrom = 0, validTo = 0;
    for (const xmlNode* child = taf->children; child != nullptr; child = child->next) {
        if (named(child, "valid_time_from")) validFrom = WeatherDecode::IsoToUnix(WeatherDecode::NodeValue(child));
        else if (named(child, "valid_time_to")) validTo = WeatherDecode::IsoToUnix(WeatherDecode::NodeValue(child));
    }
    if (validTo > 0 && (time >= validTo || time < validFrom)) return false;

    label = "";
    std::string windDir, windSpeed, windGust, visText;
    double visibility = 99;
    std::int64_t ceiling = 99999;
    bool found = false;

    // The non-temporary periods begun by the time, the last one winning group by group.
    for (const xmlNode* child = taf->children; child != nullptr; child = child->next) {
        if (!named(child, "forecast")) continue;
        Period period = readPeriod(child);
        if (period.temporary()) continue;
        double start = period.from;
        if (Strings::EqualsNoCase(period.changeIndicator, "BECMG") && !period.becoming.empty())
            start = WeatherDecode::IsoToUnix(period.becoming);
        if (time < start) continue;
        found = true;
        if (!period.windDir.empty() || !period.windSpeed.empty()) {
            windDir = period.windDir;
            windSpeed = period.windSpeed;
            windGust = period.windGust;
        }
        if (!period.visibility.empty()) {
            visText = period.visibility;
            visibility = number(Strings::ReplaceAll(period.visibility, "+", ""));
        }
        if (period.hasClouds) ceiling = period.ceiling;
    }

    category = WeatherDecode::FlightCategoryOf(visibility, static_cast<int>(ceiling));
    std::vector<std::string> parts;
    std::string wind = WeatherDecode::ComposeWind(windDir, windSpeed, windGust, true);
    if (!wind.empty()) parts.push_back("winds " + wind);
    if (!visText.empty()) parts.push_back("vis " + Units::VisibilityFromText(visText));
    if (ceiling < 99999) parts.push_back("ceiling " + TextUtil::WithCommas(std::to_string(ceiling)) + " ft");
    else parts.push_back("no ceiling");
    summary = Strings::Join(parts, ", ");

    // The worst temporary period covering the time, when worse than the category.
    int worstRank = -1;
    const int rankNow = WeatherDecode::CategoryRank(category);
    for (const xmlNode* child = taf->children; child != nullptr; child = child->next) {
        if (!named(child, "forecast")) continue;
        Period period = readPeriod(child);
        if (!period.temporary() || !(period.from <= time && time < period.to)) continue;
        double tempoVisibility = period.visibility.empty() ? visibility
                                                           : number(Strings::ReplaceAll(period.visibility, "+", ""));
        std::int64_t tempoCeiling = period.hasClouds ? period.ceiling : ceiling;
        std::string tempoCategory = WeatherDecode::FlightCategoryOf(tempoVisibility, static_cast<int>(tempoCeiling));
        int rank = WeatherDecode::CategoryRank(tempoCategory);
        if (rankNow < rank && worstRank < rank) {
            worstRank = rank;
            label = WeatherDecode::CategoryColored(tempoCategory) + " (" +
                    TempLabel(period.changeIndicator, period.probability) + ")";
        }
    }
    return found;
}

}  // namespace tafCommand
