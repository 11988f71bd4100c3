#pragma once
// What the sources of the aircraft command share among themselves: the
// subcommands, the reading of profile options and names, and the display of
// profiles.

#include <optional>
#include <string>

#include "aircraft/AircraftRecord.h"
#include "prefs/ValueRanges.h"

class ParsedCommand;

namespace aircraftCommand {

// The subcommands; each takes the whole line, the subcommand word first among its arguments.
void AddAircraft(ParsedCommand& command);
void EditAircraft(ParsedCommand& command);
void CopyAircraft(ParsedCommand& command);
void RenameAircraft(ParsedCommand& command);
void DeleteAircraft(ParsedCommand& command);
void DefaultAircraftCommand(ParsedCommand& command);
void ShowAircraft(ParsedCommand& command);
void ListAircraft();

// Applies the profile options of the line to the record, counting the fields set
// or cleared; false after a yellow refusal (the record must not be saved then).
bool ReadFields(const ParsedCommand& command, AircraftRecord& record, int& changed);
// Reads one numeric option within its inclusive bounds; true when absent or
// accepted (value set, count plus one), false after a yellow refusal.
bool ReadNumber(const ParsedCommand& command, const std::string& optionName, const std::string& description,
                ValueRanges::Range bounds, double& value, int& changed);
// False, after a yellow refusal, when the line holds more than allowed plain words.
bool NoExtraText(const ParsedCommand& command, int allowed);

// Prints one profile with its endurance, range with reserve and time to climb.
void ShowOne(const AircraftRecord& record);
// Minutes as hours and two-digit minutes, rounded to the minute first: 59.6
// gives 1:00; "unknown" for a count of minutes no clock can show.
std::string HoursMinutes(double minutes);

// The recorded values in one line ("no values recorded" when there are none).
std::string Summary(const AircraftRecord& record);
// A value through a number mask (TextUtil::Masked), or "-" when it is 0 or
// below (not recorded).
std::string NumberText(double value, const std::string& mask);

// Shared by the subcommands: a yellow refusal (the line end added); the saved
// aircraft named by the second word of a line of at most `words` words, or
// none after the usage, stray-word or not-found refusal; whether a new name is
// usable, after the refusal that says why it is not.
void Refuse(const std::string& message);
std::optional<AircraftRecord> NamedAircraft(const ParsedCommand& command, int words, const std::string& usage);
bool UsableName(const std::string& name);

}  // namespace aircraftCommand
