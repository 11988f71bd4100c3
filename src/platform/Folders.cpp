#include "platform/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/Strings.h"
#include "common/TextFiles.h"

namespace Folders {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A folder variable of the XDG rules counts only with an absolute path: a
// relative one would name another folder from every folder the program is
// started in, so it is passed over as if unset.
std::string xdgFolder(const char* name) {
    std::string value = environment(name);
    return value.starts_with('/') ? value : "";
}

// What follows `NAME="` on a line of user-dirs.dirs, up to the closing
// quote, a backslash taking the next character as it is (blanks around "="
// allowed, as the desktop allows them); none on any other line.
std::optional<std::string> quotedValue(std::string_view line, std::string_view name) {
    const auto skip = [&line](std::string_view what) {
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        if (!line.starts_with(what)) return false;
        line.remove_prefix(what.size());
        return true;
    };
    if (!skip(name) || !skip("=") || !skip("\"")) return std::nullopt;
    std::string value;
    for (std::size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        value += line[i];
    }
    return value;
}

// The folder a value of user-dirs.dirs names: "$HOME" or "$HOME/..." in the
// home, or an absolute path; "" for any other value, which the desktop passes over.
std::string userDirsFolder(const std::string& value, const std::string& home) {
    std::string folder;
    if (value == "$HOME" || value.starts_with("$HOME/"))
        folder = home.empty() ? "" : Join(home, value.substr(std::min<std::size_t>(6, value.size())));
    else if (value.starts_with('/'))
        folder = value;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The Documents folder that the desktop's user-dirs.dirs names; "" when it names none.
std::string desktopDocuments() {
    const std::string home = Home();
    std::string config = xdgFolder("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = Join(home, ".config");
    std::string text;
    // A file missing or unreadable leaves no text, and so names no folder.
    if (!config.empty()) TextFiles::ReadSettings(Join(config, "user-dirs.dirs"), text);
    // The desktop takes the last line that names the folder.
    std::string documents;
    for (const std::string& line : Strings::Lines(text)) {
        const std::optional<std::string> value = quotedValue(line, "XDG_DOCUMENTS_DIR");
        const std::string folder = value ? userDirsFolder(*value, home) : "";
        if (!folder.empty()) documents = folder;
    }
    return documents;
}

}  // namespace

std::string Home() {
    std::string value = environment("HOME");
    if (!value.empty()) return value;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return "";
    return found->pw_dir != nullptr ? found->pw_dir : "";
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string ApplicationData() {
    std::string data = xdgFolder("XDG_DATA_HOME");
    if (!data.empty()) return data;
    std::string home = Home();
    return home.empty() ? "" : Join(home, ".local/share");
}

std::string QuillwingFolder() {
    std::string folder = Join(ApplicationData(), "Quillwing");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::string Documents() {
    std::string documents = xdgFolder("XDG_DOCUMENTS_DIR");
    if (documents.empty()) documents = desktopDocuments();
    return documents.empty() ? Join(Home(), "Documents") : documents;
}

std::string ExpandHome(const std::string& path) {
    if (path != "~" && !path.starts_with("~/")) return path;
    const std::string home = Home();
    if (home.empty()) return path;
    return path == "~" ? home : Join(home, path.substr(2));
}

std::string Temporary() {
    std::string temporary = environment("TMPDIR");
    return temporary.empty() ? "/tmp" : temporary;
}

std::string PrivateTemporary() {
    const std::string folder = Join(Temporary(), "quillwing-" + std::to_string(getuid()));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    // A name that someone else made first (or a link planted there) is never used.
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return "";
    struct stat status {};
    const bool ours = fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
                      (status.st_mode & 077) == 0;
    close(descriptor);
    return ours ? folder : "";
}

MadeFolders::MadeFolders(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::error_code unknown;
        if (!folder.empty() && !std::filesystem::is_directory(folder, unknown)) missing.push_back(folder);
    }
}

MadeFolders::~MadeFolders() {
    for (const std::string& folder : missing) {
        std::error_code ignored;
        if (std::filesystem::is_empty(folder, ignored) && !ignored) std::filesystem::remove(folder, ignored);
    }
}

}  // namespace Folders
