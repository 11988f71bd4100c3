#pragma once
// Units: weather values that the data services give in US units, written as
// display texts in US or metric units. Each text is given for a unit system
// passed in, and under the same name for the system of the preferences, asked
// at every call. Altitudes, winds and distances are not converted: feet, knots
// and NM always.

#include <string>

// The display units: US (inHg, sm, in, F beside C) or metric (hPa, km and m, mm, C).
enum class UnitSystem { Us, Metric };

namespace Units {

// The unit system of the preferences (units=metric or not), read at this call.
UnitSystem Preferred();

// An altimeter in inHg: "29.92 inHg (1013 hPa)", or "1013 hPa" in metric.
std::string Altimeter(double inchesOfMercury, UnitSystem units);
// An altimeter in hPa for a table cell: "29.92", or "1013" in metric.
std::string AltimeterCell(double hectopascals, UnitSystem units);
// The heading of an altimeter column: "ALT", or "QNH" in metric.
std::string AltimeterHeading(UnitSystem units);
// A visibility in statute miles; plus marks a lower bound ("10+ sm", "16+ km").
std::string Visibility(double statuteMiles, bool plus, UnitSystem units);
// A visibility as a report gives it ("10+", "1 1/2"); unreadable texts come back with " sm".
std::string VisibilityFromText(const std::string& text, UnitSystem units);
// Statute miles of a reported visibility (10+, P6SM, 1 1/2SM); 99 when empty.
double VisibilityMiles(const std::string& text);
// A precipitation amount in inches, as text: "0.01 in", or "0.3 mm" in metric.
std::string Precipitation(const std::string& inches, UnitSystem units);
// A temperature: "15.0 C / 59.0 F", or "15.0 C" in metric.
std::string TemperaturePair(double celsius, UnitSystem units);

// The same texts in the unit system of the preferences.
std::string Altimeter(double inchesOfMercury);
std::string AltimeterCell(double hectopascals);
std::string AltimeterHeading();
std::string VisibilityFromText(const std::string& text);
std::string Precipitation(const std::string& inches);
std::string TemperaturePair(double celsius);

}  // namespace Units
