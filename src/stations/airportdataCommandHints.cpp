// airportdataCommand: the hints at start-up about a missing or old station list.

#include <chrono>
#include <filesystem>

#include "console/StationTable.h"
#include "common/AppDatabase.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "platform/Clock.h"
#include "stations/airportdataCommand.h"
#include "stations/airportdataCommandParts.h"

namespace airportdataCommand {
namespace {

// A station list older than this many days earns a hint at start-up.
constexpr std::int64_t oldListDays = 180;

// The file's age in whole days, measured on the program's wall clock.
std::int64_t ageInDays(const std::string& path) {
    auto modified = std::filesystem::last_write_time(path);
    auto modifiedSystem = std::chrono::file_clock::to_sys(modified);
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::Now() - modifiedSystem).count();
    return seconds / 86400;
}

}  // namespace

void StartupHints() {
    if (!AppDatabase::Connection().IsOpen()) return;
    try {
        std::int64_t rows = StationTable::StationCount();
        std::string path = StationListPath();
        bool listPresent = std::filesystem::exists(path);
        bool hinted = false;
        if (rows == 0) {
            ShellFormat::WarnThenLineEnd(
                listPresent ? "No stations are loaded, so metar, taf, find and station lookups cannot check "
                              "identifiers. Load the U.S. stations with 'airportdata --load US'."
                            : "No stations are loaded, so metar, taf, find and station lookups cannot check "
                              "identifiers. First get the list with 'airportdata --download', then use "
                              "'airportdata --load US'.");
            hinted = true;
        } else if (listPresent) {
            std::int64_t days = ageInDays(path);
            if (days > oldListDays) {
                const std::int64_t months = (days + 15) / 30;
                ShellFormat::PrintGray("The station list on this computer is about " + std::to_string(months) +
                                       " months old. 'airportdata --download' gets the current list; "
                                       "'airportdata --load US' then reloads it.");
                ConsoleOut::WriteLine();
                hinted = true;
            }
        }
        if (hinted) ConsoleOut::WriteLineToScreen("");
    } catch (...) {
        // A hint is a courtesy: whatever stops it must not stop the start-up.
    }
}

}  // namespace airportdataCommand
