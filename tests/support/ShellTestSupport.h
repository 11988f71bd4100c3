#pragma once
// Helpers for the in-process tests: a temporary per-user data folder with the
// program's database in it, and the text that some code prints.

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "console/StationTable.h"
#include "common/AppDatabase.h"
#include "console/ConsoleOut.h"
#include "platform/Folders.h"
#include "support/ProgramRun.h"

namespace ShellTest {

// Points XDG_DATA_HOME into a fresh temporary home for its lifetime, with the
// program's database closed before and after.
class DataHome {
public:
    DataHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) previous = old;
        setenv("XDG_DATA_HOME", Data().c_str(), 1);
        AppDatabase::Connection().Close();
    }
    ~DataHome() {
        AppDatabase::Connection().Close();
        if (previous) setenv("XDG_DATA_HOME", previous->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

    // The application-data folder and the program's folder in it.
    std::string Data() const { return home.Path() + "/.local/share"; }
    std::string Folder() const { return Data() + "/Quillwing"; }
    const ProgramRun::TempHome& Home() const { return home; }

private:
    ProgramRun::TempHome home;
    std::optional<std::string> previous;
};

// Opens the program's database file in the current per-user folder, with the
// Stations table, as the start-up does (without its notice).
inline bool OpenDatabase() {
    bool created = false;
    if (!AppDatabase::Open(Folders::Join(Folders::QuillwingFolder(), "QWG_Data.sqlite"), created)) return false;
    Sqlite::Database& database = AppDatabase::Connection();
    if (!database.TableExists("Stations")) database.Exec(StationTable::StationsTable);
    return true;
}

// What the body printed through the console output path, without colours.
inline std::string Printed(const std::function<void()>& body) {
    ConsoleOut::BeginCapture(true);
    body();
    return ConsoleOut::EndCapture();
}

// What the body printed, with the fault report's own capture handling in
// mind: an inner capture is opened for the report to end, the outer one
// collects what reached the screen.
inline std::string PrintedAroundAFault(const std::function<void()>& body) {
    ConsoleOut::BeginCapture(true);
    ConsoleOut::BeginCapture(true);
    body();
    return ConsoleOut::EndCapture();
}

// Wrapped text joined back into one line: each line break with the
// continuation indent after it becomes one blank.
inline std::string Unwrapped(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            result += ' ';
            i += 1;
            while (i < text.size() && text[i] == ' ') ++i;
            --i;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace ShellTest
