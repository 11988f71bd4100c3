#include "common/EndingCleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace EndingCleanup {
namespace {

// Few such files exist at once: a download, a save, an archive being read.
constexpr int tableSize = 16;

// An entry is written whole before its flag is set, and the flag cleared
// before the place is reused, so a handler never reads one half-written. An
// append's open file (-1 for a file to remove) is cut back to its length.
struct Entry {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
    int appendedFile = -1;
    off_t length = 0;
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

}  // namespace

int Note(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX) return -1;
    return notePlace([&](Entry& entry) {
        std::memcpy(entry.path, path.c_str(), path.size() + 1);
        entry.appendedFile = -1;
    });
}

int NoteAppend(int file, off_t length) {
    if (file < 0) return -1;
    return notePlace([&](Entry& entry) {
        entry.appendedFile = file;
        entry.length = length;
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
        if (entry.appendedFile >= 0)
            static_cast<void>(::ftruncate(entry.appendedFile, entry.length));
        else
            ::unlink(entry.path);
    }
}

}  // namespace EndingCleanup
