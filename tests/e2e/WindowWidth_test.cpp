// Text of the program's own layout on narrow windows: the banner, help, terms,
// every manual page (by man and by --help) and warnings that quote runs of
// blanks are laid out to the window, so the terminal never has to break a
// word at its edge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CommandRegistry.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "support/ProgramRun.h"

namespace {

constexpr std::size_t tabStop = 8;

// The columns a line takes on the screen: tabs to the next stop, colour
// sequences none, UTF-8 characters one each.
std::size_t screenColumns(const std::string& line) {
    const std::string plain = ConsoleOut::StripColors(line);
    std::size_t column = 0;
    for (char c : plain) {
        if (c == '\t') column = (column / tabStop + 1) * tabStop;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    }
    return column;
}

// What the lines print, each piece starting where the prompt left the cursor
// (with piped input the typed line is not echoed, so output follows the prompt).
std::vector<std::string> screenLines(const std::string& output) {
    static const Regex prompt(R"(\d\d-\d\d \d\d:\d\dZ \([^)]*\) > )");
    const std::string text = ProgramRun::WithoutBusyNotices(output);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (const RegexMatch& match : prompt.FindAll(text)) {
        for (std::string& line : Strings::Split(text.substr(start, match.Start() - start), '\n'))
            lines.push_back(std::move(line));
        start = match.End();
    }
    for (std::string& line : Strings::Split(text.substr(start), '\n')) lines.push_back(std::move(line));
    return lines;
}

std::string commandLines() {
    std::string input = "help\nterms\nabout\n";
    for (const std::string& word : CommandRegistry::CommandNames()) input += "man " + word + "\n" + word + " --help\n";
    // Warnings that quote runs of blanks: a usage line and a name typed with two blanks.
    input += "dataset add\n";
    input += "dataset show \"my  morning briefing for the first flight of the day\"\n";
    input += "route show \"my  route to the coast and back again by way of the mountains\"\n";
    return input + "exit\n";
}

// A home where the terms were agreed to, colour is off and the pager too.
class WindowWidth : public ::testing::Test {
protected:
    WindowWidth() {
        home.WriteFile(".local/share/Quillwing/terms_accepted.txt", "Agreed\n");
        home.WriteFile(".local/share/Quillwing/prefs.txt", "color=off\nunits=us\n");
        home.WriteFile(".local/share/Quillwing/pager.txt", "off\n");
    }
    // What the lines print in a window 40 rows high and the columns wide; to a file for 0 columns.
    std::string outputAt(const std::string& input, int columns) const {
        ProgramRun::TerminalSize terminal;
        if (columns > 0) terminal = {40, columns};
        return ProgramRun::Run(home, input, {}, terminal).output;
    }

    ProgramRun::TempHome home;
};

}  // namespace

TEST_F(WindowWidth, NoLineIsWiderThanANarrowWindow) {
    const std::string input = commandLines();
    for (int columns : {80, 60}) {
        ProgramRun::Result result = ProgramRun::Run(home, input, {}, {40, columns});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        std::size_t checked = 0;
        for (const std::string& line : screenLines(result.output)) {
            ++checked;
            // An address wider than the whole window cannot be kept whole by any layout.
            const std::string text = Strings::Trim(line);
            if (text.find(' ') == std::string::npos && screenColumns(text) > static_cast<std::size_t>(columns)) continue;
            EXPECT_LE(screenColumns(line), static_cast<std::size_t>(columns)) << columns << " columns: " << line;
        }
        // Every manual page was printed twice, so the run cannot have stopped early.
        EXPECT_NE(result.output.find("NAME"), std::string::npos);
        EXPECT_NE(result.output.find("QUILLWING - TERMS OF USE"), std::string::npos);
        EXPECT_GT(checked, 39u * 2u * 10u) << columns << " columns";
    }
}

TEST_F(WindowWidth, WideWindowsAndFilesKeepTheFullLayout) {
    const std::string input = "about\nexit\n";
    const std::string logoRow = "     ██  █  ██   ██   ██ ██  ██   ██   ███                       ";
    struct Case { int columns; bool logoShown; };
    const Case cases[] = {{0, true}, {120, true}, {67, true}, {66, false}, {60, false}};
    for (const Case& c : cases) {
        const std::string output = outputAt(input, c.columns);
        // Shown at start-up and by about, or not at all.
        const std::vector<RegexMatch> rows = Regex(Regex::Escape(logoRow)).FindAll(output);
        EXPECT_EQ(rows.size(), c.logoShown ? 2u : 0u) << c.columns << " columns\n" << output;
        EXPECT_NE(output.find("Aviation info at the command line."), std::string::npos) << c.columns << " columns";
    }
}

TEST_F(WindowWidth, HelpDescriptionsGoOnUnderTheirColumn) {
    struct Case { int columns; const char* shown; };
    const Case cases[] = {
        {60, "  cwa\t\tGet Center Weather Advisories issued by\n"
             "                NWS Center Weather Service Units (CWSUs).\n"},
        {80, "  cwa\t\tGet Center Weather Advisories issued by NWS Center Weather\n"
             "                Service Units (CWSUs).\n"},
        // A file keeps the lines as they are written, tabs and all.
        {0, "  cwa\t\tGet Center Weather Advisories issued by NWS Center Weather Service Units (CWSUs). \n"},
    };
    for (const Case& c : cases) {
        const std::string output = outputAt("help\nexit\n", c.columns);
        EXPECT_NE(output.find(c.shown), std::string::npos) << c.columns << " columns\n" << output;
    }
}
