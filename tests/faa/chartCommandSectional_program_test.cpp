// A sectional download that a signal ends: the program removes its partial
// file on the way out, though it is no terminal's and nothing is cancelled.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/TextFiles.h"
#include "faa/ChartTestSupport.h"
#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace {

const std::string vfrFixture = std::string(QUILLWING_TESTS_DIR) + "/fixtures/faa/vfr_charts.html";
const std::string atlantaPdf = "https://aeronav.faa.gov/visual/11-27-2026/PDFs/Atlanta.pdf";

// Starts the program in the background with the script's input, waits until
// its partial file is in the folder (at most 20 s), sends the signal and
// says how the program ended.
std::string killingScript(const std::string& folder, int signalNumber) {
    return "#!/bin/sh\n"
           "exec 3<&0\n"
           "'" QUILLWING_BINARY "' <&3 3<&- &\n"
           "program=$!\n"
           "tries=0\n"
           "until ls -a '" + folder + "' 2>/dev/null | grep -q '^\\" + TextFiles::TemporaryPrefix + "download-'; do\n"
           "  tries=$((tries + 1)); [ $tries -gt 400 ] && break; sleep 0.05\n"
           "done\n"
           "[ $tries -le 400 ] && echo 'partial file seen'\n"
           "kill -" + std::to_string(signalNumber) + " $program\n"
           "wait $program\n"
           "echo \"ended by signal $(($? - 128))\"\n";
}

TEST(SectionalDownloadProgram, ASignalDuringTheDownloadLeavesNoPartialFile) {
    for (int signalNumber : {SIGTERM, SIGHUP}) {
        ProgramSession::Home home;
        FakeServices::Server services("");
        services.Route(ChartTest::vfrPage, {FakeServices::Reply(200, ProgramRun::ReadFile(vfrFixture))});
        // A minute of trickle: the signal comes long before the end.
        FakeServices::Answer slow = FakeServices::Reply(200, "%PDF-1.4 " + std::string(4096, 'p'));
        slow.Repeat = 600;
        slow.PauseMilliseconds = 100;
        services.Route(atlantaPdf, {slow});
        const std::string sectionals = home.Path() + "/Documents/Sectionals";
        home.WriteFile("bin/kill-during-download", killingScript(sectionals, signalNumber));
        const std::string script = home.Path() + "/bin/kill-during-download";
        chmod(script.c_str(), 0755);

        const ProgramRun::Result result =
            ProgramRun::Run(home, "chart --sectional atlanta\nexit\n",
                            {{"QUILLWING_SERVICE_ROOT", services.Root()},
                             {"QUILLWING_NOW", "2026-12-15T15:00:00Z"},
                             {"XDG_DOCUMENTS_DIR", home.Path() + "/Documents"}},
                            {}, script);
        // The program's own output to a file dies in its buffer with it; the script saw the download begin.
        EXPECT_NE(result.output.find("partial file seen"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("ended by signal " + std::to_string(signalNumber)), std::string::npos)
            << result.output;
        for (const auto& entry : std::filesystem::directory_iterator(sectionals))
            ADD_FAILURE() << "left behind after signal " << signalNumber << ": " << entry.path();
    }
}

}  // namespace
