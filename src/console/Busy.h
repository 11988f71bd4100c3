#pragma once
// Busy: the gray "Working..." notice shown on a terminal when a command takes
// longer than half a second.

#include <functional>
#include <string>

namespace Busy {

// Shown instead of the period's text while not empty (a particular download).
inline std::string Context;

// Opens a busy period with its notice text.
void Start(const std::string& text);
// Closes the innermost open period.
void Finish();
// Forgets all open periods and the named download (after a cancel or a fault).
void Reset();
// Cancel::Check, then the notice when it is due; called by every long loop.
void Tick();
// Writes the notice when it is due, without the cancel check.
void ShowNoticeIfSlow();
// Makes the notice due at once and ticks.
void ShowNow();
// Waits until ready answers true, asked every few milliseconds, with the
// notice naming the text as Awaiting does; Ctrl+C ends the wait (CancelledException).
void WaitUntil(const std::string& text, const std::function<bool()>& ready);

// A busy period that closes however its scope is left.
class Period {
public:
    explicit Period(const std::string& text) { Start(text); }
    ~Period() { Finish(); }
    Period(const Period&) = delete;
    Period& operator=(const Period&) = delete;
};

// A long wait for one thing within a line (a download of the FAA's lists):
// while it lives, a busy period is open and the notice names the text, as
// Context does. When the line's notice has already been shown naming other
// work, a notice of its own is shown once the wait has lasted half a second,
// so that a long wait is never passed under a notice that names something
// else; a wait whose text the line's notice already shows adds none. When it
// ends, Context is as before and the line's notice counts as shown if either was.
class Awaiting {
public:
    explicit Awaiting(const std::string& text);
    ~Awaiting();
    Awaiting(const Awaiting&) = delete;
    Awaiting& operator=(const Awaiting&) = delete;

private:
    std::string savedContext;
    double savedStart = 0;
    // The line's notice had been shown before the wait began.
    bool lineShown = false;
};

}  // namespace Busy
