/*
 * Runs the `distance` command. It takes the places from the arguments or from a saved route and
 * checks the optional speed. It then locates every place and prints one row per leg with the
 * distance in three units, the initial true course and, when a speed is given, the still-air time.
 * PrintLegs and TotalDistanceNM both rely on Resolve, so a place that cannot be located stops the
 * table, or makes the length -1, before any leg is summed.
 */
#include "geo/distanceCommand.h"

#include <cmath>
#include <cstdint>

#include "aircraft/AircraftStore.h"
#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/RouteStore.h"
#include "geo/distanceCommandParts.h"
#include "prefs/ValueRanges.h"

namespace distanceCommand {
namespace {

// NM stays the base unit; statute miles and kilometres are derived from it by these factors.
constexpr double statuteMilesPerNM = 1.15078;
constexpr double kilometresPerNM = 1.852;

// The NM, SM and km cells of a distance, one decimal, grouped by thousands.
std::vector<std::string> distanceCells(double nm) {
    return {TextUtil::Fixed(nm, 1), TextUtil::Fixed(nm * statuteMilesPerNM, 1),
            TextUtil::Fixed(nm * kilometresPerNM, 1)};
}

std::string courseText(double course) {
    // Number and compass point both come from the unrounded course.
    return TextUtil::Bearing(course) + "\u00B0 " + GeoTools::CompassPoint(course);
}

// found turns false only when a named route yields no places; the not-found warning is skipped
// when RouteStore::LastReadFailed is set, but found is still false.
std::vector<std::string> placesOf(const ParsedCommand& cmd, bool& found) {
    found = true;
    if (!cmd.Has("route")) return GeoTools::ExpandPoints(cmd.Args);
    const std::string name = cmd.Value("route", "");
    std::vector<std::string> places = RouteStore::LoadRoute(name);
    if (places.empty()) {
        if (!RouteStore::LastReadFailed)
            ShellFormat::Warn("Route '" + name + "' not found. Use 'route list' to see saved routes.");
        found = false;
    }
    return places;
}

}  // namespace

void InterpretDistanceCommand(ParsedCommand& cmd) {
    bool found = false;
    const std::vector<std::string> places = placesOf(cmd, found);
    // A route that gave no places has already been dealt with in placesOf, so this line prints
    // nothing more.
    if (!found) return;
    if (places.size() < 2) {
        ShellFormat::Warn("Specify at least two points, for example: distance KTRI KATL. See 'man distance'.");
        return;
    }
    // A speed of 0 means an untimed table without a TIME column.
    double speed = 0;
    if (cmd.Has("speed") || cmd.Has("aircraft")) {
        if (!CommandParser::CheckPositive(cmd, "speed")) return;
        // --aircraft without --speed fills the speed from the saved profile.
        std::optional<AircraftRecord> aircraft;
        if (!AircraftStore::ApplyTo(cmd, {"speed"}, {"speed"}, aircraft)) return;
        speed = cmd.DoubleValue("speed", 0);
        // The speed can still be 0 here when --aircraft names a profile without a speed and no
        // --speed was given.
        if (speed <= 0) {
            ShellFormat::Warn("Give a speed with --speed KNOTS, or use --aircraft with a saved aircraft that has a speed. See 'man "
                 "distance'.");
            return;
        }
        if (!ValueRanges::Holds(ValueRanges::TripSpeed, speed)) {
            // The refusal quotes the speed as typed; a speed filled from the aircraft profile is
            // shown with two decimals instead.
            ShellFormat::Warn(ValueRanges::Refusal("speed (knots)", ValueRanges::TripSpeed,
                                                   cmd.Value("speed", TextUtil::Fixed(speed, 2))) +
                              " See 'man distance'.");
            return;
        }
    }
    PrintLegs(places, speed);
}

bool PrintLegs(const std::vector<std::string>& places, double speedKnots) {
    std::vector<double> latitudes, longitudes;
    std::vector<std::string> labels;
    if (!Resolve(places, latitudes, longitudes, labels)) return false;
    const bool timed = speedKnots > 0;

    std::vector<std::string> rows;
    double total = 0;
    // Each leg runs from place i to place i+1, so n places give n-1 legs; writing the test as leg
    // + 1 < size keeps the unsigned index from wrapping when labels is empty.
    for (std::size_t leg = 0; leg + 1 < labels.size(); ++leg) {
        const double d = GeoTools::DistanceNM(latitudes[leg], longitudes[leg], latitudes[leg + 1], longitudes[leg + 1]);
        const double course =
            GeoTools::BearingDegrees(latitudes[leg], longitudes[leg], latitudes[leg + 1], longitudes[leg + 1]);
        std::vector<std::string> cells{labels[leg], labels[leg + 1]};
        for (const std::string& cell : distanceCells(d)) cells.push_back(cell);
        cells.push_back(courseText(course));
        if (timed) cells.push_back(HoursText(d / speedKnots));
        rows.push_back(TextUtil::Row(cells));
        total += d;
    }
    // The TOTAL row appears only when there is more than one leg; its TO and course cells are
    // blank because a route has no single course.
    if (labels.size() > 2) {
        // The total time comes from the total distance, not from the rounded leg times.
        std::vector<std::string> cells{"TOTAL", ""};
        for (const std::string& cell : distanceCells(total)) cells.push_back(cell);
        cells.push_back("");
        if (timed) cells.push_back(HoursText(total / speedKnots));
        rows.push_back(TextUtil::Row(cells));
    }
    const std::string header = timed ? TextUtil::Row("FROM", "TO", "NM", "SM", "KM", "TRUE COURSE", "TIME")
                                     : TextUtil::Row("FROM", "TO", "NM", "SM", "KM", "TRUE COURSE");
    // The alignment string has one letter per column: labels and course are left-aligned (L),
    // numbers right-aligned (R).
    TextUtil::PrintTable(header, rows, timed ? "LLRRRLR" : "LLRRRL");
    if (timed)
        ShellFormat::PrintGray("Times are for " + TextUtil::Fixed(speedKnots, 0) +
                               " kt in still air; winds are not allowed for. 'route show NAME --speed KT' does allow "
                               "for them." +
                               ConsoleOut::LineEnd);
    return true;
}

bool Resolve(const std::vector<std::string>& places, std::vector<double>& latitudes, std::vector<double>& longitudes,
             std::vector<std::string>& labels) {
    return GeoTools::ResolveNames(places, latitudes, longitudes, labels);
}

double TotalDistanceNM(const std::vector<std::string>& places) {
    // -1 marks a route that has no length, whether it has too few places or a place that cannot be
    // located.
    if (places.size() < 2) return -1;
    std::vector<double> latitudes, longitudes;
    std::vector<std::string> labels;
    if (!Resolve(places, latitudes, longitudes, labels)) return -1;
    double total = 0;
    for (std::size_t leg = 0; leg + 1 < latitudes.size(); ++leg)
        total += GeoTools::DistanceNM(latitudes[leg], longitudes[leg], latitudes[leg + 1], longitudes[leg + 1]);
    return total;
}

// Minutes are rounded before splitting: 1.5 h gives 90 minutes, read "1:30"; 0.1 h gives 6, read
// "0:06"; 1.999 h gives 119.94, which rounds to 120 and reads "2:00".
std::string HoursText(double hours) {
    // Worked in doubles, so that an absurdly slow speed still gives a text
    // instead of overflowing a whole number.
    const double minutes = std::round(hours * 60);
    // A distance over a tiny positive speed can reach infinity; that value is printed as it is,
    // because fmod and trunc give no hours and minutes for it.
    if (!std::isfinite(minutes)) return Strings::PlainNumber(minutes);
    const double rest = std::fmod(minutes, 60);
    return Strings::PlainNumber(std::trunc(minutes / 60)) + ":" + (rest < 10 ? "0" : "") + Strings::PlainNumber(rest);
}

}  // namespace distanceCommand
