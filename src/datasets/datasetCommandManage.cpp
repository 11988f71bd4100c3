/*
 * Implements dataset copy, rename and delete. Copy and rename share sourceAndFreeName, which
 * requires exactly NAME and NEWNAME, loads the source, checks the new name's form and makes sure
 * no dataset already holds it. Copy saves a new record with only the source's description and
 * steps, while rename leaves the moving to DatasetStore::Rename. Delete asks first unless --yes is
 * given, then removes the dataset and echoes the steps it had.
 */
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/Confirmation.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "datasets/datasetCommand.h"
#include "datasets/datasetCommandParts.h"

namespace datasetCommand {
namespace {

// The source of a copy or rename and the usable, free new name; none after a refusal.
std::optional<DatasetRecord> sourceAndFreeName(ParsedCommand& command, const std::string& usage,
                                               const std::string& nothingDone) {
    // Args holds the sub-command word, NAME and NEWNAME.
    if (command.Args.size() != 3) {
        ShellFormat::Warn(usage);
        return std::nullopt;
    }
    std::optional<DatasetRecord> source = DatasetStore::Load(command.Args[1]);
    if (!source) {
        DatasetStore::PrintNotFound(command.Args[1]);
        return std::nullopt;
    }
    std::string problem;
    if (!DatasetStore::ValidName(command.Args[2], problem)) {
        ShellFormat::Warn(problem);
        return std::nullopt;
    }
    // Load ignores case and blanks, so "Wx" collides with a saved "wx"; the warning shows the
    // normalized form.
    if (DatasetStore::Load(command.Args[2])) {
        ShellFormat::Warn("Dataset '" + DatasetStore::Normalize(command.Args[2]) + "' already exists. " + nothingDone);
        return std::nullopt;
    }
    // As in add, an empty answer after a failed read proves nothing, and that read has said its
    // own line.
    if (DatasetStore::LastReadFailed) return std::nullopt;
    return source;
}

}  // namespace

void CopyDataset(ParsedCommand& command) {
    std::optional<DatasetRecord> source =
        sourceAndFreeName(command, "Usage: dataset copy NAME NEWNAME", "Nothing was copied.");
    if (!source) return;
    DatasetRecord copy;
    // The copy takes the stored form of the new name; its times are not copied from the source.
    copy.Name = DatasetStore::Normalize(command.Args[2]);
    copy.Description = source->Description;
    copy.Steps = source->Steps;
    if (!DatasetStore::Save(copy)) return;
    TextUtil::PrintWrapped("Dataset " + Strings::ToUpper(source->Name) + " copied to " +
                           Strings::ToUpper(copy.Name) + ". Change the copy with 'dataset edit " + copy.Name +
                           " ...'.");
}

void RenameDataset(ParsedCommand& command) {
    std::optional<DatasetRecord> source =
        sourceAndFreeName(command, "Usage: dataset rename NAME NEWNAME", "Nothing was renamed.");
    if (!source) return;
    // Rename gets the stored source name and the new name as typed; the message below normalizes
    // the new name itself.
    if (!DatasetStore::Rename(source->Name, command.Args[2])) return;
    ConsoleOut::WriteLine("Dataset " + Strings::ToUpper(source->Name) + " is now " +
                          Strings::ToUpper(DatasetStore::Normalize(command.Args[2])) + ".");
}

void DeleteDataset(ParsedCommand& command) {
    if (command.Args.size() != 2) {
        ShellFormat::Warn("Usage: dataset delete NAME");
        return;
    }
    std::optional<DatasetRecord> record = DatasetStore::Load(command.Args[1]);
    if (!record) {
        DatasetStore::PrintNotFound(command.Args[1]);
        return;
    }
    // Taken from the loaded record before removal, so the messages after Remove can still use
    // them.
    const std::string upper = Strings::ToUpper(record->Name);
    const auto count = static_cast<std::int64_t>(record->Steps.size());
    if (!Confirmation::Ask("Delete dataset " + upper + " (" + std::to_string(count) + " " + StepWord(count) + ")?",
                           command.Has("yes"))) {
        ConsoleOut::WriteLine("Nothing was deleted.");
        return;
    }
    if (!DatasetStore::Remove(record->Name)) return;
    ConsoleOut::WriteLine("Dataset " + upper + " deleted.");
    // Echoes the removed steps so they could be typed again.
    TextUtil::WriteLineFitted("  It had: " + Strings::Join(record->Steps, "  |  "));
}

}  // namespace datasetCommand
