// Whole-program runs whose standard output cannot be written: output lost on
// a full or a closed output is a failed run, said once on standard error.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace {

TEST(LostOutputProgram, OutputThatCannotBeWrittenEndsWithItsReasonAndStatusOne) {
    ProgramSession::Home home;
    struct Case { const char* redirect; const char* error; int status; };
    const Case cases[] = {
        {"> /dev/full", "Quillwing: could not write its output: No space left on device\n", 1},
        {">&-", "Quillwing: could not write its output: Bad file descriptor\n", 1},
        {"> \"$HOME/output.txt\"", "", 0},
    };
    for (const Case& c : cases) {
        // Standard output goes where the case says; what the run returns is standard error alone.
        const std::string wrapper = home.Path() + "/bin/quillwing-redirected";
        home.WriteFile("bin/quillwing-redirected",
                       "#!/bin/sh\nexec '" + std::string(QUILLWING_BINARY) + "' " + c.redirect + "\n");
        chmod(wrapper.c_str(), 0755);
        const ProgramRun::Result result = ProgramRun::Run(home, "convert -f 20\nabb ovc\n", {}, {}, wrapper);
        EXPECT_EQ(result.output, c.error) << c.redirect;
        EXPECT_EQ(result.exitCode, c.status) << c.redirect;
    }
    EXPECT_NE(home.ReadFile("output.txt").find("20 celsius = 68.0 fahrenheit"), std::string::npos);
}

}  // namespace
