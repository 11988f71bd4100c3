#pragma once
// exportCommand: the export command, which saves what another command prints
// as a text file or a PDF, the targets and names of exported files, and the
// record of the last export.

#include <optional>
#include <string>
#include <vector>

#include "command/ParsedCommand.h"

namespace exportCommand {

// What the names of one resolution are made from: the facility whose
// sub-folder of Documents receives default and relative names, and the
// description of a PDF that carries FAA charts ("" for none).
struct TargetNaming {
    std::string FacilityFolder;
    std::string CombinedName;
};

// The entry: runs the command after the export's options while capturing it, then saves it.
void InterpretExportCommand(ParsedCommand& command);
// The manual pages of every command word as one text for the text export:
// four head lines, then per word 72 dashes and its page with example outputs,
// colours removed, lines ending in CR LF. A Ctrl+C between pages cancels.
std::string AllManPages();
// Whether the output holds nothing but the notices (white space ignored).
bool OnlyNotices(const std::string& output, const std::string& notices);

// Whether the file's folder exists; false after "The folder for ... does not
// exist." (or the given message when the check itself fails; "" for the same).
bool CheckFolder(const std::string& file, const std::string& uncheckable);
// Writes the text as the file (beside it first, then renamed into place),
// prints "Saved to" and records the export; false after the write error.
bool WriteTextFile(const std::string& file, const std::string& text, const ParsedCommand& command);

// The file of a target ("" for the default name), or none with the message to print in problem.
std::optional<std::string> ResolveTarget(const std::string& target, const std::string& prefix,
                                         const std::string& extension, const TargetNaming& naming,
                                         std::string& problem);
// Why a typed name cannot be used, found before anything runs or is made: a
// character kept out of names, or a path whose folder is missing; "" when it
// may be used.
std::string GivenTargetProblem(const std::string& given, const std::string& extension);
// Whether the caller may write the file: asks before an existing file is replaced.
bool ConfirmReplace(const std::optional<std::string>& file, const ParsedCommand& command, bool appending);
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

// The record file last_export.txt, or none when the program's folder cannot be had.
std::optional<std::string> LastExportFile();
// After a save: records the file as the last export and carries out --open or --folder.
void Saved(const std::string& file, const ParsedCommand& command);
// Opens a saved file, or shows its folder.
void OpenExported(const std::optional<std::string>& file, bool select);
// export --openlast [--folder].
void OpenLastExport(const ParsedCommand& command);

}  // namespace exportCommand
