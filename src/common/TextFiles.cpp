#include "common/TextFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace {

// NAME.XXXXXX as mkstemp makes it: six letters or digits after the last point.
bool looksTemporary(const std::string& name, std::string& original) {
    if (name.size() < 8 || name[name.size() - 7] != '.') return false;
    for (std::size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    original = name.substr(0, name.size() - 7);
    return true;
}

}  // namespace

int RemoveLeftovers(const std::string& folder, double ageSeconds) {
    namespace fs = std::filesystem;
    // The files the program rewrites whole in its folder; a leftover of any
    // other is taken for ours only while the file it stood in for is there.
    static const char* const ownNames[] = {"prefs.txt", "stationList.xml", "pager.txt"};
    int removed = 0;
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::string original;
        const std::string name = entry->path().filename().string();
        if (!looksTemporary(name, original) || !entry->is_regular_file(error) || entry->is_symlink(error)) continue;
        bool own = std::any_of(std::begin(ownNames), std::end(ownNames), [&](const char* n) { return original == n; });
        std::error_code missing;
        if (!own && !fs::is_regular_file(fs::path(folder) / original, missing)) continue;
        std::error_code timeError;
        const auto written = entry->last_write_time(timeError);
        if (timeError || std::chrono::duration<double>(now - written).count() < ageSeconds) continue;
        std::error_code removeError;
        if (fs::remove(entry->path(), removeError)) ++removed;
    }
    return removed;
}

}  // namespace TextFiles
