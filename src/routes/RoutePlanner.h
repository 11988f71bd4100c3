#pragma once
// RoutePlanner: plans a saved route at one altitude and true airspeed with the
// GFS winds aloft: the wind triangle leg by leg, magnetic variation, times in
// UTC and local time, then the leg table, its notes and the fuel summary. Also
// reads the planning texts (altitude, airspeed, departure time).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ParsedCommand;

namespace RoutePlanner {

// One point of the route: where it is, its time zone ("" when unknown) and the
// time the plan reaches it (the departure time at the first).
struct Waypoint {
    std::string Label;
    double Latitude = 0, Longitude = 0;
    std::string Zone;
    double Eta = 0;
};

// One leg, from a waypoint to the next, in nautical miles, degrees true,
// knots and seconds. The wind is the one at the arrival waypoint (the east and
// north components the air moves towards); a positive correction turns right,
// a positive variation is east.
struct Leg {
    double Distance = 0, Course = 0, ArrivalEast = 0, ArrivalNorth = 0, Headwind = 0, Correction = 0,
           TrueHeading = 0, Variation = 0, MagneticHeading = 0, Groundspeed = 0, Time = 0;
};

// The planner's values in route order: the waypoints, the legs between them and the plan's own.
struct LegPlan {
    std::vector<Waypoint> Waypoints;
    // Leg i runs from waypoint i to waypoint i + 1.
    std::vector<Leg> Legs;
    double Altitude = 0, Airspeed = 0, Departure = 0, DepartureEast = 0, DepartureNorth = 0;
    double TotalDistance = 0, TotalTime = 0;
};

// Whether the --altitude and --speed typed can be read; false after the message.
bool TypedValuesUsable(const ParsedCommand& command);
// Plans the route and prints the report; false after a refusal it has printed.
bool Show(const std::string& routeName, const std::vector<std::string>& waypoints, ParsedCommand& command);
// Plans the route at the altitude and speed of the command, leaving its notes
// with GFSWinds; none after a refusal it has printed.
std::optional<LegPlan> Plan(const std::vector<std::string>& waypoints, const ParsedCommand& command);

// A true airspeed text ("120", "120 kt", "120KTS"): true above 0 and below 2000 kt.
// A number is written to knots also when out of range; other texts leave it.
bool ParseSpeed(const std::string& text, double& knots);
// A departure text (now or empty, +30m, 1830Z, 1430L, 10-29 1830Z) as Unix seconds; false
// with the whole message in error. The zone is the departure point's ("" unknown).
bool ParseDeparture(const std::string& text, const std::string& zone, double& departure, std::string& error);
// The Unix seconds of a date and time in UTC, or on the wall clock of the zone when local.
double ComponentsToUnix(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                        std::int64_t minute, bool local, const std::string& zone);

// The wind triangle of a course at an airspeed in a wind (east and north
// components the air moves towards): false, outputs untouched, when the
// crosswind is at least the airspeed; else the outputs and whether the
// groundspeed is above zero. A positive correction turns right of the course.
bool SolveWindTriangle(double course, double airspeed, double windEast, double windNorth, double& correction,
                       double& groundspeed, double& headwind);

// Prints the report of a solved plan: warning, departure lines, leg table, legend
// when explaining, fuel summary, ceiling note and the planning notes.
void PrintReport(const LegPlan& plan, const ParsedCommand& command, const std::vector<std::string>& notes);
// A wind as the direction it blows from and its speed ("270/25"), or "calm".
std::string DirectionText(double east, double north);
// A duration in seconds as hours and two-digit minutes ("1:30").
std::string DurationText(double seconds);
// Prints what the columns of the leg table mean.
void PrintTableLegend();
// Prints the trip, reserve, taxi and total fuel for the time en route, when the
// command carries a fuel burn from an aircraft profile.
void PrintFuel(const ParsedCommand& command, double totalSeconds);

}  // namespace RoutePlanner
