/*
 * Prints one of the about command's three outputs: the version line, the about page with its data
 * sources, or the newest notes of the fault log. About chooses by option, --version before --log,
 * and the page otherwise. ShowLog reads the whole log file, notesOf splits that text into notes,
 * and only the last five are printed. Any failure while reading ends in one warning that names the
 * exception's class.
 */
#include "app/aboutCommand.h"

#include <filesystem>
#include <vector>

#include "console/FaultReport.h"
#include "command/ParsedCommand.h"
#include "app/Quillwing.h"
#include "app/aboutCommandParts.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "net/Services.h"

namespace aboutCommand {
namespace {

using Services::HostOf;

void showPage() {
    App().PrintLogo(true);
    // Broken at a blank in a window narrower than the line, as every sentence is.
    TextUtil::WriteLineFitted("Quillwing is an app for pilots who dig the command line.");
    ConsoleOut::WriteLine("");
    ShellFormat::WarnThenLineEnd(
        "This software is in alpha development. Features may change or break, and some output may be wrong.");
    ConsoleOut::WriteLine("");
    TextUtil::Heading("DATA FROM");
    // The terms and the definitions are parallel lists: the n-th term heads the n-th definition,
    // so both must keep the same length and order.
    std::vector<std::string> terms = {"Aviation Weather Center", "NOAA GFS model", "FAA", "OurAirports",
                                      HostOf(Services::TimeApi) + ", Open-Meteo", "NWS, NOAA, FAA", "FAA, NOAA"};
    std::vector<std::string> definitions = {
        "METARs, TAFs, pilot reports, SIGMETs, AIRMETs, advisories and forecast discussions; the lists of "
        "stations, airports, navaids, fixes, features and obstacles (" +
            HostOf(Services::AviationWeather) + ")",
        "Winds and temperatures aloft, by way of Open-Meteo (" + HostOf(Services::OpenMeteo) + ", CC BY 4.0)",
        "Airport details and frequencies (28-day NASR data, " + HostOf(Services::Nfdc) +
            "); approach plates, airport diagrams, procedures and sectional charts (" + HostOf(Services::AeroNav) +
            "); airspace classes",
        "More airport frequencies, added to the FAA's list (" + HostOf(Services::AirportFrequencies) + ")",
        "The time zone of a position",
        "The charts, maps and weather cameras that the chart command opens in your browser",
        "The abbreviations list",
    };
    TextUtil::PrintDefinitions(terms, definitions);
    ConsoleOut::WriteLine("");
    TextUtil::Heading("SOFTWARE");
    TextUtil::PrintWrapped("  Magnetic variation: World Magnetic Model 2025 (NOAA / British Geological Survey).");
    ConsoleOut::WriteLine("");
    TextUtil::PrintWrapped(
        "See 'terms' for the terms of use, 'about --log' for notes on errors, and 'about --version' for the "
        "version only.");
}

// The notes of the log in file order: a line that begins with a blank
// belongs to the note under way, any other line starts a new note.
std::vector<std::string> notesOf(const std::string& text) {
    std::vector<std::string> notes;
    std::string current;  // the note under way; "" before the first
    // CR LF and a lone CR are line ends too.
    for (const std::string& line : Strings::Lines(text)) {
        // Blank lines are skipped, so they neither end a note nor show inside one; an indented
        // line after a blank still joins the note before it.
        if (line.empty()) continue;
        // An indented line before any note has nothing to join, so it starts a note of its own,
        // indent and all.
        if (line[0] == ' ' && !current.empty()) {
            current += ConsoleOut::LineEnd + line;
            continue;
        }
        if (!current.empty()) notes.push_back(current);
        current = line;
    }
    // The last note has no later line to push it, so it is added after the loop.
    if (!current.empty()) notes.push_back(current);
    return notes;
}

std::string readWhole(const std::string& path) {
    std::string text;
    // A failed read is turned into a filesystem_error, so that ShowLog's catch reports it like any
    // other failure.
    if (!TextFiles::ReadWhole(path, text))
        throw std::filesystem::filesystem_error("cannot open the file", path,
                                                std::make_error_code(std::errc::io_error));
    return text;
}

}  // namespace

void About(ParsedCommand& command) {
    if (command.Has("version")) ConsoleOut::WriteLine("Quillwing " + App().CurrentAppVersion());
    else if (command.Has("log")) ShowLog();
    else showPage();
}

void ShowLog() {
    try {
        std::string path = FaultReport::LogPath();
        // A missing log is not an error: nothing has been recorded yet.
        if (!std::filesystem::exists(path)) {
            ConsoleOut::WriteLine("No errors have been recorded.");
            return;
        }
        std::vector<std::string> notes = notesOf(readWhole(path));
        std::size_t total = notes.size();
        // With 8 notes, first is 3 and notes 3 to 7 are shown as 'the last 5 of 8'; with 3 notes,
        // first is 0 and all three are shown.
        std::size_t first = total > 5 ? total - 5 : 0;
        ConsoleOut::WriteLine("Showing the last " + std::to_string(total - first) + " of " + std::to_string(total) +
                              " notes in " + std::filesystem::absolute(path).string());
        for (std::size_t i = first; i < total; ++i) {
            ConsoleOut::WriteLine("");
            ConsoleOut::WriteLine(notes[i]);
        }
    } catch (...) {
        ShellFormat::WarnThenLineEnd("The error log could not be read (" +
                                     FaultReport::ClassName(std::current_exception()) + ").");
    }
}

}  // namespace aboutCommand
