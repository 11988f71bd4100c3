#pragma once
// prefsCommand: the "prefs" command: shows the preferences and changes them one
// at a time (units, time, clock, color, home, pager), detects the units from
// the computer's region again, and puts preferences back to their defaults.

class ParsedCommand;

namespace prefsCommand {

// Entry of the command: chooses the sub-command from the first argument.
void InterpretPrefsCommand(const ParsedCommand& command);

}  // namespace prefsCommand
