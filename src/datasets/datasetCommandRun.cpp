#include <optional>
#include <utility>

#include "command/NestedRun.h"
#include "command/ParsedCommand.h"
#include "common/AppDatabase.h"
#include "common/PackedBlocks.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/CaptureScope.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "datasets/datasetCommand.h"
#include "datasets/datasetCommandParts.h"
#include "export/OutputPDF.h"
#include "export/exportCommand.h"
#include "faa/ChartAttachments.h"
#include "platform/Clock.h"

namespace datasetCommand {
namespace {

enum class ExportMode { None, Text, Pdf };

// One run: the dataset, its filled-in steps, what happened to them, the
// sections of the PDF it may make (packed while the steps after them run)
// and the fewest pages they fill.
struct Run {
    DatasetRecord dataset;
    std::vector<std::string> steps;
    ExportMode mode = ExportMode::None;
    std::int64_t ran = 0;
    std::vector<std::string> problemSteps;
    bool stoppedByStop = false;
    std::vector<std::string> sectionTitles;
    std::vector<PackedBlocks> sectionTexts;
    std::int64_t fewestPages = 0;

    // The PDF would have more pages than one may have, whatever the steps still to run show.
    bool PastPageBound() const { return fewestPages > OutputPDF::MaxPages; }
};

// The file a saved run goes to: the dataset's sub-folder of Documents unless -o
// says otherwise; combinedName names a PDF that carries charts.
std::optional<std::string> targetOf(const ParsedCommand& command, const Run& run,
                                    const std::string& combinedName = "") {
    return exportCommand::Target(command, "dataset_" + run.dataset.Name + "_",
                                 run.mode == ExportMode::Pdf ? ".pdf" : "", {run.dataset.Name, combinedName});
}

// Every step filled in and checked before the first runs; false after the refusal.
bool fillInSteps(const std::vector<std::string>& values, Run& run) {
    std::int64_t highest = 0;
    for (std::size_t i = 0; i < run.dataset.Steps.size(); ++i) {
        const std::string& saved = run.dataset.Steps[i];
        const std::string number = std::to_string(i + 1);
        std::int64_t missing = 0;
        std::string filled = DatasetStore::Expand(saved, values, highest, missing);
        if (missing > 0) {
            ShellFormat::Warn("Step " + number + " (" + saved + ") needs a value for $" + std::to_string(missing) +
                              ". Give the values after the name, for example: dataset run " + run.dataset.Name +
                              " KTRI. Nothing was run.");
            return false;
        }
        std::string problem;
        if (!DatasetStore::ValidateStep(filled, problem)) {
            ShellFormat::Warn("Step " + number + ": " + problem + " Nothing was run.");
            return false;
        }
        run.steps.push_back(filled);
    }
    const auto surplus = static_cast<std::int64_t>(values.size()) - highest;
    if (surplus > 0)
        ShellFormat::Warn("Note: " + std::to_string(surplus) + " extra value(s) at the end were not used by any step.");
    return true;
}

// Keeps a step's text for the PDF, packed, so that the steps that follow
// hold little more than their own; its pages are counted as it ends: once
// they pass the bound the PDF is refused anyway, so what was kept is let go
// and nothing more is kept.
void keepSection(Run& run, const std::string& title, PackedBlocks text) {
    if (run.PastPageBound()) return;
    run.fewestPages += OutputPDF::FewestPages(text);
    if (run.PastPageBound()) {
        std::vector<PackedBlocks>().swap(run.sectionTexts);
        return;
    }
    run.sectionTitles.push_back(title);
    run.sectionTexts.push_back(std::move(text));
}

// Runs one step as if typed (into a section of its own for a PDF); true when
// it printed a problem or warning.
bool runStep(const std::string& step, const std::string& title, Run& run) {
    const std::int64_t noticesBefore = ShellFormat::NoticeCount;
    std::optional<ConsoleOut::CaptureScope> section;
    if (run.mode == ExportMode::Pdf) section.emplace(false);
    try {
        NestedRun::Interpret(step);
    } catch (const ScreenQuitException&) {
        // The step only stopped showing what nobody would see; the steps after it still run.
    } catch (const CancelledException& cancelled) {
        // A cancel ends the whole run, not just this step.
        Cancel::Rethrow(cancelled);
    } catch (const std::exception& error) {
        const std::string stopped = "This step stopped with an error";
        // A condition of the database file is said in plain words; a fault keeps its own.
        const auto* database = dynamic_cast<const Sqlite::Error*>(&error);
        ShellFormat::Warn(database != nullptr && database->Ordinary() ? AppDatabase::Failed(stopped, *database)
                                                                      : stopped + ": " + error.what());
    }
    if (section) keepSection(run, title, section->TakeBlocks());
    return ShellFormat::NoticeCount > noticesBefore;
}

void runSteps(Run& run, bool stopOnProblem) {
    const auto count = static_cast<std::int64_t>(run.steps.size());
    // A step's warnings decide whether the next one runs: a quit paging must
    // not end a step before it has said all it would have said.
    std::optional<Cancel::RunWhole> stepsWhole;
    if (stopOnProblem) stepsWhole.emplace();
    ScopedValue running(RunFlags::RunningDataset, true);
    ScopedValue collecting(RunFlags::CollectAttachments, run.mode == ExportMode::Pdf);
    for (std::int64_t k = 1; k <= count; ++k) {
        Cancel::Check();
        const std::string& step = run.steps[k - 1];
        const std::string number = "[" + std::to_string(k) + "/" + std::to_string(count) + "] ";
        ConsoleOut::WriteLine();
        ConsoleOut::WriteLine("=== " + number + step + " ===");
        ++run.ran;
        if (runStep(step, number + step, run)) {
            run.problemSteps.push_back(std::to_string(k));
            if (stopOnProblem) {
                run.stoppedByStop = k < count;
                break;
            }
        }
        if (NestedRun::QuitRequested) break;
    }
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

// The text file of a run: everything from the header line to the summary line.
void saveText(const ParsedCommand& command, const Run& run, const PackedBlocks& text) {
    std::optional<std::string> file = targetOf(command, run);
    // A run always replaces its file, whatever --append says.
    if (!file || !exportCommand::ConfirmReplace(file, command, false)) return;
    if (!exportCommand::CheckFolder(*file, "The folder for the file could not be checked. Nothing was saved.")) return;
    Cancel::Check();
    exportCommand::WriteTextFile(*file, text, command, false);
}

// What saves the run's output as text when its PDF is refused: the same line
// without --pdf when it names a file or --export, else --export in its place.
std::string textAdvice(const ParsedCommand& command) {
    if (command.Has("export") || command.Has("output")) return OutputPDF::LeaveOutPdf;
    return "Give --export in place of --pdf to save the output as text.";
}

void savePdf(const ParsedCommand& command, Run& run, const std::string& summary) {
    if (run.PastPageBound()) {
        ShellFormat::Warn(OutputPDF::TooManyPages(run.fewestPages, true, textAdvice(command)));
        return;
    }
    const std::string combinedName =
        ChartAttachments::HasAttachments() ? "Dataset " + run.dataset.Name + " with charts" : std::string();
    std::optional<std::string> file = targetOf(command, run, combinedName);
    if (!file || !exportCommand::ConfirmReplace(file, command, false)) return;
    if (!exportCommand::CheckFolder(*file, "The folder for the PDF could not be checked. Nothing was saved.")) return;
    const auto count = static_cast<std::int64_t>(run.steps.size());
    std::vector<std::string> header = {OutputPDF::RunLine()};
    if (!run.dataset.Description.empty()) header.push_back(run.dataset.Description);
    header.push_back(std::to_string(count) + " " + StepWord(count) + ", " + std::to_string(run.ran) + " run");
    std::vector<PackedBlocks> texts = std::move(run.sectionTexts);
    run.sectionTitles.push_back("Summary");
    texts.push_back(PackedBlocks::Of(summary));
    Cancel::WillCreate(*file);
    Cancel::Check();
    if (!OutputPDF::Generate(*file, "Dataset " + Strings::ToUpper(run.dataset.Name), "Dataset output", header,
                             run.sectionTitles, std::move(texts), textAdvice(command)))
        return;
    exportCommand::SaySaved(*file, command);
}

ExportMode modeOf(const ParsedCommand& command) {
    if (command.Has("pdf")) return ExportMode::Pdf;
    if (command.Has("export") || command.Has("output")) return ExportMode::Text;
    return ExportMode::None;
}

}  // namespace

void RunDataset(ParsedCommand& command) {
    if (command.Args.size() < 2) {
        ShellFormat::Warn("Usage: dataset run NAME [VALUE ...] [--export] [-o FILE] [--stop]. See 'man dataset'.");
        return;
    }
    // A step such as "export dataset run NAME" would otherwise start the run
    // again inside itself until the stack ran out.
    if (RunFlags::RunningDataset) {
        ShellFormat::Warn("A dataset cannot be run from inside a running dataset. Nothing was run.");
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
        ShellFormat::Warn("Dataset " + upper + " has no commands.");
        return;
    }
    const std::vector<std::string> values(command.Args.begin() + 2, command.Args.end());
    if (!fillInSteps(values, run)) return;
    run.mode = modeOf(command);
    // The target is tried before anything runs, and resolved again afterwards,
    // when the time stamp of a default name may have moved on.
    std::optional<exportCommand::MadeFolders> made;
    if (run.mode != ExportMode::None) made.emplace(run.dataset.Name);
    if (run.mode != ExportMode::None && !targetOf(command, run)) return;
    std::optional<ConsoleOut::CaptureScope> whole;
    // A text file needs no colours: an output of megabytes is held without them.
    if (run.mode == ExportMode::Text) whole.emplace(false, true);
    const auto count = static_cast<std::int64_t>(run.steps.size());
    ConsoleOut::WriteLine("DATASET " + upper + ": " + std::to_string(count) + " " + StepWord(count) + ", " +
                          Clock::LocalDateTimeText().substr(0, 16) + " local time");
    if (!run.dataset.Description.empty()) ConsoleOut::WriteLine(run.dataset.Description);
    // The charts the steps of a PDF run queue, kept for the PDF until the run ends.
    ChartAttachments::Queue charts;
    ChartAttachments::Collecting collecting(charts);
    runSteps(run, command.Has("stop"));
    // The summary, and what the save says of itself, reach the screen after a
    // quit at a pause too: they tell which steps ran, and why the others did not.
    ConsoleOut::ResultLines said;
    ConsoleOut::WriteLine();
    const std::string summary = summaryLine(run);
    TextUtil::WriteLineFitted(summary);
    if (whole) saveText(command, run, whole->TakeBlocks());
    else if (run.mode == ExportMode::Pdf) savePdf(command, run, summary);
}

}  // namespace datasetCommand
