#include <filesystem>
#include <utility>

#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/Launcher.h"
#include "console/ShellFormat.h"
#include "export/exportCommand.h"
#include "export/exportCommandParts.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace exportCommand {
namespace {

// Whether a file is at the path; when the system cannot tell (a folder on
// the way the user may not search), its reason in problem, for a file that
// may well be there is not to be said gone.
bool exists(const std::string& path, std::string& problem) {
    const fs::file_type type = TextFiles::TypeAt(path, problem);
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

// The file saved last in this run when its record could not be replaced:
// --openlast opens it, not the older file the record still names.
std::optional<std::string> unrecorded;
// Whether the record's failure was said since it was last replaced: once
// said, it holds for every later export until the record is replaced again.
bool refusalSaid = false;

// Records the file as the last export; a record that cannot be replaced is
// said once, and the file is remembered for this run instead.
void remember(const std::string& file) {
    unrecorded.reset();
    std::string problem;
    std::optional<std::string> record = LastExportFile(problem);
    if (record && TextFiles::ReplaceWhole(*record, file, problem)) {
        refusalSaid = false;
        return;
    }
    unrecorded = file;
    if (std::exchange(refusalSaid, true)) return;
    const std::string named = record ? ", '" + *record + "'," : "";
    ShellFormat::Warn("The record of the last export" + named + " could not be replaced: " + problem +
                      ". export --openlast opens this file until you quit.");
}

}  // namespace

std::optional<std::string> LastExportFile(std::string& problem) {
    problem.clear();
    const std::string folder = Folders::QuillwingFolder();
    Cancel::WillCreate(folder);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        problem = "the folder '" + folder + "' cannot be used (" + error.message() + ")";
        return std::nullopt;
    }
    return Folders::Join(folder, "last_export.txt");
}

void Saved(const std::string& file, const ParsedCommand& command) {
    // A lost record costs only --openlast; the file itself was saved.
    remember(file);
    if (command.Has("open") || command.Has("folder")) OpenExported(file, command.Has("folder"));
}

void SaySaved(const std::string& file, const ParsedCommand& command) {
    // A key that came while the save could not heed it is spent here: "Saved
    // to" followed by "Cancelled." (and a new file removed) would take back
    // what was just said.
    Cancel::Settle();
    ConsoleOut::WriteLine("Saved to " + file);
    Saved(file, command);
}

void OpenExported(const std::optional<std::string>& file, bool select) {
    std::string problem;
    if (!file || !exists(*file, problem)) {
        ShellFormat::Warn(problem.empty() ? "The file is not there any more."
                                          : "The file '" + *file + "' could not be checked: " + problem + ".");
        return;
    }
    // Showing the file in its folder is opening the folder that holds it.
    Launcher::OpenFile(select ? fs::path(*file).parent_path().string() : *file);
}

void OpenLastExport(const ParsedCommand& command) {
    if (!command.Args.empty() || command.Has("man") || command.Has("pdf") || command.Has("append") ||
        command.Has("output") || command.Has("open")) {
        ShellFormat::Warn("--openlast is used by itself (with --folder if you want the folder). See 'man export'.");
        return;
    }
    std::string stored, problem;
    std::optional<std::string> record = LastExportFile(problem);
    if (unrecorded) {
        stored = *unrecorded;
    } else if (!record) {
        // A record whose folder cannot be used may well name a file exported before.
        ShellFormat::Warn("The record of the last export could not be read: " + problem + ".");
        return;
    } else if (exists(*record, problem) || !problem.empty()) {
        // A record that is there but cannot be read (its permissions, a
        // folder in its place, junk that holds no path) says nothing of
        // whether anything was exported.
        if (!TextFiles::ReadRecord(*record, stored)) {
            ShellFormat::Warn("The record of the last export, '" + *record + "', could not be read.");
            return;
        }
    }
    if (stored.empty()) {
        ShellFormat::Warn("Nothing has been exported yet.");
        return;
    }
    // The record may have been written by anyone: it is shown as an answer
    // is, so that no control of its own can retitle or clear the screen.
    const std::string shown = Strings::ForScreen(stored);
    if (!exists(stored, problem)) {
        ShellFormat::Warn(problem.empty() ? "The last exported file is not there any more: " + shown
                                          : "The last exported file, '" + shown + "', could not be checked: " +
                                                problem + ".");
        return;
    }
    const bool select = command.Has("folder");
    ConsoleOut::WriteLine((select ? "Showing " : "Opening ") + shown);
    OpenExported(stored, select);
}

}  // namespace exportCommand
