// Reading a TAF element into its station fields and period table, and the
// conditions each period stands for once its omitted groups are filled in.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>


#include "console/StationTable.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "common/Xml.h"
#include "console/TextUtil.h"
#include "prefs/TimeTools.h"
#include "taf/tafCommandParts.h"
#include "taf/tafXml.h"
#include "prefs/ReportText.h"
#include "prefs/ValueRanges.h"
#include "wxdecode/WeatherDecode.h"

namespace tafCommand {
namespace {

std::string coverLabel(const std::string& cover) {
    static constexpr ReportText::CodeWord labels[] = {
        {"SKC", "Sky clear"}, {"CLR", "Clear"},     {"NSC", "No significant cloud"},
        {"NCD", "No cloud detected"}, {"CAVOK", "Ceiling and visibility OK"},
        {"FEW", "Few"},       {"SCT", "Scattered"}, {"BKN", "Broken"},
        {"OVC", "Overcast"},  {"OVX", "Sky obscured"},
    };
    const char* label = ReportText::WordOf(labels, cover);
    return label != nullptr ? label : cover;
}

bool makesCeiling(const std::string& cover) {
    return Strings::EqualsNoCase(cover, "BKN") || Strings::EqualsNoCase(cover, "OVC") ||
           Strings::EqualsNoCase(cover, "OVX");
}

}  // namespace

TafStation ReadStation(const _xmlNode* taf, double now) {
    TafStation station;
    station.now = now;
    bool positionRefused = false;
    // A value the quantity cannot have counts as not sent.
    auto measured = [&](const _xmlNode* child, ValueRanges::Range range, double& field) {
        if (const auto value = ValueRanges::Checked(Strings::Trim(Xml::Text(child)), range)) field = *value;
        else return false;
        return true;
    };
    for (const _xmlNode* child : Xml::Children(taf)) {
        if (named(child, "station_id")) station.stationId = Strings::ToUpper(Xml::Text(child));
        else if (named(child, "latitude")) positionRefused |= !measured(child, ValueRanges::Latitude, station.latitude);
        else if (named(child, "longitude")) positionRefused |= !measured(child, ValueRanges::Longitude, station.longitude);
        else if (named(child, "elevation_m") && measured(child, ValueRanges::Elevation, station.elevationFeet))
            station.elevationFeet *= 3.281;
        else if (named(child, "valid_time_from")) station.validFrom = TimeTools::IsoToUnix(Xml::Text(child));
        else if (named(child, "valid_time_to")) station.validTo = TimeTools::IsoToUnix(Xml::Text(child));
    }
    // A forecast placed off the globe takes its station's place in the station list.
    if (positionRefused && !StationTable::StationPosition(station.stationId, station.latitude, station.longitude))
        station.latitude = station.longitude = 0;
    return station;
}

std::string LayerText(const std::string& cover, const std::string& base, std::int64_t& ceiling) {
    std::string label = coverLabel(cover);
    if (base.empty()) return label;
    // A base that is no height a cloud can have ("1e30", "inf", "nan") is no base.
    const std::optional<double> height = ValueRanges::Checked(Strings::Trim(base), ValueRanges::Height);
    if (!height) return label;
    if (makesCeiling(cover)) {
        const std::int64_t feet = WholeNumber::Truncated(*height).value_or(ceiling);
        if (feet < ceiling) ceiling = feet;
    }
    return label + " at " + TextUtil::WithCommas(base) + " agl";
}

void SetClouds(TafPeriod& period, const std::vector<std::pair<std::string, std::string>>& skies,
               const std::string& verticalVisibility) {
    std::vector<std::string> layers;
    for (const auto& [cover, base] : skies)
        layers.push_back(LayerText(cover, WeatherDecode::LayerBase(cover, base, verticalVisibility), period.ceiling));
    period.clouds = Strings::Join(layers, "|");
}

TafPeriodElement ReadPeriod(const _xmlNode* forecast) {
    TafPeriodElement element;
    TafPeriod& period = element.row;
    std::string from, to, becoming;
    std::vector<std::pair<std::string, std::string>> skies;
    std::string verticalVisibility;
    for (const _xmlNode* child : Xml::Children(forecast)) {
        if (named(child, "sky_condition")) {
            skies.emplace_back(Xml::Attribute(child, "sky_cover"), Xml::Attribute(child, "cloud_base_ft_agl"));
            continue;
        }
        const std::string value = Xml::Text(child);
        if (named(child, "vert_vis_ft")) verticalVisibility = value;
        if (named(child, "fcst_time_from")) from = value;
        else if (named(child, "fcst_time_to")) to = value;
        else if (named(child, "time_becoming")) becoming = value;
        else if (named(child, "change_indicator")) period.changeIndicator = value;
        else if (named(child, "probability")) period.probability = value;
        else if (named(child, "wind_dir_degrees")) period.windDir = WeatherDecode::DirectionText(value);
        else if (named(child, "wind_speed_kt")) period.windSpeed = WeatherDecode::MeasuredText(value, ValueRanges::WindSpeed);
        else if (named(child, "wind_gust_kt")) period.windGust = WeatherDecode::MeasuredText(value, ValueRanges::WindSpeed);
        else if (named(child, "visibility_statute_mi")) period.visibility = ValueRanges::IsVisibility(value) ? value : "";
        else if (named(child, "wx_string")) period.weather = value;
    }
    // Direction and speed are one reading: without either the period gives no wind.
    if (period.windDir.empty() != period.windSpeed.empty()) period.windDir = period.windSpeed = period.windGust = "";
    SetClouds(period, skies, verticalVisibility);
    period.fromTime = TimeTools::IsoToUnix(from);
    period.toTime = TimeTools::IsoToUnix(to);
    period.becomingTime = becoming.empty() ? 0 : TimeTools::IsoToUnix(becoming);
    element.hasClouds = !skies.empty();
    element.becomingGiven = !becoming.empty();
    return element;
}

std::vector<TafPeriod> ReadPeriods(const _xmlNode* taf) {
    std::vector<TafPeriod> periods;
    for (const _xmlNode* element : Xml::Children(taf))
        if (named(element, "forecast")) periods.push_back(ReadPeriod(element).row);
    return periods;
}

bool IsTemporary(const TafPeriod& period) {
    return Strings::EqualsNoCase(period.changeIndicator, "TEMPO") ||
           Strings::EqualsNoCase(period.changeIndicator, "PROB") || !period.probability.empty();
}

namespace {

// Step 1: the kind and effective times of each period as written.
std::vector<TafDerived> periodTimes(const std::vector<TafPeriod>& periods) {
    std::vector<TafDerived> derived(periods.size());
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const TafPeriod& p = periods[i];
        derived[i].isTemporary = IsTemporary(p);
        bool becoming = Strings::EqualsNoCase(p.changeIndicator, "BECMG") && p.becomingTime > 0;
        derived[i].effectiveStart = becoming ? p.becomingTime : p.fromTime;
        derived[i].effectiveEnd = p.toTime;
    }
    return derived;
}

// A later BECMG change whose window opens by the period's written end and
// closes after it: the service ends the period where the window opens, but its
// conditions hold until the change is complete.
bool endOpensAWindow(const std::vector<TafPeriod>& periods, const std::vector<TafDerived>& derived, std::size_t b) {
    const double end = periods[b].toTime;
    for (std::size_t c = b + 1; c < periods.size(); ++c)
        if (!derived[c].isTemporary && Strings::EqualsNoCase(periods[c].changeIndicator, "BECMG") &&
            periods[c].fromTime <= end && end < derived[c].effectiveStart)
            return true;
    return false;
}

// Step 2: a non-temporary period ends where it is written to end, carried on
// through a BECMG window that opens there, and never later than a later
// period takes over: an FM (or base) period at its start, a BECMG change once
// its window has closed. So it never runs past the next FM nor on into the
// window of a later BECMG. An end not sent stays unknown (0).
void endAtTheNextBase(const std::vector<TafPeriod>& periods, std::vector<TafDerived>& derived) {
    const std::size_t n = derived.size();
    for (std::size_t b = 0; b < n; ++b) {
        if (derived[b].isTemporary || derived[b].effectiveEnd == 0) continue;
        double end = endOpensAWindow(periods, derived, b) ? std::numeric_limits<double>::infinity()
                                                           : derived[b].effectiveEnd;
        for (std::size_t c = b + 1; c < n; ++c)
            if (!derived[c].isTemporary && derived[c].effectiveStart >= derived[b].effectiveStart)
                end = std::min(end, derived[c].effectiveStart);
        if (std::isfinite(end)) derived[b].effectiveEnd = end;
    }
}

// The conditions of one period: its own groups, the omitted ones from its base period.
void resolve(const TafPeriod& p, TafDerived& d, const TafDerived* base) {
    if (!p.windDir.empty() || !p.windSpeed.empty()) {
        d.resolvedWindDir = p.windDir;
        d.resolvedWindSpeed = p.windSpeed;
        d.resolvedWindGust = p.windGust;
        d.resolvedWindText = WeatherDecode::ComposeWind(p.windDir, p.windSpeed, p.windGust, true);
    } else if (base != nullptr) {
        d.resolvedWindDir = base->resolvedWindDir;
        d.resolvedWindSpeed = base->resolvedWindSpeed;
        d.resolvedWindGust = base->resolvedWindGust;
        d.resolvedWindText = base->resolvedWindText;
        d.windInherited = !d.resolvedWindText.empty();
    }
    if (!p.visibility.empty()) {
        d.resolvedVisMiles = visibilityMiles(p.visibility);
        d.resolvedVisText = WeatherDecode::VisibilityText(p.visibility, d.resolvedVisMiles);
    } else if (base != nullptr) {
        d.resolvedVisMiles = base->resolvedVisMiles;
        d.resolvedVisText = base->resolvedVisText;
        d.visInherited = !d.resolvedVisText.empty();
    }
    if (!p.clouds.empty()) {
        d.resolvedClouds = p.clouds;
        d.resolvedCeiling = p.ceiling;
    } else if (base != nullptr) {
        d.resolvedClouds = base->resolvedClouds;
        d.resolvedCeiling = base->resolvedCeiling;
        d.cloudsInherited = !d.resolvedClouds.empty();
    }
    d.periodCategory = WeatherDecode::FlightCategoryOf(d.resolvedVisMiles, static_cast<int>(d.resolvedCeiling));
}

// Step 3: each non-temporary period builds on the one before it; the index of
// the last one (the count when there is none).
std::size_t resolveBasePeriods(const std::vector<TafPeriod>& periods, std::vector<TafDerived>& derived) {
    const TafDerived* previous = nullptr;
    std::size_t lastBase = periods.size();
    for (std::size_t i = 0; i < periods.size(); ++i) {
        if (derived[i].isTemporary) continue;
        resolve(periods[i], derived[i], previous);
        previous = &derived[i];
        lastBase = i;
    }
    return lastBase;
}

// Step 4: a temporary period builds on the latest non-temporary period begun
// by its own start, else on the last one of the table.
void resolveTemporaryPeriods(const std::vector<TafPeriod>& periods, std::vector<TafDerived>& derived,
                             std::size_t lastBase) {
    const std::size_t n = periods.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!derived[i].isTemporary) continue;
        std::size_t base = n;
        for (std::size_t p = 0; p < n; ++p) {
            if (derived[p].isTemporary || derived[p].effectiveStart > periods[i].fromTime) continue;
            if (base == n || derived[p].effectiveStart >= derived[base].effectiveStart) base = p;
        }
        if (base == n) base = lastBase;
        resolve(periods[i], derived[i], base == n ? nullptr : &derived[base]);
    }
}

}  // namespace

std::vector<TafDerived> PeriodTimes(const std::vector<TafPeriod>& periods) {
    std::vector<TafDerived> derived = periodTimes(periods);
    endAtTheNextBase(periods, derived);
    return derived;
}

std::size_t InForceAt(const std::vector<TafDerived>& derived, double time) {
    std::size_t current = derived.size();
    for (std::size_t i = 0; i < derived.size(); ++i) {
        const TafDerived& d = derived[i];
        // A period without a real start cannot be placed in the forecast.
        if (d.isTemporary || d.effectiveStart == 0 || time < d.effectiveStart || time >= d.effectiveEnd) continue;
        // Periods written out of order may overlap: the latest begun is the one in force.
        if (current == derived.size() || d.effectiveStart >= derived[current].effectiveStart) current = i;
    }
    return current;
}

std::vector<TafDerived> DerivePeriods(const std::vector<TafPeriod>& periods) {
    std::vector<TafDerived> derived = PeriodTimes(periods);
    const std::size_t lastBase = resolveBasePeriods(periods, derived);
    resolveTemporaryPeriods(periods, derived, lastBase);
    return derived;
}

}  // namespace tafCommand
