// The airportdata command: its checks and questions, the one action it runs,
// the removals and the list of loaded countries.
#include "stations/airportdataCommand.h"
#include "stations/airportdataCommandParts.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "common/AppDatabase.h"
#include "command/ParsedCommand.h"
#include "console/StationTable.h"
#include "common/Regex.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/Busy.h"
#include "console/Confirmation.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"

namespace airportdataCommand {
namespace {

// The codes of countryList in order.
std::vector<std::string> codesOf(const std::string& codes) {
    // Trims first so the blank that ends each code in countryList ("US CA ") gives no trailing
    // piece; any empty piece left is skipped, so "US CA " yields US, then CA.
    std::vector<std::string> result;
    for (const std::string& piece : Strings::Split(Strings::Trim(codes), ' ')) {
        std::string code = Strings::ToUpper(Strings::Trim(piece));
        if (!code.empty()) result.push_back(code);
    }
    return result;
}

// The first code that is not two letters; "" when all are.
std::string firstBadCode(const CommandState& run) {
    // Compiled once for every call; the codes are already upper case from
    // IdentifyFlagsAndArguments, so a typed "us" passes as US.
    static const Regex twoLetters("^[A-Z]{2}$");
    for (const std::string& code : Strings::Split(Strings::Trim(run.countryList), ' '))
        if (!twoLetters.IsMatch(code)) return code;
    return "";
}

void import(const std::string& countries) {
    // An empty countries text imports every country of the list, as the --loadall branch of
    // runOneAction uses it.
    Busy::Period busy("Loading station data");
    ParseAndSave(countries);
}

// Checks and questions before anything changes; false after the refusal.
bool mayGoOn(const CommandState& run, const ParsedCommand& command) {
    bool load = command.Has("load"), remove = command.Has("remove");
    // IdentifyFlagsAndArguments leaves loadSelectedCountries and removeSelectedCountries false
    // without codes, so this warning is what a bare --load or --remove gets instead of the
    // fall-through "Specify an option".
    if ((load || remove) && run.countryList.empty()) {
        ShellFormat::WarnThenLineEnd(
            "Specify one or more country codes, for example: airportdata --load US. See 'man airportdata'.");
        return false;
    }
    // The codes are checked before any confirmation is asked, so a bad code is refused without a
    // question.
    if (load || remove) {
        std::string bad = firstBadCode(run);
        if (!bad.empty()) {
            ShellFormat::WarnThenLineEnd(
                "'" + bad +
                "' is not a country code. Use two letters, for example US or GB; 'airportdata --current' lists the "
                "ones in the database. Nothing was changed.");
            return false;
        }
    }
    // With --yes, Confirmation::Ask is handed true, so the questions below can pass without a
    // reply.
    bool assumeYes = command.Has("yes");
    if (run.loadStationDataAll &&
        !Confirmation::Ask("Replace the station database with the stations of ALL countries (the current list is "
                           "replaced)?",
                           assumeYes)) {
        ShellFormat::WarnThenLineEnd("Nothing was changed.");
        return false;
    }
    if (run.removeAll && !Confirmation::Ask("Remove ALL stations from the database?", assumeYes)) {
        ShellFormat::WarnThenLineEnd("Nothing was changed.");
        return false;
    }
    return true;
}

void runOneAction(const CommandState& run) {
    // The order of the branches decides which single action a line runs when several flags are
    // given: --loadall outranks --load, any load outranks --download, and so on down to the
    // removals.
    if (run.loadStationDataAll) import("");
    else if (run.loadSelectedCountries) import(run.countryList);
    else if (run.downloadStationData) DownloadStationList();
    else if (run.showCurrentCountries) ShowCountriesInDatabase();
    else if (run.removeAll) RemoveAllData();
    else if (run.removeSelectedCountries) RemoveCountriesFromDatabase(run.countryList, true);
    else ShellFormat::WarnThenLineEnd("Specify an option. See 'man airportdata'.");
}

// The action run is the list of loaded countries, which a load or download asked for too outranks.
bool onlyShows(const CommandState& run) {
    // True only for --current with no load or download flag; then no ResultLines is opened in
    // InterpretStationsCommand.
    return run.showCurrentCountries && !run.loadStationDataAll && !run.loadSelectedCountries &&
           !run.downloadStationData;
}

void printInColumns(const std::vector<std::string>& items) {
    // Each column is as wide as the longest item plus two blanks; e.g. items of up to 20
    // characters on an 80-wide console give 22-wide columns, 80/22 = 3 columns, and 25 items need
    // (25+2)/3 = 9 lines.
    std::int64_t columnWidth = 0;
    for (const std::string& item : items)
        columnWidth = std::max(columnWidth, static_cast<std::int64_t>(Strings::CharLength(item)));
    columnWidth += 2;
    std::int64_t columns = std::max<std::int64_t>(TextUtil::ConsoleWidth() / columnWidth, 1);
    std::int64_t count = static_cast<std::int64_t>(items.size());
    std::int64_t lines = (count + columns - 1) / columns;
    for (std::int64_t line = 0; line < lines; ++line) {
        std::string text;
        for (std::int64_t item = line; item < count; item += lines)
            text += TextUtil::PadRight(items[static_cast<std::size_t>(item)], columnWidth);
        // Drops the padding after the last cell; on a line of blanks only, npos + 1 wraps to 0 and
        // the whole line is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        ConsoleOut::WriteLine(text);
    }
}

}  // namespace

void IdentifyFlagsAndArguments(CommandState& run, const ParsedCommand& command) {
    // Cleared first so the list holds only this line's codes; arguments split on commas as well as
    // blanks, so "us,ca gb" becomes "US CA GB ".
    run.countryList.clear();
    for (const std::string& argument : command.Args)
        for (const std::string& piece : Strings::Split(argument, ',')) {
            std::string code = Strings::Trim(piece);
            if (!code.empty()) run.countryList += Strings::ToUpper(code) + " ";
        }
    run.downloadStationData = command.Has("download");
    run.loadStationDataAll = command.Has("loadall");
    run.showCurrentCountries = command.Has("current");
    run.removeAll = command.Has("removeall");
    run.loadSelectedCountries = command.Has("load") && !run.countryList.empty();
    run.removeSelectedCountries = command.Has("remove") && !run.countryList.empty();
}

void InterpretStationsCommand(const ParsedCommand& command) {
    CommandState run;
    IdentifyFlagsAndArguments(run, command);
    // Every action but the list of loaded countries downloads, loads or removes
    // stations: what it says of that reaches the screen after a quit at a pause too.
    std::optional<ConsoleOut::ResultLines> said;
    // The ResultLines lives to the end of this function, so it spans the checks and the action.
    if (!onlyShows(run)) said.emplace();
    if (mayGoOn(run, command)) runOneAction(run);
}

void RemoveCountriesFromDatabase(const std::string& codes, bool report) {
    Sqlite::Database& database = AppDatabase::Connection();
    // The counts and deletes run in one transaction, so each count is taken just before that
    // country's rows go.
    Sqlite::Transaction transaction(database);
    Sqlite::Statement count(database, "SELECT COUNT(*) AS n FROM Stations WHERE country = ?");
    Sqlite::Statement remove(database, "DELETE FROM Stations WHERE country = ?");
    // Each country's count, said only once the removal is committed: a
    // database that refuses the commit has removed nothing.
    std::vector<std::pair<std::string, std::int64_t>> counted;
    for (const std::string& code : codesOf(codes)) {
        if (report) {
            count.Reset();
            count.Bind(1, code);
            // A count that returns no row is taken as 0, which reports the country as having no
            // stations.
            counted.emplace_back(code, count.Step() ? count.Int(0) : 0);
        }
        remove.Reset();
        remove.Bind(1, code).Run();
    }
    // If Commit throws, the loop below never runs, so no removal is reported that did not happen.
    transaction.Commit();
    for (const auto& [code, rows] : counted) {
        if (rows != 0)
            ConsoleOut::WriteLine("Removed " + TextUtil::Fixed(static_cast<double>(rows), 0) + " stations for " + code +
                                  ".");
        else ShellFormat::WarnThenLineEnd("There are no stations for " + code + " in the database.");
    }
}

void RemoveAllData() {
    Sqlite::Database& database = AppDatabase::Connection();
    Sqlite::Transaction transaction(database);
    // The whole table is emptied in a single statement inside the transaction.
    database.Exec("DELETE FROM Stations");
    transaction.Commit();
}

void ShowCountriesInDatabase() {
    std::vector<std::string> items;
    // A database error while reading is reported through StationTable::ReadFailure and nothing
    // else is printed.
    try {
        Sqlite::Statement query(AppDatabase::Connection(), "SELECT DISTINCT country FROM Stations ORDER BY country");
        while (query.Step()) {
            std::string code = Strings::Trim(query.Text(0));
            // Blank country values are skipped; each item is the code, a blank and the name looked
            // up for it.
            if (!code.empty()) items.push_back(code + " " + StationTable::LookUpCountryName(code));
        }
    } catch (const Sqlite::Error& error) {
        ShellFormat::WarnThenLineEnd(StationTable::ReadFailure(error));
        return;
    }
    if (items.empty()) {
        TextUtil::WriteLineFitted("No stations are loaded. Use 'airportdata --download', then 'airportdata --load US'.");
        return;
    }
    printInColumns(items);
    // The count is of the listed countries, after blank codes were left out.
    ConsoleOut::WriteLine(std::to_string(items.size()) + " countries.");
}

}  // namespace airportdataCommand
