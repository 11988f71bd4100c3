#pragma once
// GfsAnswers: answers of the GFS forecast service made in tests, in the shape
// of the real ones (an object per position, "hourly" with "time" and one
// series per quantity and pressure level, winds in knots, times in GMT).

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace GfsAnswers {

// One pressure level's values, the same at every hour.
struct Level {
    double speed = 0;      // kt
    double direction = 0;  // degrees the wind blows from
    double temperature = 0;
    double heightMetres = 0;
};

// The pressure levels the service is asked for, 1000 hPa first.
const std::vector<int>& Pressures();
// Fourteen levels from about 110 m to 16,200 m, winds from the west growing with height.
std::vector<Level> StandardLevels();
// One answer item: hourly values from the first hour on ("2026-11-09T14:00"),
// every hour alike; the elevation in metres is left out when negative.
nlohmann::json Item(const std::string& firstHour, int hours, const std::vector<Level>& levels,
                    double elevationMetres = 100);
// The address the program asks for the positions (latitude, longitude pairs).
std::string RequestURL(const std::vector<std::pair<double, double>>& positions);

}  // namespace GfsAnswers
