// The decoded view of one TAF: the time check and category line, the runway
// header and the listing of the periods.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "console/Cancel.h"
#include "console/RunFlags.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/MagneticVariation.h"
#include "wxdecode/ReportStations.h"
#include "prefs/Prefs.h"
#include "prefs/TimeTools.h"
#include "geo/TimeZoneLookup.h"
#include "taf/tafCommandParts.h"
#include "taf/tafXml.h"
#include "wxdecode/WeatherDecode.h"

namespace tafCommand {
namespace {

std::string variationText(double declination) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", std::fabs(declination));
    return std::string(buffer) + (declination < 0 ? " W" : " E");
}

std::string headingText(double heading) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%03d", WholeNumber::RoundedInt(heading).value_or(0));
    return buffer;
}

int rank(const std::string& category) { return WeatherDecode::CategoryRank(category); }

// With --at: marks the periods that touch the time or window and writes the
// refusal or the category then; false when the time is outside the forecast.
bool categoryLineAt(const CommandState& run, const TafStation& station, const std::vector<TafPeriod>& periods,
                    const std::vector<TafDerived>& derived, std::vector<bool>& listed) {
    const std::size_t n = periods.size();
    const double windowEnd = run.TAFAtIsWindow ? run.TAFAtEnd : run.TAFAtStart + 1;
    listed = ListedAt(derived, run.TAFAtStart, windowEnd, run.TAFAtIsWindow);
    bool outside = station.validTo > 0 &&
                   (run.TAFAtStart >= station.validTo || (run.TAFAtIsWindow && station.validFrom >= run.TAFAtEnd) ||
                    (!run.TAFAtIsWindow && station.validFrom > run.TAFAtStart));
    if (outside) {
        std::string description = run.TAFAtDescription;
        if (description.rfind("at ", 0) == 0) description = description.substr(3);
        ShellFormat::PrintYellow("  The time " + description + " is outside this forecast, which is valid " +
                                 TimeTools::ZuluText(station.validFrom) + " to " +
                                 TimeTools::ZuluText(station.validTo) + "." + ConsoleOut::LineEnd);
        return false;
    }
    int bestRank = 99, worstRank = -1;
    std::string best, worst;
    for (std::size_t i = 0; i < n; ++i) {
        if (!listed[i] || derived[i].isTemporary || derived[i].periodCategory.empty()) continue;
        int r = rank(derived[i].periodCategory);
        if (r < bestRank) bestRank = r, best = derived[i].periodCategory;
        if (r > worstRank) worstRank = r, worst = derived[i].periodCategory;
    }
    const std::size_t possible = WorsePossibility(derived, listed, worstRank);
    std::string line = "  Flight category " + run.TAFAtDescription;
    if (worstRank < 0) line += ": not given.";
    else if (best == worst) line += ": " + WeatherDecode::CategoryColored(worst) + ".";
    else line += ": " + WeatherDecode::CategoryColored(best) + " to " + WeatherDecode::CategoryColored(worst) + ".";
    if (possible < n)
        line += " Possibly " + WeatherDecode::CategoryColored(derived[possible].periodCategory) + " (" +
                TempLabel(periods[possible].changeIndicator, periods[possible].probability) + ").";
    TextUtil::WriteLineFitted(line);
    return true;
}

// Without --at: the category now and the lowest one still to come.
void categoryLineNow(const TafStation& station, const std::vector<TafPeriod>& periods,
                     const std::vector<TafDerived>& derived) {
    const std::size_t n = periods.size();
    const double now = station.now;
    const std::size_t inForce = InForceAt(derived, now);
    const std::string current = inForce < n ? derived[inForce].periodCategory : "";
    // Every period listed that has not ended may be the lowest, also one that is
    // never in force (written out of order, or a change complete as the forecast
    // ends); not one without a real start, which has no time to name.
    std::size_t lowest = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (derived[i].effectiveStart != 0 && derived[i].effectiveEnd > now && !derived[i].periodCategory.empty() &&
            (lowest == n || rank(derived[i].periodCategory) > rank(derived[lowest].periodCategory)))
            lowest = i;
    }
    if (lowest == n) {
        // Outside the validity nothing is in force now: before it, as once it
        // has expired, the line is left blank, since the notes above already say
        // so. Within it, a forecast with no category left claims none, in the
        // words of --at.
        const bool notYet = station.validFrom > 0 && now < station.validFrom;
        const bool expired = station.validTo > 0 && now > station.validTo;
        if (notYet || expired) ConsoleOut::WriteLine("  ");
        else TextUtil::WriteLineFitted("  Flight category now: not given.");
        return;
    }
    std::string line = "  ";
    const int r = rank(derived[lowest].periodCategory);
    // With a period in force that has no category, even VFR to come is not VFR throughout.
    const bool uncategorizedNow = inForce < n && current.empty();
    const bool noLower = !uncategorizedNow && (r == 0 || (!current.empty() && r <= rank(current)));
    std::string lowestText;
    if (!noLower) {
        lowestText = WeatherDecode::CategoryColored(derived[lowest].periodCategory) + " from " +
                     TimeTools::ZuluText(derived[lowest].effectiveStart);
        if (derived[lowest].isTemporary)
            lowestText += " (" + TempLabel(periods[lowest].changeIndicator, periods[lowest].probability) + ")";
    }
    if (!current.empty()) {
        line += "Flight category now: " + WeatherDecode::CategoryColored(current) + ".";
        if (!lowestText.empty()) line += " Lowest in the forecast: " + lowestText + ".";
        if (noLower)
            line += Strings::EqualsNoCase(current, "VFR") ? " VFR throughout the forecast."
                                                          : " Nothing lower is forecast.";
    } else if (!lowestText.empty()) {
        line += "Lowest flight category in the forecast: " + lowestText + ".";
    } else {
        line += WeatherDecode::CategoryColored("VFR") + " throughout the forecast.";
    }
    TextUtil::WriteLineFitted(line);
}

// Marks the listed periods and writes the refusal or the category line; false
// when the asked time is outside the forecast.
bool categoryLine(const CommandState& run, const TafStation& station, const std::vector<TafPeriod>& periods,
                  const std::vector<TafDerived>& derived, std::vector<bool>& listed) {
    listed.assign(periods.size(), true);
    if (run.TAFAtGiven) return categoryLineAt(run, station, periods, derived, listed);
    categoryLineNow(station, periods, derived);
    return true;
}

}  // namespace

std::string RunwayLinesFor(const std::string& direction, const std::string& speed, const std::string& gust,
                           const std::vector<std::string>& runways, double declination, double limit) {
    if (speed.empty()) return "";
    if (number(speed) == 0) return "None (calm)";
    return Strings::Join(ReportStations::RunwayWindItems(direction, speed, gust, runways, declination, limit), "|");
}

void PrintDetail(const std::string& label, const std::string& value, bool unchanged) {
    if (value.empty()) return;
    std::vector<std::string> pieces = Strings::Split(value, '|');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string cell = i == 0 ? label : "";
        cell = (cell + std::string(11, ' ')).substr(0, 11);
        std::string line = std::string(6, ' ') + cell + pieces[i];
        if (unchanged && i + 1 == pieces.size())
            line += ShellFormat::Colourise(" (unchanged)", ShellColor::Gray, ShellColor::Black);
        TextUtil::WriteLineFitted(line);
    }
}

std::string LocalPeriodText(double from, double to, const std::string& zone) {
    if (zone.empty()) return "";
    const std::string first = TimeZoneLookup::LocalText(from, zone);
    const std::string second = TimeZoneLookup::LocalText(to, zone);
    if (first.rfind("(", 0) == 0 || second.rfind("(", 0) == 0) return "";
    std::vector<std::string> a = Strings::Split(first, ' ');
    std::vector<std::string> b = Strings::Split(second, ' ');
    if (a.size() < 3 || b.size() < 3) return "";
    if (a[0] == b[0] && a[2] == b[2]) return "local " + a[1] + " until " + b[1] + " " + a[2];
    if (a[2] != b[2]) return "local " + first + " until " + second;
    return "local " + a[0] + " " + a[1] + " until " + b[0] + " " + b[1] + " " + a[2];
}

namespace {

// The runways whose crosswinds the periods show, and the variation applied to them.
struct RunwayView {
    std::vector<std::string> runways;
    double declination = 0;
};

// The line that introduces the crosswinds of --runway; the runways to use.
RunwayView printRunwayIntroduction(const CommandState& run, const TafStation& station) {
    RunwayView view;
    if (run.TAFAllRunways) {
        view.declination = MagneticVariation::Declination(station.latitude, station.longitude, station.elevationFeet,
                                                          station.now);
        view.runways = ReportStations::RunwayEnds(station.stationId);
        const std::string failure = ReportStations::RunwayEndsFailure(station.stationId);
        if (view.runways.empty() && !failure.empty())
            ShellFormat::PrintYellow("  The runways of " + station.stationId +
                                     " are not known, so no crosswind is shown. " + failure + ConsoleOut::LineEnd);
        else if (view.runways.empty())
            TextUtil::WriteLineFitted("  No runway data found for " + station.stationId + ", so no crosswind is shown.");
        else
            TextUtil::WriteLineFitted("  Crosswind for every runway of " + station.stationId +
                                  ". Forecast winds are true; the magnetic variation here, " +
                                  variationText(view.declination) + ", is applied.");
    } else if (run.TAFRunwayHeading >= 0) {
        view.declination = MagneticVariation::Declination(station.latitude, station.longitude, station.elevationFeet,
                                                          station.now);
        TextUtil::WriteLineFitted("  Crosswind for runway " + run.TAFRunwayText + " (" + headingText(run.TAFRunwayHeading) +
                              " deg magnetic). Forecast winds are true; the magnetic variation here, " +
                              variationText(view.declination) + ", is applied.");
    }
    return view;
}

// The period's kind in words: TEMPO and PROB labels, or BECOMING with when the change starts.
std::string periodLabel(const TafPeriod& p, const TafDerived& d) {
    if (d.isTemporary) return TempLabel(p.changeIndicator, p.probability);
    if (!Strings::EqualsNoCase(p.changeIndicator, "BECMG")) return "";
    std::string label = "BECOMING";
    if (d.effectiveStart > p.fromTime) label += ", change starts " + TimeTools::ZuluText(p.fromTime);
    return label;
}

// The heading line of one period: its times, local times, category, kind and "now" or "then" mark.
std::string periodHeader(const CommandState& run, const TafStation& station, const TafPeriod& p, const TafDerived& d,
                         const std::string& zone) {
    std::string header = "  " + ShellFormat::Formatted(TimeTools::ZuluText(d.effectiveStart) + " until " +
                                                           TimeTools::ZuluText(d.effectiveEnd),
                                                       false, true, ShellColor::White, ShellColor::Black);
    const std::string local = LocalPeriodText(d.effectiveStart, d.effectiveEnd, zone);
    if (!local.empty()) header += " " + ShellFormat::Colourise("(" + local + ")", ShellColor::Gray, ShellColor::Black);
    // A period without a category shows none.
    if (!d.periodCategory.empty()) header += "  " + WeatherDecode::CategoryColored(d.periodCategory);
    // VFR and IFR get one blank more so that what follows lines up; a
    // line with nothing after the category does not end in a blank.
    const std::string alignment = d.periodCategory.size() == 3 ? " " : "";
    const std::string label = periodLabel(p, d);
    if (!label.empty()) header += alignment + "  " + ShellFormat::Colourise("(" + label + ")", ShellColor::Cyan, ShellColor::Black);
    std::string marker;
    if (run.TAFAtGiven) {
        if (!run.TAFAtIsWindow) marker = "  <- then";
    } else if (InForce(d, station.now)) {
        marker = "  <- now";
    }
    if (!marker.empty()) header += (label.empty() ? alignment : "") + ShellFormat::Formatted(marker, true, false, ShellColor::Cyan, ShellColor::Black);
    return header;
}

// The detail lines of one period: winds, crosswinds, visibility, weather and clouds.
void printPeriodDetails(const CommandState& run, const TafPeriod& p, const TafDerived& d, const ResolvedConditions& r,
                        const RunwayView& view) {
    PrintDetail("Winds:", r.windText, d.windInherited);
    if (run.TAFAllRunways && !view.runways.empty())
        PrintDetail("Crosswind:",
                    RunwayLinesFor(r.windDir, r.windSpeed, r.windGust, view.runways, view.declination, run.TAFLimit),
                    d.windInherited);
    else if (!run.TAFAllRunways && run.TAFRunwayHeading >= 0)
        PrintDetail("Crosswind:",
                    WeatherDecode::CrosswindText(r.windDir, r.windSpeed, r.windGust, run.TAFRunwayHeading,
                                                 view.declination, run.TAFLimit),
                    d.windInherited);
    PrintDetail("Vis:", r.visText, d.visInherited);
    PrintDetail("Weather:", WeatherDecode::DecodeWeather(p.weather), false);
    PrintDetail("Clouds:", r.clouds, d.cloudsInherited);
}

// What the change groups and categories mean, for --explain.
void printExplanation() {
    ConsoleOut::WriteLine();
    TextUtil::PrintWrapped(
        "  FROM: conditions change at that time. BECOMING: they change gradually and the new conditions apply "
        "once the change is complete. TEMPO: temporary changes lasting less than half of the period. PROB30 or "
        "PROB40: a 30 or 40 percent chance. A TEMPO or PROB group lists only what differs, so the rest is the "
        "forecast it applies to (unchanged). Categories: VFR, MVFR (ceiling up to 3,000 ft or visibility up to 5 "
        "sm), IFR (below 1,000 ft or 3 sm), LIFR (below 500 ft or 1 sm).");
}

}  // namespace

void PrintForecastNodes(const CommandState& run, const _xmlNode* taf) {
    const TafStation station = ReadStation(taf, TimeTools::NowUnix());
    const std::vector<TafPeriod> periods = ReadPeriods(taf);
    if (periods.empty()) return;
    const std::vector<TafDerived> derived = DerivePeriods(periods, {station.validFrom, station.validTo});

    std::vector<bool> listed;
    if (!categoryLine(run, station, periods, derived, listed)) return;
    const RunwayView view = printRunwayIntroduction(run, station);
    ConsoleOut::WriteLine();

    std::string zoneName;
    if (Prefs::ShowLocalTime()) zoneName = TimeZoneLookup::ZoneFor(station.latitude, station.longitude);
    bool written = false;
    for (std::size_t i = 0; i < periods.size(); ++i) {
        if (!listed[i]) {
            PollForCancel(i);
            continue;
        }
        // A period listed writes several lines: beside them a look for Ctrl+C costs little.
        Cancel::Check();
        if (written) ConsoleOut::WriteLine();
        written = true;
        TextUtil::WriteLineFitted(periodHeader(run, station, periods[i], derived[i], zoneName));
        printPeriodDetails(run, periods[i], derived[i], ResolvedOf(periods, derived[i]), view);
    }
    if (RunFlags::Explaining) printExplanation();
}

}  // namespace tafCommand
