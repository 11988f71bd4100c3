#include "console/Headings.h"

#include <cstdint>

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

}  // namespace Headings
