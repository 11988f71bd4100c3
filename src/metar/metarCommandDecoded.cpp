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
#include "wxdecode/ReportStations.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

constexpr std::size_t labelWidth = 11;
// Where a row too long for the window goes on, labelled or not: two blanks
// in from its value, so it reads as the row's own text, not as a row below.
constexpr std::int64_t underValue = 2 + labelWidth + 2;
// The room a window must leave there, so that the longest words of the rows
// ("temperature)", "thunderstorms") fit whole.
constexpr std::int64_t wordRoom = 13;
// In a window without that room, rows without a label and the rows a line
// goes on at start two blanks in from the labels, as every other fitted line
// goes on, rather than one word a row split by the terminal.
constexpr std::int64_t underLabel = 2 + 2;

// Whether the rows keep their columns: always without a window (a file keeps every row whole).
bool roomUnderValue() {
    const std::int64_t width = TextUtil::WindowWidth();
    return width == 0 || width - underValue >= wordRoom;
}

std::int64_t continuedAt() { return roomUnderValue() ? underValue : underLabel; }

// The start of a Detail row: two blanks and the label in its field.
std::string rowStart(const std::string& label) {
    if (label.empty() && !roomUnderValue()) return std::string(underLabel, ' ');
    return "  " + Strings::CharLeft(label + std::string(labelWidth, ' '), labelWidth);
}
// Temperature and dew point this close (or crossed) make fog or low cloud likely.
constexpr double closeSpread = 2.2;

std::string gray(const std::string& text) { return ShellFormat::Colourise(text, ShellColor::Gray, ShellColor::Black); }

double number(const std::string& field) { return ParsedCommand::ToDouble(field); }

// The local time beside the UTC time, with the date only when it differs.
std::string localPart(const ObservationRecord& record, double time, const std::string& utc) {
    if (!Prefs::ShowLocalTime() || record.Latitude.empty() || record.Longitude.empty()) return "";
    const std::string zone = TimeZoneLookup::ZoneFor(number(record.Latitude), number(record.Longitude));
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
    return WeatherDecode::CrosswindText(record.WindDirection, record.WindSpeed, record.WindGust,
                                        run.METARRunwayHeading, variation, run.METARLimit) +
           " (runway " + run.METARRunwayText + "; magnetic variation " + VariationText(variation) + " applied)";
}

std::string visibilityText(const ObservationRecord& record) {
    std::vector<std::string> pieces;
    if (!record.Visibility.empty())
        pieces.push_back(WeatherDecode::VisibilityText(record.Visibility, record.VisibilityMiles));
    for (const std::string& range : WeatherDecode::RunwayVisualRange(record.Raw)) pieces.push_back(range);
    return Strings::Join(pieces, "|");
}

std::string ceilingText(const ObservationRecord& record) {
    std::string text = record.CeilingText;
    if (text.empty()) text = SkyReported(record) ? "none (no broken or overcast layer)" : "not reported";
    if (!record.VerticalVisibility.empty())
        text += ", vertical visibility " + TextUtil::WithCommas(record.VerticalVisibility) + " ft";
    return text;
}

std::string dewpointText(const ObservationRecord& record) {
    if (record.Dewpoint.empty()) return "";
    std::string text = TempText(record.Dewpoint);
    if (record.Temperature.empty()) return text;
    const double spread = number(record.Temperature) - number(record.Dewpoint);
    if (spread == 0) return text + " (the same as the temperature)";
    if (spread > 0) return text + " (" + TextUtil::Fixed(spread, 1) + " C below the temperature)";
    return text + " (" + TextUtil::Fixed(std::fabs(spread), 1) + " C above the temperature)";
}

bool fogLikely(const ObservationRecord& record) {
    if (record.Dewpoint.empty() || record.Temperature.empty()) return false;
    // The values come with one decimal, so a spread of 2.2 must not be lost to rounding.
    const double spread = number(record.Temperature) - number(record.Dewpoint);
    return spread <= closeSpread + 1e-9 && !Strings::ContainsNoCase(record.Weather, "FG");
}

std::string altitudeText(const ObservationRecord& record) {
    if (record.Altimeter.empty() || record.Elevation.empty()) return "";
    const double elevationFeet = ElevationFeet(record);
    const double pressure = WeatherDecode::PressureAltitude(elevationFeet, number(record.Altimeter));
    std::string text = "pressure " + TextUtil::Fixed(pressure, 0) + " ft";
    if (!record.Temperature.empty())
        text += ", density " +
                TextUtil::Fixed(WeatherDecode::DensityAltitude(pressure, number(record.Temperature)), 0) + " ft";
    return text + " (field elevation " + TextUtil::Fixed(elevationFeet, 0) + " ft)";
}

std::string pressureText(const ObservationRecord& record) {
    if (record.SeaLevelPressure.empty()) return "";
    std::string text = record.SeaLevelPressure + (Prefs::IsMetric() ? " hPa" : " mb") + " at sea level";
    if (!record.PressureTendency.empty()) text += ", " + TrendText(record.PressureTendency);
    return text;
}

std::string precipitationText(const ObservationRecord& record) {
    const std::pair<const std::string&, const char*> periods[] = {{record.Precip1Hour, " in the last hour"},
                                                                  {record.Precip3Hours, " in the last 3 h"},
                                                                  {record.Precip6Hours, " in the last 6 h"},
                                                                  {record.Precip24Hours, " in the last 24 h"}};
    std::vector<std::string> pieces;
    for (const auto& [inches, words] : periods)
        if (!inches.empty()) pieces.push_back(Units::Precipitation(inches) + words);
    return Strings::Join(pieces, ", ");
}

std::string rangeText(const std::string& lowest, const std::string& highest) {
    if (lowest.empty() || highest.empty()) return "";
    return lowest + " to " + highest + " C";
}

// The groups no remark was read from, on one row after "Other:" laid out as
// Detail lays out a row, written as they come: remarks of megabytes may leave
// megabytes of them, so they are read again rather than held.
void printOtherGroups(const std::string& raw, UnitSystem units, bool afterLines) {
    TextUtil::FittedLine row(continuedAt());
    row.Add("", rowStart(afterLines ? "" : "Remarks:") + "Other:");
    WeatherDecode::ReadRemarks(
        raw, units, [](const std::string&) {}, [&](std::string_view group) { row.Add(" ", std::string(group)); });
    row.End();
}

// Each remark is written as soon as it is read, so none is held.
void printRemarks(const ObservationRecord& record) {
    const UnitSystem units = Units::Preferred();
    bool anyLine = false;
    bool anyOther = false;
    WeatherDecode::ReadRemarks(
        record.Raw, units,
        [&](const std::string& line) {
            Detail(anyLine ? "" : "Remarks:", line);
            anyLine = true;
        },
        [&](std::string_view) { anyOther = true; });
    if (anyOther) printOtherGroups(record.Raw, units, anyLine);
}

// The one place that asks the taf command which forecast held at the time of
// the report.
bool forecastAt(const _xmlNode* forecast, double time, std::string& category, std::string& summary,
                std::string& possible) {
    return tafCommand::ForecastAt(forecast, time, category, summary, possible);
}

// What a failed request would have given is never left out without a word:
// its row says why, in yellow, as a problem of the command line (an export or
// a dataset run tells of it).
void printFailure(const std::string& label, const std::string& failure) {
    if (!failure.empty()) ShellFormat::PrintYellow(rowStart(label) + failure + ConsoleOut::LineEnd);
}

// The crosswinds of the runway option, or why the runways of the airport are not known.
void printCrosswind(const CommandState& run, const ObservationRecord& record) {
    const std::string lines = crosswindText(run, record);
    const std::string failure = ReportStations::RunwayEndsFailure(run.currentStationID);
    if (!run.METARAllRunways || !lines.empty() || failure.empty()) Detail("Crosswind:", lines);
    else printFailure("Crosswind:", "The runways of " + run.currentStationID + " are not known. " + failure);
}

}  // namespace

std::string VariationText(double variation) {
    return TextUtil::Fixed(std::fabs(variation), 1) + (variation < 0 ? " W" : " E");
}

void Detail(const std::string& label, const std::string& value) {
    if (value.empty()) return;
    bool first = true;
    for (const std::string& piece : Strings::Split(value, '|')) {
        TextUtil::WriteLineFitted(rowStart(first ? label : "") + piece, continuedAt());
        first = false;
    }
}

void PrintForecastComparison(const std::string& observedCategory, const std::string& forecastCategory,
                             const std::string& summary, const std::string& possible) {
    // A forecast without a category still shows what it gives, with nothing to judge by.
    std::string line = forecastCategory.empty() ? "forecast (" + summary + ")"
                                                : WeatherDecode::CategoryColored(forecastCategory) + " forecast (" +
                                                      summary + ")";
    if (!possible.empty()) line += "; possibly " + possible;
    Detail("TAF:", line);
    // A report without a category cannot be judged against the forecast, nor a report against a forecast without one.
    if (observedCategory.empty() || forecastCategory.empty()) return;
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

    Detail("Observed:", observedText(record, time));
    // Nothing was observed: no category, no values and nothing to judge against the forecast.
    if (DataNotes::IsNilReport(record.Raw)) {
        DataNotes::PrintMetarNotes(record.Raw, false, true, time);
        return;
    }
    Detail("Category:", WeatherDecode::CategoryColored(record.Category));
    const std::string winds =
        WeatherDecode::ComposeWind(record.WindDirection, record.WindSpeed, record.WindGust, false);
    Detail("Winds:", winds);
    if (!winds.empty()) printCrosswind(run, record);
    Detail("Vis:", visibilityText(record));
    if (!record.Weather.empty()) Detail("Weather:", WeatherDecode::DecodeWeather(record.Weather));
    Detail("Clouds:", record.Clouds);
    Detail("Ceiling:", ceilingText(record));
    if (!record.Temperature.empty()) Detail("Temp:", TempText(record.Temperature));
    Detail("Dewpoint:", dewpointText(record));
    if (fogLikely(record)) Detail("", gray("Temperature and dewpoint are close: fog or low cloud may form."));
    if (!record.Altimeter.empty()) Detail("Altimeter:", Units::Altimeter(number(record.Altimeter)));
    Detail("Altitude:", altitudeText(record));
    Detail("Pressure:", pressureText(record));
    Detail("Precip:", precipitationText(record));
    if (!record.SnowDepth.empty()) Detail("Snow:", Units::Precipitation(record.SnowDepth) + " on the ground");
    Detail("6-h range:", rangeText(record.Min6Hours, record.Max6Hours));
    Detail("24-h range:", rangeText(record.Min24Hours, record.Max24Hours));
    printRemarks(record);

    std::string category, summary, possible;
    if (forecast != nullptr && forecastAt(forecast, time, category, summary, possible))
        PrintForecastComparison(record.Category, category, summary, possible);
    else if (forecast == nullptr)
        printFailure("TAF:", ForecastFailureFor(run, run.currentStationID));

    DataNotes::PrintMetarNotes(record.Raw, false, true, time);
}

}  // namespace metarCommand
