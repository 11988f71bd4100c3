#pragma once
// FailingFiles: places where saving a file really fails, for the tests of what
// a failed save leaves behind: a folder that takes no new file, and a limit on
// the size of the files written, past which a write fails as on a full disk.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace FailingFiles {

// While it lives, no file written by this process or by a program it starts
// may grow beyond the size: the write fails with "File too large" instead of
// raising the signal that would end the writer.
class SizeLimit {
public:
    explicit SizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limited = before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous);
    }
    ~SizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before);
        sigaction(SIGXFSZ, &previous, nullptr);
    }
    SizeLimit(const SizeLimit&) = delete;
    SizeLimit& operator=(const SizeLimit&) = delete;

private:
    rlimit before{};
    struct sigaction previous {};
};

// The reason the system gives for refusing a new file in the folder; "" when it takes one.
inline std::string RefusalReason(const std::string& folder) {
    std::string probe = folder + "/probe.XXXXXX";
    const int descriptor = mkstemp(probe.data());
    if (descriptor < 0) return std::strerror(errno);
    close(descriptor);
    unlink(probe.c_str());
    return "";
}

// The folder made read-only; where permissions do not bind (run as root), a
// system folder that refuses new files to everyone.
inline std::string RefusingFolder(const std::string& folder) {
    std::filesystem::create_directories(folder);
    chmod(folder.c_str(), 0555);
    return RefusalReason(folder).empty() ? "/sys" : folder;
}

}  // namespace FailingFiles
