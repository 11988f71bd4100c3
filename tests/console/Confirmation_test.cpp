#include "console/Confirmation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Quillwing.h"
#include "app/ShellTestSupport.h"
#include "common/Regex.h"
#include "manual/ManExamples.h"
#include "support/ProgramRun.h"

namespace {

TEST(Confirmation, AssumedYesAsksNothing) {
    for (bool live : {false, true}) {
        ManExamples::LiveExamples = live;
        bool answer = false;
        EXPECT_EQ(ShellTest::Printed([&] { answer = Confirmation::Ask("Delete route 'home'?", true); }), "");
        EXPECT_TRUE(answer) << "live examples " << live;
    }
    ManExamples::LiveExamples = false;
}

TEST(Confirmation, LiveExamplesAnswerNoWithoutReading) {
    ManExamples::LiveExamples = true;
    bool answer = true;
    std::string printed = ShellTest::Printed([&] { answer = Confirmation::Ask("Delete route 'home'?", false); });
    ManExamples::LiveExamples = false;
    EXPECT_FALSE(answer);
    EXPECT_EQ(printed, "Delete route 'home'? (y/n): n (script run: add --yes to confirm)\r\n");
}

TEST(Confirmation, ScriptModeIsOff) { EXPECT_FALSE(Confirmation::ScriptMode); }

TEST(Consent, FileIsMadeInTheProgramsFolderAndAnyEntryCounts) {
    struct Case {
        const char* what;
        std::function<void(const ShellTest::DataHome&)> prepare;
        bool accepted;
    };
    const Case cases[] = {
        {"nothing", [](const ShellTest::DataHome&) {}, false},
        {"empty file",
         [](const ShellTest::DataHome& home) { home.Home().WriteFile(".local/share/Quillwing/terms_accepted.txt", ""); },
         true},
        {"a folder of that name",
         [](const ShellTest::DataHome& home) {
             std::filesystem::create_directories(home.Folder() + "/terms_accepted.txt");
         },
         true},
    };
    for (const Case& c : cases) {
        ShellTest::DataHome home;
        c.prepare(home);
        EXPECT_EQ(Confirmation::TermsAccepted(), c.accepted) << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(home.Folder())) << "the first test makes the folder: " << c.what;
        EXPECT_EQ(Confirmation::AgreementFile().value_or(""), home.Folder() + "/terms_accepted.txt");
    }
}

TEST(Consent, SavingWritesOneDatedLineAndReplacesAnOldFile) {
    ShellTest::DataHome home;
    home.Home().WriteFile(".local/share/Quillwing/terms_accepted.txt", "old content\nmore\n");
    ASSERT_TRUE(Confirmation::SaveAcceptance());
    std::string content = ProgramRun::ReadFile(home.Folder() + "/terms_accepted.txt");
    static const Regex line(
        "^Agreed to the terms of use on \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\(local time\\), Quillwing (.+)\n$");
    RegexMatch match;
    ASSERT_TRUE(line.Search(content, match)) << content;
    EXPECT_EQ(match.Group(1), App().CurrentAppVersion());
    EXPECT_TRUE(Confirmation::TermsAccepted());
}

TEST(Consent, NoUsableFolderMeansNotAcceptedAndNotSaved) {
    ShellTest::DataHome home;
    // The application-data folder is a file, so no folder can be made in it.
    std::filesystem::remove_all(home.Data());
    home.Home().WriteFile(".local/share", "not a folder");
    EXPECT_FALSE(Confirmation::AgreementFile().has_value());
    EXPECT_FALSE(Confirmation::TermsAccepted());
    EXPECT_FALSE(Confirmation::SaveAcceptance());
}

TEST(Consent, AFileThatCannotBeWrittenIsNotSaved) {
    ShellTest::DataHome home;
    std::filesystem::create_directories(home.Folder() + "/terms_accepted.txt");
    EXPECT_FALSE(Confirmation::SaveAcceptance());
}

}  // namespace
