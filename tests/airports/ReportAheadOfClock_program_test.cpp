// Whole-program runs of the three views that give a station's latest report
// its age in words (info's latest METAR, the runway winds of airport --runway
// and the age column of metar --summary), with the computer's clock at
// instants before and after the report: each view says "ahead" where the
// others do, and "ago" only of a report the clock has reached. They live
// beside info, the highest of the views.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/Regex.h"
#include "fakes/FakeServices.h"
#include "support/CaseFolder.h"
#include "support/ProgramRun.h"

namespace {

// The summary's row of KATL, its age cell between the category and the wind.
std::string summaryAge(const std::string& output) {
    static const Regex row("(?m)^KATL +VFR +(.+?)  +310 deg 6 kt");
    RegexMatch match;
    return row.Search(output, match) ? match.Group(1) : "no summary row";
}

}  // namespace

TEST(ReportAheadOfClockProgram, EveryViewSaysTheSameAge) {
    // KATL's report was made at 14:51Z; the clocks of station and computer
    // may differ by ten minutes before a report counts as ahead. The clock
    // runs on during the run, so no instant sits on a boundary it would cross.
    struct Case { const char* now; const char* words; const char* cell; };
    const Case cases[] = {
        {"2026-11-09T13:51:00Z", "1 h ahead", "1 h ahead"},
        {"2026-11-09T14:39:50Z", "11 min ahead", "11 min ahead"},
        {"2026-11-09T14:41:00Z", "10 min ago", "10 min"},
        {"2026-11-09T15:38:00Z", "47 min ago", "47 min"},
    };
    const auto folder = CaseFolder::Of("report_ahead_of_clock");
    const std::string input = ProgramRun::ReadFile((folder / "input.txt").string());
    for (const Case& c : cases) {
        ProgramRun::TempHome home;
        FakeServices::Server services;
        std::map<std::string, std::string> environment;
        std::string error;
        ASSERT_TRUE(CaseFolder::SetUp(folder, home, services, environment, error)) << error;
        environment["QUILLWING_NOW"] = c.now;
        const std::string output = ProgramRun::Run(home, input, environment).output;
        const std::string words = c.words;
        EXPECT_NE(output.find("\n  Latest METAR: VFR, observed " + words + "\n"), std::string::npos)
            << c.now << "\n" << output;
        EXPECT_NE(output.find("\n  Runway winds (KATL METAR, " + words + ": 310 deg at 6 kt):\n"), std::string::npos)
            << c.now << "\n" << output;
        EXPECT_EQ(summaryAge(output), c.cell) << c.now << "\n" << output;
    }
}
