/*
 * Builds zip archives wholly in memory with libarchive. openWriter sends the writer's output into
 * a std::string through appendBytes, beginEntry writes a regular-file header whose size is known
 * beforehand, and closeWriter finishes the archive before the string is returned. Make writes the
 * given entries in order. MakeRepeated streams one entry of one repeated byte in pieces of 1 MiB,
 * so the full content is never held in memory.
 */
#include "support/ZipFiles.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <stdexcept>

namespace ZipFiles {

namespace {

la_ssize_t appendBytes(archive*, void* target, const void* buffer, size_t length) {
    static_cast<std::string*>(target)->append(static_cast<const char*>(buffer), length);
    // Returning the whole length tells libarchive that every byte was taken.
    return static_cast<la_ssize_t>(length);
}

archive* openWriter(std::string& bytes, bool deflated) {
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_set_format_option(writer, "zip", "compression", deflated ? "deflate" : "store");
    // Without this, libarchive pads the last block with zeros; with it, the string ends where the
    // archive ends.
    archive_write_set_bytes_in_last_block(writer, 1);
    if (archive_write_open(writer, &bytes, nullptr, appendBytes, nullptr) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(writer));
    return writer;
}

void beginEntry(archive* writer, const std::string& path, std::size_t size) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, path.c_str());
    // The data written after this header must add up to this size.
    archive_entry_set_size(entry, static_cast<la_int64_t>(size));
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_write_header(writer, entry);
    archive_entry_free(entry);
}

void closeWriter(archive* writer) {
    archive_write_close(writer);
    archive_write_free(writer);
}

}  // namespace

std::string Make(const std::vector<std::pair<std::string, std::string>>& entries, bool deflated) {
    std::string bytes;
    archive* writer = openWriter(bytes, deflated);
    for (const auto& [path, content] : entries) {
        beginEntry(writer, path, content.size());
        archive_write_data(writer, content.data(), content.size());
    }
    closeWriter(writer);
    return bytes;
}

std::string MakeRepeated(const std::string& path, char byte, std::size_t size) {
    std::string bytes;
    archive* writer = openWriter(bytes, true);
    beginEntry(writer, path, size);
    const std::string piece(std::size_t{1} << 20, byte);
    // Each pass writes at most one piece: a size of 2.5 MiB is written as 1, 1 and 0.5 MiB, and a
    // size of 0 writes nothing.
    for (std::size_t written = 0; written < size; written += piece.size())
        archive_write_data(writer, piece.data(), std::min(piece.size(), size - written));
    closeWriter(writer);
    return bytes;
}

}  // namespace ZipFiles
