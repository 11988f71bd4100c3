#pragma once
// TextFiles: the program's own small files (preferences, pager settings, the
// error log, the station list), read whole and replaced whole.

#include <functional>
#include <string>

namespace TextFiles {

// The file's bytes as they are; false when it is no regular file or cannot be opened.
bool ReadWhole(const std::string& path, std::string& text);

// Writes the text to a new file beside the target and renames it over the
// target, so a crash or a failed write leaves the old file whole. The file
// keeps its permissions (a new one gets 0644); a link of the user's own is
// followed, so the link stays and the file it points to gets the text.
// False with the reason in error when any step fails.
bool ReplaceWhole(const std::string& path, const std::string& text, std::string& error);

// Removes the temporary files ReplaceWhole leaves when the program is killed
// mid-write (NAME.XXXXXX beside NAME) from the folder, once older than the
// age in seconds; the number removed. Other files are never touched.
int RemoveLeftovers(const std::string& folder, double ageSeconds);

// Removes from the folder the plain files (never links or folders) older than
// the age in seconds whose names the rule calls ours; the number removed.
int RemoveOlderFiles(const std::string& folder, double ageSeconds, const std::function<bool(const std::string&)>& ours);

// The name of the file that ReplaceWhole was replacing when it left the
// temporary file of that name (NAME.XXXXXX gives NAME); "" for other names.
std::string OriginalOf(const std::string& temporaryName);

}  // namespace TextFiles
