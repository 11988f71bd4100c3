#pragma once
// TempColor: console colours for temperatures and for the tokens of raw reports:
// above freezing green, at or below blue, report tokens white, wind speeds in
// their wind colours.

#include <string>
#include <string_view>

#include "console/TextUtil.h"

namespace TempColor {

// The text in Green when the temperature (degrees Celsius) is above 0, else Blue.
std::string Colorize(const std::string& text, double celsius);
// The value of a report temperature: M05 is -5, 05 is 5; 0 when there is no number.
double MetarTemperature(const std::string& text);
// The text in White; "" for "".
std::string White(const std::string& text);
// A blank between two tokens of a report line, White.
std::string Blank();
// Writes the rest of a METAR after its wind group onto the line, each group
// coloured after a White blank, and ends the line.
void PrintMetarRemainder(TextUtil::FittedLine& line, std::string_view text);
// Writes a raw TAF with every token coloured: its own lines, and each
// from-group (" FM") on a line of its own after five blanks.
void PrintTaf(const std::string& text);
// A PIREP line with its /TA temperature coloured.
std::string ColorizePirepLine(const std::string& line);
// A winds-aloft row with the temperature of each wind cell coloured.
std::string ColorizeWindTempRow(const std::string& row);

}  // namespace TempColor
