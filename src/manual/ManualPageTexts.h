#pragma once
// ManualPageTexts: the manual pages as written in src/manual/pages/*.txt,
// built into the program, one text per command word.

#include <string_view>
#include <utility>
#include <vector>

namespace ManualPageTexts {

// Every page file: the command word and the whole file's text, one line per
// item: "summary: ", "aliases: ", "operands: ", "option SPEC: ", "note: " or
// "example: " followed by its text.
const std::vector<std::pair<std::string_view, std::string_view>>& Files();

}  // namespace ManualPageTexts
