/*
 * Checks ShellFormat's ANSI colour output. FormattedInMode wraps the text in foreground,
 * background, bold (1 or 22) and underline (4 or 24) codes, and the mode string chooses plain,
 * safe or full colour. Inside a ConsoleOut capture the colours are used as passed; outside one,
 * the mode comes from ColorModeSource. The print routines are checked through a capture.
 * PrintYellow and the warning helpers are also checked for raising NoticeCount and, while
 * LogNotices is set, appending the text to NoticeLog.
 */
#include "console/ShellFormat.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/ConsoleOut.h"
#include "console/TextUtil.h"

namespace {

const std::string esc = "\x1b";

// Builds the expected output: ESC [ codes m, the text, then ESC [0m to reset; for example,
// sequence("32;40;22;24", "VFR") is green on black, neither bold nor underlined.
std::string sequence(const std::string& codes, const std::string& text) { return esc + "[" + codes + "m" + text + esc + "[0m"; }

// What a print routine writes, caught by a silent capture (whose colours never
// depend on the preference).
std::string printed(const std::function<void()>& step) {
    ConsoleOut::BeginCapture(true);
    step();
    // The captured text comes back with its escape codes intact, since the expectations compare
    // against them.
    return ConsoleOut::EndCaptureRaw();
}

}  // namespace

TEST(ShellFormat, ColourSequencesUnderEachPreference) {
    struct Case {
        const char* mode; std::string text; bool bold; bool underline; ShellColor foreground; ShellColor background;
        std::string expected;
    };
    // In safe mode red becomes bold white (37 with 1) and green becomes cyan (36). Off returns the
    // bare text, even when empty, while on wraps even an empty string in codes.
    const Case cases[] = {
        {"on", "VFR", false, false, ShellColor::Green, ShellColor::Black, sequence("32;40;22;24", "VFR")},
        {"safe", "VFR", false, false, ShellColor::Green, ShellColor::Black, sequence("36;40;22;24", "VFR")},
        {"safe", "IFR", false, false, ShellColor::Red, ShellColor::Black, sequence("37;40;1;24", "IFR")},
        {"on", "Name", true, false, ShellColor::White, ShellColor::Black, sequence("37;40;1;24", "Name")},
        {"on", "More", true, false, ShellColor::White, ShellColor::Cyan, sequence("37;46;1;24", "More")},
        {"off", "VFR", false, false, ShellColor::Green, ShellColor::Black, "VFR"},
        {"off", "", true, true, ShellColor::Red, ShellColor::Black, ""},
        {"on", "", false, false, ShellColor::Blue, ShellColor::Blue, sequence("94;44;22;24", "")},
        {"on", "g", false, true, ShellColor::Gray, ShellColor::Gray, sequence("90;100;22;4", "g")},
        // Safe changes only a red or green foreground.
        {"safe", "x", false, false, ShellColor::Cyan, ShellColor::Green, sequence("36;42;22;24", "x")},
        {"safe", "x", false, false, ShellColor::Yellow, ShellColor::Red, sequence("33;41;22;24", "x")},
        {"safe", "x", false, true, ShellColor::Red, ShellColor::Black, sequence("37;40;1;4", "x")},
        {"safe", "x", false, false, ShellColor::Magenta, ShellColor::Black, sequence("35;40;22;24", "x")},
        {"safe", "x", false, false, ShellColor::Blue, ShellColor::Black, sequence("94;40;22;24", "x")},
        // Anything but off and safe counts as on.
        {"", "x", false, false, ShellColor::Green, ShellColor::Black, sequence("32;40;22;24", "x")},
        {"OFF?", "x", false, false, ShellColor::Red, ShellColor::Black, sequence("31;40;22;24", "x")},
        // Values outside the nine colours are the terminal's defaults.
        {"on", "x", false, false, static_cast<ShellColor>(9), static_cast<ShellColor>(-1), sequence("39;49;22;24", "x")},
        {"safe", "x", false, false, static_cast<ShellColor>(42), ShellColor::Black, sequence("39;40;22;24", "x")},
    };
    // The mode, text and foreground number are streamed so that a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(ShellFormat::FormattedInMode(c.mode, c.text, c.bold, c.underline, c.foreground, c.background),
                  c.expected)
            << c.mode << " " << c.text << " fg " << static_cast<int>(c.foreground);
}

// Each colour is used as both foreground and background. Backgrounds run 40 to 47 except gray's
// 100, and blue takes the bright 94 as foreground but the normal 44 as background.
TEST(ShellFormat, EveryColourHasItsCodes) {
    struct Case { ShellColor colour; const char* codes; };
    const Case cases[] = {
        {ShellColor::Black, "30;40"}, {ShellColor::Blue, "94;44"},    {ShellColor::Cyan, "36;46"},
        {ShellColor::Gray, "90;100"}, {ShellColor::Green, "32;42"},   {ShellColor::Magenta, "35;45"},
        {ShellColor::Red, "31;41"},   {ShellColor::White, "37;47"},   {ShellColor::Yellow, "33;43"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellFormat::FormattedInMode("on", "t", false, false, c.colour, c.colour),
                  sequence(std::string(c.codes) + ";22;24", "t"))
            << static_cast<int>(c.colour);
}

TEST(ShellFormat, CapturesColourExactlyAsPassed) {
    ConsoleOut::BeginCapture(true);
    // Red stays 31 here whatever the stored mode, where safe mode would have given bold white.
    EXPECT_EQ(ShellFormat::Colourise("VFR", ShellColor::Green, ShellColor::Black), sequence("32;40;22;24", "VFR"));
    EXPECT_EQ(ShellFormat::Formatted("IFR", false, true, ShellColor::Red, ShellColor::Black),
              sequence("31;40;22;4", "IFR"));
    ConsoleOut::EndCapture();
    // Outside a capture the stored preference decides.
    ASSERT_NE(ShellFormat::ColorModeSource, nullptr) << "start-up installs the preferences' reader";
    // The result is compared with the mode the reader returns rather than a fixed string, so the
    // test holds under any stored preference.
    EXPECT_EQ(ShellFormat::Formatted("IFR", false, true, ShellColor::Red, ShellColor::Black),
              ShellFormat::FormattedInMode(ShellFormat::ColorModeSource(), "IFR", false, true, ShellColor::Red,
                                           ShellColor::Black));
}

TEST(ShellFormat, PrintRoutinesColourAndWrapAsTheirKind) {
    // 130 characters: longer than the 100 columns of a capture.
    std::string text;
    // Thirteen words such as word-1000 are joined by spaces, so WrapProse can break between them
    // without splitting any word.
    for (int i = 0; i < 13; ++i) text += (i ? " " : "") + std::string("word-") + std::to_string(1000 + i);
    std::string wrapped = TextUtil::WrapProse(text, 100);
    // If wrapping left the text unchanged, the wrapped and unwrapped cases below could not be told
    // apart.
    ASSERT_NE(wrapped, text);
    struct Case { const char* name; void (*print)(const std::string&); std::string expected; };
    // Yellow, gray and red output is wrapped prose, while cyan, cyan bold, green, magenta and
    // white pass the text through unwrapped; every routine uses a black background.
    const Case cases[] = {
        {"PrintYellow", ShellFormat::PrintYellow, sequence("33;40;22;24", wrapped)},
        {"PrintGray", ShellFormat::PrintGray, sequence("90;40;22;24", wrapped)},
        {"PrintRed", ShellFormat::PrintRed, sequence("31;40;22;24", wrapped)},
        {"PrintCyan", ShellFormat::PrintCyan, sequence("36;40;22;24", text)},
        {"PrintCyanBold", ShellFormat::PrintCyanBold, sequence("36;40;1;24", text)},
        {"PrintGreen", ShellFormat::PrintGreen, sequence("32;40;22;24", text)},
        {"PrintMagenta", ShellFormat::PrintMagenta, sequence("35;40;22;24", text)},
        {"PrintWhite", ShellFormat::PrintWhite, sequence("37;40;22;24", text)},
    };
    for (const auto& c : cases) EXPECT_EQ(printed([&] { c.print(text); }), c.expected) << c.name;
}

TEST(ShellFormat, YellowMessageKeepsItsLineEndInsideTheColour) {
    // The trailing newline sits before the reset code, so it is coloured along with the message.
    EXPECT_EQ(printed([] { ShellFormat::PrintYellow("No data.\n"); }), sequence("33;40;22;24", "No data.\n"));
    EXPECT_EQ(printed([] { ShellFormat::PrintGray("Hint.\n"); }), sequence("90;40;22;24", "Hint.\n"));
}

TEST(ShellFormat, WarningLinesEndInsideOrAfterTheColour) {
    struct Case { const char* name; void (*warn)(const std::string&); std::string expected; std::string logged; };
    // Both are passed the message without a newline. Warn puts the newline inside the colour and
    // logs it, while WarnThenLineEnd writes it after the reset and logs only the message.
    const Case cases[] = {
        {"Warn", ShellFormat::Warn, sequence("33;40;22;24", "No data.\n"), "No data.\n"},
        {"WarnThenLineEnd", ShellFormat::WarnThenLineEnd, sequence("33;40;22;24", "No data.") + "\n", "No data."},
    };
    for (const auto& c : cases) {
        ShellFormat::NoticeLog.clear();
        ShellFormat::LogNotices = true;
        // NoticeCount is read rather than reset, so the check is on an increase of exactly one.
        std::int64_t countBefore = ShellFormat::NoticeCount;
        EXPECT_EQ(printed([&] { c.warn("No data."); }), c.expected) << c.name;
        EXPECT_EQ(ShellFormat::NoticeCount, countBefore + 1) << c.name;
        EXPECT_EQ(ShellFormat::NoticeLog, c.logged) << c.name;
    }
}

TEST(ShellFormat, EveryYellowNoticeIsCountedAndLoggedOnlyWhileLogging) {
    // Sixty a's, a space and sixty b's make 121 characters before the newline, past the capture
    // width, so printing wraps the line while the log must not.
    std::string longText(60, 'a');
    longText += " " + std::string(60, 'b') + "\n";
    struct Case { bool logging; std::string text; std::string expectedLog; };
    // The count rises by one in every case, even for empty text or with logging off; only the log
    // depends on LogNotices.
    const Case cases[] = {
        {false, "No data.\n", ""},
        {true, "No data.\n", "No data.\n"},
        {true, "", ""},
        // The log keeps the text as passed, not wrapped or coloured.
        {true, longText, longText},
    };
    for (const auto& c : cases) {
        // The marker prefix shows that the routine appends to the log rather than replacing it.
        ShellFormat::NoticeLog = "before|";
        ShellFormat::LogNotices = c.logging;
        std::int64_t countBefore = ShellFormat::NoticeCount;
        printed([&] { ShellFormat::PrintYellow(c.text); });
        EXPECT_EQ(ShellFormat::NoticeCount, countBefore + 1) << c.text;
        EXPECT_EQ(ShellFormat::NoticeLog, "before|" + c.expectedLog) << c.text;
    }
}

// Gray, red, cyan and white output leaves NoticeCount unchanged even while logging is on.
TEST(ShellFormat, OtherRoutinesAreNotNotices) {
    ShellFormat::LogNotices = true;
    std::int64_t countBefore = ShellFormat::NoticeCount;
    printed([] {
        ShellFormat::PrintGray("g");
        ShellFormat::PrintRed("r");
        ShellFormat::PrintCyan("c");
        ShellFormat::PrintWhite("w");
    });
    EXPECT_EQ(ShellFormat::NoticeCount, countBefore);
    EXPECT_EQ(ShellFormat::NoticeLog, "");
}
