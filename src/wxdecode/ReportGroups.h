#pragma once
// ReportGroups: the walk over the groups of a report's text that every pass
// over a whole report takes (decoding, colouring, writing): no list of the
// groups is held, and Ctrl+C ends it, so a report of megabytes is stopped at once.

#include <cstddef>
#include <string>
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

// The groups of a text between blanks, read one after another with a look at
// those ahead, the empty ones left out (two blanks part groups as one does);
// the text is viewed, not copied, and must outlive the cursor.
class Cursor {
public:
    explicit Cursor(std::string_view text);

    // Whether at least count groups are left to read.
    bool Has(std::size_t count = 1) const;
    // The group ahead groups after the next unread one, which must be there.
    std::string Peek(std::size_t ahead = 0) const;
    // Whether the next unread group is this word, in any letter case.
    bool NextIs(std::string_view word) const;
    // Reads on past count groups (no further than the end).
    void Skip(std::size_t count = 1);
    // Where the reading stands, to come back to with Return.
    std::size_t Place() const { return next; }
    void Return(std::size_t place) { next = place; }

private:
    // The start of the group ahead groups after the one that starts at start.
    std::size_t after(std::size_t start, std::size_t ahead) const;
    std::string_view groupAt(std::size_t start) const;

    std::string_view text;
    // Where the next unread group starts; the text's end when none is left.
    std::size_t next = 0;
};

}  // namespace ReportGroups
