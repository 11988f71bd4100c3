/*
 * Builds made-up GFS forecast answers and the address the program asks for. Item turns its first
 * hour into Unix time, lists one time text per hour, and fills one series per quantity and
 * pressure level, pairing each given level with Pressures() by index. RequestURL names the same
 * series, pressure by pressure. Tests can therefore serve an Item at the address the program
 * requests.
 */
#include "support/GfsAnswers.h"

#include <cmath>
#include <cstdio>

#include "common/Strings.h"
#include "prefs/TimeTools.h"

namespace GfsAnswers {
namespace {

// Formats a Unix time as UTC "YYYY-MM-DDTHH:MM". Seconds are dropped, so 14:00:30 gives "T14:00".
std::string hourText(double unixTime) {
    std::int64_t year, month, day, hour, minute, second;
    TimeTools::UnixToCivil(unixTime, year, month, day, hour, minute, second);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", static_cast<int>(year), static_cast<int>(month),
                  static_cast<int>(day), static_cast<int>(hour), static_cast<int>(minute));
    return text;
}

// Rounds to three decimals, so 36.12345 gives 36.123. Adding 0.0 turns a rounded -0.0 into +0.0,
// so -0.0004 prints without a sign.
std::string coordinate(double degrees) { return Strings::PlainNumber(std::round(degrees * 1000) / 1000 + 0.0); }

}  // namespace

const std::vector<int>& Pressures() {
    static const std::vector<int> pressures = {1000, 950, 900, 850, 800, 700, 600, 500, 400, 300, 250, 200, 150, 100};
    return pressures;
}

// Level i gets 10+5i kt from 270 degrees and 15-6i degrees, with the height from the table. For
// example, i=13 (100 hPa) gives 75 kt, -63 and 16180 m.
std::vector<Level> StandardLevels() {
    const double heights[] = {110, 540, 990, 1460, 1950, 3010, 4200, 5570, 7180, 9160, 10360, 11790, 13610, 16180};
    std::vector<Level> levels;
    for (std::size_t i = 0; i < 14; ++i)
        levels.push_back({10.0 + 5 * static_cast<double>(i), 270, 15 - 6.0 * static_cast<double>(i), heights[i]});
    return levels;
}

nlohmann::json Item(const std::string& firstHour, int hours, const std::vector<Level>& levels,
                    double elevationMetres) {
    // Reads the fields at fixed offsets: year 0-3, month 5-6, day 8-9, hour 11-12, minute 14-15.
    // Only the "YYYY-MM-DDTHH:MM" shape parses.
    const double start = TimeTools::CivilToUnix(std::stoi(firstHour.substr(0, 4)), std::stoi(firstHour.substr(5, 2)),
                                                std::stoi(firstHour.substr(8, 2)), std::stoi(firstHour.substr(11, 2)),
                                                std::stoi(firstHour.substr(14, 2)), 0);
    nlohmann::json hourly = nlohmann::json::object();
    hourly["time"] = nlohmann::json::array();
    for (int h = 0; h < hours; ++h) hourly["time"].push_back(hourText(start + 3600.0 * h));
    // Levels past the fourteenth pressure are ignored. With fewer levels, the series of the lower
    // pressures are simply absent.
    for (std::size_t i = 0; i < levels.size() && i < Pressures().size(); ++i) {
        const std::string suffix = "_" + std::to_string(Pressures()[i]) + "hPa";
        const Level& level = levels[i];
        // Each quantity becomes "quantity_PPPhPa" (for example "wind_speed_850hPa"), holding hours
        // copies of one value.
        for (const auto& [name, value] :
             {std::pair{"temperature", level.temperature}, std::pair{"wind_speed", level.speed},
              std::pair{"wind_direction", level.direction}, std::pair{"geopotential_height", level.heightMetres}})
            hourly[name + suffix] = std::vector<double>(static_cast<std::size_t>(hours), value);
    }
    // The position is fixed and does not follow the requested positions.
    nlohmann::json item = {{"latitude", 36.5}, {"longitude", -82.375}, {"generationtime_ms", 0.42},
                           {"utc_offset_seconds", 0}, {"timezone", "GMT"}, {"timezone_abbreviation", "GMT"}};
    // A negative elevation omits the key, for answers that lack it.
    if (elevationMetres >= 0) item["elevation"] = elevationMetres;
    item["hourly"] = hourly;
    return item;
}

// Coordinates keep the order of positions. The series list 14 pressures times four quantities, 56
// names in all.
std::string RequestURL(const std::vector<std::pair<double, double>>& positions) {
    std::vector<std::string> latitudes, longitudes, series;
    for (const auto& [lat, lon] : positions) {
        latitudes.push_back(coordinate(lat));
        longitudes.push_back(coordinate(lon));
    }
    for (int pressure : Pressures())
        for (const char* quantity : {"temperature", "wind_speed", "wind_direction", "geopotential_height"})
            series.push_back(std::string(quantity) + "_" + std::to_string(pressure) + "hPa");
    return "https://api.open-meteo.com/v1/gfs?latitude=" + Strings::Join(latitudes, ",") +
           "&longitude=" + Strings::Join(longitudes, ",") + "&hourly=" + Strings::Join(series, ",") +
           "&wind_speed_unit=kn&timezone=GMT&past_hours=1&forecast_hours=72&models=gfs_global";
}

}  // namespace GfsAnswers
