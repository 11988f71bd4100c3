#pragma once
// FileReplacements: the saves of a folder's files that put a new file in the
// old one's place (a rename onto the name, as the program saves a file
// whole), seen through the kernel's notices of the folder.

#include <sys/inotify.h>
#include <unistd.h>

#include <cstddef>
#include <string>

class FileReplacements {
public:
    // Watches the folder from now on.
    explicit FileReplacements(const std::string& folder) : notices(inotify_init1(IN_NONBLOCK)) {
        if (notices >= 0) inotify_add_watch(notices, folder.c_str(), IN_MOVED_TO);
    }
    ~FileReplacements() {
        if (notices >= 0) close(notices);
    }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // How many times a file was put in place under the name since the watch
    // began, or since the last call; -1 when the folder could not be watched.
    int Of(const std::string& name) {
        if (notices < 0) return -1;
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(notices, buffer, sizeof buffer)) > 0;) {
            for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
                const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
                if (notice->len > 0 && name == notice->name) ++count;
                at += sizeof(inotify_event) + notice->len;
            }
        }
        return count;
    }

private:
    int notices;
};
