#include "common/TextFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace TextFiles {
namespace {

bool writeAll(int file, const std::string& text, std::string& error) {
    for (std::size_t done = 0; done < text.size();) {
        ssize_t count = ::write(file, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            error = std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

bool ReadWhole(const std::string& path, std::string& text) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

bool ReplaceWhole(const std::string& path, const std::string& text, std::string& error) {
    std::string temporary = path + ".XXXXXX";
    int file = mkstemp(temporary.data());
    if (file < 0) {
        error = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; these are ordinary user files.
    bool written = writeAll(file, text, error);
    if (written && fchmod(file, 0644) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (::close(file) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    if (written) error = std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
}

}  // namespace TextFiles
