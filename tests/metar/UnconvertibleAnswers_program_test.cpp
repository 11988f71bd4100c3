// Whole-program runs where the weather service's answer declares an encoding
// that cannot convert all of its bytes: every view of the reports and
// forecasts says once that the answer could not be read, in the program's
// own words, and nothing at all is written on standard error.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <iterator>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace {

const std::string unreadable = "The weather service sent an answer that could not be read.\n"
                               "No information was obtained, so this says nothing about actual conditions.\n";

TEST(UnconvertibleAnswersProgram, EveryViewSaysTheAnswerCouldNotBeReadAndStandardErrorStaysEmpty) {
    // A real answer declared as UTF-7, whose form feed after the root UTF-7 cannot convert.
    const std::string answer = ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) +
                                                    "/fuzz/corpus/xmlstream_fuzz/"
                                                    "metar-utf7-byte-it-cannot-convert-after-the-root.xml");
    ASSERT_NE(answer.find("encoding=\"UTF-7\""), std::string::npos);
    const char* const lines[] = {
        "metar KTRI",
        "metar -d KTRI",
        "metar -x KTRI",
        "metar -x -d KTRI",
        "metar -d --hours 3 KTRI",
        "metar --runway 27 --limit 15 KTRI",
        "metar KTRI --summary",
        "taf KTRI",
        "taf -d KTRI",
        "taf -x KTRI",
        "taf KTRI --summary",
    };
    std::string input;
    for (const char* line : lines) input += std::string(line) + "\n";
    ProgramSession::Home home;
    FakeServices::Server services("");
    services.Otherwise(FakeServices::Reply(200, answer));
    // Standard output goes to a file of the home; what the run returns is standard error alone.
    home.WriteFile("bin/quillwing-screen",
                   "#!/bin/sh\nexec '" + std::string(QUILLWING_BINARY) + "' > \"$HOME/screen.txt\"\n");
    const std::string program = home.Path() + "/bin/quillwing-screen";
    chmod(program.c_str(), 0755);
    const ProgramRun::Result result = ProgramRun::Run(home, input + "exit\n",
                                                      {{"QUILLWING_NOW", "2026-11-09T15:40:43Z"},
                                                       {"QUILLWING_SERVICE_ROOT", services.Root()},
                                                       {"TZ", "America/New_York"}},
                                                      {}, program);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "") << "standard error";
    const std::string screen = home.ReadFile("screen.txt");
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(screen);
    ASSERT_EQ(outputs.size(), std::size(lines)) << screen;
    for (std::size_t i = 0; i < std::size(lines); ++i) EXPECT_EQ(outputs[i], unreadable) << lines[i];
}

}  // namespace
