/*
 * Estimates fuel for a trip flown at a true airspeed less a steady headwind component, then
 * compares the total with tank capacity and fuel aboard. InterpretFuelCommand checks the raw
 * numbers first, lets a saved aircraft supply missing options, takes the distance from --distance
 * or a saved route, and copies the options into a FuelRun. Each later step reads that one FuelRun:
 * checkParts refuses missing parts, compute fills hours and fuel, and the print functions show
 * plan, capacity and fuel aboard. A groundspeed under a knot or a trip beyond a year stops before
 * anything prints.
 */
#include "routes/fuelCommand.h"

#include <cmath>
#include <optional>

#include "aircraft/AircraftStore.h"
#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/RouteStore.h"
#include "geo/distanceCommand.h"
#include "prefs/ValueRanges.h"

namespace fuelCommand {
namespace {

// Used only for the pounds figure beside the total required.
constexpr double poundsPerGallon = 6.0;  // avgas
constexpr double litresPerGallon = 3.78541;
const char* const tenthsMask = "###,###,##0.0";
const char* const wholeMask = "###,###,##0";
// Bounds both the trip time and the endurance text, so neither prints an absurd number of hours.
constexpr double hoursInAYear = 365.25 * 24;

// The figures of one plan, in the units the lines show.
struct FuelRun {
    // Reserve is in minutes of cruise burn, Taxi in gallons, and Wind a headwind in knots that is
    // subtracted from Speed, so a negative Wind is a tailwind.
    double Distance = 0, Speed = 0, Burn = 0, Wind = 0, Reserve = 45, Taxi = 0;
    double GroundSpeed = 0, Hours = 0, TripFuel = 0, ReserveFuel = 0, Total = 0;
    // Filled when a saved aircraft is applied; checkParts names it in its messages.
    std::optional<AircraftRecord> Aircraft;
};

void alarm(const std::string& message) { ShellFormat::PrintRed(message + ConsoleOut::LineEnd); }

std::string gallons(double value) { return TextUtil::Masked(value, tenthsMask) + " gal"; }

// The endurance of a quantity at the burn, after taxi fuel, never below 0:00;
// at a burn so small that the fuel lasts beyond a year, that is all it says.
std::string enduranceText(double quantity, const FuelRun& run) {
    // Example: 50 gal with 2 gal of taxi at 8 gal/hr gives 48 / 8 * 60 = 360 minutes, six hours.
    // Taxi above the quantity clamps to zero.
    const double minutes = std::max(0.0, std::nearbyint((quantity - run.Taxi) / run.Burn * 60));
    // The negated test also sends a result that is not a number to "more than a year".
    if (!(minutes / 60 <= hoursInAYear)) return "more than a year";
    return distanceCommand::HoursText(minutes / 60);
}

bool checkNumbers(const ParsedCommand& command) {
    // Wind is left out of the sign check below because a negative wind is a tailwind, which raises
    // the groundspeed.
    for (const char* name : {"distance", "speed", "burn", "wind", "reserve", "taxi", "onboard"})
        if (!CommandParser::CheckNumber(command, name)) return false;
    for (const char* name : {"distance", "speed", "burn", "reserve", "taxi", "onboard"})
        if (command.Has(name) && command.DoubleValue(name, 0) < 0) {
            ShellFormat::Warn(std::string("Option --") + name + " cannot be negative, but '" + command.Value(name, "") +
                              "' was given.");
            return false;
        }
    // A speed of 0 was given, so it is the number that is wrong, not missing.
    if (!CommandParser::CheckPositive(command, "speed")) return false;
    // The range check runs only on a typed speed; a speed from a saved aircraft is applied later.
    if (command.Has("speed") && !ValueRanges::Holds(ValueRanges::TripSpeed, command.DoubleValue("speed", 0))) {
        ShellFormat::Warn(ValueRanges::Refusal("speed (knots)", ValueRanges::TripSpeed, command.Value("speed", "")) +
                          " See 'man fuel'.");
        return false;
    }
    return true;
}

// The trip distance: the typed one, or the length of the saved route.
bool readDistance(const ParsedCommand& command, FuelRun& run) {
    // A typed distance is kept unless --route is given, whose length then replaces it.
    run.Distance = command.DoubleValue("distance", 0);
    if (!command.Has("route")) return true;
    const std::string name = command.Value("route", "");
    const std::vector<std::string> points = RouteStore::LoadRoute(name);
    // Fewer than two points makes no trip; the not-found message is skipped when
    // RouteStore::LastReadFailed is set.
    if (points.size() < 2) {
        if (!RouteStore::LastReadFailed)
            ShellFormat::Warn("Route '" + name + "' not found. Use 'route list' to see saved routes.");
        return false;
    }
    run.Distance = distanceCommand::TotalDistanceNM(points);
    // A negative total from TotalDistanceNM refuses the trip without a message here.
    return run.Distance >= 0;
}

// Gathers every missing part so one message names them all, with the aircraft's edit hint when a
// saved aircraft lacks the value.
bool checkParts(const FuelRun& run) {
    std::vector<std::string> missing;
    if (run.Distance <= 0) missing.push_back("the distance (--distance, or --route)");
    if (run.Speed <= 0) {
        missing.push_back(run.Aircraft ? "the speed (aircraft " + Strings::ToUpper(run.Aircraft->Name) +
                                             " has none saved: add --speed KT, or aircraft edit " +
                                             run.Aircraft->Name + " --speed KT)"
                                       : "the speed (--speed)");
    }
    if (run.Burn <= 0) {
        missing.push_back(run.Aircraft ? "the fuel burn (aircraft " + Strings::ToUpper(run.Aircraft->Name) +
                                             " has none saved: add --burn GPH, or aircraft edit " +
                                             run.Aircraft->Name + " --burn GPH)"
                                       : "the fuel burn (--burn)");
    }
    if (missing.empty()) return true;
    ShellFormat::Warn("fuel needs " + Strings::Join(missing, "; ") + ". See 'man fuel'.");
    return false;
}

// Example: 300 nm at a groundspeed of 120 kt is 2.5 hours; at 10 gal/hr that is 25 gal of trip
// fuel, a 45-minute reserve adds 7.5 and 1 gal of taxi makes 33.5.
void compute(FuelRun& run) {
    run.Hours = run.Distance / run.GroundSpeed;
    run.TripFuel = run.Hours * run.Burn;
    run.ReserveFuel = run.Reserve / 60 * run.Burn;
    run.Total = run.TripFuel + run.ReserveFuel + run.Taxi;
}

void printPlan(const FuelRun& run) {
    ConsoleOut::WriteLine();
    ConsoleOut::WriteLine("  Distance:       " + TextUtil::Masked(run.Distance, tenthsMask) + " nm");
    ConsoleOut::WriteLine("  Ground speed:   " + TextUtil::Masked(run.GroundSpeed, wholeMask) + " kt");
    ConsoleOut::WriteLine("  Time en route:  " + distanceCommand::HoursText(run.Hours));
    ConsoleOut::WriteLine("  Fuel burn:      " + TextUtil::Masked(run.Burn, tenthsMask) + " gal/hr");
    ConsoleOut::WriteLine();
    ConsoleOut::WriteLine("  Trip fuel:      " + gallons(run.TripFuel));
    TextUtil::WriteLineFitted("  Reserve:        " + gallons(run.ReserveFuel) + " (" +
                              TextUtil::Masked(run.Reserve, "0") + " min at cruise burn)");
    if (run.Taxi > 0) ConsoleOut::WriteLine("  Taxi / start:   " + gallons(run.Taxi));
    ConsoleOut::Write("  Total required: ");
    ShellFormat::PrintCyan(gallons(run.Total));
    ConsoleOut::WriteLine(" (" + TextUtil::Masked(run.Total * poundsPerGallon, wholeMask) + " lb avgas / " +
                          TextUtil::Masked(run.Total * litresPerGallon, tenthsMask) + " L)");
}

// Full tanks of the aircraft: whether they carry the trip, and the reserve.
void printCapacity(const ParsedCommand& command, const FuelRun& run) {
    if (!command.Has("capacity")) return;
    const double capacity = command.DoubleValue("capacity", 0);
    ConsoleOut::WriteLine();
    TextUtil::WriteLineFitted("  Usable fuel (full tanks): " + gallons(capacity) + ", endurance " +
                              enduranceText(capacity, run) + " at this burn");
    // Taxi plus trip fuel is checked first, so the red alarm means the trip itself cannot be
    // flown; the warning means only the reserve is short.
    if (run.Taxi + run.TripFuel > capacity)
        alarm("  The trip needs more fuel than the aircraft can carry, even without the reserve.");
    else if (run.Total > capacity)
        ShellFormat::Warn("  Full tanks cover the trip but not the whole reserve; the total required is " +
                          TextUtil::Masked(run.Total - capacity, tenthsMask) +
                          " gal more than the aircraft can carry.");
}

void printOnboard(const ParsedCommand& command, const FuelRun& run) {
    // 0 is the option's default: no fuel aboard given, so nothing to check.
    const double onboard = command.DoubleValue("onboard", 0);
    if (onboard <= 0) return;
    TextUtil::WriteLineFitted("  Fuel aboard:    " + gallons(onboard) + ", endurance " + enduranceText(onboard, run) +
                              " at this burn");
    // The same ladder as for capacity: red when trip and taxi exceed the fuel aboard, a warning
    // when only the reserve is short, otherwise the margin.
    if (run.Taxi + run.TripFuel > onboard)
        alarm("  The fuel aboard does NOT cover the trip, even without the reserve. It is short by " +
              TextUtil::Masked(run.Taxi + run.TripFuel - onboard, tenthsMask) + " gal.");
    else if (run.Total > onboard)
        ShellFormat::Warn("  The fuel aboard covers the trip but not the whole reserve. It is short by " +
                          TextUtil::Masked(run.Total - onboard, tenthsMask) + " gal.");
    else
        TextUtil::WriteLineFitted("  Margin over the total required: " +
                                  TextUtil::Masked(onboard - run.Total, tenthsMask) + " gal.");
}

}  // namespace

void InterpretFuelCommand(ParsedCommand& command) {
    FuelRun run;
    if (!checkNumbers(command)) return;
    // Returns when applying the saved aircraft fails; the values read below come from the command
    // after that step.
    if (!AircraftStore::ApplyTo(command, {"speed", "burn", "reserve", "taxi", "capacity"}, {"speed", "burn"},
                                run.Aircraft))
        return;
    if (!readDistance(command, run)) return;
    run.Speed = command.DoubleValue("speed", 0);
    run.Burn = command.DoubleValue("burn", 0);
    run.Wind = command.DoubleValue("wind", 0);
    run.Reserve = command.DoubleValue("reserve", 45);
    run.Taxi = command.DoubleValue("taxi", 0);
    if (!checkParts(run)) return;
    // Example: 120 kt with a wind of -20 gives a groundspeed of 140 kt; a wind of 120 gives 0 and
    // is refused below.
    run.GroundSpeed = run.Speed - run.Wind;
    // Under a knot over the ground the trip takes months: the headwind all but cancels the airspeed.
    if (run.GroundSpeed < 1) {
        ShellFormat::Warn("The headwind is as strong as the airspeed; the trip cannot be completed.");
        return;
    }
    compute(run);
    // Written negated so that a result that is not a number is refused as well.
    if (!(run.Hours <= hoursInAYear)) {
        ShellFormat::Warn("The speed is too low to fly the trip within a year; the trip cannot be completed.");
        return;
    }
    printPlan(run);
    printCapacity(command, run);
    ConsoleOut::WriteLine();
    printOnboard(command, run);
    // Warns for any reserve under 30 minutes, zero included.
    if (run.Reserve < 30) ShellFormat::Warn("  The reserve is under 30 minutes.");
    ConsoleOut::WriteLine();
    TextUtil::WriteLineFitted("  This is an estimate. Verify with your aircraft's performance data.");
    ConsoleOut::WriteLine();
}

}  // namespace fuelCommand
