// Quillwing: flight information for pilots at a command prompt.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/Quillwing.h"
#include "platform/Clock.h"
#include "console/ConsoleOut.h"
#include "platform/CurlLibrary.h"
#include "platform/Folders.h"

int main() {
    // Answers of megabytes pass through large buffers one after another. With
    // its threshold fixed, glibc maps each of them apart and gives it back when
    // freed, where its growing threshold would keep them in a heap that does
    // not shrink, adding what a command held earlier to what it holds later.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    ConsoleOut::HoldClosedOutput();
    // Without a home there is no private place for the database and the
    // preferences; a shared folder such as /tmp would let others read or plant them.
    if (Folders::ApplicationData().empty()) {
        std::fputs("Quillwing cannot start: HOME is not set and this user has no home folder, so there is no place "
                   "of your own for its files. Set HOME (or XDG_DATA_HOME) and start it again.\n",
                   stderr);
        return 1;
    }
    // A start instant the clock cannot hold would overflow its arithmetic;
    // running on the real clock instead would show times nobody asked for.
    if (const std::string start = Clock::UnusableStartTime(); !start.empty()) {
        std::fputs(("Quillwing cannot start: QUILLWING_NOW is \"" + start +
                    "\", which is not a UTC time such as 2025-11-09T15:00:00Z in the years 1678 to 2261.\n")
                       .c_str(),
                   stderr);
        return 1;
    }
    Quillwing& app = App();
    int status = 1;
    try {
        status = app.Event_Run();
    } catch (...) {
        // Whatever escaped the run is reported like a command's fault; the
        // program then ends, signalling the failure to whoever started it.
        app.Event_UnhandledException(std::current_exception());
    }
    // Output lost on a full disk or a failing device is a failed run, as for the standard tools.
    if (!ConsoleOut::FinishOutput()) status = 1;
    // A session that ends before the background load of the transfer library
    // does must not wait for it, and that library's exit handlers must not
    // meet it half loaded: end at once, with only our own quick-exit work
    // (the terminal's settings put back).
    if (CurlLibrary::BackgroundLoadRunning()) {
        std::fflush(nullptr);
        std::quick_exit(status);
    }
    return status;
}
