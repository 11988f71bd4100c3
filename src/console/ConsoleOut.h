#pragma once
// ConsoleOut: the one road by which the program's text reaches the user: to the
// screen line by line through the pager, or into nested capture buffers that
// commands running other command lines take back.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/PackedBlocks.h"

namespace ConsoleOut {

// The platform line end of console text.
inline constexpr const char* LineEnd = "\n";

// True while at least one capture is open.
inline bool Capturing = false;

// Writes the text without / with a line end.
void Write(const std::string& text);
void WriteLine(const std::string& text = "");

// Writes the text and a line end to the screen past the pager like any
// output, but never into a capture: the program's own start-up text.
void WriteLineToScreen(const std::string& text);

// Opens a new innermost capture; a silent one keeps its text off the screen,
// a plain one keeps it without colour sequences (as a text file takes it).
void BeginCapture(bool silent, bool plain = false);
// Closes the innermost capture; its text without / with colour sequences ("" when none is open).
std::string EndCapture();
std::string EndCaptureRaw();
// Closes the innermost capture; its text in blocks, never joined: a plain
// capture's as kept, a coloured one's as EndCaptureRaw gives it.
PackedBlocks EndCaptureBlocks();
// Tells keeps of each text the innermost capture takes, before it is kept;
// once keeps answers false the capture lets its text go and keeps none
// after (what is not silent still shows).
void WatchCapture(std::function<bool(std::string_view)> keeps);
// Closes the innermost capture and drops its text.
void DropCapture();
// Closes every capture and drops their text.
void EndAllCaptures();
bool IsCapturing();

// The length of the SGR colour sequence (ESC [ digits and ";" m) that begins
// at that byte of the text; 0 when none does.
std::size_t ColourSequenceLength(std::string_view text, std::size_t at);
// The first byte at or after at that the text shows, white space and colour
// sequences skipped; the text's size when there is none.
std::size_t NextShown(std::string_view text, std::size_t at);
// The text without its SGR colour sequences; other escape sequences stay. A
// text handed over is stripped in place.
std::string StripColors(std::string text);
// The text with the words VFR, MVFR and IFR coloured.
std::string ColorizeFlightCategories(const std::string& text);

// ColorizeFlightCategories over a text handed in blocks, so that a text of
// megabytes is never held twice: the stretches it hands back join to the
// whole text coloured, whatever the blocks' edges cut.
class BlockColouring {
public:
    // Takes the next block; hands back the stretch before the last place a
    // category word could start, coloured, and keeps the rest for the next.
    std::string Add(std::string_view block);
    // The rest of the text, coloured.
    std::string Finish();

private:
    std::string carried;
};
// A text of count blanks ("" for 0 or less).
std::string StringOfSpaces(int count);

// Writes straight to standard output: never captured, paged or coloured; its
// colour sequences are dropped when standard output is not a terminal or
// NO_COLOR is set.
void WriteDirect(const std::string& text);
// The characters written straight to the screen since its last line start
// or screen clearing (colour sequences not counted): where the line editor's
// text begins.
std::int64_t CursorColumn();
// What was written straight to the screen since its last line start, as
// written: the prompt, when the line editor starts.
const std::string& CurrentRow();
// Flushes standard output.
void Flush();
// At the start: a standard output that is closed is held open on /dev/null,
// so that no file the program opens takes its number and receives its output;
// the output counts as lost.
void HoldClosedOutput();
// At the end of the run: flushes standard output and, when any of it was lost
// (a full disk, a failing device; never a reader that quit, which ends the
// program at once), says why once on standard error
// ("Quillwing: could not write its output: REASON") and answers false.
bool FinishOutput();

// The pager's verdict on one piece of a screen line (it may pause for a key);
// false drops this piece and the rest of the text.
bool PageAllows(const std::string& piece, bool endsLine);
// The user quit the paging and no capture is open: what the command shows
// now reaches nobody (only what a download, save or load says of itself does).
bool ScreenDropped();

}  // namespace ConsoleOut
