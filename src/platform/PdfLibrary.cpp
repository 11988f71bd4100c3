#include "platform/PdfLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/ModuleFile.h"

namespace PdfLibrary {
namespace {

namespace fs = std::filesystem;

constexpr const char* moduleName = "libquillwing_pdf.so";

// The module's entry point and where it was found, or why there is none.
struct Module {
    PdfModuleNewDocument newDocument = nullptr;
    std::string problem;
    std::string place;
};

// The folder of the running program; "" when the system does not say.
std::string programFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? "" : program.parent_path().string();
}

// Where the module is looked for: beside the program (the build tree), in
// the program's library folder when installed, then wherever the dynamic
// linker looks for libraries.
std::vector<std::string> places(const std::string& folder) {
    std::vector<std::string> found;
    if (!folder.empty()) {
        found.push_back((fs::path(folder) / moduleName).string());
        found.push_back((fs::path(folder) / QUILLWING_PDF_MODULE_RELATIVE / moduleName).lexically_normal().string());
    }
    found.push_back(moduleName);
    return found;
}

Module bind(void* library, const std::string& place) {
    Module module;
    module.place = place;
    const auto version = reinterpret_cast<PdfModuleInterfaceVersion>(dlsym(library, PdfModuleInterfaceVersionName));
    module.newDocument = reinterpret_cast<PdfModuleNewDocument>(dlsym(library, PdfModuleNewDocumentName));
    // A module left from another build would be called with the wrong layout.
    if (version == nullptr || module.newDocument == nullptr || version() != PdfEngine::InterfaceVersion) {
        module.newDocument = nullptr;
        module.problem = place + " belongs to another version of the program";
    }
    return module;
}

Module load() {
    const std::string folder = programFolder();
    for (const std::string& place : places(folder)) {
        std::error_code error;
        const bool onDisk = place.find('/') != std::string::npos && fs::exists(place, error);
        // Mapped, a module cut short would end the whole session at its first
        // missing page; a pipe would hold the first PDF for ever.
        if (onDisk) {
            std::string problem = ModuleFile::Problem(place);
            if (!problem.empty()) return {nullptr, std::move(problem), place};
        }
        if (void* library = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) return bind(library, place);
        // A module that is there but cannot be opened (a library of its own missing) says why.
        if (onDisk) return {nullptr, dlerror(), place};
    }
    return {nullptr, std::string(moduleName) + " is not beside the program in " + folder, ""};
}

}  // namespace

std::unique_ptr<PdfEngine> NewDocument(std::string& error) {
    // Loaded once for the run; a module that failed stays failed, being a fault of the installation.
    static const Module module = load();
    if (module.newDocument == nullptr) {
        error = "the PDF module could not be loaded (" + module.problem + ")";
        return nullptr;
    }
    std::unique_ptr<PdfEngine> document(module.newDocument());
    if (document == nullptr) {
        error = "the PDF module in " + module.place + " made no document";
        return nullptr;
    }
    error.clear();
    return document;
}

}  // namespace PdfLibrary
