/*
 * Tests CommandDirector::Interpret, which takes one typed line to a command. It checks that the
 * dispatch table, command registry and manual pages agree, and how unknown words, unknown options
 * and --help are handled. It also covers screen clearing, exit, unclosed quotes, and that the
 * per-line flags in RunFlags are given back after each line, even when the command throws. run
 * captures whatever a line prints through ShellTest::Printed.
 */
#include "app/CommandDirector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/Quillwing.h"
#include "app/helpCommand.h"
#include "console/RunFlags.h"
#include "support/ShellTestSupport.h"
#include "command/CommandRegistry.h"
#include "common/Errors.h"
#include "common/Strings.h"
#include "manual/ManPages.h"
#include "manual/manCommand.h"
#include "support/EnvironmentScope.h"
#include "support/ScreenOutput.h"

namespace {

std::string run(const std::string& line) {
    return ShellTest::Printed([&] { CommandDirector::Interpret(line); });
}

// Checked both ways: each registry word has exactly one dispatch entry and a manual page, and
// every dispatch entry is a registry word.
TEST(Dispatcher, EveryCommandWordHasOneEntryAndAManualPageAndNoEntryLacksAWord) {
    const std::vector<std::string> words = CommandRegistry::CommandNames();
    const std::vector<std::string> entries = CommandDirector::DispatchedWords();
    for (const std::string& word : words) {
        EXPECT_EQ(std::count(entries.begin(), entries.end(), word), 1) << word << ": one dispatch entry";
        EXPECT_TRUE(ManPages::Has(word)) << word << ": a manual page";
    }
    for (const std::string& entry : entries)
        EXPECT_NE(std::find(words.begin(), words.end(), entry), words.end()) << entry << ": an entry for no command word";
}

TEST(Dispatcher, RefusesWordsThatAreNoCommand) {
    struct Case {
        const char* line;
        const char* expected;
    };
    // The word is lower-cased in the message, and a close known command is suggested. Empty or
    // blank lines, and a first word that is an empty quoted string, print nothing.
    const Case cases[] = {
        {"METARS KTRI", "Command 'metars' not recognized. Did you mean 'metar'? Use 'help' to see available commands.\n"},
        {"weather", "Command 'weather' not recognized. Use 'help' to see available commands.\n"},
        {"histroy", "Command 'histroy' not recognized. Did you mean 'history'? Use 'help' to see available commands.\n"},
        {"cl", "Command 'cl' not recognized. Did you mean 'clr'? Use 'help' to see available commands.\n"},
        {"", ""},
        {"   \t ", ""},
        {"\"\" KTRI", ""},
    };
    // Newlines are replaced because long messages may be wrapped at the console width.
    for (const Case& c : cases) EXPECT_EQ(Strings::ReplaceAll(run(c.line), "\n", " "),
                                          Strings::ReplaceAll(c.expected, "\n", " ")) << c.line;
}

TEST(Dispatcher, OptionErrorsAreListedThenThePointerToTheManual) {
    // Each bad option gets its own line, followed by one pointer to the manual. The fourth piece
    // is the one after the final newline.
    std::string printed = run("about --bogus --wrong");
    std::vector<std::string> lines = Strings::Split(Strings::ReplaceAll(printed, "\r\n", "\n"), '\n');
    ASSERT_EQ(lines.size(), 4u) << printed;
    EXPECT_NE(lines[0].find("bogus"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("wrong"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "Use 'man about' to see the available options.");
}

TEST(Dispatcher, HelpOptionComesBeforeOptionErrors) {
    struct Case {
        const char* line;
        const char* page;
    };
    // --help anywhere wins over bad options and identifiers. help with several words shows only
    // the first, help quit shows the exit page, and man z shows the time page.
    const Case cases[] = {{"about --bogus --help", "about"}, {"metar --help KTRI", "metar"},
                          {"metar --help --bogus", "metar"}, {"help metar taf", "metar"},
                          {"help quit", "exit"}, {"man z", "time"}};
    for (const Case& c : cases)
        EXPECT_EQ(run(c.line), ShellTest::Printed([&] { manCommand::ShowPage(c.page); })) << c.line;
    EXPECT_EQ(run("help bogus"), "No manual entry for 'bogus'. Use 'help' to see available commands.\n");
}

TEST(Dispatcher, FacilityWordsReachTheirLookUps) {
    // Without identifiers (and without a home airport) each asks for some.
    struct Case {
        const char* line;
        const char* printed;
    };
    // stationinfo prints the same request as info does.
    const Case cases[] = {
        {"stationinfo", "Specify one or more airports, navaids, fixes, stations or a lat,lon, for example: info KTRI. "
                        "See\n  'man info'.\n"},
        {"airport", "Specify one or more airports, for example: airport KTRI. See 'man airport'.\n"},
        {"wx", "Specify one or more weather stations, for example: wx KTRI. See 'man wx'.\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.printed) << c.line;
}

TEST(Dispatcher, RunsTheShellsOwnCommands) {
    // -v prints the version line, "? " runs help, and terms ignores its argument.
    EXPECT_EQ(run("about -v"), "Quillwing " + App().CurrentAppVersion() + "\n");
    EXPECT_EQ(run("? "), ShellTest::Printed(helpCommand::ShowHelpText));
    EXPECT_EQ(run("terms anything").rfind("QUILLWING - TERMS OF USE\n", 0), 0u);
}

TEST(Dispatcher, ClearEmptiesTheScreenAndItsScrollBackStraightAway) {
    // Standard ANSI sequences: cursor home, erase the screen, erase the scroll-back.
    const std::string clearing = "\x1b[H\x1b[2J\x1b[3J";
    for (const char* line : {"clear", "cls", "CLR"}) {
        ScreenOutput screen(100);
        std::string captured = run(line);
        EXPECT_EQ(screen.Take(), clearing) << line;
        // The sequences go straight to the screen, so none of them reach the captured output.
        EXPECT_EQ(captured, "") << "never captured: " << line;
    }
    struct Case {
        const char* name;
        bool terminal;
        const char* noColor;  // nullptr: not set
        const char* term;
        std::string written;
    };
    // NO_COLOR does not stop clearing. Output to a file or pipe, or a terminal named dumb, gets
    // nothing written.
    const Case cases[] = {
        {"NO_COLOR is about colour only", true, "1", "xterm-256color", clearing},
        {"a file or a pipe", false, nullptr, "xterm-256color", ""},
        {"a dumb terminal shows sequences as text", true, nullptr, "dumb", ""},
    };
    for (const auto& c : cases) {
        EnvironmentScope environment{{"NO_COLOR", c.noColor}, {"TERM", c.term}};
        std::unique_ptr<ScreenOutput> screen =
            c.terminal ? std::make_unique<ScreenOutput>(100) : std::make_unique<ScreenOutput>();
        run("clear");
        EXPECT_EQ(screen->Take(), c.written) << c.name;
    }
}

TEST(Dispatcher, ExitAndQuitStopTheProgram) {
    ShellTest::DataHome home;
    for (const char* line : {"exit", "quit"}) {
        // Done is reset before each word and once more at the end, so that later tests do not see
        // the program as stopped.
        App().ForgetStopForTests();
        run(line);
        EXPECT_TRUE(App().Done) << line;
    }
    App().ForgetStopForTests();
}

TEST(Dispatcher, UnclosedQuoteRunsNothing) {
    EXPECT_EQ(run("about \"--version"), "A quotation mark is opened but never closed. Nothing was run.\n");
    EXPECT_FALSE(RunFlags::Explaining);
    // The line with the unclosed quote never runs, and its --explain must not leave the flag set.
    run("about 'x --explain");
    EXPECT_FALSE(RunFlags::Explaining) << "each line gives the flag back";
}

// The fault seam's message tells whether the line explained while it ran.
std::string messageOfFault(const std::string& line) {
    // This variable makes the about command throw, and the thrown message records whether
    // explaining was on.
    setenv("QUILLWING_TEST_FAULT", "about", 1);
    std::string message;
    // Capturing keeps the command's own output off the console, and capture is ended after the
    // catch whichever way Interpret left.
    ConsoleOut::BeginCapture(true);
    try {
        CommandDirector::Interpret(line);
    } catch (const RuntimeException& fault) {
        message = fault.what();
    }
    ConsoleOut::EndCapture();
    unsetenv("QUILLWING_TEST_FAULT");
    return message;
}

TEST(Dispatcher, ExplainingLastsForTheLineAndIsGivenBack) {
    struct Case {
        const char* line;
        bool outer;
        bool expected;
    };
    // --explain counts in any case, inside quotes and anywhere on the line, but not as
    // --explain=yes. An outer true stays true for the line.
    const Case cases[] = {
        {"about --EXPLAIN", false, true},      {"about \"--explain\"", false, true},
        {"about --explain=yes", false, false}, {"about x --explain y", false, true},
        {"about", true, true},                 {"about", false, false},
    };
    for (const Case& c : cases) {
        RunFlags::Explaining = c.outer;
        std::string message = messageOfFault(c.line);
        EXPECT_EQ(message, c.expected ? "raised on request, explaining" : "raised on request") << c.line;
        EXPECT_EQ(RunFlags::Explaining, c.outer) << "given back after " << c.line;
    }
}

// The exception must reach the caller, yet both flags are already back to false when it arrives.
TEST(Dispatcher, FaultsPassThroughAfterTheFlagsAreGivenBack) {
    setenv("QUILLWING_TEST_FAULT", "about", 1);
    ConsoleOut::BeginCapture(true);
    EXPECT_THROW(CommandDirector::Interpret("about --explain"), RuntimeException);
    ConsoleOut::EndCapture();
    unsetenv("QUILLWING_TEST_FAULT");
    EXPECT_FALSE(RunFlags::Explaining);
    EXPECT_FALSE(RunFlags::LiveExamples);
}

}  // namespace
