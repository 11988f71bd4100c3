#pragma once
// What the sources of the abb command share among themselves: the dictionary,
// its built-in table and the look-ups.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace abbCommand {

// One key of the dictionary as its table row writes it, with its meanings in row order.
struct Abbreviation {
    std::string Key;
    std::vector<std::string> Meanings;
};

// The dictionary, under each key in upper case so that look-ups ignore letter
// case; built once at start and kept for every line.
std::map<std::string, Abbreviation>& Dictionary();

// The built-in table: rows of key, tab and meaning, separated by line feeds.
extern const std::string_view AbbreviationTable;

// The meanings of a key (letter case ignored), in row order; empty when unknown.
std::vector<std::string> Meanings(const std::string& key);

// A present-weather group such as -TSRA in words; "" when it cannot be spelled out.
std::string DecodeWeatherGroup(const std::string& group);

}  // namespace abbCommand
