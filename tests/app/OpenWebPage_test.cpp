/*
 * Runs OpenWebPage with PATH replaced by a temporary bin folder whose xdg-open script writes each
 * argument on its own line to record.txt and exits with a chosen code. A record equal to the
 * target plus one newline shows it arrived as one argument, unsplit and unread by a shell.
 * FakeOpener sets PATH when built and restores it when destroyed, so it must outlive the calls it
 * covers. Failures are expected as exceptions naming the reason, with nothing printed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <exception>
#include <filesystem>

#include "app/Quillwing.h"
#include "support/ProgramRun.h"
#include "support/ScreenOutput.h"

namespace {

// PATH holds only a folder with a stand-in opener that records its arguments,
// one per line, and ends with the given exit code.
class FakeOpener {
public:
    explicit FakeOpener(int exitCode, bool present = true) {
        if (const char* path = std::getenv("PATH")) savedPath = path;
        if (present) {
            // The redirect after done truncates record.txt on each call, so the record holds only
            // the latest call's arguments, which the per-target check relies on.
            std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Record() +
                                 "'\nexit " + std::to_string(exitCode) + "\n";
            home.WriteFile("bin/xdg-open", script);
            chmod((home.Path() + "/bin/xdg-open").c_str(), 0755);
        }
        // PATH is replaced, not extended, so with present false no xdg-open can be found at all.
        setenv("PATH", (home.Path() + "/bin").c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", savedPath.c_str(), 1); }

    std::string Record() const { return home.Path() + "/record.txt"; }
    const std::string& Folder() const { return home.Path(); }

private:
    ProgramRun::TempHome home;
    std::string savedPath;
};

TEST(OpenWebPage, TheTargetIsOneArgumentAndNeverReachesAShell) {
    FakeOpener opener(0);
    const std::string targets[] = {
        "https://aviationweather.gov/gfa/#obs",
        "/home/pilot/Documents/My Exports/KTRI plates.pdf",
        "https://example.org/a b;touch " + opener.Folder() + "/pwned",
        "$(touch " + opener.Folder() + "/pwned2)",
        "\"quoted\" 'single' `back`",
    };
    for (const std::string& target : targets) {
        ScreenOutput screen;
        App().OpenWebPage(target);
        EXPECT_EQ(screen.Take(), "") << "no beep: " << target;
        EXPECT_EQ(ProgramRun::ReadFile(opener.Record()), target + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(opener.Folder() + "/pwned"));
    EXPECT_FALSE(std::filesystem::exists(opener.Folder() + "/pwned2"));
}

TEST(OpenWebPage, NothingThatCouldOpenItIsAnErrorThatSaysWhy) {
    struct Case { bool present; int exitCode; const char* reason; };
    const Case cases[] = {
        {false, 0, "xdg-open was not found."},
        {true, 3, "xdg-open ended with exit status 3."},
    };
    for (const Case& c : cases) {
        FakeOpener opener(c.exitCode, c.present);
        ScreenOutput screen;
        try {
            App().OpenWebPage("https://www.faa.gov/charts");
            ADD_FAILURE() << "no error: " << c.reason;
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), c.reason);
        }
        EXPECT_EQ(screen.Take(), "") << "neither a bell nor the address: " << c.reason;
    }
}

}  // namespace
