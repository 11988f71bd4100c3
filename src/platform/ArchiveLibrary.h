#pragma once
// ArchiveLibrary: the archive library, loaded by the first archive read (the
// FAA's 28-day zips), so that starting the program does not map libarchive
// and the libraries it brings along for a session that never reads one.

#include <archive.h>
#include <archive_entry.h>

namespace ArchiveLibrary {

// The libarchive functions the program calls, with libarchive's own signatures.
struct Functions {
    decltype(&::archive_read_new) read_new;
    decltype(&::archive_read_support_filter_all) read_support_filter_all;
    decltype(&::archive_read_support_format_all) read_support_format_all;
    decltype(&::archive_read_open_filename) read_open_filename;
    decltype(&::archive_read_next_header) read_next_header;
    decltype(&::archive_entry_pathname) entry_pathname;
    decltype(&::archive_read_data) read_data;
    decltype(&::archive_read_free) read_free;
};

// The loaded library; loads it on the first call. Throws RuntimeException
// when it cannot be loaded (a broken installation).
const Functions& Get();

}  // namespace ArchiveLibrary
