#pragma once
// EndingCleanup: what a signal that ends the program must not leave behind:
// its own temporary files (a download's partial file can be 170 MB) and the
// part of an append written so far. Both are noted in a fixed table while
// they last; the handler of an ending signal removes the files and cuts the
// appended files back with calls that are safe inside a signal handler.

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace EndingCleanup {

// Notes the file for removal should a signal end the program; its place in
// the table, or -1 when the table is full or the path too long to note.
int Note(const std::string& path);
// Forgets what is noted at that place (a file renamed into place or removed);
// -1 does nothing.
void Forget(int place);
// Removes every noted file and cuts back every noted append; safe inside a signal handler.
void RemoveAll() noexcept;

// A file noted for as long as this object lives.
class Noted {
public:
    explicit Noted(const std::string& path) : place(Note(path)) {}
    ~Noted() { Forget(place); }
    Noted(const Noted&) = delete;
    Noted& operator=(const Noted&) = delete;

private:
    int place;
};

// An append under way to a file opened to append, from its first write to
// its close. Unless it is kept, it is cut back to the file's old length when
// it ends (a failed write, an exception) or a signal ends the program, but
// only while the file still ends with this append's own text: whatever
// another writer added after it stays. The file is closed on every way out.
class Append {
public:
    // Takes the open file, whose length was that before the append.
    Append(int file, off_t length);
    ~Append();
    Append(const Append&) = delete;
    Append& operator=(const Append&) = delete;

    // One write at the file's end, as ::write returns; what went in is
    // counted before any signal is handled, so the count is never behind.
    ssize_t Write(const char* bytes, std::size_t count);
    // Cuts the text written so far back off; false when another writer's
    // text follows it (or the cut fails), and then the text stays.
    bool CutBack() noexcept;
    // Whether another writer's text follows the text written so far; false while none is written.
    bool Followed() const noexcept;
    // The text stays: from now on nothing cuts it back.
    void Keep() noexcept;

private:
    int file;
    off_t length;
    off_t written = 0;
    bool kept = false;
    // Its place in the table of what an ending signal cleans up.
    int place;
};

}  // namespace EndingCleanup
