/*
 * Tests the yes/no prompt and the terms-of-use consent flow. Ask returns yes at once when yes is
 * assumed, answers no in live-example runs, and otherwise reads one piped line where only y or
 * yes, in any case and trimmed, counts. AskToAgree repeats its question on unclear answers and
 * shows the terms on request without using up a try. An agreement is written by SaveAcceptance as
 * one dated line in the program's data folder, which TermsAccepted later reads. Piped input is
 * reset along with LineEditor::InputEnded, so an earlier end of input does not carry over.
 */
#include "console/Confirmation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppDatabase.h"
#include "common/Regex.h"
#include "common/Version.h"
#include "console/LineEditor.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"
#include "support/FailingFiles.h"
#include "support/ProgramRun.h"
#include "support/PseudoTerminal.h"
#include "support/ShellTestSupport.h"

namespace {

// Answers yes to the terms: they count for this run, with the note that the
// agreement was not recorded.
void expectAgreedButNotRecorded() {
    PseudoTerminal::PipedInput input("y\n");
    LineEditor::InputEnded = false;
    bool agreed = false;
    // Agreement still counts for this run when the file cannot be written; the printed note tells
    // the user they will be asked again.
    std::string printed = ShellTest::Printed([&] { agreed = Confirmation::AskToAgree(); });
    LineEditor::InputEnded = false;
    EXPECT_TRUE(agreed);
    EXPECT_NE(printed.find("Your agreement could not be recorded, so you will be asked again at the next start."),
              std::string::npos)
        << printed;
}

TEST(Confirmation, AssumedYesAsksNothing) {
    for (bool live : {false, true}) {
        // Checked with live examples both off and on: an assumed yes prints nothing and reads
        // nothing either way.
        ScopedValue examples(RunFlags::LiveExamples, live);
        bool answer = false;
        EXPECT_EQ(ShellTest::Printed([&] { answer = Confirmation::Ask("Delete route 'home'?", true); }), "");
        EXPECT_TRUE(answer) << "live examples " << live;
    }
}

TEST(Confirmation, LiveExamplesAnswerNoWithoutReading) {
    bool answer = true;
    std::string printed;
    {
        ScopedValue live(RunFlags::LiveExamples, true);
        printed = ShellTest::Printed([&] { answer = Confirmation::Ask("Delete route 'home'?", false); });
    }
    EXPECT_FALSE(answer);
    // The prompt is printed with the automatic "n" and a hint about --yes, and no input is read.
    EXPECT_EQ(printed, "Delete route 'home'? (y/n): n (script run: add --yes to confirm)\n");
}

TEST(Confirmation, OnlyYOrYesMeanYes) {
    struct Case {
        const char* typed;
        bool expected;
    };
    // Surrounding spaces, upper case and a trailing carriage return are accepted; empty input or
    // any other word means no.
    const Case cases[] = {{"y\n", true},   {"yes\n", true},  {"  YES \n", true}, {"Y\r\n", true},
                          {"n\n", false},  {"\n", false},    {"yep\n", false},   {"ok\n", false},
                          {"no\n", false}, {"", false}};
    for (const Case& c : cases) {
        PseudoTerminal::PipedInput input(c.typed);
        LineEditor::InputEnded = false;
        bool answer = !c.expected;
        std::string printed = ShellTest::Printed([&] { answer = Confirmation::Ask("Remove all stations?", false); });
        EXPECT_EQ(answer, c.expected) << c.typed;
        // A wrong answer is not asked again: the prompt appears exactly once.
        EXPECT_EQ(printed, "Remove all stations? (y/n): ") << "asked once: " << c.typed;
    }
    LineEditor::InputEnded = false;
}

TEST(Consent, AnswersToTheQuestion) {
    const std::string question = "\n(Type 'terms' to read them in full first.)\n";
    const std::string ask = "Do you agree? [y/n] ";
    const std::string again = "Please answer y or n.\n";
    struct Case {
        const char* typed;
        bool agreed;
        bool recorded;
        std::string expectedAfterQuestion;
    };
    // Three unclear answers end the consent with a refusal, so in the fourth case the final "yes"
    // is never read; empty input also uses up all three tries.
    const Case cases[] = {
        {" Yes \n", true, true, ask},
        {"N\n", false, false, ask},
        {"maybe\n\nyes\n", true, true, ask + again + ask + again + ask},
        {"yep\n\nok\nyes\n", false, false, ask + again + ask + again + ask + again},
        {"", false, false, ask + again + ask + again + ask + again},
    };
    for (const Case& c : cases) {
        ShellTest::DataHome home;
        PseudoTerminal::PipedInput input(c.typed);
        LineEditor::InputEnded = false;
        bool agreed = !c.agreed;
        std::string printed = ShellTest::Printed([&] { agreed = Confirmation::AskToAgree(); });
        EXPECT_EQ(agreed, c.agreed) << c.typed;
        EXPECT_EQ(printed, question + c.expectedAfterQuestion) << c.typed;
        // The agreement file exists only when the answer was yes.
        EXPECT_EQ(std::filesystem::exists(home.Folder() + "/terms_accepted.txt"), c.recorded) << c.typed;
    }
    LineEditor::InputEnded = false;
}

TEST(Consent, ReadingTheTermsDoesNotUseATry) {
    ShellTest::DataHome home;
    // "t", "terms" and "T" each show the terms without counting as a try, while the three "x"
    // answers use up the tries, which makes six questions in all.
    PseudoTerminal::PipedInput input("t\nterms\nx\nT\nx\nx\n");
    LineEditor::InputEnded = false;
    bool agreed = true;
    std::string printed = ShellTest::Printed([&] { agreed = Confirmation::AskToAgree(); });
    LineEditor::InputEnded = false;
    EXPECT_FALSE(agreed);
    std::size_t shown = 0;
    for (std::size_t at = printed.find("QUILLWING - TERMS OF USE"); at != std::string::npos;
         at = printed.find("QUILLWING - TERMS OF USE", at + 1))
        ++shown;
    EXPECT_EQ(shown, 3u);
    std::size_t asked = 0;
    for (std::size_t at = printed.find("Do you agree?"); at != std::string::npos; at = printed.find("Do you agree?", at + 1))
        ++asked;
    EXPECT_EQ(asked, 6u) << "three terms and three wrong answers";
}

TEST(Consent, AnAgreementThatCannotBeSavedStillCountsWithANote) {
    ShellTest::DataHome home;
    std::filesystem::create_directories(home.Folder());
    // A link to a place that does not exist: no consent is seen, and none can be written.
    std::filesystem::create_symlink(home.Home().Path() + "/missing/folder/file", home.Folder() + "/terms_accepted.txt");
    expectAgreedButNotRecorded();
}

TEST(Consent, FileIsMadeInTheProgramsFolderAndOnlyTheAgreementCounts) {
    struct Case {
        const char* what;
        std::function<void(const ShellTest::DataHome&)> prepare;
        bool accepted;
    };
    const auto file = [](const char* text) {
        return [text](const ShellTest::DataHome& home) {
            home.Home().WriteFile(".local/share/Quillwing/terms_accepted.txt", text);
        };
    };
    const Case cases[] = {
        {"nothing", [](const ShellTest::DataHome&) {}, false},
        {"empty file", file(""), false},
        {"a file without the agreement line", file("Agreed\n"), false},
        {"the agreement line",
         file("Agreed to the terms of use on 2025-03-05 19:07:42 (local time), Quillwing 1.0.0\n"), true},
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
        // TermsAccepted creates the data folder even when it then reports no agreement.
        EXPECT_TRUE(std::filesystem::is_directory(home.Folder())) << "the first test makes the folder: " << c.what;
        // The agreement file path is fixed under the data folder in every case.
        EXPECT_EQ(Confirmation::AgreementFile().value_or(""), home.Folder() + "/terms_accepted.txt");
    }
}

TEST(Consent, AnAgreementOnAFullFolderIsNotRecordedAndIsAskedAgain) {
    ShellTest::DataHome home;
    const std::string file = home.Folder() + "/terms_accepted.txt";
    {
        // Unmounted at the end of the scope, before the home is removed.
        FailingFiles::FullFolder full(home.Folder());
        expectAgreedButNotRecorded();
        EXPECT_FALSE(std::filesystem::exists(file)) << "a full tmpfs: " << full.Mounted();
        EXPECT_FALSE(Confirmation::TermsAccepted()) << "the next start asks again";
    }
}

TEST(Consent, SavingWritesOneDatedLineAndReplacesAnOldFile) {
    ShellTest::DataHome home;
    home.Home().WriteFile(".local/share/Quillwing/terms_accepted.txt", "old content\nmore\n");
    // The old two-line content is replaced, not appended to, so the whole file must match exactly
    // one dated line.
    ASSERT_TRUE(Confirmation::SaveAcceptance());
    std::string content = ProgramRun::ReadFile(home.Folder() + "/terms_accepted.txt");
    static const Regex line(
        "^Agreed to the terms of use on \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\(local time\\), Quillwing (.+)\n$");
    RegexMatch match;
    ASSERT_TRUE(line.Search(content, match)) << content;
    // The version written in the line is the running program's version.
    EXPECT_EQ(match.Group(1), Version::CurrentAppVersion());
    EXPECT_TRUE(Confirmation::TermsAccepted());
}

TEST(Consent, NoUsableFolderMeansNotAcceptedAndNotSaved) {
    ShellTest::DataHome home;
    // The application-data folder is a file, so no folder can be made in it.
    std::filesystem::remove_all(home.Data());
    // With a file where the data folder's parent should be, no agreement path can be found,
    // nothing counts as accepted, and saving fails.
    home.Home().WriteFile(".local/share", "not a folder");
    EXPECT_FALSE(Confirmation::AgreementFile().has_value());
    EXPECT_FALSE(Confirmation::TermsAccepted());
    EXPECT_FALSE(Confirmation::SaveAcceptance());
}

TEST(Consent, AFileThatCannotBeWrittenIsNotSaved) {
    ShellTest::DataHome home;
    // A folder standing at the file's path cannot be opened for writing, so saving reports
    // failure.
    std::filesystem::create_directories(home.Folder() + "/terms_accepted.txt");
    EXPECT_FALSE(Confirmation::SaveAcceptance());
}

}  // namespace
