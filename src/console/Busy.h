#pragma once
// Busy: the gray "Working..." notice shown on a terminal when a command takes
// longer than half a second.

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

// A busy period that closes however its scope is left.
class Period {
public:
    explicit Period(const std::string& text) { Start(text); }
    ~Period() { Finish(); }
    Period(const Period&) = delete;
    Period& operator=(const Period&) = delete;
};

}  // namespace Busy
