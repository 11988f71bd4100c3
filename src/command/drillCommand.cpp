/*
 * A command built only with the test hooks. It makes a folder holding two small files, announcing
 * each path to Cancel before creating it. It then holds a busy period that ticks every 10 ms for
 * the given seconds, or 30 when the second argument is missing or not a number.
 */
#include "command/drillCommand.h"

#ifdef QUILLWING_TEST_HOOKS

#include <filesystem>
#include <fstream>
#include <thread>

#include "command/ParsedCommand.h"
#include "console/Busy.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

namespace drillCommand {

void InterpretDrillCommand(const ParsedCommand& command) {
    if (command.Args.empty()) {
        ShellFormat::PrintYellow(std::string("Give the folder to make.") + ConsoleOut::LineEnd);
        return;
    }
    const std::string& folder = command.Args[0];
    double seconds = command.Args.size() > 1 && ParsedCommand::IsNumber(command.Args[1])
                         ? ParsedCommand::ToDouble(command.Args[1])
                         : 30;
    // The folder and each file are announced to Cancel before they exist on disk.
    Cancel::WillCreate(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : {"drill-1.txt", "drill-2.txt"}) {
        std::string file = Folders::Join(folder, name);
        Cancel::WillCreate(file);
        std::ofstream(file) << "drill" << ConsoleOut::LineEnd;
    }
    {
        Busy::Period busy("Drilling");
        // Seconds become microseconds on the monotonic clock: 1.5 seconds gives 1,500,000. A zero
        // or negative value ends the loop at once.
        auto end = Clock::MonotonicMicros() + static_cast<std::int64_t>(seconds * 1e6);
        while (Clock::MonotonicMicros() < end) {
            Busy::Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ConsoleOut::WriteLine("Drill finished.");
}

}  // namespace drillCommand

#endif
