// Reading a TAF element into its station fields and period table, and the
// conditions each period stands for once its omitted groups are filled in.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/Cancel.h"
#include "console/StationTable.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "common/Xml.h"
#include "console/TextUtil.h"
#include "prefs/TimeTools.h"
#include "taf/tafCommand.h"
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
               const std::string& verticalVisibility, const std::string& ownVerticalVisibility) {
    std::vector<std::string> layers;
    for (const auto& [cover, base] : skies) {
        const std::string placed = WeatherDecode::LayerBase(cover, base, verticalVisibility, ownVerticalVisibility);
        layers.push_back(LayerText(cover, placed, period.ceiling));
    }
    period.clouds = Strings::Join(layers, "|");
}

TafPeriod ReadPeriod(const _xmlNode* forecast, const std::string& ownVerticalVisibility) {
    TafPeriod period;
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
    SetClouds(period, skies, verticalVisibility, ownVerticalVisibility);
    period.fromTime = TimeTools::IsoToUnix(from);
    period.toTime = TimeTools::IsoToUnix(to);
    period.becomingTime = becoming.empty() ? 0 : TimeTools::IsoToUnix(becoming);
    return period;
}

namespace {

// The kind of change of a forecast element, read as ReadPeriod reads it.
std::string kindOf(const _xmlNode* forecast) {
    std::string changeIndicator, probability;
    for (const _xmlNode* child : Xml::Children(forecast)) {
        if (named(child, "change_indicator")) changeIndicator = Xml::Text(child);
        else if (named(child, "probability")) probability = Xml::Text(child);
    }
    return ChangeKind(changeIndicator, probability);
}

}  // namespace

std::vector<TafPeriod> ReadPeriods(const _xmlNode* taf) {
    std::string raw;
    std::vector<const _xmlNode*> elements;
    std::vector<std::string> kinds;
    for (const _xmlNode* child : Xml::Children(taf)) {
        if (named(child, "raw_text")) raw = Xml::Text(child);
        if (!named(child, "forecast")) continue;
        PollForCancel(elements.size());
        elements.push_back(child);
        kinds.push_back(kindOf(child));
    }
    const std::vector<std::string> own = OwnVerticalVisibilities(raw, kinds);
    std::vector<TafPeriod> periods;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        PollForCancel(i);
        periods.push_back(ReadPeriod(elements[i], own[i]));
    }
    return periods;
}

bool IsTemporary(const TafPeriod& period) { return ChangeKind(period.changeIndicator, period.probability) == "TEMPO"; }

namespace {

// Periods between two looks for Ctrl+C: a few milliseconds of work.
constexpr std::size_t pollInterval = 4096;

bool isBecoming(const TafPeriod& p) { return Strings::EqualsNoCase(p.changeIndicator, "BECMG"); }

// When a period's conditions begin: a BECMG change's once its window has
// closed, but never before the window opens (a window written to close before
// it opens, "BECMG 2423/2224", closes as it opens).
double ownStart(const TafPeriod& p) {
    return isBecoming(p) && p.becomingTime > 0 ? std::max(p.fromTime, p.becomingTime) : p.fromTime;
}

// A time moved inside the forecast's validity; a time not sent (0) stays unknown.
double within(double time, const TafValidity& validity) {
    if (time == 0) return 0;
    if (validity.from > 0) time = std::max(time, validity.from);
    if (validity.to > 0) time = std::min(time, validity.to);
    return time;
}

// Step 1: the kind and effective times of each period as written, inside the
// validity. A base period written to begin before the base period written
// before it is out of order: it has no place in the forecast's sequence.
std::vector<TafDerived> periodTimes(const std::vector<TafPeriod>& periods, const TafValidity& validity) {
    std::vector<TafDerived> derived(periods.size());
    double latestBaseStart = 0;
    for (std::size_t i = 0; i < periods.size(); ++i) {
        PollForCancel(i);
        const TafPeriod& p = periods[i];
        TafDerived& d = derived[i];
        d.isTemporary = IsTemporary(p);
        d.effectiveStart = within(ownStart(p), validity);
        d.effectiveEnd = within(p.toTime, validity);
        if (d.isTemporary || d.effectiveStart == 0) continue;
        d.outOfOrder = d.effectiveStart < latestBaseStart;
        if (!d.outOfOrder) latestBaseStart = d.effectiveStart;
    }
    return derived;
}

// Step 2: a non-temporary period ends where it is written to end, carried on
// through a BECMG window that opens there, and never later than the next base
// period takes over: an FM (or base) period at its start, a BECMG change once
// its window has closed. So it never runs past the next FM nor on into the
// window of a later BECMG, and one base period at most is in force at a time.
// An end not sent stays unknown (0); a period without a start takes no part.
void endAtTheNextBase(const std::vector<TafPeriod>& periods, std::vector<TafDerived>& derived) {
    const std::size_t n = derived.size();
    std::size_t next = n;
    for (std::size_t b = n; b-- > 0;) {
        PollForCancel(b);
        TafDerived& d = derived[b];
        if (d.isTemporary || d.outOfOrder) continue;
        if (d.effectiveEnd != 0 && next < n) {
            const double nextStart = derived[next].effectiveStart;
            const bool windowOpensAtTheEnd = isBecoming(periods[next]) && periods[next].fromTime <= periods[b].toTime;
            if (windowOpensAtTheEnd || nextStart < d.effectiveEnd) d.effectiveEnd = nextStart;
        }
        if (d.effectiveStart != 0) next = b;
    }
}

// The conditions of one period: its own groups, the omitted ones from its
// base period. Texts are not copied: the period names the one that gives them.
void resolve(const TafPeriod& p, std::size_t self, TafDerived& d, const TafDerived* base) {
    if (!p.windDir.empty() || !p.windSpeed.empty()) {
        d.windSource = self;
    } else if (base != nullptr) {
        d.windSource = base->windSource;
        d.windInherited = d.windSource != NoSource;
    }
    if (!p.visibility.empty()) {
        d.visSource = self;
        d.resolvedVisMiles = visibilityMiles(p.visibility);
    } else if (base != nullptr) {
        d.visSource = base->visSource;
        d.resolvedVisMiles = base->resolvedVisMiles;
        d.visInherited = d.visSource != NoSource;
    }
    if (!p.clouds.empty()) {
        d.cloudsSource = self;
        d.resolvedCeiling = p.ceiling;
    } else if (base != nullptr) {
        d.cloudsSource = base->cloudsSource;
        d.resolvedCeiling = base->resolvedCeiling;
        d.cloudsInherited = d.cloudsSource != NoSource;
    }
    // A category needs both a visibility and a sky, given or taken over,
    // unless the one given is already as low as a category goes: without one,
    // 99 miles or no ceiling would claim a VFR nobody forecast.
    const auto visibility =
        d.visSource != NoSource ? std::optional<double>(d.resolvedVisMiles) : std::nullopt;
    const auto ceiling =
        d.cloudsSource != NoSource ? std::optional<int>(static_cast<int>(d.resolvedCeiling)) : std::nullopt;
    d.periodCategory = WeatherDecode::SettledCategory(visibility, ceiling);
}

// Step 3: each non-temporary period builds on the one before it; the indices
// of those in the sequence, in order (their starts never decrease).
std::vector<std::size_t> resolveBasePeriods(const std::vector<TafPeriod>& periods, std::vector<TafDerived>& derived) {
    std::vector<std::size_t> placed;
    const TafDerived* previous = nullptr;
    for (std::size_t i = 0; i < periods.size(); ++i) {
        PollForCancel(i);
        if (derived[i].isTemporary) continue;
        resolve(periods[i], i, derived[i], previous);
        previous = &derived[i];
        if (derived[i].effectiveStart != 0 && !derived[i].outOfOrder) placed.push_back(i);
    }
    return placed;
}

// Step 4: a temporary period builds on the latest non-temporary period begun
// by its own start, else on the last one of the table.
void resolveTemporaryPeriods(const std::vector<TafPeriod>& periods, std::vector<TafDerived>& derived,
                             const std::vector<std::size_t>& placed, const TafValidity& validity) {
    const std::size_t n = periods.size();
    std::size_t lastBase = n;
    for (std::size_t i = n; i-- > 0;)
        if (!derived[i].isTemporary) {
            lastBase = i;
            break;
        }
    for (std::size_t i = 0; i < n; ++i) {
        PollForCancel(i);
        if (!derived[i].isTemporary) continue;
        const double start = within(periods[i].fromTime, validity);
        // The base periods' starts never decrease: the last one begun by then is found by halving.
        const auto after = std::upper_bound(placed.begin(), placed.end(), start,
                                            [&](double time, std::size_t p) { return time < derived[p].effectiveStart; });
        const std::size_t base = after == placed.begin() ? lastBase : *(after - 1);
        resolve(periods[i], i, derived[i], base == n ? nullptr : &derived[base]);
    }
}

}  // namespace

void PollForCancel(std::size_t done) {
    if (done % pollInterval == pollInterval - 1) Cancel::Check();
}

bool Placed(const TafDerived& d) {
    return !d.outOfOrder && d.effectiveStart != 0 && d.effectiveEnd > d.effectiveStart;
}

bool InForce(const TafDerived& d, double time) {
    return Placed(d) && time >= d.effectiveStart && time < d.effectiveEnd;
}

std::vector<TafDerived> PeriodTimes(const std::vector<TafPeriod>& periods, const TafValidity& validity) {
    std::vector<TafDerived> derived = periodTimes(periods, validity);
    endAtTheNextBase(periods, derived);
    return derived;
}

std::size_t InForceAt(const std::vector<TafDerived>& derived, double time) {
    // The base periods follow one another: one at most is in force.
    for (std::size_t i = 0; i < derived.size(); ++i) {
        PollForCancel(i);
        if (!derived[i].isTemporary && InForce(derived[i], time)) return i;
    }
    return derived.size();
}

std::vector<bool> ListedAt(const std::vector<TafDerived>& derived, double start, double end, bool window) {
    const std::size_t inForce = window ? derived.size() : InForceAt(derived, start);
    std::vector<bool> listed(derived.size());
    for (std::size_t i = 0; i < derived.size(); ++i) {
        PollForCancel(i);
        const TafDerived& d = derived[i];
        // At one instant only the period in force stands for the forecast, not those it takes over from.
        if (!window && !d.isTemporary) listed[i] = i == inForce;
        // A period without a time of its own in the forecast belongs to no time.
        else listed[i] = Placed(d) && end > d.effectiveStart && d.effectiveEnd > start;
    }
    return listed;
}

std::size_t WorsePossibility(const std::vector<TafDerived>& derived, const std::vector<bool>& listed, int rank) {
    std::size_t possible = derived.size();
    for (std::size_t i = 0; i < derived.size(); ++i) {
        PollForCancel(i);
        if (!listed[i] || !derived[i].isTemporary || derived[i].periodCategory.empty()) continue;
        const int r = WeatherDecode::CategoryRank(derived[i].periodCategory);
        if (r > rank) rank = r, possible = i;
    }
    return possible;
}

ResolvedConditions ResolvedOf(const std::vector<TafPeriod>& periods, const TafDerived& d) {
    ResolvedConditions resolved;
    if (d.windSource != NoSource) {
        const TafPeriod& wind = periods[d.windSource];
        resolved.windDir = wind.windDir;
        resolved.windSpeed = wind.windSpeed;
        resolved.windGust = wind.windGust;
        resolved.windText = WeatherDecode::ComposeWind(wind.windDir, wind.windSpeed, wind.windGust, true);
    }
    if (d.visSource != NoSource)
        resolved.visText = WeatherDecode::VisibilityText(periods[d.visSource].visibility, d.resolvedVisMiles);
    if (d.cloudsSource != NoSource) resolved.clouds = periods[d.cloudsSource].clouds;
    return resolved;
}

std::vector<TafDerived> DerivePeriods(const std::vector<TafPeriod>& periods, const TafValidity& validity) {
    std::vector<TafDerived> derived = PeriodTimes(periods, validity);
    const std::vector<std::size_t> placed = resolveBasePeriods(periods, derived);
    resolveTemporaryPeriods(periods, derived, placed, validity);
    return derived;
}

}  // namespace tafCommand
