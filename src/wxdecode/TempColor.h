#pragma once
// TempColor: console colours for temperatures and for the tokens of raw reports:
// above freezing green, at or below blue, report tokens white, wind speeds in
// their wind colours.

#include <string>

namespace TempColor {

// The text in Green when the temperature (degrees Celsius) is above 0, else Blue.
std::string Colorize(const std::string& text, double celsius);
// The value of a report temperature: M05 is -5, 05 is 5; 0 when there is no number.
double MetarTemperature(const std::string& text);
// The text in White; "" for "".
std::string White(const std::string& text);
// Writes the rest of a METAR after its wind group, coloured, and ends the line.
void PrintMetarRemainder(const std::string& text);
// A raw TAF (one or more lines) with every token coloured, lines joined with CR LF.
std::string ColorizeTaf(const std::string& text);
// A PIREP line with its /TA temperature coloured.
std::string ColorizePirepLine(const std::string& line);
// A winds-aloft row with the temperature of each wind cell coloured.
std::string ColorizeWindTempRow(const std::string& row);

}  // namespace TempColor
