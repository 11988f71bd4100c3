#include "app/Quillwing.h"

#include <gtest/gtest.h>

#include "app/ShellTestSupport.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "support/ScreenOutput.h"

namespace {

TEST(Application, VersionTextIsTheFourBuildNumbersThenAlpha) {
    std::string expected = std::to_string(QUILLWING_VERSION_MAJOR) + "." + std::to_string(QUILLWING_VERSION_MINOR) +
                           "." + std::to_string(QUILLWING_VERSION_BUILD) + "." +
                           std::to_string(QUILLWING_VERSION_REVISION) + " alpha";
    EXPECT_EQ(App().CurrentAppVersion(), expected);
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
    EXPECT_EQ(direct, Strings::Join(lines, "\r\n"));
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
    App().Done = false;
    App().CloseDBAndQuit();
    EXPECT_TRUE(App().Done);
    EXPECT_FALSE(App().QWG_database.IsOpen());
    App().CloseDBAndQuit();
    EXPECT_TRUE(App().Done);
    App().Done = false;
}

}  // namespace
