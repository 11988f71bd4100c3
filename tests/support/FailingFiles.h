#pragma once
// FailingFiles: places where saving a file really fails, for the tests of what
// a failed save leaves behind: a folder that takes no new file, a limit on
// the size of the files written, past which a write fails as on a full disk,
// and a full folder.

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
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

// Writes into the folder a starter of the built program under a limit on the
// size of the files it writes, with the limit's signal at its default action,
// which ends a writer that does not ignore it, as a shell's "ulimit -f"
// leaves it; its path, to run in place of the program.
inline std::string ProgramUnderSizeLimit(const std::string& folder, rlim_t bytes) {
    std::filesystem::create_directories(folder);
    const std::string starter = folder + "/quillwing-under-size-limit";
    std::ofstream(starter) << "#!/bin/sh\nexec env --default-signal=XFSZ prlimit --fsize=" << bytes
                           << " '" QUILLWING_BINARY "'\n";
    std::filesystem::permissions(starter, std::filesystem::perms::owner_all);
    return starter;
}

// While it lives, the folder is full: a small file system of its own, filled
// to its last block, where a new file can still be made but takes no byte.
// Where no file system may be mounted (not run as root), a size limit of
// nothing on the files this process writes fails the same writes.
class FullFolder {
public:
    explicit FullFolder(const std::string& folder) : folder(folder) {
        std::filesystem::create_directories(folder);
        mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") == 0;
        if (mounted) fill();
        else limit.emplace(0);
    }
    ~FullFolder() {
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    // Whether the folder really is a full file system (else the size limit stands in).
    bool Mounted() const { return mounted; }

private:
    void fill() const {
        const std::string filler = folder + "/filler";
        const int file = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string block(4096, 'x');
        while (file >= 0 && ::write(file, block.data(), block.size()) > 0) {
        }
        if (file >= 0) ::close(file);
    }

    std::string folder;
    bool mounted = false;
    std::optional<SizeLimit> limit;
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
