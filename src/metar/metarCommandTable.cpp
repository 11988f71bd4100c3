// metarCommand: several reports of one station as one table, newest first,
// with the wind on the runway asked for or on the best runway of each report.

#include <cmath>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "metar/metarCommandParts.h"
#include "prefs/Prefs.h"
#include "prefs/TimeTools.h"
#include "prefs/Units.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

// AllRunways adds RWY, XWIND and HEAD columns with each row's best runway. OneRunway adds XWIND
// and HEAD for run.METARRunwayHeading. Plain adds no runway columns.
enum class Layout { AllRunways, OneRunway, Plain };

// Turns an altimeter held in inches into hectopascals: 30.00 gives 1015.917, shown as "1016".
constexpr double hectopascalsPerInch = 33.8639;

std::string wholeNumber(double value) { return Strings::PlainNumber(std::round(value)); }

// Vertical visibility overrides the ceiling text, which overrides the default. The default is
// "none" when sky was reported and "not reported" otherwise. The ceiling text is cut before its
// first " (", and kept whole when there is none. Vertical visibility "1200" gives "VV 1,200 ft".
std::string ceilingCell(const ObservationRecord& record) {
    std::string cell = SkyReported(record) ? "none" : "not reported";
    const std::string& ceiling = record.CeilingText;
    if (!ceiling.empty()) cell = ceiling.substr(0, ceiling.find(" ("));
    const std::string& vertical = record.VerticalVisibility;
    if (!vertical.empty()) cell = "VV " + TextUtil::WithCommas(vertical) + " ft";
    return cell;
}

std::string altimeterCell(const ObservationRecord& record) {
    const std::string& altimeter = record.Altimeter;
    // Empty or non-numeric altimeter text is shown as it came, unconverted.
    if (altimeter.empty() || !ParsedCommand::IsNumber(altimeter)) return altimeter;
    // Two decimals, as the decoded view and every altimeter setting reads ("30.20", not "30.200787").
    if (!Prefs::IsMetric()) return TextUtil::Fixed(ParsedCommand::ToDouble(altimeter), 2);
    return wholeNumber(ParsedCommand::ToDouble(altimeter) * hectopascalsPerInch);
}

// "?" stays in any cell whose wind components could not be worked out.
struct RunwayCells {
    std::string runway = "?", crosswind = "?", headwind = "?";
};

RunwayCells runwayCells(const CommandState& run, const ObservationRecord& record, Layout layout) {
    RunwayCells cells;
    const std::string& speedText = record.WindSpeed;
    const double speed = ParsedCommand::ToDouble(speedText);
    bool found = false;
    double crosswind = 0, headwind = 0;
    // Components are tried only for a wind speed text that is present and above zero. Empty or
    // calm text skips them.
    if (!speedText.empty() && speed > 0) {
        const double variation = ReportVariation(record);
        if (layout == Layout::AllRunways)
            found = BestRunway(run, record, variation, cells.runway, crosswind, headwind);
        else
            found = WeatherDecode::WindComponentNumbers(record.WindDirection, speed, run.METARRunwayHeading, variation,
                                                        crosswind, headwind);
    }
    if (found) {
        const double across = std::round(std::fabs(crosswind));
        cells.crosswind = wholeNumber(across);
        // The side letter follows the sign of the unrounded crosswind: -7.4 gives "7 L" and 7.6
        // gives "8 R". A value that rounds to 0 gets no letter.
        if (across != 0) cells.crosswind += crosswind > 0 ? " R" : " L";
        // A negative headwind is a tailwind, shown with a leading "-": -3.6 gives "-4".
        cells.headwind = (headwind < 0 ? "-" : "") + wholeNumber(std::fabs(headwind));
    } else if (speedText == "0") {
        cells = {"-", "0", "0"};
    }
    return cells;
}

// Cells are pushed in the order of the headings in PrintObservationTable. The RWY cell is added
// only for AllRunways, and XWIND and HEAD for either runway layout.
std::string rowOf(const CommandState& run, const ObservationRecord& record, Layout layout) {
    const std::string& visibility = record.Visibility;
    std::vector<std::string> cells = {TimeTools::ZuluText(ObservedTime(record)), record.Category,
                                      PlainWind(record)};
    if (layout != Layout::Plain) {
        const RunwayCells runway = runwayCells(run, record, layout);
        if (layout == Layout::AllRunways) cells.push_back(runway.runway);
        cells.push_back(runway.crosswind);
        cells.push_back(runway.headwind);
    }
    cells.push_back(visibility.empty() ? "" : Units::VisibilityFromText(visibility));
    cells.push_back(WeatherDecode::DecodeWeather(record.Weather));
    cells.push_back(ceilingCell(record));
    // The raw temperature and dew point texts are joined with " / " even when either one is empty.
    cells.push_back(record.Temperature + " / " + record.Dewpoint);
    cells.push_back(altimeterCell(record));
    return TextUtil::Row(cells);
}

}  // namespace

void PrintObservationTable(const CommandState& run, const std::vector<ObservationRecord>& records) {
    // The all-runways flag wins over an asked heading. A heading below zero means no runway was
    // asked for, which gives the plain layout.
    const Layout layout = run.METARAllRunways           ? Layout::AllRunways
                          : run.METARRunwayHeading >= 0 ? Layout::OneRunway
                                                        : Layout::Plain;
    std::vector<std::string> rows;
    rows.reserve(records.size());
    for (const ObservationRecord& record : records) rows.push_back(rowOf(run, record, layout));

    const std::string altimeter = Units::AltimeterHeading();
    switch (layout) {
        case Layout::AllRunways:
            // Each alignment string has one letter per heading (11, 10 and 8), and a change of
            // columns must keep the two in step with rowOf.
            TextUtil::PrintTable(TextUtil::Row("OBSERVED", "CAT", "WIND", "RWY", "XWIND", "HEAD", "VIS", "WEATHER",
                                               "CEILING", "TEMP / DEW C", altimeter),
                                 rows, "LLLLRRLLLLL");
            // The note explaining RWY follows the table only in the all-runways layout.
            ShellFormat::PrintGray(std::string("  RWY is the runway with the most headwind for each observation.") +
                                   ConsoleOut::LineEnd);
            break;
        case Layout::OneRunway:
            TextUtil::PrintTable(TextUtil::Row("OBSERVED", "CAT", "WIND", "XWIND", "HEAD", "VIS", "WEATHER", "CEILING",
                                               "TEMP / DEW C", altimeter),
                                 rows, "LLLRRLLLLL");
            break;
        case Layout::Plain:
            TextUtil::PrintTable(
                TextUtil::Row("OBSERVED", "CAT", "WIND", "VIS", "WEATHER", "CEILING", "TEMP / DEW C", altimeter), rows,
                "LLLLLLLL");
            break;
    }
}

}  // namespace metarCommand
