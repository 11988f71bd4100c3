// The FAA terminal-procedure charts of an airport: listed, or saved as PDF
// files in a folder named for the airport.
#include <filesystem>
#include <map>
#include <optional>

#include "airports/infoCommandParts.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Cancel.h"
#include "console/RunFlags.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "faa/ChartAttachments.h"
#include "faa/DiagramLookup.h"
#include "faa/chartCommand.h"
#include "platform/Folders.h"

namespace infoCommand {

namespace {

namespace fs = std::filesystem;

bool selected(const std::string& selection, const std::string& code) {
    return selection == "*" || (" " + selection + " ").find(" " + code + " ") != std::string::npos;
}

// The characters a file name cannot hold on the systems the charts are shared with.
std::string cleanName(const std::string& name) { return Strings::ForFileName(name, "-"); }

void listCharts(const std::string& identifier, const std::vector<std::vector<std::string>>& charts) {
    ConsoleOut::WriteLine();
    ConsoleOut::WriteLine("FAA charts for " + identifier + " (" + std::to_string(charts.size()) + "):");
    std::vector<std::string> rows;
    for (const auto& chart : charts) rows.push_back(TextUtil::Row(ChartKind(chart[0]), chart[1]));
    TextUtil::PrintTable(TextUtil::Row("KIND", "CHART"), rows, "LL");
    TextUtil::WriteLineFitted("Download them with --plates, --departures, --arrivals, --minimums or --all.");
}

// The folder the airport's folder goes in: Documents (made later when
// missing, as a new account need not have one), an existing folder typed
// absolute ("~/" the home) or one in Documents; "" after a warning.
std::string baseFolder(const std::string& typed) {
    const std::string value = Folders::ExpandHome(typed);
    if (value.empty()) return Folders::Documents();
    const bool absolute = value.starts_with("/");
    const std::string base = absolute ? value : Folders::Join(Folders::Documents(), value);
    std::error_code failed;
    if (fs::is_directory(base, failed)) return base;
    // Named as looked for, "~" made whole: the reader sees which folder is missing.
    ShellFormat::WarnThenLineEnd("The folder '" + base + "' does not exist. Nothing was saved.");
    return "";
}

// The folder the charts go into; "" after a warning.
std::string chartFolder(const std::string& identifier, const ParsedCommand& command) {
    const std::string base = baseFolder(command.Value("output", ""));
    if (base.empty()) return "";
    // The identifier names a folder: it must not climb out of the base folder.
    const std::string name = cleanName(identifier);
    if (name.empty() || name == "." || name == "..") {
        ShellFormat::WarnThenLineEnd("The folder for the charts could not be made: '" + identifier +
                                     "' cannot name a folder.");
        return "";
    }
    return Folders::Join(base, name);
}

// Makes the charts' folder, and the folder it goes in, when missing; false after a warning.
bool makeChartFolder(const std::string& folder) {
    try {
        const std::string base = fs::path(folder).parent_path().string();
        Cancel::WillCreate(base);
        fs::create_directories(base);
        Cancel::WillCreate(folder);
        if (!fs::exists(folder)) fs::create_directory(folder);
    } catch (const fs::filesystem_error& failure) {
        ShellFormat::WarnThenLineEnd(
            TextFiles::NotSavedMessage("Could not make the folder for the charts", folder, failure.code().message()));
        return false;
    }
    return true;
}

void saveCharts(const std::string& identifier, const std::vector<std::vector<std::string>>& charts,
                const ParsedCommand& command) {
    const std::string folder = chartFolder(identifier, command);
    if (folder.empty()) return;
    // Downloads that save no chart leave no empty folder behind.
    const Folders::MadeFolders made({folder, fs::path(folder).parent_path().string()});
    if (!makeChartFolder(folder)) return;
    const std::string count = std::to_string(charts.size());
    ConsoleOut::WriteLine();
    ConsoleOut::WriteLine("Downloading " + count + " FAA chart(s) for " + identifier + " ...");
    std::map<std::string, bool> given;
    int saved = 0;
    for (const auto& chart : charts) {
        const std::string stem = cleanName(identifier) + " " + cleanName(chart[0]) + " " + cleanName(chart[1]);
        std::string base = stem;
        for (int n = 2; given.contains(Strings::ToLower(base)); ++n) base = stem + " (" + std::to_string(n) + ")";
        given[Strings::ToLower(base)] = true;
        std::string error;
        bool ok = false;
        try {
            Cancel::Check();
            ok = DiagramLookup::SaveTo(chart[2], Folders::Join(folder, base + ".pdf"), error);
        } catch (const CancelledException& cancelled) {
            Cancel::Rethrow(cancelled);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        if (ok)
            ++saved;
        else
            ShellFormat::WarnThenLineEnd(chart[1] + " was not saved: " + error);
    }
    ConsoleOut::WriteLine(std::to_string(saved) + " of " + count + " chart(s) saved in " + folder);
}

// Queues the charts for the end of the PDF, saying each that fails; the number queued.
int queueCharts(const std::string& identifier, const std::vector<std::vector<std::string>>& charts) {
    int added = 0;
    for (const auto& chart : charts) {
        const std::string upper = Strings::ToUpper(chart[1]);
        // Minimums documents cover many airports; only this one's pages are kept.
        const bool manyAirports = Strings::ToUpper(chart[0]) == "MIN" &&
                                  (upper.find("TAKEOFF") != std::string::npos || upper.find("ALTERNATE") != std::string::npos);
        std::string error;
        if (ChartAttachments::AddAttachment(chart[1], chart[2], error, ChartKind(chart[0]),
                                            manyAirports ? PrintedCode(identifier) : ""))
            ++added;
        else
            ShellFormat::WarnThenLineEnd(chart[1] + " was not added: " + error);
    }
    return added;
}

// While a PDF is being made the charts go to its end instead of a folder; the
// whole list goes along so that charts a queued chart refers to can follow.
void attachCharts(const std::string& identifier, const std::vector<std::string>& items,
                  const std::vector<std::vector<std::string>>& charts) {
    const std::string count = std::to_string(charts.size());
    ConsoleOut::WriteLine();
    ConsoleOut::WriteLine("Adding " + count + " FAA chart(s) for " + identifier + " to the PDF ...");
    ChartAttachments::SetCatalog(items);
    int added = 0;
    // Without a folder for the chart files every chart fails alike: said once, not for each.
    if (ChartAttachments::AttachmentFolder().empty())
        ShellFormat::WarnThenLineEnd(std::string("The charts were not added: ") + ChartAttachments::NoTemporaryFolder);
    else
        added = queueCharts(identifier, charts);
    ConsoleOut::WriteLine(std::to_string(added) + " of " + count + " chart(s) added at the end of the PDF.");
}

}  // namespace

std::string ChartCodes(const ParsedCommand& command) {
    if (command.Has("all")) return "*";
    std::vector<std::string> codes;
    if (command.Has("plates")) codes.push_back("IAP");
    if (command.Has("departures")) codes.insert(codes.end(), {"DP", "ODP"});
    if (command.Has("arrivals")) codes.push_back("STAR");
    if (command.Has("minimums")) codes.push_back("MIN");
    return Strings::Join(codes, " ");
}

std::string ChartKind(const std::string& code) {
    static const std::map<std::string, std::string> labels = {
        {"APD", "Airport diagram"}, {"IAP", "Approach"}, {"DP", "Departure"}, {"ODP", "Obstacle departure"},
        {"STAR", "Arrival"},        {"MIN", "Minimums"}, {"HOT", "Hot spots"}, {"LAH", "Land and hold short"},
    };
    const auto found = labels.find(Strings::ToUpper(code));
    return found == labels.end() ? code : found->second;
}

std::string PrintedCode(const std::string& identifier) {
    std::string code = Strings::ToUpper(Strings::Trim(identifier));
    if (code.size() == 4 && code[0] == 'K') code.erase(0, 1);
    return code;
}

void DownloadCharts(const std::string& identifier, const ParsedCommand& command) {
    const std::string selection = ChartCodes(command);
    // Charts asked for are saved, or added to a PDF: what that says of itself
    // reaches the screen after a quit at a pause too. A listing is only shown.
    std::optional<ConsoleOut::ResultLines> said;
    if (!selection.empty()) said.emplace();
    std::string error;
    const std::vector<std::string> items = DiagramLookup::Listing(identifier, error);
    if (!error.empty()) {
        ShellFormat::WarnThenLineEnd(error);
        return;
    }
    std::vector<std::vector<std::string>> charts;
    for (const std::string& item : items) {
        // The address never holds "|", so a "|" in a chart's name stays in the name.
        const std::size_t first = item.find('|'), last = item.rfind('|');
        if (first == std::string::npos || first == last) continue;
        std::vector<std::string> fields = {item.substr(0, first), item.substr(first + 1, last - first - 1),
                                           item.substr(last + 1)};
        if (selection.empty() || selected(selection, fields[0])) charts.push_back(fields);
    }
    if (charts.empty()) {
        ConsoleOut::WriteLine(identifier + " has no charts of the kind asked for. Use 'info " + identifier +
                              " --charts' to see what is available.");
        return;
    }
    const std::string cycleLine = DiagramLookup::CycleLine();
    if (!cycleLine.empty()) TextUtil::WriteLineFitted(cycleLine);
    if (selection.empty())
        listCharts(identifier, charts);
    else if (RunFlags::CollectAttachments)
        attachCharts(identifier, items, charts);
    else
        saveCharts(identifier, charts, command);
}

void ShowCharts(const std::string& identifier, const ParsedCommand& command) {
    if (!ChartCodes(command).empty() || command.Has("charts")) DownloadCharts(identifier, command);
    if (command.Has("diagram")) {
        ConsoleOut::WriteLine();
        chartCommand::OpenDiagram(identifier, command);
    }
}

}  // namespace infoCommand
