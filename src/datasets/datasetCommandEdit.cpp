/*
 * Implements dataset edit: loads the dataset, applies at most one step operation (--append,
 * --insert N, --remove, --replace N) to an in-memory copy, may replace the description, then saves
 * the whole record. The operations share an Edit that carries the loaded record, the trimmed
 * arguments after the name, the step count as loaded, and a note that EditDataset prints after a
 * successful save. Each operation checks all its input before it touches the steps, and every
 * refusal ends in " Nothing was changed.". The store is written only once every check has passed.
 */
#include <algorithm>
#include <set>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "datasets/datasetCommand.h"
#include "datasets/datasetCommandParts.h"

namespace datasetCommand {
namespace {

// The tail of every refusal in this file.
const char* const unchanged = " Nothing was changed.";

// One edit: the dataset as loaded, the operands typed after its name, and the
// note that tells what the step operation did.
struct Edit {
    DatasetRecord record;
    std::vector<std::string> operands;
    // The number of steps as loaded; --insert, --remove and --replace check their step numbers
    // against it, and append uses it to find the end.
    std::int64_t count = 0;
    std::string note;
};

// Needs at least one operand, and every one must be a valid step; --append and --insert use it,
// while --replace checks its single operand itself.
bool operandsAreSteps(const Edit& edit) {
    if (edit.operands.empty()) {
        ShellFormat::Warn(std::string("Give the command(s) to add, each in quotes.") + unchanged);
        return false;
    }
    for (const std::string& operand : edit.operands) {
        std::string problem;
        if (!DatasetStore::ValidateStep(operand, problem)) {
            ShellFormat::Warn(problem + unchanged);
            return false;
        }
    }
    return true;
}

std::string addedNote(std::size_t added, std::int64_t position) {
    // Converted so StepWord gets its signed count.
    const auto n = static_cast<std::int64_t>(added);
    return "  added " + std::to_string(n) + " " + StepWord(n) + " at number " + std::to_string(position);
}

// position is 1-based, and the callers keep it within 1 to count+1; the operands go in as one
// block in their typed order. Steps a, b with operands x, y at position 2 become a, x, y, b.
bool insertAt(Edit& edit, std::int64_t position) {
    auto& steps = edit.record.Steps;
    steps.insert(steps.begin() + (position - 1), edit.operands.begin(), edit.operands.end());
    edit.note = addedNote(edit.operands.size(), position);
    return true;
}

// count+1 is the position after the last step; the && skips the insert when an operand is refused.
bool append(Edit& edit) { return operandsAreSteps(edit) && insertAt(edit, edit.count + 1); }

bool insert(Edit& edit, const std::string& value) {
    if (!operandsAreSteps(edit)) return false;
    std::int64_t position = 0;
    if (!WholeNumber(value, position)) {
        ShellFormat::Warn(std::string("--insert needs a step number, for example --insert 2.") + unchanged);
        return false;
    }
    // count+1 is allowed and behaves like --append; with 3 steps, --insert 5 is refused with "use
    // 1 to 4".
    if (position < 1 || position > edit.count + 1) {
        ShellFormat::Warn("--insert " + std::to_string(position) + ": the dataset has " + std::to_string(edit.count) +
                          " " + StepWord(edit.count) + ", so use 1 to " + std::to_string(edit.count + 1) + "." +
                          unchanged);
        return false;
    }
    return insertAt(edit, position);
}

// The operands are step numbers, gathered into a set, so duplicates count once and the typed order
// does not matter.
bool remove(Edit& edit) {
    if (edit.operands.empty()) {
        ShellFormat::Warn(std::string("Give the step number(s) to remove.") + unchanged);
        return false;
    }
    std::set<std::int64_t> numbers;
    for (const std::string& operand : edit.operands) {
        std::int64_t number = 0;
        if (!WholeNumber(operand, number) || number < 1 || number > edit.count) {
            ShellFormat::Warn("'" + operand + "' is not a step number of " + Strings::ToUpper(edit.record.Name) +
                              " (1 to " + std::to_string(edit.count) + ")." + unchanged);
            return false;
        }
        numbers.insert(number);
    }
    // Compares distinct numbers with the step count: with 3 steps, "--remove 1 2 3 1" gives a set
    // of 3 and is refused.
    if (static_cast<std::int64_t>(numbers.size()) == edit.count) {
        ShellFormat::Warn("A dataset needs at least one command. Use 'dataset delete " + edit.record.Name +
                          "' to remove the whole dataset." + unchanged);
        return false;
    }
    std::vector<std::string> kept, removed;
    // One pass in step order splits the steps, so the note lists the removed steps in step order
    // whatever order they were typed in.
    for (std::int64_t i = 1; i <= edit.count; ++i)
        (numbers.count(i) ? removed : kept).push_back(edit.record.Steps[i - 1]);
    edit.record.Steps = kept;
    edit.note = "  removed: " + Strings::Join(removed, "  |  ");
    return true;
}

bool replace(Edit& edit, const std::string& value) {
    std::int64_t number = 0;
    if (!WholeNumber(value, number) || number < 1 || number > edit.count) {
        ShellFormat::Warn("--replace needs a step number from 1 to " + std::to_string(edit.count) +
                          ", then the new command in quotes." + unchanged);
        return false;
    }
    // Exactly one operand: the new command; the step number comes from the --replace value.
    if (edit.operands.size() != 1) {
        ShellFormat::Warn(std::string("--replace takes one new command, in quotes.") + unchanged);
        return false;
    }
    std::string problem;
    if (!DatasetStore::ValidateStep(edit.operands[0], problem)) {
        ShellFormat::Warn(problem + unchanged);
        return false;
    }
    // A reference into the record, so the old text goes into the note before it is overwritten.
    std::string& step = edit.record.Steps[number - 1];
    edit.note = "  step " + std::to_string(number) + " was: " + step;
    step = edit.operands[0];
    return true;
}

// The one step operation of the line, when there is one; false after its refusal.
bool runStepOperation(ParsedCommand& command, Edit& edit) {
    // EditDataset has already refused more than one of these options, so the first that is present
    // is the only one.
    if (command.Has("append")) return append(edit);
    if (command.Has("insert")) return insert(edit, command.Value("insert", ""));
    if (command.Has("remove")) return remove(edit);
    if (command.Has("replace")) return replace(edit, command.Value("replace", ""));
    // No step option means a description-only edit, which goes on.
    return true;
}

}  // namespace

void EditDataset(ParsedCommand& command) {
    if (command.Args.size() < 2) {
        ShellFormat::Warn(
            "Usage: dataset edit NAME --append \"command\"...  |  --insert N \"command\"...  |  --remove N...  |  "
            "--replace N \"command\"  |  --description TEXT. See 'man dataset'.");
        return;
    }
    std::optional<DatasetRecord> loaded = DatasetStore::Load(command.Args[1]);
    if (!loaded) {
        DatasetStore::PrintNotFound(command.Args[1]);
        return;
    }
    // The bools are summed to count how many step options were given.
    const int operations = command.Has("append") + command.Has("insert") + command.Has("remove") +
                           command.Has("replace");
    if (operations > 1) {
        ShellFormat::Warn("Use only one of --append, --insert, --remove and --replace at a time. Nothing was changed.");
        return;
    }
    // --description alone is a complete edit.
    if (operations == 0 && !command.Has("description")) {
        ShellFormat::Warn(
            "Nothing to change: give one of --append, --insert N, --remove, --replace N or --description. See "
            "'man dataset'.");
        return;
    }
    Edit edit{*loaded, {}, static_cast<std::int64_t>(loaded->Steps.size()), ""};
    // As in add, every argument after the name is an operand, trimmed.
    for (std::size_t i = 2; i < command.Args.size(); ++i) edit.operands.push_back(Strings::Trim(command.Args[i]));
    if (!runStepOperation(command, edit)) return;
    // Applied after the step operation; an empty value clears the description.
    if (command.Has("description")) edit.record.Description = Strings::Trim(command.Value("description", ""));
    // The whole record is saved, so every step is written again, not only the changed one.
    if (!DatasetStore::Save(edit.record)) return;
    // Read back for the display; the edited record stands in if that read fails.
    const DatasetRecord saved = DatasetStore::Load(edit.record.Name).value_or(edit.record);
    ConsoleOut::WriteLine("Dataset " + Strings::ToUpper(saved.Name) + " updated.");
    if (!edit.note.empty()) ConsoleOut::WriteLine(edit.note);
    ShowOne(saved);
}

}  // namespace datasetCommand
