#pragma once
// Quillwing: the application object. It starts the program, asks for consent to
// the terms of use, opens the database, runs the prompt loop and stops it; it
// owns the one database connection and reports faults that escape commands.

#include <exception>
#include <string>

#include "command/NestedRun.h"
#include "common/AppDatabase.h"

class Quillwing {
public:
    // The one connection to the database file; open from start-up until the stop.
    Sqlite::Database& QWG_database = AppDatabase::Connection();
    // Quit requested; the main loop ends when it is set.
    bool& Done = NestedRun::QuitRequested;

    // The whole run: start-up, then one command line at a time until quit; the
    // exit status: 1 when the terms were refused or the start-up failed, else 0.
    int Event_Run();
    // Last-chance handler for an exception nothing caught: drops every capture
    // and the run flags, then reports it; always true.
    bool Event_UnhandledException(std::exception_ptr error);

    // Lets the terminal show colour and cursor sequences.
    void AdjustCommandConsoleSettings();
    // The stop: optimises and closes the database once, then requests quit.
    void CloseDBAndQuit();
    // Opens the database file, creating it and its Stations table when needed;
    // false with the reason in DatabaseProblem.
    bool Connect_to_QWG_database();
    // Why the database could not be used at start ("FILE: No space left on device"); "" when it could.
    std::string DatabaseProblem;
    // The version text, for example 0.2.0.51 alpha.
    std::string CurrentAppVersion() const;
    // One pass of the main loop: read a line, run it, report faults, prompt again.
    void GatherUserInput();
    // Whether a station with this identifier is in Stations (letter case ignored).
    bool ICAOCodeExists(const std::string& identifier);
    // The station's name, or "" when the identifier is not in Stations.
    std::string LocationName(const std::string& identifier);
    // Hands a web address or file to the system's default program; throws,
    // with the reason, when nothing could open it.
    void OpenWebPage(const std::string& target);
    // Maintenance of the whole database file; failures are ignored.
    void OptimizeDatabase();
    // Kept for callers of the old station loader: does nothing, answers false.
    bool Populate_wcDatabase();
    // Does nothing.
    void PrintCommandError();
    // The banner: through the console output path (true) or straight to standard output.
    void PrintLogo(bool throughOutput);
    // Drops and recreates Stations empty.
    void RecreateTableStations();
    // One line about the fault on screen and a note in errors.log.
    void ReportFault(std::exception_ptr error);
    // The prompt: UTC and local time, then " > ".
    void ShowReadyPrompt();
    // The start-up notices and the consent question; true when the user agreed.
    bool ShowStartupText();
    // Runs pending network work for up to that many milliseconds; a failing
    // completion is reported through the last-chance handler.
    void DoEvents(int milliseconds);

#ifdef QUILLWING_TEST_HOOKS
    // Lets in-process tests stop the program more than once.
    void ForgetStopForTests() {
        databaseClosed = false;
        Done = false;
    }
#endif

private:
    bool databaseClosed = false;
    bool startFailed = false;

    void showLogoLine(const std::string& text, bool throughOutput);
    bool splashWanted() const { return true; }
    void endOfInput();
    void endOfRun();
};

// The one application object.
Quillwing& App();
