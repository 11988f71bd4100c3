#include "platform/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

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
    return documents.empty() ? Join(Home(), "Documents") : documents;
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

}  // namespace Folders
