#pragma once
// ManualPDF: the whole command reference as one PDF: a cover, the terms of
// use, a guide to reading a page, contents, one entry per command with its
// examples' outputs in terminal boxes, and an index.

#include <string>

namespace ManualPDF {

// Writes the manual into the file. With live examples set, the examples run
// first (with a note and progress lines). False after a yellow message; a
// cancel passes through.
bool Generate(const std::string& file);

}  // namespace ManualPDF
