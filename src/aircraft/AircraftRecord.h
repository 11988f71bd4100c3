#pragma once
// AircraftRecord: one saved aircraft profile as the Aircraft table holds it.
// A number of 0 means the value is not recorded; only values above 0 are
// shown or applied.

#include <string>

struct AircraftRecord {
    std::string Name;       // trimmed and lower case as stored; shown in upper case
    std::string TypeName;   // type or description, as typed (Cessna 172S)
    double Speed = 0;       // cruise true airspeed, knots
    double Burn = 0;        // cruise fuel burn, gallons per hour
    double Fuel = 0;        // usable fuel, gallons
    double Reserve = 0;     // fuel reserve, minutes at cruise burn
    double Taxi = 0;        // taxi and start-up fuel, gallons
    double Ceiling = 0;     // service ceiling, feet
    double Altitude = 0;    // usual cruising altitude, feet
    double Climb = 0;       // rate of climb, feet per minute
    std::string Notes;
    bool IsDefault = false;
    std::string Created;    // local time of the first save, YYYY-MM-DD HH:MM:SS
    std::string Modified;   // local time of the last save, edit or rename
};
