// Ctrl+C typed while a PDF is made, through the whole program in a real
// terminal: the PDF of a command's output, the manual and a dataset run's PDF
// each stop, say "Cancelled." without "Saved to" and leave no file, nor a
// temporary beside it; a file that was at the target stays as it was. The
// program holds itself at its first look for the key while the PDF is made (a
// seam of test builds), so the key always comes during the making.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "e2e/ProgramInTerminal.h"
#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"
#include "support/TmuxSession.h"

namespace {

using ProgramInTerminal::Eventually;

// The names in the folder, in order.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(CancelledPdfs, CtrlCWhileAPdfIsMadeLeavesNoFileAndSaysCancelled) {
    const std::string earlier = "an earlier PDF\n";
    struct Case { const char* maker; const char* before; const char* line; bool existing; };
    const Case cases[] = {
        {"a command's output", "", "export --pdf --yes -o TARGET taf KTRI", false},
        {"a command's output over a file", "", "export --pdf --yes -o TARGET taf KTRI", true},
        {"the manual", "", "export --man --pdf --yes -o TARGET", false},
        {"the manual over a file", "", "export --man --pdf --yes -o TARGET", true},
        {"a dataset run", "dataset add morning \"taf KTRI\"", "dataset run morning --pdf --yes -o TARGET", false},
        {"a dataset run over a file", "dataset add morning \"taf KTRI\"", "dataset run morning --pdf --yes -o TARGET", true},
    };
    for (const Case& c : cases) {
        ProgramRun::TempHome home;
        ProgramInTerminal::Prepare(home);
        const std::string folder = home.Path() + "/saved";
        const std::string target = folder + "/out.pdf";
        std::filesystem::create_directories(folder);
        if (c.existing) home.WriteFile("saved/out.pdf", earlier);
        FakeServices::Server services;
        std::map<std::string, std::string> environment = ProgramInTerminal::ServedEnvironment(home, services.Root());
        environment["QUILLWING_TEST_HOLD_PDF"] = "1";
        TmuxSession::Session session(ProgramInTerminal::UnderShell, environment, 30, 200);
        ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << c.maker << "\n" << session.LastScreen();
        const int program = ProgramInTerminal::ProgramUnder(session.PanePid());
        ASSERT_GT(program, 0) << "no program under the shell";
        if (*c.before != '\0') {
            session.Type(c.before);
            session.Keys({"Enter"});
            ASSERT_TRUE(session.WaitFor("Dataset MORNING saved")) << c.maker << "\n" << session.LastScreen();
        }

        session.Type(Strings::ReplaceAll(c.line, "TARGET", target));
        session.Keys({"Enter"});
        ASSERT_TRUE(Eventually([&] { return ProgramInTerminal::IsStopped(program); }))
            << c.maker << ": the making never began\n" << session.Screen();
        session.Keys({"C-c"});
        ASSERT_TRUE(Eventually([&] { return ProgramInTerminal::UnreadInput(program) > 0; }))
            << c.maker << ": the key never came";
        ASSERT_EQ(kill(program, SIGCONT), 0);

        ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt, 60000)) << c.maker << "\n" << session.LastScreen();
        const std::string said = session.Scrollback();
        EXPECT_NE(said.find("Cancelled."), std::string::npos) << c.maker << "\n" << said;
        EXPECT_EQ(said.find("Saved to"), std::string::npos) << c.maker << "\n" << said;
        if (c.existing) {
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.pdf"}) << c.maker << ": nothing beside it";
            EXPECT_EQ(ProgramRun::ReadFile(target), earlier) << c.maker << ": the file is as it was";
        } else {
            EXPECT_TRUE(namesIn(folder).empty()) << c.maker << ": no file, nor a temporary";
        }
        session.Type("exit");
        session.Keys({"Enter"});
        EXPECT_TRUE(session.WaitForExit()) << c.maker << "\n" << session.Screen();
    }
}
