#pragma once
// ManPages: the manual page of every command word: name, summary, synopsis
// from the command's option text, options, notes and examples.

#include <cstdint>
#include <string>
#include <vector>

#include "manual/ManPageEntry.h"

namespace ManPages {

// Exported pages are laid out for this width whatever the console's, so that
// the manual reads the same everywhere.
inline constexpr std::int64_t ExportWidth = 100;

// Whether a page exists for the word (a canonical command word).
bool Has(const std::string& word);

// The page of a canonical command word split into its parts; with outputs,
// each example's output is rendered as ManExamples::Render would show it.
ManPageEntry Entry(const std::string& word, bool withOutputs);

// The page as text (lines joined with ConsoleOut::LineEnd, headings coloured), without the
// outputs of its examples; "" for a word without a page.
std::string ManPage(const std::string& word);

// The page with the output of every example under it: live when
// RunFlags::LiveExamples is set, stored otherwise. A cancel passes through.
std::string ManPageWithOutputs(const std::string& word);
// The same with its text wrapped to the width (the examples' outputs keep their own).
std::string ManPageWithOutputs(const std::string& word, std::int64_t width);

}  // namespace ManPages
