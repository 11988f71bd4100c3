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
#include <functional>
#include <iterator>

namespace TextFiles {
namespace {

// As many links in a row as the system itself follows before it gives up.
constexpr int maximumLinkHops = 40;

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

// The file a path finally names: links of the user's own are followed, so that
// the text goes to the file a link points to and the link itself stays. A link
// someone else planted (in a shared folder) is replaced, never followed.
bool finalTarget(const std::string& path, std::string& target, std::string& error) {
    namespace fs = std::filesystem;
    target = path;
    for (int hop = 0; hop < maximumLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode) || status.st_uid != ::getuid())
            return true;
        std::error_code failed;
        const fs::path next = fs::read_symlink(target, failed);
        if (failed) {
            error = failed.message();
            return false;
        }
        target = next.is_absolute() ? next.string() : (fs::path(target).parent_path() / next).string();
    }
    error = std::strerror(ELOOP);
    return false;
}

// A file that is there keeps its permissions (a private file stays private);
// a new one is an ordinary user file. mkstemp alone would make every file private.
mode_t modeFor(const std::string& target) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return status.st_mode & 07777;
    return 0644;
}

}  // namespace

bool ReadWhole(const std::string& path, std::string& text) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    const auto size = std::filesystem::file_size(path, error);
    if (!file || error) return false;
    // Read straight into a text of the file's size: a growing copy would take
    // several times a large file in memory.
    text.assign(static_cast<std::size_t>(size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return !file.bad();
}

bool ReplaceWhole(const std::string& path, const std::string& text, std::string& error) {
    std::string target;
    if (!finalTarget(path, target, error)) return false;
    std::string temporary = target + ".XXXXXX";
    int file = mkstemp(temporary.data());
    if (file < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool written = writeAll(file, text, error);
    if (written && fchmod(file, modeFor(target)) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (::close(file) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    if (written) error = std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
}

std::string OriginalOf(const std::string& temporaryName) {
    // Six letters or digits after the last point, as mkstemp makes them.
    const std::size_t size = temporaryName.size();
    if (size < 8 || temporaryName[size - 7] != '.') return "";
    for (std::size_t i = size - 6; i < size; ++i)
        if (!std::isalnum(static_cast<unsigned char>(temporaryName[i]))) return "";
    return temporaryName.substr(0, size - 7);
}

int RemoveOlderFiles(const std::string& folder, double ageSeconds, const std::function<bool(const std::string&)>& ours) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code kindError;
        if (!ours(name) || !entry->is_regular_file(kindError) || entry->is_symlink(kindError)) continue;
        std::error_code timeError;
        const auto written = entry->last_write_time(timeError);
        if (timeError || std::chrono::duration<double>(now - written).count() < ageSeconds) continue;
        std::error_code removeError;
        if (fs::remove(entry->path(), removeError)) ++removed;
    }
    return removed;
}

int RemoveLeftovers(const std::string& folder, double ageSeconds) {
    // The files the program rewrites whole in its folder; a leftover of any
    // other is taken for ours only while the file it stood in for is there.
    static const char* const ownNames[] = {"prefs.txt",       "stationList.xml", "pager.txt",
                                           "last_chart.txt",  "last_export.txt", "airport-frequencies.csv"};
    return RemoveOlderFiles(folder, ageSeconds, [&folder](const std::string& name) {
        const std::string original = OriginalOf(name);
        if (original.empty()) return false;
        if (std::any_of(std::begin(ownNames), std::end(ownNames), [&](const char* own) { return original == own; }))
            return true;
        std::error_code missing;
        return std::filesystem::is_regular_file(std::filesystem::path(folder) / original, missing);
    });
}

}  // namespace TextFiles
