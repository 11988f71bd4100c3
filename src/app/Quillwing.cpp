#include "app/Quillwing.h"

#include <filesystem>

#include "app/CommandDirector.h"
#include "app/Wiring.h"
#include "common/AppDatabase.h"
#include "common/RunState.h"
#include "console/StationTable.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "common/TypedText.h"
#include "common/TextFiles.h"
#include "common/Version.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/HistoryManager.h"
#include "console/LineEditor.h"
#include "console/Pager.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "platform/ConsoleInput.h"
#include "platform/CurlLibrary.h"
#include "platform/EventPump.h"
#include "platform/Folders.h"
#include "platform/Terminal.h"
#include "prefs/Prefs.h"
#include "stations/airportdataCommand.h"
#include "stations/abbCommand.h"

namespace {

// A kill during a save, a download or an export leaves its temporary files
// behind: in the program's own folders, and in Documents and the folders in
// it, where exports, dataset runs and charts go unless told otherwise.
void removeLeftovers() {
    const double age = TextFiles::LeftoverAgeSeconds;
    TextFiles::RemoveLeftovers(Folders::QuillwingFolder(), age);
    TextFiles::RemoveLeftovers(Folders::PrivateTemporary(), age);
    const std::string documents = Folders::Documents();
    if (documents.empty()) return;
    TextFiles::RemoveLeftovers(documents, age);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(documents, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code kindError;
        if (entry->is_directory(kindError)) TextFiles::RemoveLeftovers(entry->path().string(), age);
    }
}

}  // namespace

Quillwing& App() {
    static Quillwing app;
    return app;
}

int Quillwing::Event_Run() {
    // Not only at a terminal: a download ended by kill or a closed session
    // must not leave its temporary file behind.
    ConsoleInput::HandleEndingSignals();
    ConsoleInput::IgnoreFileSizeLimit();
    Wiring::Install();
    AdjustCommandConsoleSettings();
    PrintLogo(false);
    if (!ShowStartupText()) {
        // Broken at blanks for the window, as the notices above it are.
        ConsoleOut::WriteDirect(
            TextUtil::WrapProse("You must agree to the terms of use to use Quillwing. Press return to quit.",
                                TextUtil::ConsoleWidth()) +
            ConsoleOut::LineEnd);
        ConsoleOut::Flush();
        LineEditor::ReadLine();
        return 1;
    }
    removeLeftovers();
    Prefs::ApplyStartDefaults();
    Cancel::Install();
    abbCommand::BuildAbbreviationsDictionary();
    if (!Connect_to_QWG_database()) {
        ConsoleOut::WriteDirect(std::string("Database error. Press return to quit.") + ConsoleOut::LineEnd);
        // The system's reason (a full disk) tells the user what to mend.
        if (!DatabaseProblem.empty()) ConsoleOut::WriteDirect(DatabaseProblem + ConsoleOut::LineEnd);
        ConsoleOut::Flush();
        LineEditor::ReadLine();
        CloseDBAndQuit();
        startFailed = true;
    } else {
        OptimizeDatabase();
        HistoryManager::Load();
        airportdataCommand::StartupHints();
        ConsoleOut::WriteLineToScreen("");
        ShowReadyPrompt();
        // While the user reads the prompt, so the first command on line need
        // not wait for it. Piped lines come at once: there the load would only
        // compete with them and with the upkeep at exit, so the first transfer loads it.
        if (Terminal::StdinIsTerminal()) CurlLibrary::LoadInBackground();
    }
    while (!Done) {
        GatherUserInput();
        DoEvents(10);
    }
    return startFailed ? 1 : 0;
}

// After a fault nothing of the interrupted run may linger: an open capture
// would swallow every later line, a stale run flag would change how the next
// command behaves, and a cache may be half made.
bool Quillwing::Event_UnhandledException(std::exception_ptr error) {
    try {
        RunState::ResetRunState();
    } catch (...) {
    }
    ReportFault(error);
    ConsoleOut::Flush();
    return true;
}

void Quillwing::AdjustCommandConsoleSettings() {
    // A Linux terminal takes colour and cursor sequences as they come; there
    // is no output mode to switch on.
}

void Quillwing::CloseDBAndQuit() {
    if (!databaseClosed) {
        databaseClosed = true;
        OptimizeDatabase();
        QWG_database.Close();
    }
    App().Done = true;
}

std::string Quillwing::CurrentAppVersion() const { return Version::CurrentAppVersion(); }

void Quillwing::GatherUserInput() {
    // A typed line is echoed in messages and kept in the history: no
    // control character of it may reach the screen.
    std::string line = TypedText::Shown(LineEditor::ReadLine());
    if (line.empty() && LineEditor::InputEnded) {
        endOfInput();
        return;
    }
    std::string trimmed = Strings::Trim(line);
    if (trimmed.empty()) {
        ShowReadyPrompt();
        return;
    }
    if (trimmed[0] == '!') {
        std::string recalled = TypedText::Shown(HistoryManager::Recall(line));
        if (recalled.empty()) {
            ShellFormat::WarnThenLineEnd("No matching command in the history.");
            const std::string failure = HistoryManager::LoadFailure();
            if (!failure.empty()) ShellFormat::Warn(failure);
            ShowReadyPrompt();
            return;
        }
        ConsoleOut::WriteDirect(recalled + ConsoleOut::LineEnd);
        line = recalled;
    }
    HistoryManager::Add(line);
    ConsoleOut::ResetPager();
    Cancel::Begin();
    try {
        CommandDirector::Interpret(line);
    } catch (const CancelledException&) {
    } catch (const Sqlite::Error& error) {
        if (!Cancel::Requested && error.Ordinary()) {
            RunState::ResetLineState();
            ShellFormat::Warn(AppDatabase::Failed("The command did not finish", error));
        } else if (!Cancel::Requested) {
            RunState::ResetRunState();
            ReportFault(std::current_exception());
        }
    } catch (...) {
        if (!Cancel::Requested) {
            RunState::ResetRunState();
            ReportFault(std::current_exception());
        }
    }
    Cancel::Finish();
    if (Done) {
        endOfRun();
        return;
    }
    if (Cancel::Acknowledge()) {
        // What the cancelled line left behind goes; the caches of earlier lines stay.
        RunState::ResetLineState();
        std::string note = Cancel::Undo();
        // Said after a quit at a pause too: the user must know what is gone.
        ConsoleOut::ResultLines said;
        ConsoleOut::WriteDirect(ConsoleOut::LineEnd);
        ShellFormat::WarnThenLineEnd(note.empty() ? "Cancelled." : "Cancelled. " + note);
    }
    ShowReadyPrompt();
}

void Quillwing::DoEvents(int milliseconds) {
    // A completion handler that fails is reported like any unexpected fault,
    // and the program carries on with the next line.
    try {
        EventPump::DoEvents(milliseconds);
    } catch (...) {
        Event_UnhandledException(std::current_exception());
    }
}

// Input that runs out (or Ctrl+D on an empty line) ends the session as exit
// does, on a line of its own.
void Quillwing::endOfInput() {
    ConsoleOut::WriteDirect(ConsoleOut::LineEnd);
    ConsoleOut::Flush();
    CloseDBAndQuit();
}

// After exit no prompt follows. On a terminal Enter already ended the line;
// piped input is not echoed, so the last prompt is ended here, never leaving
// the shell's prompt glued to ours.
void Quillwing::endOfRun() {
    if (!LineEditor::IsInteractive()) ConsoleOut::WriteDirect(ConsoleOut::LineEnd);
    ConsoleOut::Flush();
}
