#include "app/Quillwing.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/RunState.h"
#include "console/Busy.h"
#include "console/RunFlags.h"
#include "support/ShellTestSupport.h"
#include "common/Errors.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/LineEditor.h"
#include "platform/CurlLibrary.h"
#include "platform/EventPump.h"
#include "support/PseudoTerminal.h"
#include "support/ScreenOutput.h"
#include "wxdecode/ReportStations.h"

namespace {

TEST(Application, VersionTextIsTheProjectVersionThenAlpha) {
    // The one place the version is set: the project line of the build.
    std::string build = ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/../CMakeLists.txt");
    std::vector<RegexMatch> project = Regex("project\\(quillwing VERSION ([0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+)").FindAll(build);
    ASSERT_EQ(project.size(), 1u);
    EXPECT_EQ(App().CurrentAppVersion(), project[0].Group(1) + " alpha");
}

TEST(Application, BannerHasTwoBlocksOfArtAndTheVersionLine) {
    std::vector<std::string> lines =
        Strings::Split(Strings::ReplaceAll(ShellTest::Printed([] { App().PrintLogo(true); }), "\r\n", "\n"), '\n');
    ASSERT_EQ(lines.size(), 17u) << "16 lines and the end of the last";
    struct Row {
        std::size_t first;
        std::size_t width;
    };
    for (const Row& block : {Row{1, 57}, Row{7, 65}}) {
        for (std::size_t i = block.first; i < block.first + 5; ++i) {
            EXPECT_EQ(Strings::CharLength(lines[i]), block.width) << "row " << i;
            EXPECT_EQ(Strings::ReplaceAll(Strings::ReplaceAll(lines[i], "\u2588", ""), " ", ""), "") << "row " << i;
        }
    }
    for (std::size_t empty : {0u, 6u, 13u, 15u}) EXPECT_EQ(lines[empty], "") << "line " << empty;
    EXPECT_EQ(lines[12], "     Aviation info at the command line.     v. " + App().CurrentAppVersion());
    EXPECT_FALSE(lines[14].empty());

    ScreenOutput screen;
    std::string captured = ShellTest::Printed([] { App().PrintLogo(false); });
    std::string direct = screen.Take();
    EXPECT_EQ(captured, "") << "straight to standard output, never captured";
    EXPECT_EQ(direct, Strings::Join(lines, "\n"));
}

TEST(Application, PromptShowsUtcThenLocalTimeThenTheMarker) {
    ShellTest::DataHome home;
    ScreenOutput screen;
    App().ShowReadyPrompt();
    std::string prompt = ConsoleOut::StripColors(screen.Take());
    static const Regex form("^\\d\\d-\\d\\d \\d\\d:\\d\\dZ \\(\\d\\d-\\d\\d \\d\\d:\\d\\d \\S+\\) > $");
    EXPECT_TRUE(form.IsMatch(prompt)) << prompt;
}

TEST(Application, StopClosesTheDatabaseOnceAndRequestsQuit) {
    ShellTest::DataHome home;
    ASSERT_TRUE(App().Connect_to_QWG_database());
    App().ForgetStopForTests();
    App().CloseDBAndQuit();
    EXPECT_TRUE(App().Done);
    EXPECT_FALSE(App().QWG_database.IsOpen());
    ASSERT_TRUE(App().Connect_to_QWG_database());
    App().CloseDBAndQuit();
    EXPECT_TRUE(App().Done);
    EXPECT_TRUE(App().QWG_database.IsOpen()) << "a second stop leaves the database alone";
    App().ForgetStopForTests();
}

}  // namespace

namespace {

TEST(MainLoop, AFaultInsideCapturesLeavesNothingBehind) {
    ShellTest::DataHome home;
    ASSERT_TRUE(App().Connect_to_QWG_database());
    setenv("QUILLWING_TEST_FAULT", "about", 1);
    PseudoTerminal::PipedInput input("about\n");
    LineEditor::InputEnded = false;
    ConsoleOut::BeginCapture(true);
    ConsoleOut::BeginCapture(true);
    RunFlags::RunningDataset = true;
    RunFlags::ShowProgress = true;
    RunFlags::CollectAttachments = true;
    ScreenOutput screen;
    App().GatherUserInput();
    std::string shown = ConsoleOut::StripColors(screen.Take());
    unsetenv("QUILLWING_TEST_FAULT");
    EXPECT_FALSE(ConsoleOut::Capturing);
    EXPECT_FALSE(RunFlags::RunningDataset);
    EXPECT_FALSE(RunFlags::ShowProgress);
    EXPECT_FALSE(RunFlags::CollectAttachments);
    EXPECT_NE(shown.find("That command stopped because of an unexpected error (TestFaultException: raised on request)."),
              std::string::npos)
        << "the report reaches the screen\n" << shown;
    EXPECT_NE(shown.find(" > "), std::string::npos) << "the prompt follows";
    EXPECT_FALSE(App().Done);
}

TEST(MainLoop, ACancelledLineLeavesNoCaptureBusyOrFlagButKeepsTheCaches) {
    ConsoleOut::BeginCapture(true);
    Busy::Start("Working");
    Busy::Context = "Downloading the station list";
    const auto flags = {&RunFlags::Explaining, &RunFlags::RunningDataset, &RunFlags::LiveExamples,
                        &RunFlags::ShowProgress, &RunFlags::CollectAttachments};
    for (bool* flag : flags) *flag = true;
    ReportStations::RunwayCache.emplace();
    (*ReportStations::RunwayCache)["KTRI"] = "05|23";
    RunState::ResetLineState();
    EXPECT_FALSE(ConsoleOut::Capturing);
    EXPECT_EQ(Busy::Context, "");
    for (bool* flag : flags) EXPECT_FALSE(*flag);
    ASSERT_TRUE(ReportStations::RunwayCache.has_value()) << "runway ends are kept from line to line";
    EXPECT_EQ(ReportStations::RunwayCache->at("KTRI"), "05|23");
    RunState::ResetRunState();
    EXPECT_FALSE(ReportStations::RunwayCache.has_value()) << "a fault drops the caches too";
}

TEST(MainLoop, EndOfInputStopsLikeExit) {
    ShellTest::DataHome home;
    ASSERT_TRUE(App().Connect_to_QWG_database());
    App().ForgetStopForTests();
    PseudoTerminal::PipedInput input("");
    LineEditor::InputEnded = false;
    ScreenOutput screen;
    App().GatherUserInput();
    EXPECT_EQ(screen.Take(), "\n");
    EXPECT_TRUE(App().Done);
    EXPECT_FALSE(App().QWG_database.IsOpen());
    App().ForgetStopForTests();
    LineEditor::InputEnded = false;
}

}  // namespace

namespace {

TEST(EventPump, AFailingCompletionIsReportedAndTheProgramCarriesOn) {
    ShellTest::DataHome home;
    const CurlLibrary::Functions& curl = CurlLibrary::Get();
    CURL* transfer = curl.easy_init();
    ASSERT_NE(transfer, nullptr);
    curl.easy_setopt(transfer, CURLOPT_URL, "file:///dev/null");
    bool ran = false;
    EventPump::Start(transfer, [&](CURLcode) {
        ran = true;
        throw RuntimeException("NilObjectException", "in a completion");
    });
    std::string shown;
    for (int i = 0; i < 100 && !ran; ++i) {
        ScreenOutput screen;
        EXPECT_NO_THROW(App().DoEvents(20));
        shown += ConsoleOut::StripColors(screen.Take());
    }
    EventPump::Stop(transfer);
    curl.easy_cleanup(transfer);
    ASSERT_TRUE(ran);
    EXPECT_NE(shown.find("That command stopped because of an unexpected error (NilObjectException: in a completion)."),
              std::string::npos)
        << shown;
    EXPECT_NE(ProgramRun::ReadFile(home.Folder() + "/errors.log").find("NilObjectException: in a completion"),
              std::string::npos);
}

}  // namespace
