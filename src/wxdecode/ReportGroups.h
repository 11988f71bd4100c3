#pragma once
// ReportGroups: the walk over the groups of a report's text that every pass
// over a whole report takes (decoding, colouring, writing): no list of the
// groups is held, and Ctrl+C ends it, so a report of megabytes is stopped at once.

#include <cstddef>
#include <string_view>

#include "console/Cancel.h"

namespace ReportGroups {

// Groups between two looks for Ctrl+C: far under a millisecond of work on them.
inline constexpr std::size_t PollInterval = 1024;

// Calls back with each group of the text between single blanks, empty ones
// included, as views into it; raises CancelledException on a Ctrl+C.
template <typename Visit>
void ForEach(std::string_view text, Visit visit) {
    std::size_t start = 0;
    std::size_t count = 0;
    for (std::size_t blank = text.find(' '); blank != std::string_view::npos; blank = text.find(' ', start)) {
        if (++count % PollInterval == 0) Cancel::Check();
        visit(text.substr(start, blank - start));
        start = blank + 1;
    }
    visit(text.substr(start));
}

}  // namespace ReportGroups
