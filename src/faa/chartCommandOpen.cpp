// chartCommand: the last chart shown (chart --openlast) and airport diagrams (chart --diagram).
#include <filesystem>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/Launcher.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "faa/ChartAttachments.h"
#include "faa/DiagramLookup.h"
#include "faa/chartCommand.h"
#include "faa/chartCommandParts.h"
#include "net/ChartPages.h"

namespace chartCommand {
namespace {

// The chart remembered last, "" for none; failure says why its record may be
// there but could not be checked or read (or holds no path), which tells
// nothing of the charts opened.
std::string rememberedTarget(std::string& failure) {
    const std::string file = ChartPages::LastChartFile();
    if (file.empty()) return "";
    std::string problem;
    const std::filesystem::file_type type = TextFiles::TypeAt(file, problem);
    if (type == std::filesystem::file_type::not_found) return "";
    if (!problem.empty()) {
        failure = "The record of the last chart, '" + file + "', could not be checked: " + problem + ".";
        return "";
    }
    std::string text;
    if (!TextFiles::ReadRecord(file, text)) failure = "The record of the last chart, '" + file + "', could not be read.";
    return text;
}

// The record may have been written by anyone: it is shown as an answer is,
// so that no control of its own can retitle or clear the screen.
std::string shown(const std::string& target) { return Strings::ForScreen(target); }

bool countsAsWebAddress(const std::string& target) { return Strings::StartsWithNoCase(target, "http"); }

// Only a real web address reaches the browser: a record that merely begins
// "http" may have been written by anyone.
bool isWebAddress(const std::string& target) {
    return Strings::StartsWithNoCase(target, "https://") || Strings::StartsWithNoCase(target, "http://");
}

void openTarget(const std::string& target) {
    ConsoleOut::WriteLine("Opening " + shown(target));
    try {
        Launcher::OpenWebPage(target);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& fault) {
        ShellFormat::Warn("It could not be opened: " + std::string(fault.what()));
    }
}

// Shows the chart file in its folder: the launcher opens the folder.
void showInFolder(const std::string& file) {
    ConsoleOut::WriteLine("Showing " + shown(file));
    try {
        Launcher::OpenWebPage(std::filesystem::path(file).parent_path().string());
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& fault) {
        ShellFormat::Warn("It could not be shown: " + std::string(fault.what()));
    }
}

}  // namespace

void OpenLastChart(const ParsedCommand& command) {
    std::string failure;
    const std::string target = rememberedTarget(failure);
    if (!failure.empty() || target.empty()) {
        ShellFormat::Warn(failure.empty() ? "No chart has been opened yet." : failure);
        return;
    }
    if (countsAsWebAddress(target)) {
        if (command.Has("folder")) {
            ShellFormat::Warn("The last chart was opened in the browser, so it has no folder: " + shown(target));
            return;
        }
        if (!isWebAddress(target)) {
            ShellFormat::Warn("The last chart is not a web address, so it is not opened: " + shown(target));
            return;
        }
        openTarget(target);
        return;
    }
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(target, error);
    std::string problem = error ? error.message() : "";
    // A chart that may well be there is never said gone.
    if (problem.empty() && TextFiles::TypeAt(file, problem) == std::filesystem::file_type::regular) {
        if (command.Has("folder")) showInFolder(file.string());
        else openTarget(file.string());
    } else if (problem.empty()) {
        ShellFormat::Warn("The last chart is not there any more: " + shown(target));
    } else {
        ShellFormat::Warn("The last chart, '" + shown(target) + "', could not be checked: " + problem + ".");
    }
}

void OpenDiagram(const std::string& airport, const ParsedCommand& command) {
    std::string address, error;
    if (!DiagramLookup::Find(airport, address, error)) {
        ShellFormat::Warn(error);
        return;
    }
    const std::string title = Strings::ToUpper(Strings::Trim(airport)) + " airport diagram";
    const std::string cycleLine = DiagramLookup::CycleLine();
    if (!cycleLine.empty()) TextUtil::WriteLineFitted(cycleLine);
    if (RunFlags::CollectAttachments) {
        std::string attachError;
        if (ChartAttachments::AddAttachment(title, address, attachError, "", "")) {
            ConsoleOut::WriteLine(title + " (FAA): added at the end of the PDF.");
            ConsoleOut::WriteLine("  " + address);
            return;
        }
        ShellFormat::Warn("The " + title + " could not be added to the PDF: " + attachError);
    }
    ChartPages::OpenAddress(title, "FAA", address, command);
}

}  // namespace chartCommand
