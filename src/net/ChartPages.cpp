#include "net/ChartPages.h"

#include <filesystem>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/Launcher.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "net/Services.h"
#include "platform/Folders.h"

namespace ChartPages {
namespace {

std::string field(const std::string& row, std::size_t index) {
    std::vector<std::string> fields = Strings::Split(row, '|');
    return index < fields.size() ? fields[index] : "";
}

bool printOnly(const ParsedCommand& command) {
    if (command.Has("print")) return true;
    if (command.Has("open")) return false;
    return ConsoleOut::IsCapturing() || RunFlags::RunningDataset;
}

}  // namespace

std::vector<std::string> Catalog() {
    const std::string awc = Services::AviationWeather;
    return {
        "gairmet|G-AIRMET map (Sierra, Tango and Zulu)|Aviation Weather Center|" + awc +
            "/gfa/#gairmet|airmet sierra tango zulu ifr mountain obscuration turbulence icing freezing level "
            "low-level wind shear",
    };
}

std::string FindByName(const std::vector<std::string>& rows, const std::string& text) {
    const std::string key = Strings::ToLower(Strings::Trim(text));
    if (key.empty()) return "";
    std::vector<const std::string*> beginnings;
    for (const std::string& row : rows) {
        const std::string name = field(row, 0);
        if (name == key) return row;
        if (name.starts_with(key)) beginnings.push_back(&row);
    }
    return beginnings.size() == 1 ? *beginnings.front() : "";
}

void OpenChart(const std::string& name, const ParsedCommand& command) {
    const std::string row = FindByName(Catalog(), name);
    if (!row.empty()) OpenEntry(row, command);
}

void OpenEntry(const std::string& row, const ParsedCommand& command) {
    OpenAddress(field(row, 1), field(row, 2), field(row, 3), command);
}

void OpenAddress(const std::string& title, const std::string& source, const std::string& address,
                 const ParsedCommand& command) {
    if (printOnly(command)) {
        ConsoleOut::WriteLine(title + " (" + source + "):");
        ConsoleOut::WriteLine("  " + address);
        return;
    }
    ConsoleOut::WriteLine("Opening " + title + " (" + source + ") in your web browser:");
    ConsoleOut::WriteLine("  " + address);
    try {
        RememberChart(address);
        Launcher::OpenWebPage(address);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& fault) {
        ShellFormat::PrintYellow("The web browser could not be opened: " + std::string(fault.what()) +
                                 " Copy the address above instead." + ConsoleOut::LineEnd);
    }
}

std::string LastChartFile() {
    try {
        const std::string data = Folders::ApplicationData();
        if (data.empty()) return "";
        const std::string folder = Folders::Join(data, "Quillwing");
        if (!std::filesystem::is_directory(folder)) {
            Cancel::WillCreate(folder);
            std::filesystem::create_directories(folder);
        }
        return Folders::Join(folder, "last_chart.txt");
    } catch (const std::exception&) {
        return "";
    }
}

void RememberChart(const std::string& target) {
    const std::string file = LastChartFile();
    if (file.empty()) return;
    // A chart that cannot be remembered must not disturb the command that showed it.
    std::string ignored;
    TextFiles::ReplaceWhole(file, target, ignored);
}

}  // namespace ChartPages
