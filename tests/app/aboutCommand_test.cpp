/*
 * Tests the about command: the version view overriding the log view, the page text, and the
 * error-log view that shows the last notes. Each test runs inside a ShellTest::DataHome. The log
 * tests write errors.log into that home before calling aboutCommand::ShowLog. Output is captured
 * with ShellTest::Printed and compared against text built from the same helpers, so the tests do
 * not depend on the app's version or the data folder's path.
 */
#include "app/aboutCommand.h"
#include "app/aboutCommandParts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "command/ParsedCommand.h"
#include "app/Quillwing.h"
#include "support/ShellTestSupport.h"
#include "common/Strings.h"

namespace {

// Each pair is set as a flag with an empty value, in list order, which lets the version test give
// -v and -l in both orders.
ParsedCommand aboutWith(std::initializer_list<std::pair<const char*, const char*>> options) {
    ParsedCommand command;
    command.Name = "about";
    for (const auto& [shortName, longName] : options) command.SetFlag(shortName, longName, "");
    return command;
}

// Each note is a header line followed by two indented frame lines. The indented lines stay with
// their header when the log is cut into notes. number % 10 keeps the timestamp field one character
// long, so note(12) puts 2 there while its message still reads fault 12.
std::string note(int number) {
    return "2025-11-0" + std::to_string(number % 10) + " 10:00:00  version 0.2.0.51 alpha  IOException: fault " +
           std::to_string(number) + "\n    frame a\n    frame b\n";
}

TEST(About, VersionWinsOverEveryOtherView) {
    ShellTest::DataHome home;
    // Built from CurrentAppVersion so the expected text follows whatever version the app reports.
    const std::string version = "Quillwing " + App().CurrentAppVersion() + "\n";
    struct Case {
        ParsedCommand command;
        std::string expected;
    };
    // The first three cases show that --version alone, or with --log on either side, prints only
    // the version line. The last case shows that --log alone with no log file in the fresh home
    // prints the no-errors line.
    const Case cases[] = {
        {aboutWith({{"v", "version"}}), version},
        {aboutWith({{"v", "version"}, {"l", "log"}}), version},
        {aboutWith({{"l", "log"}, {"v", "version"}}), version},
        {aboutWith({{"l", "log"}}), "No errors have been recorded.\n"},
    };
    // The expected text is streamed as the failure message, so a failing case shows which view it
    // expected.
    for (Case c : cases)
        EXPECT_EQ(ShellTest::Printed([&] { aboutCommand::About(c.command); }), c.expected) << c.expected;
}

TEST(About, PageShowsBannerSourcesAndPointers) {
    ParsedCommand withArguments = aboutWith({});
    // An argument must not change the page: the page printed with one must equal the one printed
    // without.
    withArguments.Args = {"anything"};
    std::string page = ShellTest::Printed([&] { aboutCommand::About(withArguments); });
    ParsedCommand plain = aboutWith({});
    EXPECT_EQ(page, ShellTest::Printed([&] { aboutCommand::About(plain); })) << "arguments are ignored";
    std::string logo = ShellTest::Printed([] { App().PrintLogo(true); });
    // rfind at position 0 is a starts-with test: the page must begin with exactly what
    // PrintLogo(true) prints.
    ASSERT_EQ(page.rfind(logo, 0), 0u);
    std::string rest = page.substr(logo.size());
    EXPECT_EQ(rest.rfind("Quillwing is an app for pilots who dig the command line.\n\n"
                         "This software is in alpha development.",
                         0),
              0u)
        << rest;
    // A fragment may be split by line wrapping at the console width, so each fragment must be
    // found either in the raw page or in its unwrapped form.
    for (const char* expected :
         {"DATA FROM\n  Aviation Weather Center", "(aviationweather.gov)", "Open-Meteo (api.open-meteo.com, CC BY 4.0)",
          "nfdc.faa.gov", "aeronav.faa.gov", "(davidmegginson.github.io)", "timeapi.io, Open-Meteo",
          "SOFTWARE\n  Magnetic variation: World Magnetic Model 2025 (NOAA / British Geological Survey).\n\n"})
        EXPECT_TRUE(page.find(expected) != std::string::npos ||
                    ShellTest::Unwrapped(page).find(expected) != std::string::npos)
            << expected;
    // This pointer is long enough to wrap, so it is looked for only in the unwrapped page.
    EXPECT_NE(ShellTest::Unwrapped(page).find("'about --version' for the version only. "), std::string::npos);
}

TEST(AboutLog, ShowsTheLastFiveNotesOldestFirst) {
    struct Case {
        int notes;
        std::string separator;  // between notes in the file
        int firstShown;
    };
    // Each case is {notes written, separator after each note, first note shown}. With 7 notes the
    // last five, 3 to 7, are shown. With 2 notes both are shown. With 5 notes separated by blank
    // lines, the blank lines are dropped. With 6 notes and CRLF separators, notes 2 to 6 are shown
    // with only \n line ends.
    const Case cases[] = {{7, "", 3}, {2, "", 1}, {5, "\n\n", 1}, {6, "\r\n", 2}};
    for (const Case& c : cases) {
        ShellTest::DataHome home;
        std::string log;
        for (int i = 1; i <= c.notes; ++i) log += note(i) + c.separator;
        home.Home().WriteFile(".local/share/Quillwing/errors.log", log);
        // For 7 notes starting at 3 this gives 7 - 3 + 1 = 5.
        int shown = c.notes - c.firstShown + 1;
        std::string expected = "Showing the last " + std::to_string(shown) + " of " + std::to_string(c.notes) +
                               " notes in " + home.Folder() + "/errors.log\n";
        // Each shown note is preceded by one empty line after the header line.
        for (int i = c.firstShown; i <= c.notes; ++i)
            expected += "\n" + note(i);
        EXPECT_EQ(ShellTest::Printed(aboutCommand::ShowLog), expected) << c.notes << " notes";
    }
}

TEST(AboutLog, EdgesOfTheLogFile) {
    struct Case {
        const char* content;
        std::string expectedAfterCount;
        const char* counts;
    };
    // An empty log and a log of only blank lines, including a CRLF, both give 0 of 0 and nothing
    // else. An indented line before any header becomes a note of its own. A lone \r ends a line
    // just as \n does.
    const Case cases[] = {
        {"", "", "0 of 0"},
        {"\n\n\r\n", "", "0 of 0"},
        {"    stray stack line\nheader\n", "\n    stray stack line\n\nheader\n", "2 of 2"},
        {"one\rtwo\r", "\none\n\ntwo\n", "2 of 2"},
    };
    for (const Case& c : cases) {
        ShellTest::DataHome home;
        home.Home().WriteFile(".local/share/Quillwing/errors.log", c.content);
        std::string expected = std::string("Showing the last ") + c.counts + " notes in " + home.Folder() +
                               "/errors.log\n" + c.expectedAfterCount;
        EXPECT_EQ(ShellTest::Printed(aboutCommand::ShowLog), expected) << c.content;
    }
}

TEST(AboutLog, AnUnreadableLogGivesOneNotice) {
    ShellTest::DataHome home;
    // A folder in place of errors.log makes the read fail, which must print exactly one notice
    // naming IOException.
    std::filesystem::create_directories(home.Folder() + "/errors.log");
    EXPECT_EQ(ShellTest::Printed(aboutCommand::ShowLog), "The error log could not be read (IOException).\n");
}

}  // namespace
