#include "export/exportCommand.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "command/CommandRegistry.h"
#include "command/ManualAccess.h"
#include "command/NestedRun.h"
#include "common/PackedBlocks.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "common/Version.h"
#include "console/Cancel.h"
#include "console/CaptureScope.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"
#include "console/ShellFormat.h"
#include "export/OutputPDF.h"
#include "export/exportCommandParts.h"
#include "faa/ChartAttachments.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace exportCommand {
namespace {

// One export: the line it runs and what the run left to save.
struct Export {
    bool pdf = false;
    bool dataset = false;
    std::string line;
    std::string prefix;
    // What the run printed: with its colours for a PDF, without them for a
    // text file; held in packed blocks, as it may be megabytes.
    PackedBlocks output;
    bool noticed = false;
    // The lines of a PDF's output counted as they are printed: past the
    // pages a PDF may have, the output is let go and no more of it is kept.
    OutputPDF::ShownLines shown;

    bool PastPageBound() const { return shown.FewestPages() > OutputPDF::MaxPages; }
};

// The command's words joined again as a line; "--pdf" among them is the export's own option.
void rebuildLine(const std::vector<std::string>& words, Export& run) {
    const bool datasetLine = CommandRegistry::Canonical(words[0]) == "dataset";
    std::vector<std::string> kept;
    for (const std::string& word : words) {
        if (Strings::ToLower(word) == "--pdf") {
            if (datasetLine) run.dataset = true;
            else {
                run.pdf = true;
                continue;
            }
        }
        kept.push_back(word.find(' ') != std::string::npos ? "\"" + word + "\"" : word);
    }
    run.line = Strings::Join(kept, " ");
}

std::string prefixOf(const std::vector<std::string>& words) {
    const std::string word = CommandRegistry::Canonical(words[0]);
    if (word == "route" && words.size() >= 3 && Strings::ToLower(words[1]) == "show") {
        const std::string route = RouteNameForFile(words);
        if (!route.empty()) return "route_" + route + "_";
    }
    return word + "_";
}

// Runs the line inside one capture that still shows everything; a fault of
// the command goes on with the capture closed and the flags down.
void runCaptured(Export& run) {
    const std::int64_t noticesBefore = ShellFormat::NoticeCount;
    ShellFormat::NoticeLog.clear();
    ScopedValue logging(ShellFormat::LogNotices, true);
    {
        ScopedValue collecting(RunFlags::CollectAttachments, run.pdf);
        // A text file needs no colours: an output of megabytes is held without them.
        ConsoleOut::CaptureScope capture(false, !run.pdf);
        if (run.pdf)
            ConsoleOut::WatchCapture([&run](std::string_view text) {
                run.shown.Add(text);
                return !run.PastPageBound();
            });
        NestedRun::Interpret(run.line);
        run.output = capture.TakeBlocks();
    }
    run.noticed = ShellFormat::NoticeCount > noticesBefore;
}

// False after saying why the run leaves nothing to save.
bool worthSaving(const Export& run) {
    if (run.noticed && OnlyNotices(run.output, ShellFormat::NoticeLog)) {
        ShellFormat::Warn("The command printed only a problem message, so no file was written.");
        return false;
    }
    bool shown = false;
    run.output.ForEachBlock([&](std::string_view block) { shown = shown || ConsoleOut::NextShown(block, 0) < block.size(); });
    if (!shown) {
        ShellFormat::Warn("The command produced no output, so no file was written.");
        return false;
    }
    return true;
}

void saveText(const ParsedCommand& command, const PackedBlocks& text, const std::string& prefix,
              const TargetNaming& naming, bool noticed) {
    const bool appending = command.Has("append");
    std::optional<std::string> file = Target(command, prefix, "", naming);
    if (!file || !ConfirmReplace(file, command, appending)) return;
    // A folder the system cannot look at is no missing one: the failure is said.
    if (!CheckFolder(*file, "The folder for the file could not be checked. Nothing was saved.")) return;
    Cancel::Check();
    if (!WriteTextFile(*file, text, command, appending) || !noticed) return;
    const bool unknownOption = text.Contains("Unknown option");
    std::string note = "The command reported a problem or a warning; it is in the file too.";
    if (unknownOption)
        note += " Options of the exported command go after its name, and -o FILE goes before it: export -o FILE "
                "COMMAND ...";
    ShellFormat::Warn(note);
}

void savePdf(const ParsedCommand& command, Export& run) {
    TargetNaming naming{FacilityOf(command.Args), ""};
    if (ChartAttachments::HasAttachments()) naming.CombinedName = DescribeCombined(command.Args);
    std::optional<std::string> file = Target(command, run.prefix, ".pdf", naming);
    if (!file || !ConfirmReplace(file, command, false)) return;
    if (!CheckFolder(*file, "The folder for the PDF could not be checked. Nothing was saved.")) return;
    Cancel::WillCreate(*file);
    std::vector<PackedBlocks> texts;
    texts.push_back(std::move(run.output));
    Cancel::Check();
    if (!OutputPDF::Generate(*file, run.line, "Command output", {OutputPDF::RunLine()}, {""}, std::move(texts)))
        return;
    SaySaved(*file, command);
    if (run.noticed) ShellFormat::Warn("The command reported a problem or a warning; it is in the PDF too.");
}

void saveManualPdf(const ParsedCommand& command) {
    std::optional<std::string> file = Target(command, "manual_", ".pdf", {});
    if (!file || !ConfirmReplace(file, command, false)) return;
    Cancel::WillCreate(*file);
    Cancel::Check();
    if (!ManualAccess::GenerateManualPdf(*file)) return;
    SaySaved(*file, command);
}

// False after the refusal of a line that cannot be exported.
bool checkLine(const ParsedCommand& command, const Export& run) {
    if (run.pdf && command.Has("append")) {
        ShellFormat::Warn("A PDF cannot be appended to. Leave out --append.");
        return false;
    }
    const std::string& word = command.Args[0];
    if (CommandRegistry::Canonical(word) == "export") {
        ShellFormat::Warn("export cannot be used with itself.");
        return false;
    }
    if (!CommandRegistry::IsKnown(word)) {
        ShellFormat::Warn("Command '" + word + "' not recognized. Use 'help' to see available commands.");
        return false;
    }
    return true;
}

// A name that no output could be saved under is refused before the command
// fetches and prints anything.
bool givenTargetUsable(const ParsedCommand& command, bool pdf) {
    const std::string problem =
        GivenTargetProblem(command.Value("output", ""), pdf ? ".pdf" : "", FacilityOf(command.Args));
    if (!problem.empty()) ShellFormat::Warn(problem);
    return problem.empty();
}

// The live examples run on copies of the user's data in a scratch folder of
// the temporary folder: without one, none can run and the manual is not made.
bool roomForLiveExamples() {
    if (!RunFlags::LiveExamples || !TextFiles::TemporaryFile(Folders::Temporary(), "probe").Path().empty()) return true;
    ShellFormat::Warn("No temporary folder is available. Nothing was saved.");
    return false;
}

}  // namespace

void InterpretExportCommand(ParsedCommand& command) {
    RunFlags::LiveExamples = command.Has("live");
    if (command.Has("openlast")) {
        OpenLastExport(command);
        return;
    }
    // All that export says of itself is about its file, and reaches the screen
    // after a quit at a pause too (a step of a dataset run); the output of the
    // command it runs shows as captured, past the pager.
    std::optional<ConsoleOut::ResultLines> said(std::in_place);
    Export run;
    run.pdf = command.Has("pdf");
    if (run.pdf && command.Has("append")) {
        ShellFormat::Warn("A PDF cannot be appended to. Leave out --append.");
        return;
    }
    if (command.Has("man")) {
        if (!command.Args.empty())
            ShellFormat::Warn("Use either --man or a command to export, not both. See 'man export'.");
        else if (!givenTargetUsable(command, run.pdf) || !roomForLiveExamples()) return;
        else if (run.pdf) saveManualPdf(command);
        else saveText(command, PackedBlocks::Of(AllManPages()), "manual_", {}, false);
        return;
    }
    if (command.Args.empty()) {
        ShellFormat::Warn(
            "Nothing to export. Usage: export [-o FILE] [--pdf] COMMAND [ARGUMENTS], or export --man. See 'man "
            "export'.");
        return;
    }
    rebuildLine(command.Args, run);
    if (run.dataset) {
        // A dataset run given --pdf makes its own PDF, and shows its steps as any run does.
        said.reset();
        NestedRun::Interpret(run.line);
        return;
    }
    const MadeFolders made(FacilityOf(command.Args));
    if (!checkLine(command, run) || !givenTargetUsable(command, run.pdf)) return;
    run.prefix = prefixOf(command.Args);
    // The charts a PDF's command queues, kept for the PDF until the export ends.
    ChartAttachments::Queue charts;
    ChartAttachments::Collecting collecting(charts);
    runCaptured(run);
    if (run.pdf && run.PastPageBound()) {
        ShellFormat::Warn(OutputPDF::TooManyPages(run.shown.FewestPages(), true, OutputPDF::LeaveOutPdf));
        return;
    }
    if (!worthSaving(run)) return;
    if (run.pdf) savePdf(command, run);
    else saveText(command, run.output, run.prefix, {FacilityOf(command.Args), ""}, run.noticed);
}

std::string AllManPages() {
    std::vector<std::string> names = CommandRegistry::CommandNames();
    std::vector<std::string> lines = {
        "QUILLWING - MANUAL PAGES",
        "Version " + Version::CurrentAppVersion() + ", generated " + Clock::LocalDateTimeText() + " (local time)", "",
        "Commands: " + Strings::Join(names, ", ")};
    ScopedValue progress(RunFlags::ShowProgress, RunFlags::LiveExamples);
    if (RunFlags::LiveExamples) {
        ShellFormat::PrintGray("Running the examples of every command to show their output; this takes a few minutes.");
        ConsoleOut::WriteLine();
    }
    for (const std::string& name : names) {
        Cancel::Check();
        lines.push_back(std::string(72, '-'));
        lines.push_back(ConsoleOut::StripColors(ManualAccess::ManPageWithOutputs(name)));
    }
    return Strings::Join(lines, ConsoleOut::LineEnd) + ConsoleOut::LineEnd;
}

bool OnlyNotices(const PackedBlocks& output, const std::string& notices) {
    // Character by character and block by block, as an output of megabytes is not copied to be compared.
    std::size_t notice = ConsoleOut::NextShown(notices, 0);
    bool any = false, same = true;
    output.ForEachBlock([&](std::string_view block) {
        for (std::size_t out = ConsoleOut::NextShown(block, 0); same && out < block.size();
             out = ConsoleOut::NextShown(block, out + 1)) {
            any = true;
            same = notice < notices.size() && block[out] == notices[notice];
            notice = ConsoleOut::NextShown(notices, notice + 1);
        }
    });
    return any && same && notice == notices.size();
}

bool CheckFolder(const std::string& file, const std::string& uncheckable) {
    const std::string missing = "The folder for '" + file + "' does not exist. Nothing was saved.";
    try {
        const fs::path folder = fs::path(file).parent_path();
        if (!folder.empty() && fs::is_directory(folder)) return true;
        ShellFormat::Warn(missing);
    } catch (const std::exception&) {
        ShellFormat::Warn(uncheckable);
    }
    return false;
}

bool WriteTextFile(const std::string& file, const PackedBlocks& text, const ParsedCommand& command, bool appending) {
    std::string error;
    TextFiles::Kept kept = TextFiles::Kept::Nothing;
    bool written = false;
    // Added at the end without reading the file, which may be of any size. A
    // file the append makes appears whole or not at all, so no key can cancel
    // it once it is there; nothing is noted for removal, as another save may
    // have made the file first and this text then went at its end.
    if (appending) written = TextFiles::AppendOrCreate(file, text, error, kept);
    else {
        Cancel::WillCreate(file);
        // Written beside the target and renamed over it, so a failure never leaves half a file.
        written = TextFiles::ReplaceWhole(file, text, error);
    }
    if (!written) {
        ShellFormat::Warn(TextFiles::NotSavedMessage("Could not write the file", file, error, kept));
        return false;
    }
    SaySaved(file, command);
    return true;
}

}  // namespace exportCommand
