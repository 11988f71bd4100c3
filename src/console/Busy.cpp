#include "console/Busy.h"

#include <chrono>
#include <cstdint>
#include <thread>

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
// How long a wait rests between asking whether its end has come.
constexpr auto waitPause = std::chrono::milliseconds(20);

std::int64_t depth = 0;
double startMicroseconds = 0;
std::string noticeText;
bool noticeShown = false;
// The text of the notice last written in the outermost period.
std::string shownText;

double clockMicros() { return static_cast<double>(Clock::MonotonicMicros()); }

std::string currentText() { return Context.empty() ? noticeText : Context; }

std::string noticeLine() {
    std::string text = currentText() + "...";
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
    shownText = currentText();
}

void ShowNow() {
    if (depth == 0) return;
    startMicroseconds -= noticeDelayMicros;
    Tick();
}

void WaitUntil(const std::string& text, const std::function<bool()>& ready) {
    const Awaiting notice(text);
    while (!ready()) {
        Tick();
        std::this_thread::sleep_for(waitPause);
    }
}

Awaiting::Awaiting(const std::string& text) : savedContext(Context) {
    // No text of its own for the period: once the wait is over, a notice still
    // due names the line's work again.
    Start("");
    Context = text;
    savedStart = startMicroseconds;
    lineShown = noticeShown;
    // Its own notice, due half a second from now, unless the line's already names it.
    if (noticeShown && shownText != text) {
        noticeShown = false;
        startMicroseconds = clockMicros();
    }
}

Awaiting::~Awaiting() {
    Context = savedContext;
    if (depth == 0) return;
    if (lineShown) noticeShown = true;
    startMicroseconds = savedStart;
    Finish();
}

}  // namespace Busy
