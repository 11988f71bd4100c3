/*
 * Runs one `windtemp` line in a fixed order: options are read into a fresh Run, places are
 * resolved, every place's GFS column is loaded in one Load call, the altitudes are chosen, and
 * then either the table of winds-aloft groups or the decoded lines are printed, followed by the
 * credit and the collected notes. Load comes before any printing, so each later PointFor finds the
 * column cached or already marked missed, and no row waits on a request of its own. Notes are
 * cleared just before Load, so the closing shows only what this line's fetch and interpolation
 * added.
 */
#include "winds/windtempCommand.h"
#include "winds/windtempCommandParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "console/Busy.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "prefs/Altitude.h"
#include "prefs/TimeTools.h"
#include "prefs/ValueRanges.h"
#include "winds/GFSWinds.h"
#include "wxdecode/TempColor.h"

namespace windtempCommand {
namespace {

// The altitudes of the table columns, feet, as the FD bulletins had them.
const std::vector<double> lowAltitudes = {3000, 6000, 9000, 12000, 18000, 24000, 30000, 34000, 39000};
// The high set repeats the low set from 24,000 to 39,000 ft and then adds 45,000 and 53,000.
const std::vector<double> highAltitudes = {24000, 30000, 34000, 39000, 45000, 53000};
// Cells closer than this to the ground of the column stay blank, as in the bulletin.
constexpr double clearanceFeet = 1500;
// The widest group, such as "3121+07", has seven characters, so padding each cell to eight always
// leaves at least one blank between cells.
constexpr std::int64_t cellWidth = 8;
constexpr double maximumHoursAhead = 72;

// One line's values: made fresh by the entry and handed to the steps.
struct Run {
    std::string level;
    double hoursAhead = 0;
    // -1 means there was no --altitude; the entry tests for >= 0 to choose the single decoded
    // altitude.
    double requestedAltitude = -1;
    double validTime = 0;
    std::vector<double> latitudes;
    std::vector<double> longitudes;
    std::vector<std::string> labels;
    std::vector<double> altitudes;
    // This is a floor; printTable widens it to the longest label plus two.
    std::int64_t labelWidth = 6;
    bool printedAnything = false;
};

// The altitudes are the table's own or a checked --altitude (0 to 60,000 ft).
std::string feetText(double feet) { return std::to_string(WholeNumber::Rounded(feet).value_or(0)); }

// Options in the order they are checked; false after the one message.
bool readOptions(Run& run, const ParsedCommand& cmd) {
    // The level defaults to "low" and is lowered first, so "HIGH" is accepted as a choice.
    run.level = Strings::ToLower(cmd.Value("level", "low"));
    if (!CommandParser::CheckChoice(run.level, "low,high", "level")) return false;
    // This is checked before either value is parsed, so a line with both options gets this message
    // and no other.
    if (cmd.Has("at") && cmd.Has("fcst")) {
        ShellFormat::Warn("Use either --at or --fcst, not both. See 'man windtemp'.");
        return false;
    }
    if (!CommandParser::CheckNumber(cmd, "fcst")) return false;
    run.hoursAhead = cmd.DoubleValue("fcst", 0);
    if (run.hoursAhead < 0 || run.hoursAhead > maximumHoursAhead) {
        ShellFormat::Warn("--fcst is the number of hours from now, 0 to 72. See 'man windtemp'.");
        return false;
    }
    // A missing place is reported only after the options pass, so a bad option is the one message
    // shown.
    if (cmd.Args.empty()) {
        ShellFormat::Warn(
            "Specify one or more places (an airport, navaid, fix or lat,lon), for example: windtemp KTRI. The U.S. "
            "winds-aloft table is no longer issued; the winds come from the GFS forecast for the place you name. See "
            "'man windtemp'.");
        return false;
    }
    if (cmd.Has("altitude") && !Altitude::ParseAltitude(cmd.Value("altitude", ""), run.requestedAltitude)) {
        ShellFormat::Warn(
            "--altitude needs feet or a flight level, for example --altitude 9000 or --altitude FL240. See 'man "
            "windtemp'.");
        return false;
    }
    // When --at is given, --fcst is absent and hours ahead is 0, so this base is simply now until
    // ParseAtTime overwrites it.
    run.validTime = TimeTools::NowUnix() + 3600 * run.hoursAhead;
    if (cmd.Has("at") && !TimeTools::ParseAtTime(cmd.Value("at", ""), run.validTime)) {
        ShellFormat::Warn("--at needs a Zulu time such as 1800 or 18:00. See 'man windtemp'.");
        return false;
    }
    return true;
}

// Values within their bounds are whole numbers of a few digits once rounded.
std::string windText(double east, double north, double speed) {
    const std::int64_t knots = WholeNumber::Rounded(speed).value_or(0);
    // The test uses the rounded speed, so 4.4 kt is light and variable but 4.5 kt is not.
    if (knots < 5) return "light and variable";
    std::int64_t direction = WholeNumber::Rounded(GFSWinds::DirectionFrom(east, north)).value_or(0);
    // A wind rounded to 0 shows as 360, and so does 359.6; for example, east -10 and north 0 gives
    // 90, printed as "090 deg at 10 kt".
    if (direction == 0) direction = 360;
    const std::string digits = "00" + std::to_string(direction);
    return digits.substr(digits.size() - 3) + " deg at " + std::to_string(knots) + " kt";
}

std::string temperatureText(double temperature) {
    const std::int64_t degrees = WholeNumber::Rounded(temperature).value_or(0);
    // Only a temperature above zero gets a plus sign, so zero prints as "0 C"; the colour is
    // chosen from the rounded value.
    return TempColor::Colorize((degrees > 0 ? "+" : "") + std::to_string(degrees) + " C", static_cast<double>(degrees));
}

// A place whose forecast has no sound wind or temperature left, or that the
// answer left out, says why its row or lines are empty or missing.
void noteNothingSound(const std::string& label) {
    GFSWinds::AddNote("The forecast service sent no usable winds or temperatures for " + label + ".");
}

// The column of a place; none, with the note, for a place the answer left out.
std::shared_ptr<const GFSPoint> columnOf(const Run& run, std::size_t place) {
    // After Load, a place that got no column is already marked missed for this line, so this does
    // not send another request.
    std::shared_ptr<const GFSPoint> column = GFSWinds::PointFor(run.latitudes[place], run.longitudes[place]);
    if (!column) noteNothingSound(run.labels[place]);
    return column;
}

void resolvePlaces(Run& run, const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        double lat = 0, lon = 0;
        std::string label;
        // A place that cannot be resolved gets its own message and is dropped, while the remaining
        // places still run.
        if (!GeoTools::ResolvePoint(argument, lat, lon, label)) {
            GeoTools::SayNotLocated(argument);
            continue;
        }
        run.latitudes.push_back(lat);
        run.longitudes.push_back(lon);
        // The place as typed, not the resolver's name: a pair keeps its form.
        run.labels.push_back(Strings::ToUpper(argument));
    }
}

void printTable(Run& run) {
    // All labels set the width, including places whose column later turns out missing, so the rows
    // line up with the header.
    for (const std::string& label : run.labels)
        run.labelWidth = std::max<std::int64_t>(run.labelWidth, static_cast<std::int64_t>(Strings::CharLength(label)) + 2);
    std::string header = TextUtil::PadRight("FT", run.labelWidth);
    for (double altitude : run.altitudes) header += TextUtil::PadLeft(feetText(altitude), cellWidth);
    ConsoleOut::WriteLine(header);
    for (std::size_t place = 0; place < run.labels.size(); ++place) {
        std::shared_ptr<const GFSPoint> column = columnOf(run, place);
        if (!column) continue;
        std::string row = TextUtil::PadRight(run.labels[place], run.labelWidth);
        bool anyCell = false;
        for (double altitude : run.altitudes) {
            std::string cell;
            double east = 0, north = 0, temperature = 0;
            // A cell needs 1,500 ft above the column's ground; at an elevation of 2,000 ft, the
            // 3,000 ft cell stays blank because 3,500 > 3,000.
            if (column->ElevationFeet + clearanceFeet <= altitude &&
                GFSWinds::ValuesAt(column.get(), altitude, run.validTime, east, north, temperature))
                cell = GFSWinds::GroupText(std::hypot(east, north), GFSWinds::DirectionFrom(east, north), temperature,
                                           altitude);
            anyCell = anyCell || !cell.empty();
            row += TextUtil::PadLeft(cell, cellWidth);
        }
        // An all-blank row is still printed, under its label, and the note explains why it is
        // empty.
        if (!anyCell) noteNothingSound(run.labels[place]);
        ConsoleOut::WriteLine(TempColor::ColorizeWindTempRow(row));
        // Even an all-blank row counts as printed, so the closing does not add the no-winds line
        // for it.
        run.printedAnything = true;
    }
}

void printDecoded(Run& run) {
    for (std::size_t place = 0; place < run.labels.size(); ++place) {
        std::shared_ptr<const GFSPoint> column = columnOf(run, place);
        if (!column) continue;
        ConsoleOut::WriteLine();
        ShellFormat::PrintGreen(run.labels[place] + ConsoleOut::LineEnd);
        bool anyLine = false;
        for (double altitude : run.altitudes) {
            double east = 0, north = 0, temperature = 0;
            // An altitude where the column lacks both wind and temperature is skipped rather than
            // printed empty.
            if (!GFSWinds::ValuesAt(column.get(), altitude, run.validTime, east, north, temperature)) continue;
            const std::string decoded = DecodedText(east, north, temperature);
            if (decoded.empty()) continue;
            ConsoleOut::WriteLine("  " + TextUtil::PadLeft(TextUtil::WithCommas(feetText(altitude)), 6) + " ft   " +
                                  decoded);
            anyLine = true;
        }
        if (!anyLine) noteNothingSound(run.labels[place]);
        // In decoded form, a place counts only when at least one of its lines was printed.
        run.printedAnything = run.printedAnything || anyLine;
    }
    ConsoleOut::WriteLine();
}

void printClosing(const Run& run) {
    // This is printed only when no row or line appeared for any place.
    if (!run.printedAnything) ConsoleOut::WriteLine("No forecast winds could be found for that place and altitude.");
    ShellFormat::PrintGray(std::string("Model forecast (NOAA GFS, via ") + GFSWinds::ServiceName +
                           "), not an official FD bulletin; those are no longer issued for the United States." +
                           ConsoleOut::LineEnd);
    for (const std::string& note : GFSWinds::Notes()) ShellFormat::PrintGray("Note: " + note + ConsoleOut::LineEnd);
}

}  // namespace

void InterpretWindtempCommand(ParsedCommand& cmd) {
    Run run;
    if (!readOptions(run, cmd)) return;
    resolvePlaces(run, cmd.Args);
    if (run.labels.empty()) return;

    // Clearing here, after the options and places have passed, drops the previous line's notes
    // before this fetch can add new ones.
    GFSWinds::ClearNotes();
    {
        // The busy indicator ends when this block closes, before anything is printed.
        Busy::Period busy("Retrieving the GFS forecast");
        // On failure the fetch has already printed why, so the line ends with no header and no
        // closing.
        if (!GFSWinds::Load(run.latitudes, run.longitudes)) return;
    }
    if (run.requestedAltitude >= 0) run.altitudes = {run.requestedAltitude};
    else run.altitudes = run.level == "high" ? highAltitudes : lowAltitudes;

    TextUtil::WriteLineFitted("Winds and temperatures aloft: GFS forecast valid " + TimeTools::ZuluText(run.validTime));
    // A single --altitude always gives decoded lines, even without --decode.
    if (cmd.Has("decode") || run.requestedAltitude >= 0) printDecoded(run);
    else printTable(run);
    printClosing(run);
}

std::string DecodedText(double east, double north, double temperature) {
    std::vector<std::string> parts;
    const double speed = std::hypot(east, north);
    // A missing wind is NoValue, so the speed from hypot is not a number and falls outside every
    // range, which leaves the wind out.
    if (ValueRanges::Holds(GFSWinds::WindSpeedKnots, speed)) parts.push_back(windText(east, north, speed));
    if (ValueRanges::Holds(GFSWinds::TemperatureC, temperature)) parts.push_back(temperatureText(temperature));
    return Strings::Join(parts, ", ");
}

}  // namespace windtempCommand
