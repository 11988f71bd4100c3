#pragma once
// TextFiles: the program's own small files (preferences, pager settings, the
// error log, the station list), read whole and replaced whole.

#include <string>

namespace TextFiles {

// The file's bytes as they are; false when it is no regular file or cannot be opened.
bool ReadWhole(const std::string& path, std::string& text);

// Writes the text to a new file beside the target (mode 0644) and renames it
// over the target, so a crash or a failed write leaves the old file whole.
// False with the reason in error when any step fails.
bool ReplaceWhole(const std::string& path, const std::string& text, std::string& error);

// Removes the temporary files ReplaceWhole leaves when the program is killed
// mid-write (NAME.XXXXXX beside NAME) from the folder, once older than the
// age in seconds; the number removed. Other files are never touched.
int RemoveLeftovers(const std::string& folder, double ageSeconds);

}  // namespace TextFiles
