#include "common/EndingCleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace EndingCleanup {
namespace {

// Few temporary files exist at once: a download, a save, an archive being read.
constexpr int tableSize = 16;

// A path is written whole before its flag is set, and the flag cleared before
// the place is reused, so a handler never reads a path half-written.
struct Entry {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};

Entry table[tableSize];

}  // namespace

int Note(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX) return -1;
    for (int place = 0; place < tableSize; ++place) {
        if (table[place].used) continue;
        std::memcpy(table[place].path, path.c_str(), path.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        table[place].used = 1;
        return place;
    }
    return -1;
}

void Forget(int place) {
    if (place < 0 || place >= tableSize) return;
    table[place].used = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void RemoveAll() noexcept {
    for (Entry& entry : table)
        if (entry.used) ::unlink(entry.path);
}

}  // namespace EndingCleanup
