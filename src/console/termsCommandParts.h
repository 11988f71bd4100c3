#pragma once
// What the terms command's source shares with its tests: the layout of one
// section.

#include <string>

namespace termsCommand {

// Prints one section: the heading, the body wrapped at 100 columns, an empty line.
void Section(const std::string& heading, const std::string& body);

}  // namespace termsCommand
