/*
 * Implements dataset add: checks the name, refuses a name already saved, gathers the steps and
 * saves them as a new dataset. The steps come from --last N (the command history), from quoted
 * commands after the name, or, when neither is given, from a numbered prompt; collectSteps picks
 * the source in that order. Every step must pass DatasetStore::ValidateStep before it is kept.
 * After Save the dataset is read back and printed with ShowOne, so what the user sees is what the
 * store returned.
 */
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "common/TypedText.h"
#include "console/ConsoleOut.h"
#include "console/HistoryManager.h"
#include "console/LineEditor.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "datasets/datasetCommand.h"
#include "datasets/datasetCommandParts.h"

namespace datasetCommand {
namespace {

// The steps typed on the line after the name, each validated; false after the first refusal.
bool stepsFromLine(const std::vector<std::string>& lineSteps, std::vector<std::string>& steps) {
    // All or nothing: earlier steps may already be in steps when a later one is refused, but
    // AddDataset saves nothing once this returns false.
    for (const std::string& step : lineSteps) {
        std::string problem;
        if (!DatasetStore::ValidateStep(step, problem)) {
            ShellFormat::Warn(problem + " Nothing was saved.");
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

bool collectSteps(ParsedCommand& command, const std::vector<std::string>& lineSteps,
                  std::vector<std::string>& steps) {
    // --last comes first, but AddDataset has already refused --last together with quoted commands,
    // so this order only decides between the line and the prompt.
    if (command.Has("last")) return StepsFromHistory(command, steps);
    if (!lineSteps.empty()) return stepsFromLine(lineSteps, steps);
    return PromptForSteps(steps);
}

}  // namespace

void AddDataset(ParsedCommand& command) {
    if (command.Args.size() < 2) {
        ShellFormat::Warn(
            "Usage: dataset add NAME \"command\" [\"command\" ...]   or   dataset add NAME --last N   or   "
            "dataset add NAME (to type the commands). See 'man dataset'.");
        return;
    }
    std::string problem;
    // The typed name is checked before it is normalized.
    if (!DatasetStore::ValidName(command.Args[1], problem)) {
        ShellFormat::Warn(problem);
        return;
    }
    DatasetRecord record;
    // Trimmed and lower case, so "KTRI " and "ktri" name the same dataset.
    record.Name = DatasetStore::Normalize(command.Args[1]);
    // Load ignores letter case and blanks as well, so an existing dataset under any spelling
    // blocks the add.
    if (DatasetStore::Load(record.Name)) {
        ShellFormat::Warn("Dataset '" + record.Name + "' already exists. To change it use: dataset edit " +
                          record.Name + " --append \"command\" ... See 'man dataset'.");
        return;
    }
    // After a failed read, the empty answer does not prove the name is free; that read has already
    // said its line, so the add just stops.
    if (DatasetStore::LastReadFailed) return;
    if (command.Has("description")) record.Description = Strings::Trim(command.Value("description", ""));
    std::vector<std::string> lineSteps;
    // Every argument after the name becomes one step, trimmed.
    for (std::size_t i = 2; i < command.Args.size(); ++i) lineSteps.push_back(Strings::Trim(command.Args[i]));
    if (command.Has("last") && !lineSteps.empty()) {
        ShellFormat::Warn("Use either --last or commands in quotes, not both. Nothing was saved.");
        return;
    }
    if (!collectSteps(command, lineSteps, record.Steps)) return;
    // The prompt can end at once with an empty line, leaving zero steps.
    if (record.Steps.empty()) {
        ShellFormat::Warn("A dataset needs at least one command, so nothing was saved.");
        return;
    }
    // Save has printed its own message when it returns false.
    if (!DatasetStore::Save(record)) return;
    // If the read-back fails, the record that was meant to be saved is shown instead.
    const DatasetRecord saved = DatasetStore::Load(record.Name).value_or(record);
    const auto count = static_cast<std::int64_t>(saved.Steps.size());
    ConsoleOut::WriteLine("Dataset " + Strings::ToUpper(saved.Name) + " saved with " + std::to_string(count) + " " +
                          StepWord(count) + ".");
    ShowOne(saved);
}

bool StepsFromHistory(ParsedCommand& command, std::vector<std::string>& steps) {
    std::int64_t wanted = 0;
    // Accepts only 1 to 50 after truncation: "--last 3.7" takes 3, while "--last 0" or "--last 51"
    // is refused.
    if (!WholeNumber(command.Value("last", ""), wanted) || wanted < 1 || wanted > 50) {
        ShellFormat::Warn("--last needs a number from 1 to 50. Nothing was saved.");
        return false;
    }
    // The newest history entry has the highest index; with an empty history index is -1 and the
    // loop below never runs.
    std::int64_t index = HistoryManager::Count() - 1;
    // The newest entry is normally this very add line.
    if (index >= 0 && Strings::ToLower(HistoryManager::Entry(index).substr(0, 7)) == "dataset") --index;
    std::vector<std::string> taken;
    std::int64_t skipped = 0;
    // Walks from newest to oldest and stops once enough usable entries are found; refused entries
    // do not count toward wanted, only toward skipped.
    for (; index >= 0 && static_cast<std::int64_t>(taken.size()) < wanted; --index) {
        const std::string entry = HistoryManager::Entry(index);
        std::string problem;
        if (DatasetStore::ValidateStep(entry, problem)) taken.push_back(entry);
        else ++skipped;
    }
    // Fewer than asked for may be all this run holds of a history that could not be read.
    const std::string unread = static_cast<std::int64_t>(taken.size()) < wanted ? HistoryManager::LoadFailure() : "";
    if (taken.empty()) {
        ShellFormat::Warn("There are no usable commands in your history to save. Nothing was saved.");
        if (!unread.empty()) ShellFormat::Warn(unread);
        return false;
    }
    // Reversed, so the steps are oldest first, in the order they were typed: for history a, b, c
    // (c newest) and --last 2, taken is {c, b} and the steps become b, c.
    steps.insert(steps.end(), taken.rbegin(), taken.rend());
    const auto found = static_cast<std::int64_t>(taken.size());
    if (found < wanted)
        ConsoleOut::WriteLine("Only " + std::to_string(found) + " usable " + StepWord(found) +
                              " found in your history.");
    // skipped counts only the entries examined before the walk stopped, not the whole history.
    if (skipped > 0)
        ConsoleOut::WriteLine(std::to_string(skipped) +
                              " history entries were skipped (dataset, exit, clear, deletes and unknown commands "
                              "cannot be steps).");
    if (!unread.empty()) ShellFormat::Warn(unread);
    return true;
}

// The loop leaves only through an empty line; a refused line is warned about and not kept, so the
// prompt asks again under the same step number, since that number is steps.size() + 1.
bool PromptForSteps(std::vector<std::string>& steps) {
    TextUtil::WriteLineFitted(
        "Type the commands of the dataset, one per line, in the order to run them. An empty line ends the list.");
    while (true) {
        ConsoleOut::Write("  step " + std::to_string(steps.size() + 1) + "> ");
        ConsoleOut::Flush();
        // A step is echoed in messages and run as a typed line is.
        const std::string line = Strings::Trim(TypedText::Shown(LineEditor::ReadLine()));
        if (line.empty()) return true;
        std::string problem;
        if (DatasetStore::ValidateStep(line, problem)) steps.push_back(line);
        else
            ShellFormat::Warn("  " + problem);
    }
}

}  // namespace datasetCommand
