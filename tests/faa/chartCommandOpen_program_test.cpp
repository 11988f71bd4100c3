// Whole-program runs of chart --openlast on a record of the last chart that
// another program wrote or damaged: its control characters never reach the
// terminal, and a record that holds no path could not be read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/Strings.h"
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

}  // namespace
