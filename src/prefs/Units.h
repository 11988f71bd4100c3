#pragma once
// Units: weather values that the data services give in US units, written as
// display texts in the user's units (US or metric, asked at every call).
// Altitudes, winds and distances are not converted: feet, knots and NM always.

#include <string>

namespace Units {

// An altimeter in inHg: "29.92 inHg (1013 hPa)", or "1013 hPa" in metric.
std::string Altimeter(double inchesOfMercury);
// An altimeter in hPa for a table cell: "29.92", or "1013" in metric.
std::string AltimeterCell(double hectopascals);
// The heading of an altimeter column: "ALT", or "QNH" in metric.
std::string AltimeterHeading();
// A visibility in statute miles; plus marks a lower bound ("10+ sm", "16+ km").
std::string Visibility(double statuteMiles, bool plus);
// A visibility as a report gives it ("10+", "1 1/2"); unreadable texts come back with " sm".
std::string VisibilityFromText(const std::string& text);
// Statute miles of a reported visibility (10+, P6SM, 1 1/2SM); 99 when empty.
double VisibilityMiles(const std::string& text);
// A precipitation amount in inches, as text: "0.01 in", or "0.3 mm" in metric.
std::string Precipitation(const std::string& inches);
// A temperature: "15.0 C / 59.0 F", or "15.0 C" in metric.
std::string TemperaturePair(double celsius);

}  // namespace Units
