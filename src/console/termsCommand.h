#pragma once
// termsCommand: the terms of use of Quillwing, printed by the terms command,
// offered by the consent question and laid out on the PDF manual's terms page.

#include <string>
#include <vector>

namespace termsCommand {

// Prints the whole terms: title, introduction and the nine sections.
void Terms();
// Prints one section: the heading, the body wrapped at 100 columns, an empty line.
void Section(const std::string& heading, const std::string& body);
// The introduction sentence.
std::string Introduction();
// The nine section headings, in order.
std::vector<std::string> Headings();
// The nine section bodies, in the order of the headings.
std::vector<std::string> Bodies();

}  // namespace termsCommand
