#include "command/NestedRun.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "datasets/datasetCommand.h"
#include "datasets/datasetCommandParts.h"
#include "platform/Clock.h"

namespace datasetCommand {
namespace {

// One run: the dataset, its filled-in steps and what happened to them.
struct Run {
    DatasetRecord dataset;
    std::vector<std::string> steps;
    std::int64_t ran = 0;
    std::vector<std::string> problemSteps;
    bool stoppedByStop = false;
};

// Every step filled in and checked before the first runs; false after the refusal.
bool fillInSteps(const std::vector<std::string>& values, Run& run) {
    std::int64_t highest = 0;
    for (std::size_t i = 0; i < run.dataset.Steps.size(); ++i) {
        const std::string& saved = run.dataset.Steps[i];
        const std::string number = std::to_string(i + 1);
        std::int64_t missing = 0;
        std::string filled = DatasetStore::Expand(saved, values, highest, missing);
        if (missing > 0) {
            warn("Step " + number + " (" + saved + ") needs a value for $" + std::to_string(missing) +
                 ". Give the values after the name, for example: dataset run " + run.dataset.Name +
                 " KTRI. Nothing was run.");
            return false;
        }
        std::string problem;
        if (!DatasetStore::ValidateStep(filled, problem)) {
            warn("Step " + number + ": " + problem + " Nothing was run.");
            return false;
        }
        run.steps.push_back(filled);
    }
    const auto surplus = static_cast<std::int64_t>(values.size()) - highest;
    if (surplus > 0)
        warn("Note: " + std::to_string(surplus) + " extra value(s) at the end were not used by any step.");
    return true;
}

// Runs one step as if typed; true when it printed a problem or warning.
bool runStep(const std::string& step) {
    const std::int64_t noticesBefore = ShellFormat::NoticeCount;
    try {
        NestedRun::Interpret(step);
    } catch (const CancelledException& cancelled) {
        RunFlags::RunningDataset = false;
        RunFlags::CollectAttachments = false;
        Cancel::Rethrow(cancelled);
    } catch (const std::exception& error) {
        warn(std::string("This step stopped with an error: ") + error.what());
    }
    return ShellFormat::NoticeCount > noticesBefore;
}

void runSteps(Run& run, bool stopOnProblem) {
    const auto count = static_cast<std::int64_t>(run.steps.size());
    RunFlags::RunningDataset = true;
    RunFlags::CollectAttachments = false;
    for (std::int64_t k = 1; k <= count; ++k) {
        Cancel::Check();
        const std::string& step = run.steps[k - 1];
        ConsoleOut::WriteLine();
        ConsoleOut::WriteLine("=== [" + std::to_string(k) + "/" + std::to_string(count) + "] " + step + " ===");
        ++run.ran;
        if (runStep(step)) {
            run.problemSteps.push_back(std::to_string(k));
            if (stopOnProblem) {
                run.stoppedByStop = k < count;
                break;
            }
        }
        if (NestedRun::QuitRequested) break;
    }
    RunFlags::RunningDataset = false;
}

std::string summaryLine(const Run& run) {
    const auto count = static_cast<std::int64_t>(run.steps.size());
    std::string line = "Dataset " + Strings::ToUpper(run.dataset.Name) + ": " + std::to_string(run.ran) + " of " +
                       std::to_string(count) + " " + StepWord(count) + " run";
    if (run.problemSteps.empty()) line += ", none reported a problem or warning.";
    else line += "; reported a problem or warning (yellow text): step " + Strings::Join(run.problemSteps, ", ") + ".";
    if (run.stoppedByStop) line += " Stopped early because of --stop.";
    return line;
}

}  // namespace

void RunDataset(ParsedCommand& command) {
    if (command.Args.size() < 2) {
        warn("Usage: dataset run NAME [VALUE ...] [--export] [-o FILE] [--stop]. See 'man dataset'.");
        return;
    }
    // A step such as "export dataset run NAME" would otherwise start the run
    // again inside itself until the stack ran out.
    if (RunFlags::RunningDataset) {
        warn("A dataset cannot be run from inside a running dataset. Nothing was run.");
        return;
    }
    Run run;
    std::optional<DatasetRecord> dataset = DatasetStore::Load(command.Args[1]);
    if (!dataset) {
        DatasetStore::PrintNotFound(command.Args[1]);
        return;
    }
    run.dataset = *dataset;
    const std::string upper = Strings::ToUpper(run.dataset.Name);
    if (run.dataset.Steps.empty()) {
        warn("Dataset " + upper + " has no commands.");
        return;
    }
    const std::vector<std::string> values(command.Args.begin() + 2, command.Args.end());
    if (!fillInSteps(values, run)) return;
    if (command.Has("export") || command.Has("output") || command.Has("pdf")) {
        warn("Saving the output of a dataset run (--export, -o, --pdf) is not available in this build yet. "
             "Nothing was run.");
        return;
    }
    const auto count = static_cast<std::int64_t>(run.steps.size());
    ConsoleOut::WriteLine("DATASET " + upper + ": " + std::to_string(count) + " " + StepWord(count) + ", " +
                          Clock::LocalDateTimeText().substr(0, 16) + " local time");
    if (!run.dataset.Description.empty()) ConsoleOut::WriteLine(run.dataset.Description);
    runSteps(run, command.Has("stop"));
    ConsoleOut::WriteLine();
    ConsoleOut::WriteLine(summaryLine(run));
}

}  // namespace datasetCommand
