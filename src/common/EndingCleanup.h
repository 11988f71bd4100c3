#pragma once
// EndingCleanup: the program's own temporary files that must not outlive it
// when a signal ends it (a download's partial file can be 170 MB). Files are
// noted in a fixed table while they exist; the handler of an ending signal
// removes them with calls that are safe inside a signal handler.

#include <string>

namespace EndingCleanup {

// Notes the file for removal should a signal end the program; its place in
// the table, or -1 when the table is full or the path too long to note.
int Note(const std::string& path);
// Forgets the file at that place (it was renamed into place or removed); -1 does nothing.
void Forget(int place);
// Removes every noted file; safe inside a signal handler.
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

}  // namespace EndingCleanup
