#pragma once
// What the sources of the export command share among themselves: the text of
// the manual, the checks of a run's output and of a typed name, the pieces of
// default names, and the record of the last export.

#include <optional>
#include <string>
#include <vector>

class PackedBlocks;
class ParsedCommand;

namespace exportCommand {

// The manual pages of every command word as one text for the text export:
// four head lines, then per word 72 dashes and its page with example outputs,
// colours removed, lines ending in ConsoleOut::LineEnd. A Ctrl+C between pages cancels.
std::string AllManPages();
// Whether the output holds nothing but the notices (white space ignored).
bool OnlyNotices(const PackedBlocks& output, const std::string& notices);

// Why a typed name cannot be used, found before anything runs or is made: a
// character kept out of names, a path whose folder is missing, something
// there that is no regular file, or a write-protected file (a relative name
// is looked for in that sub-folder of Documents); "" when it may be used.
std::string GivenTargetProblem(const std::string& given, const std::string& extension, const std::string& subFolder);
// The local time stamp that default names begin with ("20250303_2105 EST").
std::string StampText();
// Documents, or its sub-folder of that name (both made when missing).
std::string SaveFolder(const std::string& subFolder);
// Whether the path names an existing folder; never throws.
bool FolderExists(const std::string& path);
// The one facility of an exported metar, taf, info or airport line, in upper case, or "".
std::string FacilityOf(const std::vector<std::string>& words);
// What a PDF with FAA charts holds, for its default name ("KTRI info with approach plates").
std::string DescribeCombined(const std::vector<std::string>& words);
// The route name of a "route show NAME" line in file-name characters, or "".
std::string RouteNameForFile(const std::vector<std::string>& words);

// The record file last_export.txt, or none when the program's folder cannot
// be made, with why in problem ("the folder '...' cannot be used (File exists)").
std::optional<std::string> LastExportFile(std::string& problem);
// Opens a saved file, or shows its folder.
void OpenExported(const std::optional<std::string>& file, bool select);
// export --openlast [--folder].
void OpenLastExport(const ParsedCommand& command);

}  // namespace exportCommand
