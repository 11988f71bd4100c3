// Whole-program runs of chart --openlast on a record of the last chart that
// another program wrote or damaged: its control characters never reach the
// terminal, a record that holds no path could not be read, and a record or a
// chart the system cannot look for is never said to be missing.

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"
#include "support/UnreadablePages.h"

namespace {

const std::string mark(Strings::VisibleMark);

// Whether the text holds a control character other than the line end.
bool holdsControl(const std::string& text) {
    for (char c : text)
        if (Strings::IsControl(c) && c != '\n') return true;
    return false;
}

TEST(LastChartRecord, ItsControlsNeverReachTheScreenAndARecordOfNoPathCouldNotBeRead) {
    ProgramSession::Home home;
    const std::string record = home.Path() + "/.local/share/Quillwing/last_chart.txt";
    // A file of the user's whose name holds the controls: opened by its own name.
    const std::string odd = home.Path() + "/odd\x1b[2Jname.pdf";
    home.WriteFile("odd\x1b[2Jname.pdf", "%PDF");
    struct Case {
        std::string kind, record, line, printed, opened;
    };
    const Case cases[] = {
        {"a path with sequences that retitle the window and clear the screen",
         "/nowhere/chart\x1b]0;owned\x07\x1b[2J\x1b[3J.pdf", "chart --openlast",
         "The last chart is not there any more: /nowhere/chart" + mark + "]0;owned" + mark + "[2J" + mark + "[3J.pdf\n",
         ""},
        {"a path with a C1 control, backspace, shift-out and delete", "/nowhere/a\xC2\x9B" "2J\x08\x0e\x7f.pdf",
         "chart --openlast --folder", "The last chart is not there any more: /nowhere/a" + mark + "2J.pdf\n", ""},
        {"an address with an escape sequence", "https://example.org/\x1b[2Jchart", "chart --openlast",
         "Opening https://example.org/" + mark + "[2Jchart\n", "https://example.org/\x1b[2Jchart\n"},
        {"an address that is no web address, with a bell", "httpx\x07", "chart --openlast",
         "The last chart is not a web address, so it is not opened: httpx\n", ""},
        {"a file whose name holds an escape sequence", odd, "chart --openlast",
         "Opening " + home.Path() + "/odd" + mark + "[2Jname.pdf\n", odd + "\n"},
        {"binary junk", UnreadablePages::BinaryJunk(), "chart --openlast",
         "The record of the last chart, '" + record + "', could not be read.\n", ""},
        {"two paths on two lines", "/one.pdf\n/two.pdf", "chart --openlast",
         "The record of the last chart, '" + record + "', could not be read.\n", ""},
        {"a path cut by a NUL", std::string("/one.pdf\0/two.pdf", 17), "chart --openlast",
         "The record of the last chart, '" + record + "', could not be read.\n", ""},
    };
    home.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + home.Path() + "/opened.txt'\n");
    chmod((home.Path() + "/bin/xdg-open").c_str(), 0755);
    for (const Case& c : cases) {
        home.WriteFile(".local/share/Quillwing/last_chart.txt", c.record);
        home.WriteFile("opened.txt", "");
        const ProgramRun::Result result =
            ProgramRun::Run(home, c.line + "\n", {{"PATH", home.Path() + "/bin:/usr/bin:/bin"}});
        const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
        ASSERT_EQ(outputs.size(), 1u) << c.kind << "\n" << result.output;
        EXPECT_EQ(Strings::ReplaceAll(outputs[0], "\n  ", " "), c.printed) << c.kind;
        EXPECT_FALSE(holdsControl(result.output)) << c.kind << "\n" << result.output;
        EXPECT_EQ(home.ReadFile("opened.txt"), c.opened) << c.kind;
    }
}

// The record's path as the program saved it, blanks and all, and a record or
// chart the system cannot look for (a folder the user may not search, a loop
// of links, a name too long) is said to be unchecked, never missing.
TEST(LastChartRecord, APathIsOpenedAsSavedAndOneThatCannotBeCheckedIsNeverSaidMissing) {
    namespace fs = std::filesystem;
    const std::string tooLong = "/" + std::string(NAME_MAX + 1, 'n') + ".pdf";
    struct Case {
        const char* kind;
        // Makes the record and what it names in the home.
        std::function<void(const std::string& home, const std::string& record)> make;
        // What the line prints and opens, with HOME for the home's path.
        std::string printed, opened;
    };
    const Case cases[] = {
        {"a chart whose name ends in a blank",
         [](const std::string& home, const std::string& record) {
             std::ofstream(record) << home + "/chart.pdf ";
             std::ofstream(home + "/chart.pdf ") << "%PDF";
             std::ofstream(home + "/chart.pdf") << "%PDF";
         },
         "Opening HOME/chart.pdf\n", "HOME/chart.pdf \n"},
        {"a chart whose name ends in a blank, gone",
         [](const std::string& home, const std::string& record) {
             std::ofstream(record) << home + "/chart.pdf ";
             std::ofstream(home + "/chart.pdf") << "%PDF";
         },
         "The last chart is not there any more: HOME/chart.pdf\n", ""},
        {"a record written with a line end",
         [](const std::string& home, const std::string& record) {
             std::ofstream(record) << home + "/chart.pdf\n";
             std::ofstream(home + "/chart.pdf") << "%PDF";
         },
         "Opening HOME/chart.pdf\n", "HOME/chart.pdf\n"},
        {"a chart in a folder that may not be searched",
         [](const std::string& home, const std::string& record) {
             fs::create_directories(home + "/locked");
             std::ofstream(record) << home + "/locked/chart.pdf";
             std::ofstream(home + "/locked/chart.pdf") << "%PDF";
             chmod((home + "/locked").c_str(), 0600);
         },
         "The last chart, 'HOME/locked/chart.pdf', could not be checked: Permission denied.\n", ""},
        {"a chart behind a loop of links",
         [](const std::string& home, const std::string& record) {
             fs::create_directory_symlink("loop", home + "/loop");
             std::ofstream(record) << home + "/loop/chart.pdf";
         },
         "The last chart, 'HOME/loop/chart.pdf', could not be checked: Too many levels of symbolic links.\n", ""},
        {"a chart named by a name too long",
         [tooLong](const std::string&, const std::string& record) { std::ofstream(record) << tooLong; },
         "The last chart, '" + tooLong + "', could not be checked: File name too long.\n", ""},
        {"a record behind a loop of links",
         [](const std::string&, const std::string& record) { fs::create_symlink("last_chart.txt", record); },
         "The record of the last chart, 'HOME/.local/share/Quillwing/last_chart.txt', could not be checked: Too many "
         "levels of symbolic links.\n",
         ""},
    };
    for (const Case& c : cases) {
        ProgramSession::Home home;
        const std::string record = home.Path() + "/.local/share/Quillwing/last_chart.txt";
        c.make(home.Path(), record);
        home.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + home.Path() + "/opened.txt'\n");
        chmod((home.Path() + "/bin/xdg-open").c_str(), 0755);
        home.WriteFile("opened.txt", "");
        // As root, permissions would not bind: the program runs as an ordinary user, who owns them all.
        const std::string program = OrdinaryUser::Program(home);
        const ProgramRun::Result result = ProgramRun::Run(
            home, "chart --openlast\n", {{"PATH", home.Path() + "/bin:/usr/bin:/bin"}}, {}, program);
        chmod((home.Path() + "/locked").c_str(), 0700);
        const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
        ASSERT_EQ(outputs.size(), 1u) << c.kind << "\n" << result.output;
        // A blank at a line's end may not reach the screen; the name opened holds it.
        const std::string printed = Strings::ReplaceAll(Strings::ReplaceAll(outputs[0], "\n  ", " "), " \n", "\n");
        EXPECT_EQ(Strings::ReplaceAll(printed, home.Path(), "HOME"), c.printed) << c.kind;
        EXPECT_EQ(Strings::ReplaceAll(home.ReadFile("opened.txt"), home.Path(), "HOME"), c.opened) << c.kind;
    }
}

}  // namespace
