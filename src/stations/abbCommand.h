#pragma once
// abbCommand: the abbreviations pilots meet in reports, forecasts, advisories
// and procedures: the built-in dictionary, the spelling-out of present-weather
// groups, and the abb command.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "command/ParsedCommand.h"

namespace abbCommand {

// One key of the dictionary as its table row writes it, with its meanings in row order.
struct Abbreviation {
    std::string Key;
    std::vector<std::string> Meanings;
};

// The dictionary, under each key in upper case so that look-ups ignore letter
// case; built once at start and kept for every line.
std::map<std::string, Abbreviation>& Dictionary();
// The options of one abb line: --all, and the text of --contains; made fresh
// by the entry and handed to the steps.
struct CommandState {
    bool showAll = false;
    std::string flagContains;
};

// The built-in table: rows of key, tab and meaning, separated by CR LF.
extern const std::string_view AbbreviationTable;

// Builds the dictionary from the built-in table, replacing any earlier one.
void BuildAbbreviationsDictionary();

// The meanings of a key (letter case ignored), in row order; empty when unknown.
std::vector<std::string> Meanings(const std::string& key);

// A present-weather group such as -TSRA in words; "" when it cannot be spelled out.
std::string DecodeWeatherGroup(const std::string& group);

// The abb command: one abbreviation explained, or the list of --all or --contains.
void InterpretAbbCommand(const ParsedCommand& command);

}  // namespace abbCommand
