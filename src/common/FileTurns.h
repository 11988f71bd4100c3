#pragma once
// FileTurns: saves of one file by several runs of the program take turns, so
// that no save's text lands inside another's. A save holds an advisory lock
// of the open file for its whole span; the system lets go of it when the
// holder ends, however it ends.

#include <functional>
#include <string>

#include "common/FileDescriptor.h"

namespace FileTurns {

// How a save waits while another holds the file: given the notice naming the
// wait and a try that answers true once the turn is had, it returns after a
// try answered true, or throws to give the save up (a cancel). Installed at
// start-up; without one the wait blocks until the turn comes.
inline std::function<void(const std::string& notice, const std::function<bool()>& tryTurn)> Waiter;

// The turn of the file at a name, held for as long as this object lives.
class Turn {
public:
    // Opens the file at the path with the flags and waits for its turn; should
    // another file have been put at the name meanwhile, that one is opened and
    // waited for instead. Flags for reading alone that the file refuses (one
    // its user may write but not read) open it for writing instead, neither
    // truncated nor made, so its turn is held all the same. A file that is no
    // regular one is handed over at once, unheld; File() is -1, with errno
    // saying why, when nothing could be opened.
    Turn(const std::string& path, int flags);
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    // The open file, -1 for none.
    int File() const { return file.Get(); }
    // Hands the open file over, turn and all: the turn ends when the caller closes it.
    int Release() noexcept { return file.Release(); }

private:
    // Closed, which ends the turn, when the turn goes or a wait for it is given up.
    FileDescriptor file;
};

}  // namespace FileTurns
