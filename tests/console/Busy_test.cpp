/*
 * Checks the slow-work notice by opening and closing nested Busy periods, moving the monotonic
 * clock, and comparing what reached the screen against expected lines. Every case runs through
 * printedBy, so each compares only its own output. The expectations show that an outermost period
 * prints at most one line notice, either once half a second has passed since its outermost Start
 * or when ShowNow forces it. That notice names Context first, otherwise the latest non-empty
 * period text. It is written only to a terminal, never into a capture, and gains a Ctrl+C hint
 * only when input is a console.
 */
#include "console/Busy.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/RunState.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "platform/Clock.h"
#include "support/PseudoTerminal.h"
#include "support/ScreenOutput.h"

namespace {

// Cases step the clock by exactly this amount to land on the threshold, or by 50000 less to stay
// just short of it.
const std::int64_t halfSecond = 500000;

// The gray notice line as the terminal receives it.
std::string notice(const std::string& text) { return "\x1b[90;40;22;24m" + text + "\x1b[0m\n"; }

// Runs the steps with standard input piped (so no Ctrl+C hint) and standard
// output on a terminal (so colours are written); what reached the terminal.
std::string printedBy(const std::function<void()>& steps) {
    PseudoTerminal::PipedInput input("");
    // Called before each case's steps, so whatever state an earlier case left is cleared first.
    RunState::ResetRunState();
    ScreenOutput screen(100);
    steps();
    // Flushed before Take so any text ConsoleOut still holds is part of the compared output.
    ConsoleOut::Flush();
    return screen.Take();
}

}  // namespace

// Each case is a sequence of Start, Tick, ShowNow and Finish calls with the exact terminal text it
// must produce.
TEST(Busy, NoticeAppearsOncePerCommandLineAfterHalfASecond) {
    struct Case {
        const char* name;
        std::function<void()> steps;
        std::string expected;
    };
    const Case cases[] = {
        {"quick work shows nothing",
         [] {
             Busy::Start("Working");
             Busy::Tick();
             // The clock stops 50000 short of half a second, so the second Tick still finds the
             // period young and nothing is printed.
             Clock::AdvanceMonotonic(halfSecond - 50000);
             Busy::Tick();
             Busy::Finish();
         },
         ""},
        {"due at the first tick after half a second",
         [] {
             Busy::Start("Working");
             Clock::AdvanceMonotonic(halfSecond);
             // Exactly half a second is already due, so this Tick prints; the next one adds
             // nothing because the line has had its notice.
             Busy::Tick();
             Busy::Tick();
             Busy::Finish();
         },
         notice("Working...")},
        {"time counts from the outermost start",
         [] {
             Busy::Start("Working");
             Clock::AdvanceMonotonic(400000);
             // The inner Start does not restart the count: 400000 plus the later 100000 makes
             // 500000 from the outer Start, so the notice is due and shows the inner text.
             Busy::Start("Fetching METAR");
             Busy::Tick();
             Clock::AdvanceMonotonic(100000);
             Busy::Tick();
             Busy::Finish();
             Busy::Finish();
         },
         notice("Fetching METAR...")},
        {"an inner text after the notice changes nothing",
         [] {
             Busy::Start("Working");
             Busy::ShowNow();
             Busy::Start("Fetching TAF");
             // Once the notice is out, later inner periods, ticks and even a second ShowNow print
             // nothing more for this line.
             Clock::AdvanceMonotonic(halfSecond);
             Busy::Tick();
             Busy::Finish();
             Busy::Start("Second line of a dataset");
             Busy::ShowNow();
             Busy::Finish();
             Busy::Finish();
         },
         notice("Working...")},
        {"closing an inner period keeps its text",
         [] {
             Busy::Start("Working");
             Busy::Start("Importing stations");
             // Finishing the inner period leaves its text pending, so the forced notice still
             // names it.
             Busy::Finish();
             Busy::ShowNow();
             Busy::Finish();
         },
         notice("Importing stations...")},
        {"an empty inner text keeps the pending one",
         [] {
             Busy::Start("Working");
             // An empty text does not replace the pending one.
             Busy::Start("");
             Busy::ShowNow();
             Busy::Finish();
             Busy::Finish();
         },
         notice("Working...")},
        {"an empty outermost text",
         [] {
             Busy::Start("");
             Busy::ShowNow();
             Busy::Finish();
         },
         notice("...")},
        {"the context wins over any period",
         [] {
             Busy::Start("Working");
             // Context is chosen over every period text.
             Busy::Context = "Downloading the station list";
             Busy::ShowNow();
             Busy::Finish();
         },
         notice("Downloading the station list...")},
        {"each command line gets its own notice",
         [] {
             Busy::Start("Working");
             Busy::ShowNow();
             Busy::Finish();
             // After the outermost Finish, a new Start begins a fresh line that earns its own
             // notice.
             Busy::Start("Working");
             Busy::ShowNow();
             Busy::Finish();
         },
         notice("Working...") + notice("Working...")},
        {"an open line is continued",
         [] {
             Busy::Start("Working");
             // The notice follows the open text directly; the expected output shows no extra line
             // break before it.
             ConsoleOut::Write("Answer: ");
             Busy::ShowNow();
             Busy::Finish();
         },
         "Answer: " + notice("Working...")},
        {"no period open",
         [] {
             // Finish, ShowNow and ShowNoticeIfSlow with no period open print nothing, and the
             // half second that passed before Start does not count toward the later Tick.
             Busy::Finish();
             Clock::AdvanceMonotonic(halfSecond);
             Busy::ShowNow();
             Busy::ShowNoticeIfSlow();
             Busy::Start("Working");
             Busy::Tick();
             Busy::Finish();
         },
         ""},
        {"after a reset",
         [] {
             Busy::Start("Working");
             Busy::Start("Inner");
             // Reset drops both open periods, so a Tick well past half a second prints nothing.
             Busy::Reset();
             Clock::AdvanceMonotonic(halfSecond);
             Busy::Tick();
         },
         ""},
    };
    for (const auto& c : cases) EXPECT_EQ(printedBy(c.steps), c.expected) << c.name;
}

// A long wait for one thing names it, even after the line's notice named
// other work; a short one, or one the line's notice already names, adds nothing.
TEST(Busy, ALongAwaitedDownloadHasANoticeOfItsOwn) {
    const std::string download = "Downloading the FAA's data files";
    struct Case {
        const char* name;
        std::function<void()> steps;
        std::string expected;
    };
    const Case cases[] = {
        {"after the line's notice, once the wait has lasted half a second",
         [&] {
             Busy::Start("Working");
             Busy::ShowNow();
             {
                 // The wait starts after the line's notice, yet once it has lasted half a second
                 // its own Tick prints a second notice naming it; the extra Tick repeats nothing.
                 Busy::Awaiting wait(download);
                 Busy::Tick();
                 Clock::AdvanceMonotonic(halfSecond);
                 Busy::Tick();
                 Busy::Tick();
             }
             // After the wait's scope ends, more time passes without a further notice.
             Clock::AdvanceMonotonic(halfSecond);
             Busy::Tick();
             Busy::Finish();
         },
         notice("Working...") + notice(download + "...")},
        {"a short wait after the line's notice",
         [&] {
             Busy::Start("Working");
             Busy::ShowNow();
             {
                 Busy::Awaiting wait(download);
                 // A wait shorter than half a second adds nothing even though a line notice is
                 // already out.
                 Clock::AdvanceMonotonic(halfSecond - 50000);
                 Busy::Tick();
             }
             Clock::AdvanceMonotonic(halfSecond);
             Busy::Tick();
             Busy::Finish();
         },
         notice("Working...")},
        {"waits before the line's notice name the download once",
         [&] {
             Busy::Start("Working");
             for (int list = 0; list < 3; ++list) {
                 // The first wait to reach half a second prints the line's notice, naming the
                 // download; the two later waits add nothing more.
                 Busy::Awaiting wait(download);
                 Clock::AdvanceMonotonic(halfSecond);
                 Busy::Tick();
             }
             Busy::Finish();
         },
         notice(download + "...")},
        {"a short wait before the line's notice leaves the line's text",
         [&] {
             Busy::Start("Working");
             {
                 Busy::Awaiting wait(download);
                 Busy::Tick();
             }
             // The short wait has ended by the time the line's notice is due, so the notice names
             // the line's own text.
             Clock::AdvanceMonotonic(halfSecond);
             Busy::Tick();
             Busy::Finish();
         },
         notice("Working...")},
    };
    for (const auto& c : cases) EXPECT_EQ(printedBy(c.steps), c.expected) << c.name;
    // Context is empty after every case, so no wait's text is left set for later code.
    EXPECT_EQ(Busy::Context, "");
}

TEST(Busy, NoticeIsNeverCaptured) {
    std::string captured;
    std::string printed = printedBy([&] {
        // The notice is forced while the capture is open; the captured text must hold only the
        // written line while the notice still reaches the terminal.
        ConsoleOut::BeginCapture(false);
        Busy::Start("Working");
        ConsoleOut::WriteLine("METAR KTRI");
        Busy::ShowNow();
        Busy::Finish();
        captured = ConsoleOut::EndCapture();
    });
    EXPECT_EQ(captured, "METAR KTRI\n");
    EXPECT_NE(printed.find(notice("Working...")), std::string::npos) << printed;
}

TEST(Busy, AFileOrAPipeGetsNoNotice) {
    // No ResetRunState or colour width here: the default ScreenOutput stands for a file or pipe,
    // where ShowNow and Tick must write no notice.
    PseudoTerminal::PipedInput input("");
    ScreenOutput file;
    Busy::Start("Working");
    ConsoleOut::WriteLine("METAR KTRI");
    Busy::ShowNow();
    Busy::Tick();
    Busy::Finish();
    ConsoleOut::Flush();
    EXPECT_EQ(file.Take(), "METAR KTRI\n");
}

TEST(Busy, TickWithACtrlCPendingRaisesBeforeWriting) {
    std::string printed = printedBy([] {
        Cancel::Begin();
        Busy::Start("Working");
        // The request is set after Start, so both calls must throw before writing; Finish and
        // Acknowledge then clear it so later tests start uncancelled.
        Cancel::Requested = true;
        EXPECT_THROW(Busy::ShowNow(), CancelledException);
        EXPECT_THROW(Busy::Tick(), CancelledException);
        Cancel::Finish();
        Cancel::Acknowledge();
    });
    EXPECT_EQ(printed, "");
}

TEST(Busy, OnAConsoleTheNoticeNamesCtrlC) {
    std::string printed;
    {
        // Input here is a console, so the expected notice ends with two spaces and the Ctrl+C
        // hint.
        PseudoTerminal::Console console(24, 80, true);
        Busy::Start("Working");
        Busy::ShowNow();
        Busy::Finish();
        printed = console.Output();
    }
    EXPECT_EQ(printed, notice("Working...  (Ctrl+C cancels)"));
}
