// The console pieces together, in the order the main loop uses them for each
// line typed at the prompt: read the line, store it, new page, watch for
// Ctrl+C, run, stop watching, undo when cancelled, read the next line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "command/drillCommand.h"
#include "command/ParsedCommand.h"
#include "common/AppDatabase.h"
#include "console/Busy.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/HistoryManager.h"
#include "console/LineEditor.h"
#include "console/Pager.h"
#include "support/ProgramRun.h"
#include "support/PseudoTerminal.h"

namespace fs = std::filesystem;

namespace {

// One pass of the loop with the drill as the command.
void runDrillLine(const std::string& folder, double seconds) {
    // Blocks until the user thread types a line ending in \r. The text itself is only stored in
    // history; the drill always runs with the given folder and seconds.
    std::string line = LineEditor::ReadLine();
    HistoryManager::Add(line);
    ConsoleOut::ResetPager();
    // Cancel watching starts before Busy and the drill, so a Ctrl+C at any point in the try block
    // ends it with CancelledException.
    Cancel::Begin();
    try {
        Busy::Start("Working");
        ParsedCommand command;
        command.Name = "drill";
        command.Args = {folder, std::to_string(seconds)};
        drillCommand::InterpretDrillCommand(command);
        Busy::Finish();
    } catch (const CancelledException&) {
        // On cancel, Busy::Finish is skipped and Busy::Reset runs instead.
        Busy::Reset();
    }
    // Runs on both the normal and the cancelled path, so watching for Ctrl+C always stops before
    // the next read.
    Cancel::Finish();
    if (Cancel::Acknowledge()) {
        // Undo removes what the command made and returns a note, such as "The 3 files and folders
        // made by it were removed.". An empty note prints just "Cancelled.".
        std::string note = Cancel::Undo();
        ConsoleOut::WriteDirect(std::string(ConsoleOut::LineEnd) + (note.empty() ? "Cancelled." : "Cancelled. " + note) +
                                ConsoleOut::LineEnd);
    }
    ConsoleOut::Flush();
}

// Polls every millisecond until the pseudo terminal reports signals off, so keys are typed only
// once the line editor has the terminal.
void waitForRawMode(PseudoTerminal::Console& console) {
    while (console.SignalsOn()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(CommandLoop, CtrlCDuringALongCommandRemovesWhatItMadeAndThePromptWorksAgain) {
    ProgramRun::TempHome home;
    std::string made = home.Path() + "/made";
    std::string kept = home.Path() + "/kept";
    fs::create_directories(kept);
    // A folder that exists before the drill runs; it and its file must survive the cancel.
    std::ofstream(kept + "/old.txt") << "old";
    AppDatabase::Connection().Close();
    HistoryManager::Load();

    PseudoTerminal::Console console(24, 80, true);
    bool noticeSeen = false;
    // The user thread types the command, waits for the drill's notice, types ahead and then sends
    // Ctrl+C (\x03), waits for the cancel message, and finally types the next line.
    std::thread user([&] {
        waitForRawMode(console);
        console.Type("drill\r", false);
        noticeSeen = console.WaitForOutput("Drilling...  (Ctrl+C cancels)");
        console.Type("typed ahead\x03", false);
        console.WaitForOutput("Cancelled.");
        console.Type("next\r", false);
    });
    // 30 seconds is far longer than the test takes, so only the Ctrl+C ends the drill.
    runDrillLine(made, 30);
    std::string next = LineEditor::ReadLine();
    user.join();

    EXPECT_TRUE(noticeSeen);
    EXPECT_FALSE(fs::exists(made)) << "the folder and both files it made are removed";
    EXPECT_TRUE(fs::exists(kept + "/old.txt"));
    EXPECT_EQ(next, "next") << "keys typed before Ctrl+C are dropped, the prompt works again";
    std::string output = console.Output();
    // Three items: the folder the drill created plus its two files.
    EXPECT_NE(output.find("Cancelled. The 3 files and folders made by it were removed.\n"), std::string::npos)
        << output;
    // A cancelled drill must not print its normal ending.
    EXPECT_EQ(output.find("Drill finished."), std::string::npos);
}

TEST(CommandLoop, ADrillIntoAnExistingFolderRemovesOnlyItsFiles) {
    ProgramRun::TempHome home;
    std::string folder = home.Path() + "/charts";
    fs::create_directories(folder);
    std::ofstream(folder + "/old.txt") << "old";
    AppDatabase::Connection().Close();
    HistoryManager::Load();

    PseudoTerminal::Console console(24, 80, true);
    std::thread user([&] {
        waitForRawMode(console);
        console.Type("drill\r", false);
        console.WaitForOutput("(Ctrl+C cancels)");
        console.Type("\x03", false);
    });
    // The folder already existed, so only the two drill files count as made and are removed, and
    // old.txt stays.
    runDrillLine(folder, 30);
    user.join();
    EXPECT_TRUE(fs::exists(folder + "/old.txt"));
    EXPECT_FALSE(fs::exists(folder + "/drill-1.txt"));
    EXPECT_FALSE(fs::exists(folder + "/drill-2.txt"));
    EXPECT_NE(console.Output().find("Cancelled. The 2 files and folders made by it were removed.\n"),
              std::string::npos);
}

TEST(CommandLoop, KeysTypedDuringACommandThatEndsReachTheNextPrompt) {
    ProgramRun::TempHome home;
    std::string made = home.Path() + "/made";
    AppDatabase::Connection().Close();
    HistoryManager::Load();

    PseudoTerminal::Console console(24, 80, true);
    std::thread user([&] {
        waitForRawMode(console);
        console.Type("drill\r", false);
        console.WaitForOutput("(Ctrl+C cancels)");
        console.Type("taf kjfk\r", false);
    });
    // A 1-second drill ends on its own, so the line typed during it is left for the next ReadLine
    // instead of being dropped.
    runDrillLine(made, 1);
    std::string next = LineEditor::ReadLine();
    user.join();
    EXPECT_EQ(next, "taf kjfk");
    EXPECT_TRUE(fs::exists(made + "/drill-1.txt")) << "a command that ends normally keeps what it made";
    EXPECT_NE(console.Output().find("Drill finished."), std::string::npos);
    // The only line added to history was the one runDrillLine read.
    EXPECT_EQ(HistoryManager::Entry(0), "drill");
}
