#pragma once
// exportCommand: the export command, which saves what another command prints
// as a text file or a PDF, and what a dataset run saves its output with: the
// target file, the question before replacing it, and the record of the last
// export.

#include <optional>
#include <string>
#include <vector>

#include "command/ParsedCommand.h"
#include "common/PackedBlocks.h"
#include "platform/Folders.h"

namespace exportCommand {

// What the names of one resolution are made from: the facility whose
// sub-folder of Documents receives default and relative names, and the
// description of a PDF that carries FAA charts ("" for none).
struct TargetNaming {
    std::string FacilityFolder;
    std::string CombinedName;
};

// The folders of Documents that a save may make for its file (Documents and
// its sub-folder), removed again at the end of the scope when they hold
// nothing: a save refused after its target was resolved leaves no empty folder.
class MadeFolders : public Folders::MadeFolders {
public:
    explicit MadeFolders(const std::string& subFolder);
};

// The entry: runs the command after the export's options while capturing it, then saves it.
void InterpretExportCommand(ParsedCommand& command);

// The file of a target ("" for the default name), or none with the message to print in problem.
std::optional<std::string> ResolveTarget(const std::string& target, const std::string& prefix,
                                         const std::string& extension, const TargetNaming& naming,
                                         std::string& problem);
// The file of the line's -o (or the default name), or none after its problem is printed.
std::optional<std::string> Target(const ParsedCommand& command, const std::string& prefix,
                                  const std::string& extension, const TargetNaming& naming);
// Whether the caller may write the file: asks before an existing file is replaced.
bool ConfirmReplace(const std::optional<std::string>& file, const ParsedCommand& command, bool appending);
// Whether the file's folder exists; false after "The folder for ... does not
// exist.", or the given message when the check itself fails.
bool CheckFolder(const std::string& file, const std::string& uncheckable);
// Writes the text as the file (beside it first, then renamed into place), or
// adds it at the end of a file that is there when appending, after any other
// run's save of the file under way (a Ctrl+C while waiting cancels); prints
// "Saved to" and records the export; false after saying which file could not be written.
bool WriteTextFile(const std::string& file, const PackedBlocks& text, const ParsedCommand& command, bool appending);
// After a save: records the file as the last export and carries out --open or --folder.
void Saved(const std::string& file, const ParsedCommand& command);
// Once a save's file is in place: a Ctrl+C pressed while it was written
// cancels nothing (Cancel::Settle); prints "Saved to" with the path, then Saved.
void SaySaved(const std::string& file, const ParsedCommand& command);

}  // namespace exportCommand
