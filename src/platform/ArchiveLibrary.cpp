/*
 * Loads libarchive at run time on first use and binds the eight functions the program calls into
 * one shared table. Get runs the load under a once flag, so the library is mapped only when an
 * archive is first read. Every later call returns the same table.
 */
#include "platform/ArchiveLibrary.h"

#include <mutex>

#include "platform/SharedLibrary.h"

namespace ArchiveLibrary {
namespace {

const SharedLibrary::Library library{"libarchive.so.13", "ArchiveLibraryException", "archive library"};

Functions load() {
    void* handle = SharedLibrary::Open(library);
    Functions functions{};
    // Each Bind fills one member with the symbol of that name; the member's type already carries
    // libarchive's signature.
    SharedLibrary::Bind(handle, library, functions.read_new, "archive_read_new");
    SharedLibrary::Bind(handle, library, functions.read_support_filter_all, "archive_read_support_filter_all");
    SharedLibrary::Bind(handle, library, functions.read_support_format_all, "archive_read_support_format_all");
    SharedLibrary::Bind(handle, library, functions.read_open_filename, "archive_read_open_filename");
    SharedLibrary::Bind(handle, library, functions.read_next_header, "archive_read_next_header");
    SharedLibrary::Bind(handle, library, functions.entry_pathname, "archive_entry_pathname");
    SharedLibrary::Bind(handle, library, functions.read_data, "archive_read_data");
    SharedLibrary::Bind(handle, library, functions.read_free, "archive_read_free");
    return functions;
}

// Loaded once: a load that throws leaves the flag unset, so the next read tries again.
std::once_flag loaded;
Functions functions{};

}  // namespace

const Functions& Get() {
    // Callers that race on the first Get all wait here until one load has finished.
    std::call_once(loaded, [] { functions = load(); });
    return functions;
}

}  // namespace ArchiveLibrary
