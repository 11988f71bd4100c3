#include "common/FileTurns.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace FileTurns {
namespace {

// Whether the turn is had: the lock is taken, or the file's system keeps no
// such locks, and then there is nothing to wait for. False only while another
// holds the lock.
bool tryTurn(int file) {
    while (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno != EWOULDBLOCK;
    }
    return true;
}

void waitForTurn(int file, const std::string& path) {
    if (tryTurn(file)) return;
    if (Waiter) {
        Waiter("Another save to '" + path + "' is under way; waiting for it to end", [file] { return tryTurn(file); });
        return;
    }
    while (::flock(file, LOCK_EX) != 0 && errno == EINTR) {
    }
}

bool isRegular(int file) {
    struct stat status {};
    return ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
}

// Whether the open file is still the one at the name: a replace, which puts a
// new file there, may have come first while the turn was waited for.
bool stillAtName(int file, const std::string& path) {
    struct stat held {}, named {};
    return ::fstat(file, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// The file opened for its turn. A replace opens it for reading alone, which
// reads nothing; a file its user may write but not read must hold the turn
// all the same, or an append made during the replace is said as saved and
// lost. It is opened for writing then, with no flag that truncates or makes a
// file, so what it holds stays as it is.
int openForTurn(const std::string& path, int flags) {
    const int file = ::open(path.c_str(), flags | O_CLOEXEC);
    if (file >= 0 || errno != EACCES || (flags & O_ACCMODE) != O_RDONLY) return file;
    return ::open(path.c_str(), (flags & ~O_ACCMODE) | O_WRONLY | O_CLOEXEC);
}

}  // namespace

Turn::Turn(const std::string& path, int flags) {
    while (true) {
        file = FileDescriptor(openForTurn(path, flags));
        if (file.Get() < 0 || !isRegular(file.Get())) return;
        waitForTurn(file.Get(), path);
        if (stillAtName(file.Get(), path)) return;
        // The turn of a file no longer at the name is no turn of the save's target.
        file.Close();
    }
}

}  // namespace FileTurns
