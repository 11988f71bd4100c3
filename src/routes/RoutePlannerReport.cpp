/*
 * Prints a finished leg plan as a console report: an estimate warning, the departure block, a
 * table with one row per leg, an optional legend, fuel figures when a burn is given, a ceiling
 * note and the notes the caller passes in. The cell helpers decide the sign or side from the value
 * rounded by whole(), so a cell never shows a letter beside a zero. DirectionText and DurationText
 * format both table cells and other lines. PrintReport only reads the plan and prints its parts in
 * a fixed order.
 */
#include <cmath>

#include "command/ParsedCommand.h"
#include "common/Angles.h"
#include "common/WholeNumber.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "prefs/TimeTools.h"
#include "geo/TimeZoneLookup.h"
#include "routes/RoutePlanner.h"
#include "winds/GFSWinds.h"

namespace RoutePlanner {
namespace {

const char* const wholeMask = "###,###,##0";
const char* const fuelMask = "###,###,##0.0";

void writeBoldLine(const std::string& text) {
    ConsoleOut::WriteLine(ShellFormat::Formatted(text, true, false, ShellColor::White, ShellColor::Black));
}

// A value rounded to a whole number the way every mask rounds.
double whole(double value) { return std::nearbyint(value); }

// "HW 12", "TW 3" or "0": the side of the wind along the leg.
std::string headwindCell(double headwind) {
    // Example: a headwind of 0.4 rounds to 0 and prints "0", not "HW 0"; -2.6 rounds to -3 and
    // prints "TW 3", the sign dropped by negating before masking.
    if (whole(headwind) > 0) return "HW " + TextUtil::Masked(headwind, "0");
    if (whole(headwind) < 0) return "TW " + TextUtil::Masked(-headwind, "0");
    return "0";
}

// "R 7", "L 12" or "0": which way to turn off the course.
std::string correctionCell(double correction) {
    // The rounded value picks the letter, so 0.4 prints "0" rather than "R 0", and -11.7 prints "L
    // 12".
    if (whole(correction) > 0) return "R " + TextUtil::Masked(correction, "0");
    if (whole(correction) < 0) return "L " + TextUtil::Masked(-correction, "0");
    return "0";
}

std::string variationCell(double variation) {
    // East variation is positive and west negative: 5.6 prints "6°E", -3.2 prints "3°W", and -0.3
    // prints "0°".
    if (whole(variation) > 0) return TextUtil::Masked(variation, "0") + "\u00B0E";
    if (whole(variation) < 0) return TextUtil::Masked(-variation, "0") + "\u00B0W";
    return "0\u00B0";
}

std::string degreesCell(double direction) { return TextUtil::Bearing(direction) + "\u00B0"; }

// Builds one table row of 15 cells in the header's order; a cell added here also needs a header
// name and an alignment letter in printLegTable. The distance keeps one decimal through fuelMask.
std::string legRow(const LegPlan& plan, std::size_t i) {
    const Leg& leg = plan.Legs[i];
    const Waypoint& from = plan.Waypoints[i];
    const Waypoint& to = plan.Waypoints[i + 1];
    return TextUtil::Row(std::vector<std::string>{
        std::to_string(i + 1), from.Label, to.Label, TextUtil::Masked(leg.Distance, fuelMask),
        degreesCell(leg.Course), DirectionText(leg.ArrivalEast, leg.ArrivalNorth), headwindCell(leg.Headwind),
        correctionCell(leg.Correction), degreesCell(leg.TrueHeading), variationCell(leg.Variation),
        degreesCell(leg.MagneticHeading), TextUtil::Masked(leg.Groundspeed, "0"), DurationText(leg.Time),
        TimeTools::ZuluText(to.Eta), TimeZoneLookup::LocalText(to.Eta, to.Zone)});
}

void printLegTable(const LegPlan& plan) {
    std::vector<std::string> rows;
    for (std::size_t leg = 0; leg < plan.Legs.size(); ++leg) rows.push_back(legRow(plan, leg));
    // The total row fills only the NM and TIME columns and stops before the two ETA cells; with a
    // single leg it would just repeat that leg's figures.
    if (plan.Legs.size() >= 2)
        rows.push_back(TextUtil::Row(std::vector<std::string>{"", "TOTAL", "", TextUtil::Masked(plan.TotalDistance, fuelMask),
                                                              "", "", "", "", "", "", "", "",
                                                              DurationText(plan.TotalTime)}));
    const std::string header = TextUtil::Row(std::vector<std::string>{
        "LEG", "FROM", "TO", "NM", "TRUE CRS", "WIND@TO", "HW/TW", "WCA", "TRUE HDG", "VAR", "MAG HDG", "GS", "TIME",
        "ETA (Z)", "ETA (LOCAL)"});
    // One alignment letter per column, in header order: the string must stay as long as the
    // header.
    TextUtil::PrintTable(header, rows, "RLLRRRRRRRRRRLL");
}

void printDeparture(const LegPlan& plan) {
    const Waypoint& start = plan.Waypoints[0];
    // "(time zone unknown)" and "(time zone error)" come in their own parentheses.
    std::string local = TimeZoneLookup::LocalText(plan.Departure, start.Zone);
    if (!local.starts_with("(")) local = "(" + local + ")";
    ConsoleOut::WriteLine("  Departure:   " + start.Label + "   " + TimeTools::ZuluText(plan.Departure) + "   " + local);
    ConsoleOut::WriteLine("  Altitude:    " + TextUtil::Masked(plan.Altitude, wholeMask) +
                          " ft     True airspeed: " + TextUtil::Masked(plan.Airspeed, wholeMask) + " kt");
    // DepartureEast and DepartureNorth are the wind components at the first waypoint, turned into
    // "from" direction and speed by DirectionText.
    ConsoleOut::WriteLine("  Wind at departure: " + DirectionText(plan.DepartureEast, plan.DepartureNorth) + " kt");
    // The clause about interpolation is added only when RunFlags::Explaining is set.
    TextUtil::PrintWrapped(std::string("  Winds from the GFS model forecast (NOAA, via ") + GFSWinds::ServiceName + ")" +
                           (RunFlags::Explaining ? ", interpolated for position, altitude and time." : "."));
}

}  // namespace

// The sections print in a fixed order; the legend follows the table only when explaining, and fuel
// figures only when --burn was given.
void PrintReport(const LegPlan& plan, const ParsedCommand& command, const std::vector<std::string>& notes) {
    ShellFormat::Warn(
        "WARNING: These results are estimates only, based on forecast winds and a computed magnetic model. They are "
        "NOT for flight planning purposes.");
    ConsoleOut::WriteLine();
    printDeparture(plan);
    ConsoleOut::WriteLine();
    printLegTable(plan);
    if (RunFlags::Explaining) PrintTableLegend();
    if (command.Has("burn")) PrintFuel(command, plan.TotalTime);
    // The ceiling is compared only when --ceiling was given, against the planned altitude in the
    // plan.
    if (command.Has("ceiling") && plan.Altitude > command.DoubleValue("ceiling", 0))
        ShellFormat::Warn("Note: the planned altitude is above the service ceiling recorded for " +
                          command.Value("aircraftname", "") + ".");
    if (notes.empty()) return;
    ConsoleOut::WriteLine();
    for (const std::string& note : notes) ShellFormat::Warn("Note: " + note);
}

// Turns east and north wind components into "DDD/SS": the direction the wind blows from and its
// speed in knots.
std::string DirectionText(double east, double north) {
    const double speed = std::sqrt(east * east + north * north);
    // Below half a knot the speed mask would show 0, so the wind reads "calm" instead.
    if (speed < 0.5) return "calm";
    // Negating both components turns the direction the air moves toward into the one it comes
    // from. Example: east 10, north 0 gives atan2(-10, -0) = -90, plus 360 is 270, so "270/10".
    double direction = Angles::Degrees(std::atan2(-east, -north));
    if (direction < 0) direction += 360;
    // Rounding before the check also sends 0.3 degrees to 360, so it never shows as "000".
    double d = whole(direction);
    // North reads 360, never 000.
    if (d == 0) d = 360;
    return TextUtil::Masked(d, "000") + "/" + TextUtil::Masked(speed, "0");
}

// Rounds to whole minutes before splitting into hours, so 3599 seconds reads "1:00", never "0:60";
// 5460 seconds gives 91 minutes, "1:31". A value Rounded cannot give reads as 0:00.
std::string DurationText(double seconds) {
    // The planner refuses a plan longer than a year, so the minutes always fit.
    const std::int64_t minutes = WholeNumber::Rounded(whole(seconds / 60)).value_or(0);
    return std::to_string(minutes / 60) + ":" + TextUtil::Masked(static_cast<double>(minutes % 60), "00");
}

void PrintTableLegend() {
    ConsoleOut::WriteLine();
    writeBoldLine("Reading the table");
    TextUtil::PrintDefinitions(
        {"TRUE CRS, TRUE HDG", "VAR", "MAG HDG", "WIND@TO", "HW/TW", "WCA", "GS"},
        {"Course and heading, relative to true north.",
         "Magnetic variation (WMM2025) at the middle of the leg: E = east, W = west.",
         "Magnetic heading = TRUE HDG - VAR.",
         "Forecast wind at the arrival waypoint, valid at its ETA: the direction it blows from (true) and the speed "
         "in knots.",
         "Headwind (HW) or tailwind (TW) component on the leg, in knots.",
         "Wind correction angle: R = correct to the right, L = correct to the left.", "Groundspeed, in knots."});
    ConsoleOut::WriteLine("  Each leg is flown in the average of the winds at its two ends.");
}

// Trip fuel is hours times burn, the reserve is minutes of cruise burn (45 by default) and taxi is
// added in gallons. Example: 5400 seconds at 10 gal/hr gives 15, a 45-minute reserve 7.5, taxi 1,
// total 23.5.
void PrintFuel(const ParsedCommand& command, double totalSeconds) {
    const double burn = command.DoubleValue("burn", 0);
    if (burn <= 0) return;
    const double reserve = command.DoubleValue("reserve", 45);
    const double taxi = command.DoubleValue("taxi", 0);
    const double tripFuel = totalSeconds / 3600 * burn;
    const double reserveFuel = reserve / 60 * burn;
    const double total = tripFuel + reserveFuel + taxi;

    ConsoleOut::WriteLine();
    writeBoldLine("Fuel for " + command.Value("aircraftname", "") + " at " + TextUtil::Masked(burn, fuelMask) +
                  " gal/hr");
    ConsoleOut::WriteLine("  Trip fuel:      " + TextUtil::Masked(tripFuel, fuelMask) + " gal");
    ConsoleOut::WriteLine("  Reserve:        " + TextUtil::Masked(reserveFuel, fuelMask) + " gal (" +
                          TextUtil::Masked(reserve, "0") + " min at cruise burn)");
    if (taxi > 0) ConsoleOut::WriteLine("  Taxi / start:   " + TextUtil::Masked(taxi, fuelMask) + " gal");
    ConsoleOut::WriteLine("  Total:          " + TextUtil::Masked(total, fuelMask) + " gal");

    const double capacity = command.DoubleValue("capacity", 0);
    if (capacity <= 0) return;
    if (total > capacity)
        ShellFormat::Warn("  Note: that is more than the " + TextUtil::Masked(capacity, fuelMask) +
                          " gal of usable fuel recorded for the aircraft; a fuel stop would be needed.");
    else
        TextUtil::PrintWrapped("  Usable fuel recorded for the aircraft: " + TextUtil::Masked(capacity, fuelMask) +
                               " gal, so full tanks leave " + TextUtil::Masked(capacity - total, fuelMask) +
                               " gal beyond this total.");
}

}  // namespace RoutePlanner
