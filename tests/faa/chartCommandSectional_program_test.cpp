// Whole-program runs of chart --sectional: the FAA's list read from the page
// the FAA's site sends, or the look-up said to fail when another page or junk
// comes instead; and a sectional download that a signal ends, whose partial
// file the program removes on the way out, though it is no terminal's and
// nothing is cancelled.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TextFiles.h"
#include "faa/ChartTestSupport.h"
#include "fakes/FakeServices.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"
#include "support/UnreadablePages.h"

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

TEST(SectionalDownloadProgram, APageThatIsNotTheFaasIsALookUpThatFailedNeverAListWithoutCharts) {
    const std::string failed =
        "The sectional charts could not be looked up. The FAA's site sent an answer that could not be read.\n";
    const std::string noCharts = "No sectional charts were found on the FAA's VFR charts page.\n";
    // The FAA's own page, its chart table taken out.
    std::string withoutRows = ProgramRun::ReadFile(vfrFixture);
    withoutRows = withoutRows.substr(0, withoutRows.find("<table")) + "</body></html>\n";
    struct Case { std::string name; FakeServices::Answer answer; std::string list, place; };
    std::vector<Case> cases;
    for (const UnreadablePages::Shape& shape : UnreadablePages::Shapes())
        cases.push_back({shape.name, shape.answer, failed, failed});
    cases.push_back({"an empty answer", FakeServices::Reply(200, ""), failed, failed});
    cases.push_back({"the FAA's page without a chart", FakeServices::Reply(200, withoutRows), noCharts, noCharts});
    cases.push_back({"the FAA's page", FakeServices::Reply(200, ProgramRun::ReadFile(vfrFixture)),
                     "SECTIONAL        EDITION     NEXT EDITION\n"
                     "Atlanta          11-27-2026  Jan 22 2027\n"
                     "Charlotte        10-29-2026  Dec 24 2026\n"
                     "Cincinnati       10-29-2026  Dec 24 2026\n"
                     "Dallas-Ft Worth  11-27-2026  Jan 22 2027\n"
                     "Kansas City      11-27-2026  Jan 22 2027\n"
                     "Washington       11-27-2026\n"
                     "Get one with chart --sectional NAME, or the one that covers a place with chart --sectional "
                     "KTRI.\n",
                     "KTRI is on the Cincinnati sectional.\n"
                     "Cincinnati sectional, edition 10-29-2026, next edition Dec 24 2026 (FAA, PDF):\n"
                     "  https://aeronav.faa.gov/visual/10-29-2026/PDFs/Cincinnati.pdf\n"});
    for (const Case& c : cases) {
        ProgramSession::Home home;
        FakeServices::Server services("");
        services.Route(ChartTest::vfrPage, {c.answer});
        const ProgramSession::Outputs outputs =
            ProgramSession::RunLines(home, "chart --sectional\nchart --sectional KTRI --print\n", services);
        ASSERT_EQ(outputs.commands.size(), 2u) << c.name << ":\n" << outputs.all;
        EXPECT_EQ(ChartTest::Unwrapped(outputs.commands[0]), c.list) << c.name;
        EXPECT_EQ(ChartTest::Unwrapped(outputs.commands[1]), ChartTest::Unwrapped(c.place)) << c.name;
    }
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

// A folder the user may search and write but not list: the chart in it is
// found, and that the folder could not be looked through for earlier
// editions is said, never read as holding none.
TEST(SectionalDownloadProgram, AFolderThatCannotBeListedIsNeverSaidToHoldNoEarlierEdition) {
    ProgramSession::Home home;
    FakeServices::Server services("");
    services.Route(ChartTest::vfrPage, {FakeServices::Reply(200, ProgramRun::ReadFile(vfrFixture))});
    const std::string sectionals = home.Path() + "/Documents/Sectionals";
    const std::string file = sectionals + "/Atlanta sectional 2026-11-27.pdf";
    home.WriteFile("Documents/Sectionals/Atlanta sectional 2026-11-27.pdf", ChartTest::SamplePdf(4000));
    home.WriteFile("Documents/Sectionals/Atlanta sectional 2026-10-01.pdf", "an expired edition");
    // As root, permissions would not bind: the program runs as an ordinary user, who owns them all.
    const std::string program = OrdinaryUser::Program(home);
    ASSERT_EQ(chmod(sectionals.c_str(), 0300), 0);
    const ProgramRun::Result result = ProgramRun::Run(
        home, "chart --sectional atlanta\n",
        {{"QUILLWING_SERVICE_ROOT", services.Root()}, {"QUILLWING_NOW", "2026-12-15T15:00:00Z"}}, {}, program);
    chmod(sectionals.c_str(), 0700);
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    ASSERT_EQ(outputs.size(), 1u) << result.output;
    EXPECT_EQ(ChartTest::Unwrapped(outputs[0]),
              "Already downloaded: " + file + " (the current edition 11-27-2026, next edition Jan 22 2027)\n"
              "The folder '" + sectionals + "' could not be checked for earlier editions of this chart: "
              "Permission denied.\n");
}

}  // namespace
