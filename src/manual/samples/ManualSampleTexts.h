#pragma once
// ManualSampleTexts: the stored example outputs of the manual as built into
// the program, one text per command word, made from src/manual/samples/*.txt
// when the program is built.

#include <string_view>
#include <utility>
#include <vector>

namespace ManualSampleTexts {

// Every sample file: the command word and the whole file's text. In a file,
// a line "@@example " followed by an example line starts that example's entry,
// and the lines up to the next such line are its stored output.
const std::vector<std::pair<std::string_view, std::string_view>>& Files();

}  // namespace ManualSampleTexts
