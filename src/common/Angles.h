#pragma once
// Angles: degrees and radians, for the trigonometry of positions, courses,
// winds and the sun.

#include <numbers>

namespace Angles {

inline constexpr double Pi = std::numbers::pi;

constexpr double Radians(double degrees) { return degrees * Pi / 180; }
constexpr double Degrees(double radians) { return radians * 180 / Pi; }

}  // namespace Angles
