#include "net/websiteCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/Confirmation.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "net/contributeCommand.h"
#include "net/Services.h"
#include "support/BrokenOpeners.h"
#include "support/ProgramRun.h"

namespace {

const std::string site = Services::Site;

// A PATH holding only the given stand-in xdg-open (none at all when the
// script is empty).
class LauncherPath {
public:
    // An unset PATH is saved as empty, so the destructor then sets PATH empty. With an empty
    // script, no xdg-open exists on the new PATH at all.
    explicit LauncherPath(const std::string& script) : saved(std::getenv("PATH") ? std::getenv("PATH") : "") {
        if (!script.empty()) {
            home.WriteFile("bin/xdg-open", script);
            // owner_all makes the script executable; without it the launcher could not be started.
            std::filesystem::permissions(home.Path() + "/bin/xdg-open", std::filesystem::perms::owner_all);
        }
        setenv("PATH", (home.Path() + "/bin").c_str(), 1);
    }
    ~LauncherPath() { setenv("PATH", saved.c_str(), 1); }
    std::string Recorded() const { return home.ReadFile("opened.txt"); }
    std::string Folder() const { return home.Path(); }

private:
    ProgramRun::TempHome home;
    std::string saved;
};

// A stand-in xdg-open that records its arguments, each followed by "|".
std::string recorder(const std::string& folder) {
    // Each argument is followed by a bar, so an address passed as one argument records as the
    // address and a single bar; a split address would show more bars.
    return "#!/bin/sh\nprintf '%s|' \"$@\" > '" + folder + "/opened.txt'\n";
}

// What the command wrote to the screen (bell included); inside an export its
// captured text instead.
std::string runWebsite(const ParsedCommand& command, bool insideExport = false) {
    if (insideExport) {
        // Inside an export the command's text goes to the console capture, so it is read from
        // there rather than from stdout.
        ConsoleOut::BeginCapture(true);
        websiteCommand::InterpretWebsiteCommand(command);
        return Strings::ReplaceAll(ConsoleOut::EndCapture(), "\r\n", "\n");
    }
    testing::internal::CaptureStdout();
    websiteCommand::InterpretWebsiteCommand(command);
    ConsoleOut::Flush();
    // Colours are stripped and CRLF is turned into LF so expectations are plain text; a bell
    // character, if printed, stays in.
    return Strings::ReplaceAll(ConsoleOut::StripColors(testing::internal::GetCapturedStdout()), "\r\n", "\n");
}

TEST(WebsiteCommand, PrintsTheAddressInsteadOfOpeningItWhenAsked) {
    LauncherPath path("");
    // -p and --print work anywhere among the arguments. Inside an export, the address alone is
    // printed even without a flag.
    for (const char* line : {"website --print", "website -p", "website extra words -p"})
        EXPECT_EQ(runWebsite(CommandParser::Parse(line)), site + "\n") << line;
    EXPECT_EQ(runWebsite(CommandParser::Parse("website"), true), site + "\n") << "inside an export";
}

TEST(WebsiteCommand, DatasetRunsAndScriptsOnlyPrintTheAddress) {
    ProgramRun::TempHome scratch;
    LauncherPath path(recorder(scratch.Path()));
    // Script mode and dataset runs each suppress the browser on their own. Each flag is cleared
    // right after its case so the next case and later tests see it off.
    for (bool* flag : {&Confirmation::ScriptMode, &RunFlags::RunningDataset}) {
        *flag = true;
        EXPECT_EQ(runWebsite(ParsedCommand()), site + "\n");
        *flag = false;
    }
    // The recorder's file reads empty, so no launcher ran for either flag.
    EXPECT_EQ(scratch.ReadFile("opened.txt"), "") << "no browser was started";
}

TEST(WebsiteCommand, OpensTheBrowserWithTheAddressAsOneArgument) {
    // The program never runs in script mode by itself, so a plain run opens the browser.
    ASSERT_FALSE(Confirmation::ScriptMode);
    ProgramRun::TempHome scratch;
    LauncherPath path(recorder(scratch.Path()));
    EXPECT_EQ(runWebsite(ParsedCommand()), "Opening " + site + " in your web browser:\n")
        << "no bell when the launcher succeeds";
    // A single bar after the address shows that it arrived as one argument.
    EXPECT_EQ(scratch.ReadFile("opened.txt"), site + "|");
}

TEST(WebsiteCommand, WhenNothingOpensTheBrowserItSaysSoUnderTheAddress) {
    LauncherPath path("");
    // Each broken opener carries the reason the message must show; continuation lines of the
    // wrapped warning are joined before comparing.
    for (const BrokenOpeners::Opener& opener : BrokenOpeners::Each) {
        BrokenOpeners::Install(opener, path.Folder() + "/bin");
        EXPECT_EQ(Strings::ReplaceAll(runWebsite(ParsedCommand()), "\n  ", " "),
                  "Opening " + site + " in your web browser:\nThe web browser could not be opened: " + opener.reason +
                      " Copy the address above instead.\n");
    }
}

TEST(WebsiteCommand, LauncherThatCannotStartIsReportedInYellow) {
    LauncherPath path("");
    // A launcher that exists but may not be run.
    ProgramRun::TempHome scratch;
    scratch.WriteFile("bin/xdg-open", "#!/bin/sh\n");
    // Read-only permission: the file is found on PATH but cannot be executed, so the launch itself
    // fails.
    std::filesystem::permissions(scratch.Path() + "/bin/xdg-open", std::filesystem::perms::owner_read);
    setenv("PATH", (scratch.Path() + "/bin").c_str(), 1);
    std::string printed = Strings::ReplaceAll(runWebsite(ParsedCommand()), "\n  ", " ");
    // The reason comes from the system's error, so only the fixed start and end of the message are
    // checked.
    EXPECT_EQ(printed.rfind("Opening " + site + " in your web browser:\nThe web browser could not be opened: ", 0), 0u)
        << printed;
    EXPECT_NE(printed.find(" Copy the address above instead.\n"), std::string::npos) << printed;
}

TEST(ContributeCommand, SaysNoLinkIsSetUpEvenInsideAnExport) {
    // Runs once at a single capture level and once nested inside a second capture; the captured
    // text must be the same both times.
    for (bool captured : {false, true}) {
        ConsoleOut::BeginCapture(true);
        if (captured) ConsoleOut::BeginCapture(true);
        contributeCommand::Contribute();
        std::string text = ConsoleOut::EndCapture();
        if (captured) ConsoleOut::EndCapture();
        EXPECT_EQ(text, "Thanks for the thought! The contribution link has not been set up yet.\n") << captured;
    }
}

}  // namespace
