#include "platform/ModuleFile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ModuleFile {
namespace {

// Closes the file on every way out.
struct OpenFile {
    // Without waiting: a pipe swapped in after the first look opens at once too, and is then refused.
    explicit OpenFile(const std::string& path)
        : descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~OpenFile() {
        if (descriptor >= 0) ::close(descriptor);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // The bytes read at the offset, at most size of them.
    std::size_t Read(void* into, std::size_t size, std::uint64_t offset) const {
        const ssize_t got = ::pread(descriptor, into, size, static_cast<off_t>(offset));
        return got < 0 ? 0 : static_cast<std::size_t>(got);
    }

    int descriptor;
};

// The end of the farthest part the headers name: the section table, the
// program header table and every segment's bytes in the file.
std::uint64_t expectedSize(const OpenFile& file, const Elf64_Ehdr& header) {
    std::uint64_t end = sizeof header;
    end = std::max<std::uint64_t>(end, header.e_shoff + std::uint64_t{header.e_shnum} * header.e_shentsize);
    end = std::max<std::uint64_t>(end, header.e_phoff + std::uint64_t{header.e_phnum} * header.e_phentsize);
    if (header.e_phentsize != sizeof(Elf64_Phdr)) return end;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    const std::size_t tableSize = segments.size() * sizeof(Elf64_Phdr);
    if (file.Read(segments.data(), tableSize, header.e_phoff) != tableSize) return end;
    for (const Elf64_Phdr& segment : segments) end = std::max<std::uint64_t>(end, segment.p_offset + segment.p_filesz);
    return end;
}

}  // namespace

std::string Problem(const std::string& path) {
    const std::string notRegular = path + " is not a regular file";
    struct stat status {};
    // Looked at before it is opened: opening a device may already do something.
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return notRegular;
    const OpenFile file(path);
    if (file.descriptor < 0 || ::fstat(file.descriptor, &status) != 0) return "";
    if (!S_ISREG(status.st_mode)) return notRegular;
    Elf64_Ehdr header{};
    const std::size_t got = file.Read(&header, sizeof header, 0);
    if (got < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "";
    std::uint64_t expected = sizeof header;
    if (got == sizeof header) {
        if (header.e_ident[EI_CLASS] != ELFCLASS64) return "";
        expected = expectedSize(file, header);
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size >= expected) return "";
    return path + " is cut short: " + std::to_string(size) + " of its " + std::to_string(expected) + " bytes are there";
}

}  // namespace ModuleFile
