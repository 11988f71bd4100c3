#pragma once
// PdfNesting: how deep the dictionaries and arrays of a PDF file nest, read
// from its bytes before the file is handed to the PDF parser, whose reading
// recurses once per level: a file from a chart service that nests far deeper
// than any real document is refused instead of exhausting the stack.

#include <cstddef>
#include <string>
#include <string_view>

namespace PdfNesting {

// Real documents nest a handful of levels; this leaves ample room above them
// and stays far below what the parser's recursion can take.
inline constexpr int MaxDepth = 256;
// The most that the object streams of one file may inflate to; real ones hold
// some kilobytes of small objects each.
inline constexpr std::size_t MaxInflated = 32u << 20;

// True when the file's objects, those packed in object streams included, nest
// no deeper than MaxDepth; otherwise false with the reason in problem.
bool WithinLimits(std::string_view bytes, std::string& problem);

}  // namespace PdfNesting
