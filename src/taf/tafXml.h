#pragma once
// Reading the forecast service's XML: element names and numbers,
// shared by the sources of the taf command.

#include <cstdlib>
#include <string>

#include "common/Strings.h"
#include "common/Xml.h"

namespace tafCommand {

// The node is an element of that name (any letter case).
inline bool named(const _xmlNode* node, const char* name) { return Xml::IsElement(node, name); }

// A number from the service's text; 0 when the text does not start with one.
inline double number(const std::string& text) {
    std::string trimmed = Strings::Trim(text);
    return std::strtod(trimmed.c_str(), nullptr);
}

// Statute miles of a visibility text; an open-ended "6+" counts as 6.
inline double visibilityMiles(const std::string& text) { return number(Strings::ReplaceAll(text, "+", "")); }

}  // namespace tafCommand
