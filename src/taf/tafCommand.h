#pragma once
// tafCommand: the taf command (raw, decoded, XML and summary views of terminal
// aerodrome forecasts) and the forecast-at-a-time query of the metar command.

#include <cstddef>
#include <string>

class ParsedCommand;
struct _xmlNode;

namespace tafCommand {

// More periods than any forecast holds (a real one has a few dozen at most).
// An answer with a forecast of more is one that cannot be read, so the work
// on the periods of a forecast never grows past a few hundred kilobytes.
inline constexpr std::size_t MaxPeriods = 1000;

// Whether every TAF element of the document holds at most MaxPeriods forecasts.
bool PeriodsWithin(const _xmlNode* root);

// The entry of the taf command.
void InterpretTAFCommand(ParsedCommand& command);

// The category, conditions and worse temporary label of the period that --at
// finds in force at the time; false where it finds none, where that period has
// no category (no visibility or no sky), and for a forecast cancelled or never
// sent (NIL).
bool ForecastAt(const _xmlNode* taf, double time, std::string& category, std::string& summary, std::string& label);

}  // namespace tafCommand
