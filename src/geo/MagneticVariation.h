#pragma once
// MagneticVariation: the magnetic declination (variation) at a position, height
// and time from the World Magnetic Model 2025, in degrees, east positive: a true
// direction is the magnetic direction plus the declination.

#include <string_view>
#include <vector>

namespace MagneticVariation {

// The WMM2025 coefficients: rows "n m g h gdot hdot" joined by ";", in nT and nT/year.
extern const std::string_view CoefficientText;

// The coefficient text parsed, at index n(n+1)/2 + m (0 to 90; index 0 unused).
inline bool coefficientsLoaded = false;
inline std::vector<double> gCoefficient;
inline std::vector<double> hCoefficient;
inline std::vector<double> gRate;
inline std::vector<double> hRate;

// The declination at a position, an altitude in feet and a Unix time; -180 to 180.
double Declination(double latitude, double longitude, double altitudeFeet, double unixTime);
// Whether the instant lies in the model's span, 2025.0 up to but not including 2030.0.
bool ModelIsCurrent(double unixTime);
// The declination at a position, a height in km above the ellipsoid and a decimal year.
double DeclinationAt(double latitude, double longitude, double heightKm, double decimalYear);
// The decimal year of a Unix time in UTC (2025.5 in the middle of 2025).
double DecimalYear(double unixTime);
// Parses the coefficient text into the four arrays on the first call.
void LoadCoefficients();

}  // namespace MagneticVariation
