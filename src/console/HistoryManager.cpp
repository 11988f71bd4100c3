#include "console/HistoryManager.h"

#include <deque>

#include "common/AppDatabase.h"
#include "common/NumberText.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "common/TypedText.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "platform/Clock.h"

namespace HistoryManager {
namespace {

std::deque<std::string> entries;
// The note that the history is not being saved has been given this run.
bool toldNotSaved = false;
// Why the saved entries could not be loaded; "" when they were.
std::string loadFailure;
void ensureTable() { AppDatabase::Connection().Exec(CommandHistoryTable); }

void store(const std::string& line) {
    Sqlite::Statement(AppDatabase::Connection(), "INSERT INTO CommandHistory(command, SQLDateTime) VALUES (?, ?)")
        .BindAll(line, Clock::LocalDateTimeText())
        .Run();
    Sqlite::Statement(AppDatabase::Connection(),
                      "DELETE FROM CommandHistory WHERE rowid <= (SELECT MAX(rowid) FROM CommandHistory) - ?")
        .Bind(1, HistoryLimit)
        .Run();
}

}  // namespace

std::int64_t Count() { return static_cast<std::int64_t>(entries.size()); }

std::string Entry(std::int64_t index) {
    if (index < 0 || index >= Count()) return "";
    return entries[static_cast<std::size_t>(index)];
}

void Add(const std::string& line) {
    // A line too long to run is not kept: recalled, it would only be refused
    // again, and every start would read it back.
    if (TypedText::TooLong(line)) return;
    std::string command = Strings::Trim(line);
    if (command.empty()) return;
    if (!entries.empty() && Strings::EqualsNoCase(entries.back(), command)) return;
    entries.push_back(command);
    while (Count() > HistoryLimit) entries.pop_front();
    if (!DatabaseReady()) return;
    try {
        store(command);
    } catch (const Sqlite::Error& error) {
        // The entry stays in memory for this run; said once, so that a locked
        // database does not repeat it on every line.
        if (toldNotSaved) return;
        toldNotSaved = true;
        ShellFormat::Warn(AppDatabase::Failed("The command history could not be saved", error) +
                          " This run's commands are kept until it ends.");
    }
}

std::string Recall(const std::string& line) {
    std::string typed = Strings::Trim(line);
    if (typed.size() < 2 || typed[0] != '!') return "";
    std::string rest = typed.substr(1);
    if (rest == "!") return entries.empty() ? "" : entries.back();
    std::string digits = Strings::ReplaceAll(rest, ",", "");
    if (NumberText::IsNumber(digits)) {
        std::int64_t number = NumberText::ToInteger(digits);
        if (number < 1 || number > Count()) return "";
        return Entry(number - 1);
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (Strings::StartsWithNoCase(*entry, rest)) return *entry;
    return "";
}

void Load() {
    entries.clear();
    toldNotSaved = false;
    loadFailure.clear();
    if (!DatabaseReady()) return;
    try {
        ensureTable();
        Sqlite::Statement newest(AppDatabase::Connection(),
                                 "SELECT command FROM (SELECT rowid AS id, command FROM CommandHistory WHERE "
                                 "length(command) <= ? ORDER BY rowid DESC LIMIT ?) ORDER BY id");
        newest.BindAll(static_cast<std::int64_t>(TypedText::LongestLine), HistoryLimit);
        while (newest.Step()) entries.push_back(newest.Text(0));
    } catch (const Sqlite::Error& error) {
        // A damaged table starts the run with what could be read; the start
        // says nothing, the commands that read the history say it.
        loadFailure = AppDatabase::Failed("Could not read the saved command history", error) +
                      " Only this run's commands are in the history.";
    }
}

void Clear() {
    entries.clear();
    if (!DatabaseReady()) return;
    try {
        AppDatabase::Connection().Exec("DELETE FROM CommandHistory");
        loadFailure.clear();
    } catch (const Sqlite::Error& error) {
        ShellFormat::PrintYellow(AppDatabase::Failed("Could not erase the saved history", error) +
                                 ConsoleOut::LineEnd);
    }
}

std::string LoadFailure() { return loadFailure; }

bool DatabaseReady() { return AppDatabase::Connection().IsOpen(); }

}  // namespace HistoryManager
