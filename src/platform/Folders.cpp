#include "platform/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Folders {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string home() {
    std::string value = environment("HOME");
    return value.empty() ? "/tmp" : value;
}

}  // namespace

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string ApplicationData() {
    std::string data = environment("XDG_DATA_HOME");
    return data.empty() ? Join(home(), ".local/share") : data;
}

std::string QuillwingFolder() {
    std::string folder = Join(ApplicationData(), "Quillwing");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::string Documents() {
    std::string documents = environment("XDG_DOCUMENTS_DIR");
    return documents.empty() ? Join(home(), "Documents") : documents;
}

std::string Temporary() {
    std::string temporary = environment("TMPDIR");
    return temporary.empty() ? "/tmp" : temporary;
}

}  // namespace Folders
