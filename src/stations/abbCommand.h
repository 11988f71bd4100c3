#pragma once
// abbCommand: the abbreviations pilots meet in reports, forecasts, advisories
// and procedures: the built-in dictionary, the spelling-out of present-weather
// groups, and the abb command.

class ParsedCommand;

namespace abbCommand {

// Builds the dictionary from the built-in table, replacing any earlier one.
void BuildAbbreviationsDictionary();

// The abb command: one abbreviation explained, or the list of --all or --contains.
void InterpretAbbCommand(const ParsedCommand& command);

}  // namespace abbCommand
