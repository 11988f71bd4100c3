/*
 * Lets Ctrl+C end a running command without killing the process, and puts back the files and
 * folders that command created. Begin turns off processed input so Ctrl+C arrives as a key press.
 * Poll and Check read pending input and set Requested, and Check throws. Finish writes the saved
 * mode back, so Begin and Finish bracket each command line. WillCreate records new paths, Undo
 * removes them, and two depth counters decide when a dropped screen ends the command.
 */
#include "console/Cancel.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "console/ConsoleOut.h"
#include "console/LineEditor.h"
#include "platform/ConsoleInput.h"

namespace Cancel {
namespace {

namespace fs = std::filesystem;

// Files and folders the current command announced before creating them, oldest first.
std::vector<std::string> createdItems;
// The mode Begin read, written back by Finish.
ConsoleInput::Mode savedMode;
// Begin changed the input mode; Ctrl+C is watched for only while this holds.
bool modeChanged = false;
// Open ForScreenOnly scopes.
int screenOnlyDepth = 0;
// Open RunWhole scopes.
int runWholeDepth = 0;

// Keys typed during the command before the Ctrl+C must not run at the next prompt.
void request() {
    ConsoleInput::DiscardPending();
    Requested = true;
}

// Removes one recorded item; true when something was removed.
bool removeItem(const std::string& path) {
    std::error_code error;
    fs::file_status status = fs::symlink_status(path, error);
    // symlink_status examines a link itself rather than its target; only empty folders go, so a
    // folder that gained other contents stays.
    if (error || !fs::exists(status)) return false;
    if (fs::is_directory(status)) {
        bool empty = fs::is_empty(path, error);
        if (error || !empty) return false;
    }
    return fs::remove(path, error) && !error;
}

std::string removedSentence(int count) {
    if (count == 1) return "The file made by it was removed.";
    return "The " + std::to_string(count) + " files and folders made by it were removed.";
}

}  // namespace

void Install() { ConsoleInput::IgnoreInterrupt(); }

void Begin() {
    Requested = false;
    createdItems.clear();
    UndoNote.clear();
    if (!LineEditor::StdinIsConsole()) return;
    ConsoleInput::Mode mode;
    if (!ConsoleInput::ReadMode(mode)) return;
    savedMode = mode;
    // Set only when the write succeeded; otherwise Poll and Interrupt do nothing.
    modeChanged = ConsoleInput::WriteMode(ConsoleInput::WithoutProcessedInput(mode));
}

void Poll() {
    if (Requested || !modeChanged) return;
    ConsoleInput::GatherPending();
    if (ConsoleInput::PendingHasInterrupt()) request();
}

void Check() {
    Poll();
    if (Requested) throw CancelledException();
    // Screen-only work ends once paging is quit, unless an enclosing RunWhole demands the work run
    // through.
    if (screenOnlyDepth > 0 && runWholeDepth == 0 && ConsoleOut::ScreenDropped()) throw ScreenQuitException();
}

void Interrupt() {
    if (!Requested && modeChanged) request();
}

void Settle() {
    Poll();
    // Polling first takes a Ctrl+C already typed out of the pending input, so no later Check
    // cancels for it.
    Requested = false;
}

void Rethrow(const CancelledException& cancelled) {
    // Inside the handler that caught it, the very object travels on.
    if (std::current_exception()) throw;
    throw cancelled;
}

void Finish() {
    // A Ctrl+C pressed at the very end still sets Requested for Acknowledge.
    Poll();
    if (!modeChanged) return;
    ConsoleInput::WriteMode(savedMode);
    modeChanged = false;
}

bool Acknowledge() {
    bool requested = Requested;
    Requested = false;
    return requested;
}

void WillCreate(const std::string& path) {
    if (path.empty()) return;
    std::error_code error;
    // A path that already exists was not made by this command and is never recorded.
    if (fs::exists(fs::symlink_status(path, error))) return;
    if (error && error != std::errc::no_such_file_or_directory) return;
    createdItems.push_back(path);
}

std::string Undo() {
    int count = 0;
    // Newest first: with "out" then "out/a.txt" recorded, a.txt goes, then the now-empty out,
    // count 2.
    for (auto item = createdItems.rbegin(); item != createdItems.rend(); ++item)
        if (removeItem(*item)) ++count;
    createdItems.clear();
    std::string note = UndoNote;
    if (count > 0) note += (note.empty() ? "" : " ") + removedSentence(count);
    UndoNote.clear();
    return note;
}

bool ProcessedInputOff() {
    if (!LineEditor::StdinIsConsole()) return false;
    ConsoleInput::Mode mode;
    // False when processed input was already off, so the caller knows it switched nothing.
    if (!ConsoleInput::ReadMode(mode) || !ConsoleInput::ProcessedInput(mode)) return false;
    return ConsoleInput::WriteMode(ConsoleInput::WithoutProcessedInput(mode));
}

void RestoreProcessedInput() {
    ConsoleInput::Mode mode;
    if (!ConsoleInput::ReadMode(mode)) return;
    if (!ConsoleInput::ProcessedInput(mode)) ConsoleInput::WriteMode(ConsoleInput::WithProcessedInput(mode));
}

// Counters rather than flags, so nested scopes end correctly.
ForScreenOnly::ForScreenOnly() { ++screenOnlyDepth; }

ForScreenOnly::~ForScreenOnly() { --screenOnlyDepth; }

RunWhole::RunWhole() { ++runWholeDepth; }

RunWhole::~RunWhole() { --runWholeDepth; }

}  // namespace Cancel
