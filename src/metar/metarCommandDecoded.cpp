// metarCommand: the newest report of a station in words, one labelled line per
// subject, with runway winds, altitudes, remarks and the forecast check.

#include <cmath>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "metar/metarCommandParts.h"
#include "prefs/Prefs.h"
#include "prefs/TimeTools.h"
#include "geo/TimeZoneLookup.h"
#include "prefs/Units.h"
#include "taf/tafCommand.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

constexpr std::size_t labelWidth = 11;
constexpr double feetPerMetre = 3.281;
// Temperature and dew point this close (or crossed) make fog or low cloud likely.
constexpr double closeSpread = 2.2;

std::string gray(const std::string& text) { return ShellFormat::Colourise(text, ShellColor::Gray, ShellColor::Black); }

double number(const ObservationRecord& record, const std::string& key) {
    return ParsedCommand::ToDouble(Field(record, key));
}

bool has(const ObservationRecord& record, const std::string& key) { return !Field(record, key).empty(); }

// The local time beside the UTC time, with the date only when it differs.
std::string localPart(const ObservationRecord& record, double time, const std::string& utc) {
    if (!Prefs::ShowLocalTime() || !has(record, "lat") || !has(record, "lon")) return "";
    const std::string zone = TimeZoneLookup::ZoneFor(number(record, "lat"), number(record, "lon"));
    if (zone.empty()) return "";
    const std::string local = TimeZoneLookup::LocalText(time, zone);
    if (local.empty() || local[0] == '(') return "";
    const std::string shown = local.substr(0, 5) == utc.substr(0, 5) ? Strings::CharMid(local, 6) : local;
    return gray("  (local " + shown + ")");
}

std::string observedText(const ObservationRecord& record, double time) {
    if (time == 0) return TimeTools::UnknownTime;
    const std::string utc = TimeTools::ZuluText(time);
    return utc + ", " + DataNotes::AgoText(time, TimeTools::NowUnix()) + localPart(record, time, utc);
}

std::string crosswindText(const CommandState& run, const ObservationRecord& record) {
    if (!run.METARAllRunways && run.METARRunwayHeading < 0) return "";
    const double variation = ReportVariation(record);
    if (run.METARAllRunways) return RunwayLines(run, record, variation);
    return WeatherDecode::CrosswindText(Field(record, "dir"), Field(record, "spd"), Field(record, "gust"),
                                        run.METARRunwayHeading, variation, run.METARLimit) +
           " (runway " + run.METARRunwayText + "; magnetic variation " + VariationText(variation) + " applied)";
}

std::string visibilityText(const ObservationRecord& record) {
    std::vector<std::string> pieces;
    if (has(record, "vis"))
        pieces.push_back(WeatherDecode::VisibilityText(Field(record, "vis"), number(record, "visNumber")));
    for (const std::string& range : WeatherDecode::RunwayVisualRange(Field(record, "raw"))) pieces.push_back(range);
    return Strings::Join(pieces, "|");
}

std::string ceilingText(const ObservationRecord& record) {
    std::string text = Field(record, "ceilingText");
    if (text.empty()) text = "none (no broken or overcast layer)";
    if (has(record, "vv")) text += ", vertical visibility " + TextUtil::WithCommas(Field(record, "vv")) + " ft";
    return text;
}

std::string dewpointText(const ObservationRecord& record) {
    if (!has(record, "dew")) return "";
    std::string text = TempText(Field(record, "dew"));
    if (!has(record, "temp")) return text;
    const double spread = number(record, "temp") - number(record, "dew");
    if (spread == 0) return text + " (the same as the temperature)";
    if (spread > 0) return text + " (" + TextUtil::Fixed(spread, 1) + " C below the temperature)";
    return text + " (" + TextUtil::Fixed(std::fabs(spread), 1) + " C above the temperature)";
}

bool fogLikely(const ObservationRecord& record) {
    if (!has(record, "dew") || !has(record, "temp")) return false;
    // The values come with one decimal, so a spread of 2.2 must not be lost to rounding.
    const double spread = number(record, "temp") - number(record, "dew");
    return spread <= closeSpread + 1e-9 && !Strings::ContainsNoCase(Field(record, "wx"), "FG");
}

std::string altitudeText(const ObservationRecord& record, double elevationFeet) {
    if (!has(record, "alt") || !has(record, "elev")) return "";
    const double pressure = WeatherDecode::PressureAltitude(elevationFeet, number(record, "alt"));
    std::string text = "pressure " + TextUtil::Fixed(pressure, 0) + " ft";
    if (has(record, "temp"))
        text += ", density " + TextUtil::Fixed(WeatherDecode::DensityAltitude(pressure, number(record, "temp")), 0) +
                " ft";
    return text + " (field elevation " + TextUtil::Fixed(elevationFeet, 0) + " ft)";
}

std::string pressureText(const ObservationRecord& record) {
    if (!has(record, "slp")) return "";
    std::string text = Field(record, "slp") + (Prefs::IsMetric() ? " hPa" : " mb") + " at sea level";
    if (has(record, "tend")) text += ", " + TrendText(Field(record, "tend"));
    return text;
}

std::string precipitationText(const ObservationRecord& record) {
    static const std::pair<const char*, const char*> periods[] = {
        {"p1", " in the last hour"}, {"p3", " in the last 3 h"}, {"p6", " in the last 6 h"}, {"p24", " in the last 24 h"}};
    std::vector<std::string> pieces;
    for (const auto& [key, words] : periods)
        if (has(record, key)) pieces.push_back(Units::Precipitation(Field(record, key)) + words);
    return Strings::Join(pieces, ", ");
}

std::string rangeText(const ObservationRecord& record, const char* lowest, const char* highest) {
    if (!has(record, lowest) || !has(record, highest)) return "";
    return Field(record, lowest) + " to " + Field(record, highest) + " C";
}

void printRemarks(const ObservationRecord& record) {
    std::string undecoded;
    const std::vector<std::string> lines = WeatherDecode::DecodeRemarks(Field(record, "raw"), undecoded);
    Detail("Remarks:", Strings::Join(lines, "|"));
    if (!undecoded.empty()) Detail(lines.empty() ? "Remarks:" : "", "Other: " + undecoded);
}

// The one place that asks the taf command which forecast held at the time of
// the report.
bool forecastAt(const _xmlNode* forecast, double time, std::string& category, std::string& summary,
                std::string& possible) {
    return tafCommand::ForecastAt(forecast, time, category, summary, possible);
}

}  // namespace

std::string VariationText(double variation) {
    return TextUtil::Fixed(std::fabs(variation), 1) + (variation < 0 ? " W" : " E");
}

void Detail(const std::string& label, const std::string& value) {
    if (value.empty()) return;
    const std::string field = Strings::CharLeft(label + std::string(labelWidth, ' '), labelWidth);
    bool first = true;
    for (const std::string& piece : Strings::Split(value, '|')) {
        ConsoleOut::WriteLine("  " + (first ? field : std::string(labelWidth, ' ')) + piece);
        first = false;
    }
}

void PrintForecastComparison(const std::string& observedCategory, const std::string& forecastCategory,
                             const std::string& summary, const std::string& possible) {
    std::string line = WeatherDecode::CategoryColored(forecastCategory) + " forecast (" + summary + ")";
    if (!possible.empty()) line += "; possibly " + possible;
    Detail("TAF:", line);
    const int observed = WeatherDecode::CategoryRank(observedCategory);
    const int forecast = WeatherDecode::CategoryRank(forecastCategory);
    if (observed > forecast)
        Detail("", ShellFormat::Colourise("Conditions are worse than forecast.", ShellColor::Red, ShellColor::Black));
    else if (observed < forecast)
        Detail("", ShellFormat::Colourise("Conditions are better than forecast.", ShellColor::Green, ShellColor::Black));
    else
        Detail("", gray("Conditions are as forecast."));
}

void PrintObservation(const CommandState& run, const ObservationRecord& record, const _xmlNode* forecast) {
    const double time = ObservedTime(record);
    const double elevationFeet = number(record, "elev") * feetPerMetre;

    Detail("Observed:", observedText(record, time));
    // Nothing was observed: no category, no values and nothing to judge against the forecast.
    if (DataNotes::IsNilReport(Field(record, "raw"))) {
        DataNotes::PrintMetarNotes(Field(record, "raw"), false, true);
        return;
    }
    Detail("Category:", WeatherDecode::CategoryColored(Field(record, "cat")));
    const std::string winds =
        WeatherDecode::ComposeWind(Field(record, "dir"), Field(record, "spd"), Field(record, "gust"), false);
    Detail("Winds:", winds);
    if (!winds.empty()) Detail("Crosswind:", crosswindText(run, record));
    Detail("Vis:", visibilityText(record));
    if (has(record, "wx")) Detail("Weather:", WeatherDecode::DecodeWeather(Field(record, "wx")));
    Detail("Clouds:", Field(record, "clouds"));
    Detail("Ceiling:", ceilingText(record));
    if (has(record, "temp")) Detail("Temp:", TempText(Field(record, "temp")));
    Detail("Dewpoint:", dewpointText(record));
    if (fogLikely(record)) Detail("", gray("Temperature and dewpoint are close: fog or low cloud may form."));
    if (has(record, "alt")) Detail("Altimeter:", Units::Altimeter(number(record, "alt")));
    Detail("Altitude:", altitudeText(record, elevationFeet));
    Detail("Pressure:", pressureText(record));
    Detail("Precip:", precipitationText(record));
    if (has(record, "snow")) Detail("Snow:", Units::Precipitation(Field(record, "snow")) + " on the ground");
    Detail("6-h range:", rangeText(record, "min6", "max6"));
    Detail("24-h range:", rangeText(record, "min24", "max24"));
    printRemarks(record);

    std::string category, summary, possible;
    if (forecast != nullptr && forecastAt(forecast, time, category, summary, possible))
        PrintForecastComparison(Field(record, "cat"), category, summary, possible);

    DataNotes::PrintMetarNotes(Field(record, "raw"), false, true);
}

}  // namespace metarCommand
