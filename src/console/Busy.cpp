#include "console/Busy.h"

#include <cstdint>

#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/LineEditor.h"
#include "console/ShellFormat.h"
#include "platform/Clock.h"
#include "platform/Terminal.h"

namespace Busy {
namespace {

// The notice waits this long after the command line started.
constexpr double noticeDelayMicros = 500000;

std::int64_t depth = 0;
double startMicroseconds = 0;
std::string noticeText;
bool noticeShown = false;

double clockMicros() { return static_cast<double>(Clock::MonotonicMicros()); }

std::string noticeLine() {
    std::string text = (Context.empty() ? noticeText : Context) + "...";
    if (LineEditor::StdinIsConsole()) text += "  (Ctrl+C cancels)";
    return ShellFormat::Colourise(text, ShellColor::Gray, ShellColor::Black) + ConsoleOut::LineEnd;
}

}  // namespace

void Start(const std::string& text) {
    ++depth;
    if (depth == 1) {
        startMicroseconds = clockMicros();
        noticeText = text;
        noticeShown = false;
    } else if (!noticeShown && !text.empty()) {
        noticeText = text;
    }
}

void Finish() {
    if (depth == 0) return;
    if (--depth == 0) noticeShown = false;
}

void Reset() {
    depth = 0;
    noticeShown = false;
    Context.clear();
}

void Tick() {
    Cancel::Check();
    ShowNoticeIfSlow();
}

void ShowNoticeIfSlow() {
    if (depth == 0 || noticeShown) return;
    if (clockMicros() - startMicroseconds < noticeDelayMicros) return;
    // A file or a pipe gets the output without the terminal's furniture.
    if (!Terminal::StdoutIsTerminal()) return;
    // Straight to the terminal: the notice is never captured, paged or counted.
    ConsoleOut::WriteDirect(noticeLine());
    ConsoleOut::Flush();
    noticeShown = true;
}

void ShowNow() {
    if (depth == 0) return;
    startMicroseconds -= noticeDelayMicros;
    Tick();
}

}  // namespace Busy
