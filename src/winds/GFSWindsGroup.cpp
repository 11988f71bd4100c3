#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "common/WholeNumber.h"
#include "winds/GFSWinds.h"

namespace GFSWinds {
namespace {

// The FD bulletin's layout has no temperature near the ground and drops the
// sign above 24,000 ft, where it is always below zero.
constexpr double noTemperatureAtOrBelow = 3000;
constexpr double noSignAbove = 24000;

std::string twoDigits(std::int64_t value) {
    const std::string text = "0" + std::to_string(value);
    return text.substr(text.size() - 2);
}

// The speed is within its bounds and the direction within a turn, so both are whole numbers of a few digits.
std::string windPart(double speed, double direction) {
    std::int64_t knots = WholeNumber::Rounded(speed).value_or(0);
    if (knots < 5) return "9900";
    std::int64_t tens = WholeNumber::Rounded(direction / 10).value_or(0);
    if (tens <= 0 || tens > 36) tens = 36;
    if (knots > 199) knots = 199;
    // 100 kt and more: 50 added to the direction, the hundred dropped from the speed.
    if (knots >= 100) {
        tens += 50;
        knots -= 100;
    }
    return twoDigits(tens) + twoDigits(knots);
}

}  // namespace

std::string GroupText(double speed, double direction, double temperature, double altitude) {
    const bool hasWind = ValueRanges::Holds(WindSpeedKnots, speed);
    const bool hasTemperature = altitude > noTemperatureAtOrBelow && ValueRanges::Holds(TemperatureC, temperature);
    const std::string wind = hasWind ? windPart(speed, direction) : "";
    if (!hasTemperature) return wind;
    const std::int64_t degrees = WholeNumber::Rounded(temperature).value_or(0);
    const std::string digits = twoDigits(std::llabs(degrees));
    // Without the wind before them, nothing else marks two digits as a temperature.
    if (altitude > noSignAbove && hasWind) return wind + digits;
    return wind + (degrees >= 0 ? "+" : "-") + digits;
}

}  // namespace GFSWinds
