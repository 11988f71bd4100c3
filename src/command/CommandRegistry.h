#pragma once
// CommandRegistry: the command words of the language, their aliases, the
// suggestion for a mistyped word and the option text of each word.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace CommandRegistry {

// The 39 command words in alphabetical order; a fresh list on every call.
std::vector<std::string> CommandNames();

// The word trimmed and in lower case, an alias replaced by its command word.
std::string Canonical(std::string_view word);

// Whether the canonical form of the word is one of the command words.
bool IsKnown(std::string_view word);

// The nearest command word or alias within reach of a mistyped word, else "".
std::string Suggest(std::string_view word);

// The number of single-character insertions, deletions and substitutions
// that turn one text into the other (characters, not bytes).
std::int64_t EditDistance(std::string_view first, std::string_view second);

// The option text of a canonical command word ("" for any other text).
std::string OptionSpec(std::string_view word);

}  // namespace CommandRegistry
