#pragma once
// Headings: whether the output stands right under a heading that nothing has
// followed yet, so that a part of a line whose failure was said above can say
// under its own heading that it was not answered, instead of standing empty.

namespace Headings {

// Notes that the text just written heads what follows: a heading, the echo of
// a part of a line, the line naming the stations whose reports follow.
void Written();
// True while nothing but blanks has been written since the last heading.
bool StandsEmpty();
// Counts a text written that shows something; ConsoleOut tells of each.
void TextShown();
// Under a heading that nothing has followed yet, says in yellow that this
// part of the line was not answered, pointing to the problem said above.
void PointToProblemAbove();

}  // namespace Headings
