#pragma once
// The steps behind the prefs command's entry: the table of preferences, the
// sub-commands that change one, and storing a preference.

#include <string>

class ParsedCommand;

namespace prefsCommand {

// Prints the table of all preferences.
void ShowPreferences();
// prefs color [on|off|safe]
void ChooseColor(const ParsedCommand& command);
// prefs home [CODE|off|none]
void ChooseHome(const ParsedCommand& command);
// prefs time [zulu|both]
void ChooseTime(const ParsedCommand& command);
// prefs clock [12|24]
void ChooseClock(const ParsedCommand& command);
// Stores the units ("us" or "metric") with where they came from, in one
// save, and confirms them: detected from the region when one is given (stored
// with them), else chosen by the user.
void SetUnits(const std::string& units, const std::string& region);
// prefs reset [units|time|clock|color|home]
void ResetPreferences(const ParsedCommand& command);
// Stores one preference and warns when the file could not be written.
void Remember(const std::string& key, const std::string& value);
// The units in force with their unit names, for example "metric (hPa, km and m, mm, Celsius)".
std::string UnitsSummary();

}  // namespace prefsCommand
