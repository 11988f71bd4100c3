#pragma once
// FileDescriptor: an open file of the system's, closed when its owner goes,
// on every way out, a throw included.

#include <unistd.h>

#include <utility>

class FileDescriptor {
public:
    // Owns the descriptor; -1 for none.
    explicit FileDescriptor(int descriptor = -1) noexcept : descriptor(descriptor) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            descriptor = other.Release();
        }
        return *this;
    }

    // The descriptor, -1 for none.
    int Get() const noexcept { return descriptor; }
    // Hands the descriptor over: the taker closes it.
    int Release() noexcept { return std::exchange(descriptor, -1); }
    // Closes it now; nothing is owned after.
    void Close() noexcept {
        if (descriptor >= 0) ::close(Release());
    }

private:
    int descriptor;
};
