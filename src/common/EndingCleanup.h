#pragma once
// EndingCleanup: what a signal that ends the program must not leave behind:
// its own temporary files (a download's partial file can be 170 MB) and the
// part of an append written so far. Both are noted in a fixed table while
// they last; the handler of an ending signal removes the files and cuts the
// appended files back with calls that are safe inside a signal handler.

#include <sys/types.h>

#include <string>

namespace EndingCleanup {

// Notes the file for removal should a signal end the program; its place in
// the table, or -1 when the table is full or the path too long to note.
int Note(const std::string& path);
// Notes an append under way to the open file: should a signal end the program,
// the file is cut back to the length it had before. Its place, or -1 when the table is full.
int NoteAppend(int file, off_t length);
// Forgets what is noted at that place (a file renamed into place or removed,
// an append ended); -1 does nothing.
void Forget(int place);
// Removes every noted file and cuts back every noted append; safe inside a signal handler.
void RemoveAll() noexcept;

// A file, or an append, noted for as long as this object lives.
class Noted {
public:
    explicit Noted(const std::string& path) : place(Note(path)) {}
    Noted(int file, off_t length) : place(NoteAppend(file, length)) {}
    ~Noted() { Forget(place); }
    Noted(const Noted&) = delete;
    Noted& operator=(const Noted&) = delete;

private:
    int place;
};

}  // namespace EndingCleanup
