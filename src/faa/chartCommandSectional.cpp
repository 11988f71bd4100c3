// chartCommand: chart --sectional, the FAA sectional charts listed or one downloaded.
#include <filesystem>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/Launcher.h"
#include "console/Pager.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "faa/SectionalLookup.h"
#include "faa/chartCommand.h"
#include "faa/chartCommandParts.h"
#include "geo/GeoTools.h"
#include "net/ChartPages.h"
#include "platform/Folders.h"

namespace chartCommand {
namespace {

// One chart of the FAA's list, its fields taken apart.
struct SectionalChart {
    // The fields in the order of a SectionalLookup::Charts row; nextEdition may be empty.
    std::string name, edition, zipAddress, pdfAddress, nextEdition;
};

SectionalChart chartOf(const std::string& item) {
    std::vector<std::string> fields = Strings::Split(item, '|');
    // Padding to five fields gives "" for each missing one, so a short row never indexes past the
    // end; fields beyond five are dropped.
    fields.resize(5);
    return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

// The form of the file: the PDF, or with --geotiff the GeoTIFF zip.
struct Format {
    std::string extension, kind, sizeNote, marker;
};

Format formatFor(const ParsedCommand& command) {
    // The marker is the text that SaveTo requires at the start of the file: "PK" for a zip
    // archive, "%PDF" for a PDF.
    if (command.Has("geotiff")) return {".zip", "GeoTIFF zip", "GeoTIFF zip, about 80 MB", "PK"};
    return {".pdf", "PDF", "PDF, about 170 MB", "%PDF"};
}

void listCharts(const std::vector<std::string>& items) {
    std::vector<std::string> rows;
    for (const std::string& item : items) {
        const SectionalChart chart = chartOf(item);
        rows.push_back(TextUtil::Row(chart.name, chart.edition, chart.nextEdition));
    }
    TextUtil::PrintTable(TextUtil::Row("SECTIONAL", "EDITION", "NEXT EDITION"), rows, "LLL");
    ConsoleOut::WriteLine("Get one with chart --sectional NAME, or the one that covers a place with chart --sectional "
                          "KTRI.");
}

// The charts whose name is the wanted one (that one alone) or begins with it.
std::vector<SectionalChart> candidatesByName(const std::vector<std::string>& items, const std::string& text) {
    // Underscores become blanks so that a name of two words can be typed as one argument: "a_b"
    // looks for "a b".
    const std::string wanted = Strings::ReplaceAll(Strings::ToLower(text), "_", " ");
    std::vector<SectionalChart> candidates;
    for (const std::string& item : items) {
        const SectionalChart chart = chartOf(item);
        const std::string name = Strings::ToLower(chart.name);
        // An exact name wins at once, even when other names begin with it.
        if (name == wanted) return {chart};
        // Prefix matches are gathered only until an exact name turns up; the caller treats more
        // than one as ambiguous.
        if (name.starts_with(wanted)) candidates.push_back(chart);
    }
    return candidates;
}

// Chooses by place; false after a message. others names the other charts that cover it.
bool chooseByPlace(const std::vector<std::string>& items, const std::string& text, SectionalChart& chosen,
                   std::string& others, std::string& label) {
    double lat = 0, lon = 0;
    // This is reached only when no name matched; resolving the place fills label, and a non-empty
    // label later adds the line naming the chart.
    if (!GeoTools::ResolvePoint(text, lat, lon, label)) {
        ShellFormat::Warn(
            "'" + text +
            "' is neither the name of a sectional chart nor a place that was found. See chart --sectional for the "
            "names.");
        return false;
    }
    const std::vector<std::string> covering = SectionalLookup::Covering(lat, lon);
    if (covering.empty()) {
        ShellFormat::Warn(
            Strings::ToUpper(text) +
            " is outside the sectional charts of the lower 48 states that this program knows the areas of. Name the "
            "chart instead (chart --sectional lists them).");
        return false;
    }
    bool found = false;
    std::vector<std::string> otherNames;
    // The outer loop keeps the order of Covering, nearest centre first, so the first covering
    // chart that the FAA lists is chosen and each later one goes to others; covering charts the
    // FAA does not list are skipped.
    for (const std::string& name : covering) {
        for (const std::string& item : items) {
            const SectionalChart chart = chartOf(item);
            if (!Strings::EqualsNoCase(chart.name, name)) continue;
            if (!found) {
                chosen = chart;
                found = true;
            } else {
                otherNames.push_back(name);
            }
        }
    }
    if (!found) {
        // Only the nearest covering chart is named, although none of the covering charts is
        // listed.
        ShellFormat::Warn("The FAA does not list the " + covering.front() + " sectional now.");
        return false;
    }
    others = Strings::Join(otherNames, ", ");
    return true;
}

std::string editionText(const SectionalChart& chart) {
    std::string text = "edition " + chart.edition;
    if (!chart.nextEdition.empty()) text += ", next edition " + chart.nextEdition;
    return text;
}

// "Atlanta sectional 2026-11-27.pdf": the edition date turned round to year-month-day.
std::string fileNameFor(const SectionalChart& chart, const Format& format) {
    const std::vector<std::string> parts = Strings::Split(chart.edition, '-');
    // An edition of three dash-separated parts, month-day-year, is reordered: "11-27-2026" becomes
    // "2026-11-27". Any other shape is kept as it stands.
    const std::string date = parts.size() == 3 ? parts[2] + "-" + parts[0] + "-" + parts[1] : chart.edition;
    return chart.name + " sectional " + date + format.extension;
}

bool printOnlyRun(const ParsedCommand& command) {
    // A print-only run shows the address and downloads nothing: with --print, while output is
    // captured, or during a dataset run.
    return command.Has("print") || ConsoleOut::IsCapturing() || RunFlags::RunningDataset;
}

// The chart's file in Documents/Sectionals, the folder made when missing; "" after a message.
std::string targetFile(const std::string& fileName) {
    try {
        const std::string folder = SectionalsFolder();
        if (folder.empty()) throw std::runtime_error("There is no Documents folder.");
        Cancel::WillCreate(folder);
        std::filesystem::create_directories(folder);
        return Folders::Join(folder, fileName);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::filesystem::filesystem_error& fault) {
        // Said in the program's words: the library's own names its call.
        ShellFormat::Warn(TextFiles::NotSavedMessage("Could not make the Sectionals folder", fault.path1().string(),
                                                     fault.code().message()));
        return "";
    } catch (const std::exception& fault) {
        ShellFormat::Warn("The Sectionals folder could not be made: " + std::string(fault.what()));
        return "";
    }
}

// Every other file in the folder whose name starts with "<chart> sectional " counts as earlier,
// whatever its date or format. Only the current file is left out, by its exact name.
void reportEarlierEditions(const std::string& file, const SectionalChart& chart) {
    const std::filesystem::path path(file);
    const std::string prefix = chart.name + " sectional ";
    std::vector<std::string> earlier;
    try {
        for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix) && name != path.filename().string()) earlier.push_back(name);
        }
    } catch (const std::filesystem::filesystem_error& fault) {
        // A folder that cannot be listed may well hold expired editions: not
        // saying so would read as holding none.
        ShellFormat::Warn("The folder '" + path.parent_path().string() +
                          "' could not be checked for earlier editions of this chart: " + fault.code().message() +
                          ".");
        return;
    }
    if (!earlier.empty())
        ShellFormat::Warn("Earlier edition(s) of this chart are still in the folder and have expired: " +
                          Strings::Join(earlier, ", "));
}

void openOrShow(const std::string& file, const ParsedCommand& command) {
    // The launcher cannot select a file, so the folder that holds it is opened.
    if (command.Has("folder")) {
        Launcher::OpenFile(std::filesystem::path(file).parent_path().string());
    } else if (command.Has("open")) {
        Launcher::OpenFile(file);
    }
}

}  // namespace

// Only the path is built; an empty Documents path gives "".
std::string SectionalsFolder() {
    const std::string documents = Folders::Documents();
    return documents.empty() ? "" : Folders::Join(documents, "Sectionals");
}

void DownloadSectional(const std::string& text, const ParsedCommand& command) {
    std::string error;
    const std::vector<std::string> items = SectionalLookup::Charts(error);
    // If the FAA list cannot be had, the command stops before any name or place is tried.
    if (!error.empty()) {
        ShellFormat::Warn(error);
        return;
    }
    const std::string wanted = Strings::Trim(text);
    if (wanted.empty()) {
        listCharts(items);
        return;
    }
    SectionalChart chart;
    std::string others, label;
    const std::vector<SectionalChart> candidates = candidatesByName(items, wanted);
    // An ambiguous prefix stops the command, so place lookup never runs for text that partly names
    // a chart.
    if (candidates.size() > 1) {
        std::vector<std::string> names;
        for (const SectionalChart& candidate : candidates) names.push_back(candidate.name);
        ShellFormat::Warn("'" + wanted + "' could be " + Strings::Join(names, ", ") + ". Type more of the name.");
        return;
    }
    // Place lookup runs only when no name matched.
    if (candidates.size() == 1) chart = candidates.front();
    else if (!chooseByPlace(items, wanted, chart, others, label)) return;

    const Format format = formatFor(command);
    // The extension chosen by --geotiff picks the address.
    const std::string address = format.extension == ".zip" ? chart.zipAddress : chart.pdfAddress;
    if (!label.empty()) {
        std::string line = Strings::ToUpper(wanted) + " is on the " + chart.name + " sectional.";
        if (!others.empty()) line += " It is near the edge, so the " + others + " sectional covers it too.";
        ConsoleOut::WriteLine(line);
    }
    // This check comes before the folder is made, so a print-only run creates nothing on disk.
    if (printOnlyRun(command)) {
        ConsoleOut::WriteLine(chart.name + " sectional, " + editionText(chart) + " (FAA, " + format.kind + "):");
        ConsoleOut::WriteLine("  " + address);
        // With an explicit --print the hint is left out, because the run was asked to print only.
        if (!command.Has("print")) ConsoleOut::WriteLine("Run 'chart --sectional " + text + "' at the prompt to download it.");
        return;
    }
    // What the download says of itself reaches the screen after a quit at a pause too.
    ConsoleOut::ResultLines said;
    // A download that fails leaves no empty Sectionals folder (nor Documents) behind.
    const Folders::MadeFolders made({SectionalsFolder(), Folders::Documents()});
    // targetFile makes the folder when it is missing; "" means a message has already been shown.
    const std::string file = targetFile(fileNameFor(chart, format));
    if (file.empty()) return;
    // A file with the same name, and so the same chart, edition and format, counts as already
    // downloaded; its contents are not checked.
    if (std::filesystem::exists(file)) {
        ConsoleOut::WriteLine("Already downloaded: " + file + " (the current " + editionText(chart) + ")");
    } else {
        ConsoleOut::WriteLine("Downloading the " + chart.name + " sectional (" + format.sizeNote +
                              "); this takes a few minutes ...");
        if (!SectionalLookup::SaveTo(address, file, format.marker, error)) {
            // The download never touched the file's name, so there is nothing to remove.
            ShellFormat::Warn("The sectional was not saved: " + error);
            return;
        }
        ConsoleOut::WriteLine("Saved to " + file);
    }
    // Both a fresh download and an existing file reach this point, so earlier editions are
    // reported, the file is remembered for --openlast, and the file is opened in either case.
    reportEarlierEditions(file, chart);
    ChartPages::RememberChart(file);
    // Without --folder or --open, nothing is opened.
    openOrShow(file, command);
}

}  // namespace chartCommand
