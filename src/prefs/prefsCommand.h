#pragma once
// prefsCommand: the "prefs" command: shows the preferences and changes them one
// at a time (units, time, clock, color, home, pager), detects the units from
// the computer's region again, and puts preferences back to their defaults.

#include <string>

class ParsedCommand;

namespace prefsCommand {

// Entry of the command: chooses the sub-command from the first argument.
void InterpretPrefsCommand(const ParsedCommand& command);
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
// Stores the units ("us" or "metric") and confirms them; detected when they come from the region.
void SetUnits(const std::string& units, bool detected);
// prefs reset [units|time|clock|color|home]
void ResetPreferences(const ParsedCommand& command);
// Stores one preference and warns when the file could not be written.
void Remember(const std::string& key, const std::string& value);
// The units in force with their unit names, for example "metric (hPa, km and m, mm, Celsius)".
std::string UnitsSummary();

}  // namespace prefsCommand
