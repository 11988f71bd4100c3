// Whole-program runs whose fixed start instant (QUILLWING_NOW) the clock
// cannot hold: refused before anything else happens.

#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"

namespace {

TEST(StartTimeProgram, AnInstantTheClockCannotHoldIsRefusedAtStart) {
    for (const char* start : {"9999-12-31T23:59:59Z", "0000-01-01T00:00:00Z", "2262-04-10T00:00:00Z",
                              "1677-12-31T00:00:00Z", "tomorrow"}) {
        ProgramRun::TempHome home;
        const ProgramRun::Result result = ProgramRun::Run(home, "time\nexit\n", {{"QUILLWING_NOW", start}});
        EXPECT_EQ(result.exitCode, 1) << start;
        EXPECT_EQ(result.output, "Quillwing cannot start: QUILLWING_NOW is \"" + std::string(start) +
                                     "\", which is not a UTC time such as 2025-11-09T15:00:00Z in the years 1678 "
                                     "to 2261.\n")
            << start;
    }
    ProgramRun::TempHome home;
    const ProgramRun::Result result = ProgramRun::Run(home, "exit\n", {{"QUILLWING_NOW", "2261-12-31T23:59:59Z"}});
    EXPECT_EQ(result.output.find("cannot start"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Do you agree?"), std::string::npos) << "the last year the clock holds starts";
}

}  // namespace
