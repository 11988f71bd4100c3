#pragma once
// GFSPoint: one GFS forecast column at one asked-for position: per forecast
// hour and pressure level the wind as east and north components, the
// temperature and the height of the level.

#include <cstdint>
#include <vector>

class GFSPoint {
public:
    // The position as asked for (not the model grid's), degrees north and east.
    double Lat = 0;
    double Lon = 0;
    // Ground elevation of the column in feet; 0 when the service gave none.
    double ElevationFeet = 0;
    // Unix seconds at which the column was read; the cache ages it by this.
    double FetchedAt = 0;
    // Pressure levels per hour (the count of GFSWinds::Levels).
    std::int64_t LevelCount = 0;
    // One Unix time (UTC) per forecast hour, rising.
    std::vector<double> Times;
    // Per cell, at index hour * LevelCount + level: wind components in knots
    // (positive toward the east / north, the way the air moves), temperature in
    // degrees Celsius, level height in feet, and whether the level's height
    // with its wind, and with its temperature, are real data: an unsound wind
    // leaves the temperature in use and the other way round. A value not in
    // use holds zero.
    std::vector<double> East;
    std::vector<double> North;
    std::vector<double> TempC;
    std::vector<double> HeightFeet;
    std::vector<bool> WindUsable;
    std::vector<bool> TempUsable;
};
