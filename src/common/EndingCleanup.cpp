#include "common/EndingCleanup.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace EndingCleanup {
namespace {

// Few such files exist at once: a download, a save, an archive being read.
constexpr int tableSize = 16;

// An entry is written whole before its flag is set, and the flag cleared
// before the place is reused, so a handler never reads one half-written. An
// append's open file (-1 for a file to remove) is cut back to its length
// while it still ends with the bytes the append has written.
struct Entry {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
    int appendedFile = -1;
    off_t length = 0;
    volatile off_t written = 0;
};

Entry table[tableSize];

// Fills a free place with what the entry is to hold; -1 when none is free.
template <typename Fill>
int notePlace(Fill fill) {
    for (int place = 0; place < tableSize; ++place) {
        if (table[place].used) continue;
        fill(table[place]);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        table[place].used = 1;
        return place;
    }
    return -1;
}

int noteAppend(int file, off_t length) {
    if (file < 0) return -1;
    return notePlace([&](Entry& entry) {
        entry.appendedFile = file;
        entry.length = length;
        entry.written = 0;
    });
}

void count(int place, off_t written) {
    if (place >= 0) table[place].written = written;
}

// Cuts the file back to its old length only while its end is the append's
// own: any other length means someone else wrote after it (or cut it).
// Safe inside a signal handler.
bool cutBack(int file, off_t length, off_t written) noexcept {
    struct stat status {};
    if (::fstat(file, &status) != 0 || status.st_size != length + written) return false;
    return ::ftruncate(file, length) == 0;
}

}  // namespace

int Note(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX) return -1;
    return notePlace([&](Entry& entry) {
        std::memcpy(entry.path, path.c_str(), path.size() + 1);
        entry.appendedFile = -1;
    });
}

void Forget(int place) {
    if (place < 0 || place >= tableSize) return;
    table[place].used = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void RemoveAll() noexcept {
    for (Entry& entry : table) {
        if (!entry.used) continue;
        if (entry.appendedFile >= 0) static_cast<void>(cutBack(entry.appendedFile, entry.length, entry.written));
        else ::unlink(entry.path);
    }
}

Append::Append(int file, off_t length) : file(file), length(length), place(noteAppend(file, length)) {}

Append::~Append() {
    if (!kept) CutBack();
    Forget(place);
    ::close(file);
}

ssize_t Append::Write(const char* bytes, std::size_t size) {
    // A signal handled between the write and its count would find the file
    // longer than counted and take the append's own end for someone else's.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    const ssize_t done = ::write(file, bytes, size);
    const int failure = errno;
    if (done > 0) {
        written += done;
        count(place, written);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = failure;
    return done;
}

bool Append::CutBack() noexcept {
    // Nothing written is nothing to take back, whatever others added meanwhile.
    if (written == 0) return true;
    if (!cutBack(file, length, written)) return false;
    written = 0;
    count(place, written);
    return true;
}

bool Append::Followed() const noexcept {
    // The file's offset is where the append's last write ended: another
    // writer's text may also stand before it, or between its writes.
    const off_t end = ::lseek(file, 0, SEEK_CUR);
    struct stat status {};
    return written > 0 && end >= 0 && ::fstat(file, &status) == 0 && status.st_size > end;
}

void Append::Keep() noexcept {
    kept = true;
    Forget(place);
    place = -1;
}

}  // namespace EndingCleanup
