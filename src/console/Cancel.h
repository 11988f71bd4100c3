#pragma once
// Cancel: turns Ctrl+C into a cancellation of the running command, and removes
// the files and folders the command created.

#include <stdexcept>
#include <string>

#include "common/Errors.h"

// Raised only by Cancel::Check; long operations clean up and re-raise it.
class CancelledException : public RuntimeException {
public:
    CancelledException() : RuntimeException("CancelledException", "") {}
};

// Raised by Cancel::Check inside work done only for the screen once the user
// has quit the paging: the command ends quietly, without "Cancelled.", and
// what it made stays. Handlers treat it as any cancellation.
class ScreenQuitException : public CancelledException {};

namespace Cancel {

// A Ctrl+C was seen since the current command began.
inline bool Requested = false;
// What a cancelled command put back, printed after "Cancelled.".
inline std::string UndoNote;

// Start-up: Ctrl+C never ends the process.
void Install();
// Before every command line: clean state, processed input off.
void Begin();
// Looks for a Ctrl+C key press; never raises.
void Poll();
// Polls, then raises CancelledException when a Ctrl+C is pending, or
// ScreenQuitException inside a ForScreenOnly (outside any RunWhole) when the
// screen output is dropped.
void Check();
// A Ctrl+C read as a key by someone waiting for one (the More prompt): while a
// command runs, the same cancellation as one that Poll sees; nothing outside.
void Interrupt();
// A save that no Ctrl+C can stop has ended with its file in place: a Ctrl+C
// pressed since the last Check, which a save makes right before it writes its
// file, came while it could not be heeded and cancels nothing, so the save is
// said and its file stays. Later ones cancel as ever.
void Settle();
// Raises the same cancellation again, unchanged.
[[noreturn]] void Rethrow(const CancelledException& cancelled);
// After every command line: a last poll, then the saved input mode back.
void Finish();
// Whether a cancel was requested; clears the request.
bool Acknowledge();
// Records a file or folder, about to be created, for removal on cancel.
void WillCreate(const std::string& path);
// Removes the recorded items and returns the note about what was put back.
std::string Undo();
// The line editor's switch of processed input; true when it switched it off.
bool ProcessedInputOff();
void RestoreProcessedInput();

// Work that only makes screen output (look-ups, decoding, requests for what
// is still to be shown): while one lives, Check ends the command once the
// user has quit the paging, as nobody would see the rest. Work that outlasts
// the command (a save, a load, a download) never runs inside one.
class ForScreenOnly {
public:
    ForScreenOnly();
    ~ForScreenOnly();
    ForScreenOnly(const ForScreenOnly&) = delete;
    ForScreenOnly& operator=(const ForScreenOnly&) = delete;
};

// Work whose warnings decide what runs after it (the steps of a dataset run
// that stops at the first problem): while one lives, a quit paging ends no
// work early, so that where the user quit never changes what runs.
class RunWhole {
public:
    RunWhole();
    ~RunWhole();
    RunWhole(const RunWhole&) = delete;
    RunWhole& operator=(const RunWhole&) = delete;
};

}  // namespace Cancel
