#include "console/ConsoleOut.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "common/PackedBlocks.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/Headings.h"
#include "console/Pager.h"
#include "console/ShellFormat.h"
#include "platform/ConsoleInput.h"
#include "platform/Terminal.h"

namespace ConsoleOut {
namespace {

// One open capture: its text, whether it keeps that text off the screen, and
// whether it keeps it without colour sequences. The text is kept in packed
// blocks, so that a capture of megabytes takes a fraction of its text while
// the command that writes it still holds its own data.
struct Capture {
    PackedBlocks text;
    bool silent = false;
    bool plain = false;
    // What is told of each text first, and whether the capture still keeps text.
    std::function<bool(std::string_view)> keeps;
    bool keeping = true;

    void Add(std::string_view added) {
        if (keeping && keeps && !keeps(added)) {
            keeping = false;
            text.Clear();
        }
        if (keeping) text.Add(added);
    }

    // Colours the category words of every block in turn: the coloured text
    // is longer by an amount not known before, and a whole string grown to it
    // would be copied as it doubles.
    void ColourCategories() {
        BlockColouring colouring;
        PackedBlocks coloured;
        text.ForEachBlock([&](std::string_view block) { coloured.Add(colouring.Add(block)); });
        coloured.Add(colouring.Finish());
        text = std::move(coloured);
    }
};
std::vector<Capture> captures;
// Characters written on the screen's current row, and the row as written,
// for the line editor.
std::int64_t column = 0;
std::string row;
// The room the row keeps once it ends: a screen row's worth, many times over.
constexpr std::size_t rowRoomKept = std::size_t{64} << 10;

// Why a write to standard output first failed; 0 while none has.
int lostOutputReason = 0;

// Nobody reads standard output any more (the pipe's reader quit): the
// program ends quietly instead of working on for nobody. Any other failure is
// kept, so that the end of the run reports the output as lost.
void noteWrite(bool failed) {
    if (!failed) return;
    if (errno == EPIPE) ConsoleInput::EndForClosedOutput();
    if (lostOutputReason == 0) lostOutputReason = errno != 0 ? errno : EIO;
}

// Hands each stretch of the text between its colour sequences to take, in order.
template <typename Take>
void forEachPlainStretch(std::string_view text, Take&& take) {
    std::size_t from = 0;
    for (std::size_t at = text.find('\x1b'); at != std::string_view::npos; at = text.find('\x1b', at + 1)) {
        if (const std::size_t length = ColourSequenceLength(text, at)) {
            take(text.substr(from, at - from));
            from = at + length;
            at = from - 1;
        }
    }
    take(text.substr(from));
}

// Closes the innermost capture and hands it back.
Capture takeInnermost() {
    Capture capture = std::move(captures.back());
    captures.pop_back();
    Capturing = !captures.empty();
    return capture;
}

// The last colour sequence of the text ("" when it has none): the colour in
// force at its end, since every sequence sets all of it.
std::string colourAtEnd(const std::string& text) {
    std::string last;
    for (std::size_t at = text.find('\x1b'); at != std::string::npos; at = text.find('\x1b', at + 1))
        if (const std::size_t length = ColourSequenceLength(text, at)) last = text.substr(at, length);
    return last;
}

// Writes one piece of a line past the pager, a page at a time when it is
// taller than the rest of the page; false when the pager drops it. A piece
// that fits is written as it is: a line of megabytes is not copied again.
bool pieceToScreen(std::string piece, bool endsLine) {
    while (true) {
        std::size_t room = PageRoom(piece);
        if (room >= piece.size()) {
            if (!PageAllows(piece, endsLine)) return false;
            if (endsLine) piece += LineEnd;
            WriteDirect(piece);
            return true;
        }
        std::string part = piece.substr(0, room);
        if (!PageAllows(part, false)) return false;
        WriteDirect(part);
        // The More prompt between the parts ends with the colour reset.
        piece = colourAtEnd(part) + piece.substr(room);
    }
}

// The screen path: one write for a visible capture, else line by line past
// the pager, each line taken from the text in its turn ("\r\n" ends one too).
void toScreen(const std::string& text, bool lineEnd) {
    if (IsCapturing()) {
        // Captured text always keeps its colours; the screen shows them only when colour is on.
        const std::string shown = ShellFormat::ScreenIsColoured() ? ColorizeFlightCategories(text) : StripColors(text);
        WriteDirect(shown + (lineEnd ? LineEnd : ""));
        return;
    }
    const std::string_view all(text);
    for (std::size_t start = 0;;) {
        const std::size_t end = all.find('\n', start);
        const bool last = end == std::string_view::npos;
        std::string_view piece = all.substr(start, last ? std::string_view::npos : end - start);
        if (!last && !piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        if (!pieceToScreen(ColorizeFlightCategories(std::string(piece)), !last || lineEnd)) return;
        if (last) return;
        start = end + 1;
    }
}

void route(const std::string& text, bool lineEnd) {
    if (NextShown(text, 0) < text.size()) Headings::TextShown();
    if (captures.empty()) {
        toScreen(text, lineEnd);
        return;
    }
    Capture& capture = captures.back();
    if (capture.plain) forEachPlainStretch(text, [&](std::string_view stretch) { capture.Add(stretch); });
    else capture.Add(text);
    if (lineEnd) capture.Add(LineEnd);
    if (!capture.silent) toScreen(text, lineEnd);
}

// Where the text's last row begins: after its last line end, or after its
// last cursor-position or screen-erase sequence (ESC [ ... H or J, as `clear`
// writes them); npos when the text goes on along the current row.
std::size_t lastRowStart(const std::string& text) {
    const std::size_t lineEnd = text.find_last_of("\r\n");
    std::size_t start = lineEnd == std::string::npos ? 0 : lineEnd + 1;
    for (std::size_t at = text.find("\x1b[", start); at != std::string::npos; at = text.find("\x1b[", at + 1)) {
        const std::size_t final = text.find_first_not_of("0123456789;", at + 2);
        if (final != std::string::npos && (text[final] == 'H' || text[final] == 'J')) start = final + 1;
    }
    return start == 0 ? std::string::npos : start;
}

}  // namespace

void Write(const std::string& text) { route(text, false); }

void WriteLine(const std::string& text) { route(text, true); }

void WriteLineToScreen(const std::string& text) { toScreen(text, true); }

void BeginCapture(bool silent, bool plain) {
    captures.push_back({{}, silent, plain, {}, true});
    Capturing = true;
}

std::string EndCapture() {
    if (captures.empty()) return "";
    return StripColors(takeInnermost().text.Joined());
}

std::string EndCaptureRaw() {
    if (captures.empty()) return "";
    Capture capture = takeInnermost();
    // Coloured after the capture is gone, so the colour preference applies when
    // this was the last one, as it does on the screen.
    capture.ColourCategories();
    return capture.text.Joined();
}

void WatchCapture(std::function<bool(std::string_view)> keeps) {
    if (!captures.empty()) captures.back().keeps = std::move(keeps);
}

PackedBlocks EndCaptureBlocks() {
    if (captures.empty()) return {};
    Capture capture = takeInnermost();
    if (!capture.plain) capture.ColourCategories();
    return std::move(capture.text);
}

void DropCapture() {
    if (!captures.empty()) takeInnermost();
}

void EndAllCaptures() {
    captures.clear();
    Capturing = false;
}

bool IsCapturing() { return !captures.empty(); }

std::size_t ColourSequenceLength(std::string_view text, std::size_t at) {
    if (text.compare(at, 2, "\x1b[") != 0) return 0;
    const std::size_t final = text.find_first_not_of("0123456789;", at + 2);
    return final != std::string_view::npos && text[final] == 'm' ? final + 1 - at : 0;
}

std::size_t NextShown(std::string_view text, std::size_t at) {
    while (at < text.size()) {
        if (const std::size_t length = ColourSequenceLength(text, at)) at += length;
        else if (Strings::IsBlank(text.substr(at, 1))) ++at;
        else break;
    }
    return at;
}

std::string StripColors(std::string text) {
    if (text.find('\x1b') == std::string::npos) return text;
    // In place and in one pass: a capture of megabytes holds millions of sequences.
    std::size_t kept = 0;
    forEachPlainStretch(text, [&](std::string_view stretch) {
        std::char_traits<char>::move(text.data() + kept, stretch.data(), stretch.size());
        kept += stretch.size();
    });
    text.resize(kept);
    return text;
}

std::string ColorizeFlightCategories(const std::string& text) {
    // Every screen line passes here: most have no category at all.
    if (text.find("FR") == std::string::npos) return text;
    // Letters of any script are word characters, so a category word glued to
    // an accented letter is not taken for a category.
    static const Regex category("(*UCP)\\b(MVFR|VFR|IFR)\\b");
    std::string result;
    std::size_t copied = 0;
    // Match by match, so that a capture of megabytes is not held as a list of its matches too.
    RegexMatch match;
    for (std::size_t start = 0; category.Search(text, match, start); start = match.End()) {
        std::string word = match.Group(1);
        ShellColor colour = word == "VFR" ? ShellColor::Green : word == "MVFR" ? ShellColor::Yellow : ShellColor::Red;
        result.append(text, copied, match.Start() - copied);
        result += ShellFormat::Colourise(word, colour, ShellColor::Black);
        copied = match.End();
    }
    if (copied == 0) return text;
    result.append(text, copied, std::string::npos);
    return result;
}

std::string BlockColouring::Add(std::string_view block) {
    carried += block;
    // A category word is made of word characters only, and an ASCII byte that
    // is none ends a word for the regex: the text up to and with the last one
    // colours alone as it does within the whole, and no word is cut.
    const auto ending = std::find_if(carried.rbegin(), carried.rend(), [](char c) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        return static_cast<unsigned char>(c) < 0x80 && !word;
    });
    const auto cut = static_cast<std::size_t>(carried.rend() - ending);
    std::string ready = ColorizeFlightCategories(carried.substr(0, cut));
    carried.erase(0, cut);
    return ready;
}

std::string BlockColouring::Finish() { return ColorizeFlightCategories(std::exchange(carried, {})); }

std::string StringOfSpaces(int count) { return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : ""; }

void WriteDirect(const std::string& text) {
    // A file, a pipe or NO_COLOR gets plain text whatever the colour preference says.
    std::string plain;
    const std::string* written = &text;
    if (text.find('\x1b') != std::string::npos && !Terminal::SequencesAllowed()) {
        plain = StripColors(text);
        written = &plain;
    }
    noteWrite(std::fwrite(written->data(), 1, written->size(), stdout) < written->size());
    const std::size_t rowStart = lastRowStart(*written);
    const std::string_view tail = std::string_view(*written).substr(rowStart == std::string::npos ? 0 : rowStart);
    if (rowStart != std::string::npos) {
        column = 0;
        // A row of megabytes written before gives its room back.
        if (row.capacity() > rowRoomKept) std::string().swap(row);
        else row.clear();
    }
    const bool coloured = tail.find('\x1b') != std::string_view::npos;
    column += static_cast<std::int64_t>(Strings::CharLength(coloured ? StripColors(std::string(tail)) : tail));
    row += tail;
}

std::int64_t CursorColumn() { return column; }

const std::string& CurrentRow() { return row; }

void Flush() { noteWrite(std::fflush(stdout) != 0); }

void HoldClosedOutput() {
    if (::fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF) return;
    lostOutputReason = EBADF;
    const int device = ::open("/dev/null", O_WRONLY);
    // Standard input closed as well: the device took its number, which it keeps.
    if (device < 0 || device == STDOUT_FILENO) return;
    ::dup2(device, STDOUT_FILENO);
    if (device > STDOUT_FILENO) ::close(device);
}

bool FinishOutput() {
    Flush();
    // Writes that went past this module (a download's dots) leave only the stream's error mark.
    if (lostOutputReason == 0 && std::ferror(stdout) != 0) lostOutputReason = EIO;
    if (lostOutputReason == 0) return true;
    std::fprintf(stderr, "Quillwing: could not write its output: %s\n", std::strerror(lostOutputReason));
    return false;
}

}  // namespace ConsoleOut
