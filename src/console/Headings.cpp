#include "console/Headings.h"

#include <cstdint>

#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"

namespace Headings {
namespace {

// The texts written so far that show something, and how many had been when
// the last heading was written (-1 before any). Nothing needs resetting
// between lines: a failure asks only after its own words were written.
std::int64_t shownTexts = 0;
std::int64_t shownAtHeading = -1;

}  // namespace

void Written() { shownAtHeading = shownTexts; }

bool StandsEmpty() { return shownAtHeading == shownTexts; }

void TextShown() { ++shownTexts; }

void PointToProblemAbove() {
    // The problem's words right above need no pointer to them; a heading in
    // between would otherwise head nothing.
    if (StandsEmpty()) ShellFormat::PrintYellow(std::string("Not answered: see the problem above.") + ConsoleOut::LineEnd);
}

}  // namespace Headings
