#pragma once
// termsCommand: the terms of use of Quillwing, printed by the terms command,
// offered by the consent question and laid out on the PDF manual's terms page.

#include <string>
#include <vector>

namespace termsCommand {

// Prints the whole terms: title, introduction and the nine sections.
void Terms();
// The introduction sentence.
std::string Introduction();
// The nine section headings, in order.
std::vector<std::string> Headings();
// The nine section bodies, in the order of the headings.
std::vector<std::string> Bodies();

}  // namespace termsCommand
