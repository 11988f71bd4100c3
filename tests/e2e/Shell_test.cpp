// Whole-program checks of the shell that a plain expected-output case cannot
// make: files the program leaves behind, and output that names the temporary home.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/ShellTestSupport.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "support/ProgramRun.h"

namespace {

// The fixed clock makes the dated lines checkable: the agreement record and the log header below
// are matched against 2025-11-09 15:00, with only the seconds left open.
const std::map<std::string, std::string> environment = {{"QUILLWING_NOW", "2025-11-09T15:00:00Z"}};
// Where the program keeps its files, relative to the temporary home.
const std::string folder = ".local/share/Quillwing/";

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    // Searching again from at + 1 counts overlapping hits, so "aaa" holds "aa" twice; the
    // expectations use it to catch a line written twice.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

TEST(WholeShell, ConsentIsRecordedOnceAndNotAskedAgain) {
    ProgramRun::TempHome home;
    // The first run agrees and exits; the second, in the same home, must find the record and
    // neither ask again nor set up the database again.
    ProgramRun::Result first = ProgramRun::Run(home, "y\nexit\n", environment);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(count(first.output, "Do you agree? [y/n] "), 1u);
    EXPECT_EQ(count(first.output, "Database ready."), 1u);
    std::string record = home.ReadFile(folder + "terms_accepted.txt");
    static const Regex line(
        "^Agreed to the terms of use on 2025-11-09 15:00:\\d\\d \\(local time\\), Quillwing 0\\.2\\.0\\.51 alpha\n$");
    EXPECT_TRUE(line.IsMatch(record)) << record;

    ProgramRun::Result second = ProgramRun::Run(home, "exit\n", environment);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(count(second.output, "Do you agree?"), 0u);
    EXPECT_EQ(count(second.output, "Database ready."), 0u);
    EXPECT_NE(second.output.find("Type 'help' to see a list of available commands."), std::string::npos);
    // The record is compared byte for byte, so a later start must not rewrite or append to it.
    EXPECT_EQ(home.ReadFile(folder + "terms_accepted.txt"), record) << "the first start's record stays";
}

TEST(WholeShell, RefusalTouchesNeitherPreferencesNorDatabase) {
    // A plain no, a word, answers it does not take followed by an empty line, and input that ends
    // at once; each one starts in a fresh home.
    for (const char* input : {"n\n\n", "no\n", "what\nwhy\n\n", ""}) {
        ProgramRun::TempHome home;
        ProgramRun::Result result = ProgramRun::Run(home, input, environment);
        EXPECT_EQ(result.exitCode, 1) << "a refusal is a failed start for a script: " << input;
        EXPECT_NE(result.output.find("You must agree to the terms of use to use Quillwing. Press return to quit.\n"),
                  std::string::npos)
            << input;
        EXPECT_FALSE(std::filesystem::exists(home.Path() + "/" + folder + "QWG_Data.sqlite")) << input;
        EXPECT_FALSE(std::filesystem::exists(home.Path() + "/" + folder + "prefs.txt")) << input;
        EXPECT_FALSE(std::filesystem::exists(home.Path() + "/" + folder + "terms_accepted.txt")) << input;
    }
}

TEST(WholeShell, AFaultIsReportedLoggedAndTheNextPromptWorks) {
    ProgramRun::TempHome home;
    // A recorded agreement and preferences skip the first start, so the typed lines reach the
    // commands.
    home.WriteFile(folder + "terms_accepted.txt", ProgramRun::AgreementLine);
    home.WriteFile(folder + "prefs.txt", "color=off\nunits=us\n");
    std::map<std::string, std::string> faulty = environment;
    // This variable makes the terms command fail with TestFaultException, which the message and
    // the log are checked for.
    faulty["QUILLWING_TEST_FAULT"] = "terms";
    ProgramRun::Result result = ProgramRun::Run(home, "terms\nabout -v\nabout --log\nexit\n", faulty);
    EXPECT_EQ(result.exitCode, 0);
    std::string output = result.output;
    std::string logPath = home.Path() + "/" + folder + "errors.log";
    // The gray note is wrapped to the width, and a long path wraps it.
    EXPECT_NE(ShellTest::Unwrapped(result.output)
                  .find("> That command stopped because of an unexpected error (TestFaultException: raised on "
                        "request). A note about it was added to " +
                        logPath + " "),
              std::string::npos)
        << output;
    // The next command, about -v, still runs and prints its version line.
    EXPECT_NE(output.find("> Quillwing 0.2.0.51 alpha\n"), std::string::npos) << "the next prompt works";

    std::string log = ProgramRun::ReadFile(logPath);
    std::vector<std::string> lines = Strings::Split(log, '\n');
    ASSERT_GE(lines.size(), 3u) << log;
    EXPECT_TRUE(Regex("^2025-11-09 15:00:\\d\\d  version 0\\.2\\.0\\.51 alpha  TestFaultException: raised on request$")
                    .IsMatch(lines[0]))
        << lines[0];
    // Dropping the piece after the log's final line end leaves the header and the stack lines; at
    // most 15 stack lines, each indented four spaces.
    lines.pop_back();
    EXPECT_LE(lines.size() - 1, 15u);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("    ", 0), 0u) << lines[i];
    EXPECT_NE(log.find("CommandDirector::RunCommand"), std::string::npos) << "the stack names our functions\n" << log;

    // about --log must show the whole note unchanged, under its heading.
    std::string shown = "> Showing the last 1 of 1 notes in " + logPath + "\n\n" + log;
    EXPECT_NE(output.find(shown), std::string::npos) << "about --log shows the note\n" << output;
}

TEST(WholeShell, ADatabaseThatCannotBeOpenedEndsTheProgram) {
    ProgramRun::TempHome home;
    home.WriteFile(folder + "terms_accepted.txt", ProgramRun::AgreementLine);
    home.WriteFile(folder + "prefs.txt", "color=off\nunits=us\n");
    // 8192 bytes of 'x' do not begin the way an SQLite file does, so opening it fails with "not a
    // database".
    home.WriteFile(folder + "QWG_Data.sqlite", std::string(8192, 'x'));
    // The first empty line answers "Press return to quit"; about -v must never run.
    ProgramRun::Result result = ProgramRun::Run(home, "\nabout -v\n", environment);
    EXPECT_EQ(result.exitCode, 1) << "the start failed";
    std::string output = result.output;
    // The reason comes under the line, and nothing after it: no prompt and no command.
    const std::string line = "\nDatabase error. Press return to quit.\n" + home.Path() + "/" + folder + "QWG_Data.sqlite: ";
    const std::size_t at = output.find(line);
    ASSERT_NE(at, std::string::npos) << output;
    EXPECT_NE(output.find("not a database\n", at), std::string::npos) << output;
    // The first line end after the reason is the output's last character, so nothing is written
    // after it.
    EXPECT_EQ(output.find('\n', at + line.size()), output.size() - 1) << output;
}

}  // namespace
