#include <algorithm>
#include <cmath>
#include <optional>

#include "command/ParsedCommand.h"
#include "console/Busy.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/MagneticVariation.h"
#include "prefs/Altitude.h"
#include "prefs/TimeTools.h"
#include "geo/TimeZoneLookup.h"
#include "routes/RoutePlanner.h"
#include "winds/GFSWinds.h"

namespace RoutePlanner {
namespace {

// A pass changing the leg time by less than this many seconds ends the iteration.
constexpr double settledSeconds = 1;
constexpr int maximumPasses = 8;
constexpr double anHour = 3600;
constexpr double threeDays = 259200;

// Reads the altitude and airspeed typed; false after the message of the first problem.
bool readTyped(const ParsedCommand& command, LegPlan& plan) {
    if (command.Has("altitude")) {
        const std::string value = command.Value("altitude", "");
        if (!Altitude::ParseAltitude(value, plan.Altitude)) {
            ShellFormat::Warn("--altitude '" + value +
                              "' is not an altitude. Use feet (8000) or a flight level (FL080).");
            return false;
        }
    }
    if (command.Has("speed")) {
        const std::string value = command.Value("speed", "");
        if (!ParseSpeed(value, plan.Airspeed)) {
            ShellFormat::Warn("--speed '" + value +
                              "' is not a speed. Use the true airspeed in knots, for example 120.");
            return false;
        }
    }
    return true;
}

// Reads altitude and airspeed; false after the message of the first problem.
bool readSpeedAndAltitude(const ParsedCommand& command, LegPlan& plan) {
    if (!readTyped(command, plan)) return false;
    if (!command.Has("speed") && !command.Has("altitude")) {
        ShellFormat::Warn(
            "The effect of winds needs both --altitude and --speed (and, if you like, --depart), or --aircraft NAME "
            "for a saved aircraft's speed and cruise altitude. See 'man route'.");
        return false;
    }
    if (!command.Has("altitude")) {
        ShellFormat::Warn(
            "--speed was given but the effect of winds also needs the cruise altitude: add --altitude (for example "
            "--altitude 8000 or --altitude FL080), or use --aircraft NAME for a saved aircraft's. See 'man route'.");
        return false;
    }
    if (!command.Has("speed")) {
        ShellFormat::Warn(
            "--altitude was given but the effect of winds also needs the true airspeed: add --speed (for example "
            "--speed 120), or use --aircraft NAME for a saved aircraft's. See 'man route'.");
        return false;
    }
    return true;
}

// Locates every waypoint and finds its time zone, under one busy notice.
bool locateWaypoints(const std::vector<std::string>& waypoints, LegPlan& plan) {
    Busy::Period busy("Looking up time zones");
    for (const std::string& waypoint : waypoints) {
        double latitude = 0, longitude = 0;
        std::string label;
        if (!GeoTools::ResolvePoint(waypoint, latitude, longitude, label)) {
            GeoTools::SayNotLocated(waypoint);
            return false;
        }
        plan.Waypoints.push_back({.Label = label,
                                  .Latitude = latitude,
                                  .Longitude = longitude,
                                  .Zone = TimeZoneLookup::ZoneFor(latitude, longitude)});
    }
    return true;
}

void noteDepartureAge(double departure) {
    const double ahead = departure - TimeTools::NowUnix();
    if (ahead < -anHour)
        ShellFormat::PrintGray("Note: the departure time " + TimeTools::ZuluText(departure) +
                               " has already passed. The winds are those of the earliest forecast hour now available, "
                               "not the winds of that time." +
                               ConsoleOut::LineEnd);
    else if (ahead > threeDays)
        ShellFormat::PrintGray("Note: the departure time " + TimeTools::ZuluText(departure) +
                               " is more than three days ahead. The forecast does not reach that far, so its last hour "
                               "is used." +
                               ConsoleOut::LineEnd);
}

bool loadWinds(const LegPlan& plan) {
    std::vector<double> latitudes, longitudes;
    for (const Waypoint& point : plan.Waypoints) {
        latitudes.push_back(point.Latitude);
        longitudes.push_back(point.Longitude);
    }
    GFSWinds::ClearNotes();
    Busy::Period busy("Retrieving winds aloft forecasts");
    return GFSWinds::Load(latitudes, longitudes);
}

// The forecast wind at a waypoint at a time; calm air, with a note, where there is none.
void windAt(const LegPlan& plan, const Waypoint& point, double time, double& east, double& north) {
    if (GFSWinds::WindAt(point.Latitude, point.Longitude, plan.Altitude, time, point.Label, east, north)) return;
    GFSWinds::AddNote("No forecast wind could be found at " + point.Label + "; calm air is assumed there.");
    east = north = 0;
}

double withinCircle(double degrees) {
    if (degrees < 0) degrees += 360;
    if (degrees >= 360) degrees -= 360;
    return degrees;
}

std::string legName(const LegPlan& plan, std::size_t i) {
    return "Leg " + std::to_string(i + 1) + " (" + plan.Waypoints[i].Label + " to " + plan.Waypoints[i + 1].Label + ")";
}

// Whether the plan reaches the end of leg i, t seconds after its start, within a
// year of departure: a longer time (or none that is finite) is no flight.
bool withinAYear(const LegPlan& plan, std::size_t i, double t) {
    constexpr double aYear = 365.25 * 86400;
    if (plan.Waypoints[i].Eta + t - plan.Departure <= aYear) return true;
    ShellFormat::Warn(legName(plan, i) + ": the speed is too low to fly the leg within a year. Try a higher speed or "
                                         "a different altitude.");
    return false;
}

// The passes of a leg with length, which fill its time, wind, correction,
// groundspeed and headwind; false after the refusal of a wind too strong or a
// speed too low.
bool fly(const LegPlan& plan, std::size_t i, double startEast, double startNorth, Leg& leg) {
    leg.Time = leg.Distance / plan.Airspeed * anHour;
    if (!withinAYear(plan, i, leg.Time)) return false;
    // The wind depends on the arrival time and the arrival time on the wind.
    for (int pass = 1; pass <= maximumPasses; ++pass) {
        windAt(plan, plan.Waypoints[i + 1], plan.Waypoints[i].Eta + leg.Time, leg.ArrivalEast, leg.ArrivalNorth);
        const double meanEast = (leg.ArrivalEast + startEast) / 2;
        const double meanNorth = (leg.ArrivalNorth + startNorth) / 2;
        // Under a knot over the ground the leg takes months: the wind all but holds the aircraft.
        if (!SolveWindTriangle(leg.Course, plan.Airspeed, meanEast, meanNorth, leg.Correction, leg.Groundspeed,
                               leg.Headwind) ||
            leg.Groundspeed < 1) {
            ShellFormat::Warn(legName(plan, i) + ": the forecast wind is too strong for " +
                              TextUtil::Masked(plan.Airspeed, "###,###,##0") +
                              " kt to hold the course. Try a higher speed or a different altitude.");
            return false;
        }
        const double next = leg.Distance / leg.Groundspeed * anHour;
        const double change = std::fabs(next - leg.Time);
        leg.Time = next;
        if (change < settledSeconds) break;
    }
    return withinAYear(plan, i, leg.Time);
}

// Solves leg i from the wind at its start; false after a refusal it has printed.
bool solveLeg(LegPlan& plan, std::size_t i, double& startEast, double& startNorth) {
    const Waypoint& from = plan.Waypoints[i];
    Waypoint& to = plan.Waypoints[i + 1];
    Leg leg;
    leg.Distance = GeoTools::DistanceNM(from.Latitude, from.Longitude, to.Latitude, to.Longitude);
    leg.Course = GeoTools::BearingDegrees(from.Latitude, from.Longitude, to.Latitude, to.Longitude);
    if (leg.Distance > 0) {
        if (!fly(plan, i, startEast, startNorth, leg)) return false;
    } else {
        // A leg of no length (a point repeated) is not flown: no time, no wind to hold against.
        windAt(plan, to, from.Eta, leg.ArrivalEast, leg.ArrivalNorth);
        leg.Groundspeed = plan.Airspeed;
    }
    leg.TrueHeading = withinCircle(leg.Course + leg.Correction);
    double midLongitude = (from.Longitude + to.Longitude) / 2;
    // A leg across the 180th meridian has its middle there, not at Greenwich.
    if (std::fabs(from.Longitude - to.Longitude) > 180) midLongitude += 180;
    leg.Variation =
        MagneticVariation::Declination((from.Latitude + to.Latitude) / 2, midLongitude, plan.Altitude, from.Eta);
    leg.MagneticHeading = withinCircle(leg.TrueHeading - leg.Variation);
    to.Eta = from.Eta + leg.Time;
    plan.TotalDistance += leg.Distance;
    plan.TotalTime += leg.Time;
    startEast = leg.ArrivalEast;
    startNorth = leg.ArrivalNorth;
    plan.Legs.push_back(leg);
    return true;
}

// Says among the notes why a waypoint's local times are unknown, when a
// service failed to give its zone.
void noteZoneFailure(const LegPlan& plan) {
    const bool unknown = std::any_of(plan.Waypoints.begin(), plan.Waypoints.end(),
                                     [](const Waypoint& point) { return point.Zone.empty(); });
    const std::string failure = unknown ? TimeZoneLookup::TakeFailure() : "";
    if (!failure.empty()) GFSWinds::AddNote(failure);
}

void addWarnings(const LegPlan& plan) {
    bool highLatitude = false;
    for (std::size_t i = 0; i < plan.Legs.size(); ++i) {
        const Leg& leg = plan.Legs[i];
        if (std::fabs(plan.Waypoints[i].Latitude) > 70 || std::fabs(plan.Waypoints[i + 1].Latitude) > 70)
            highLatitude = true;
        const double ratio = leg.Groundspeed / plan.Airspeed;
        if (ratio < 0.6)
            GFSWinds::AddNote(legName(plan, i) + ": a strong headwind cuts the groundspeed to " +
                              TextUtil::Masked(leg.Groundspeed, "0") + " kt, " +
                              TextUtil::Masked(100 * ratio, "0") + "% of the airspeed. Check fuel and alternates.");
        if (std::fabs(leg.Correction) > 15)
            GFSWinds::AddNote(legName(plan, i) + ": a wind correction angle of " +
                              TextUtil::Masked(std::fabs(leg.Correction), "0") +
                              " degrees means a strong crosswind.");
    }
    if (highLatitude)
        GFSWinds::AddNote("The route goes north of 70 degrees latitude, where the magnetic variation is unreliable and "
                          "the magnetic headings should not be trusted.");
}

}  // namespace

bool TypedValuesUsable(const ParsedCommand& command) {
    LegPlan scratch;
    return readTyped(command, scratch);
}

bool Show(const std::string&, const std::vector<std::string>& waypoints, ParsedCommand& command) {
    const std::optional<LegPlan> plan = Plan(waypoints, command);
    if (!plan) return false;
    PrintReport(*plan, command, GFSWinds::Notes());
    return true;
}

std::optional<LegPlan> Plan(const std::vector<std::string>& waypoints, const ParsedCommand& command) {
    LegPlan plan;
    if (!readSpeedAndAltitude(command, plan)) return std::nullopt;
    if (!locateWaypoints(waypoints, plan)) return std::nullopt;
    std::string error;
    // Without --depart, or with it empty, the plan leaves now.
    if (!ParseDeparture(command.Value("depart", ""), plan.Waypoints[0].Zone, plan.Departure, error)) {
        ShellFormat::Warn(error);
        return std::nullopt;
    }
    noteDepartureAge(plan.Departure);
    if (!loadWinds(plan)) return std::nullopt;
    noteZoneFailure(plan);

    plan.Waypoints[0].Eta = plan.Departure;
    windAt(plan, plan.Waypoints[0], plan.Departure, plan.DepartureEast, plan.DepartureNorth);
    double startEast = plan.DepartureEast, startNorth = plan.DepartureNorth;
    for (std::size_t i = 0; i + 1 < plan.Waypoints.size(); ++i)
        if (!solveLeg(plan, i, startEast, startNorth)) return std::nullopt;
    if (!MagneticVariation::ModelIsCurrent(plan.Departure))
        GFSWinds::AddNote("The magnetic model (WMM2025) is valid from 2025 to the end of 2029; variation and magnetic "
                          "headings may be inaccurate.");
    addWarnings(plan);
    return plan;
}

}  // namespace RoutePlanner
