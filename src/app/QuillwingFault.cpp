// The application object's fault report: one line on screen, a note in errors.log.

#include <filesystem>
#include <fstream>

#include "app/Quillwing.h"
#include "console/Busy.h"
#include "console/ConsoleOut.h"
#include "console/FaultReport.h"
#include "console/ShellFormat.h"
#include "platform/Clock.h"

// The capture is ended and Busy reset inside a guard of their own, so that a second failure while
// undoing them cannot stop the warning that follows.
void Quillwing::ReportFault(std::exception_ptr error) {
    try {
        if (ConsoleOut::Capturing) ConsoleOut::EndCapture();
        Busy::Reset();
    } catch (...) {
    }
    std::string description = FaultReport::Description(error);
    ShellFormat::WarnThenLineEnd("That command stopped because of an unexpected error (" + description + ").");
    std::string path;
    try {
        // The path is made absolute before the file is opened, so the closing line names the
        // folder the note went into.
        path = std::filesystem::absolute(FaultReport::LogPath()).string();
        std::ofstream log(path, std::ios::binary | std::ios::app);
        // When the log cannot be opened, written or closed cleanly, the on-screen warning is the
        // whole report and no path is shown.
        if (!log) return;
        log << FaultReport::Note(Clock::LocalDateTimeText(), CurrentAppVersion(), description,
                                 FaultReport::StackLines(error));
        log.close();
        if (log.fail()) return;
    } catch (...) {
        return;
    }
    ShellFormat::PrintGray("A note about it was added to " + path);
    ConsoleOut::WriteLine();
}

void Quillwing::PrintCommandError() {}
