/*
 * Checks how the taf command reads its options. ParseAtText turns --at text into Unix start and
 * end seconds and a window flag, resolved against the instant a DecodeTest::NowScope fixes.
 * readOptions parses a line, resets a CommandState, and runs IdentifyFlagsAndArguments and then
 * ReadDecodeOptions while the console is captured, returning what was printed. The tests check
 * that each line is either accepted silently or refused with one message, and which state fields
 * an accepted line sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "taf/tafCommandParts.h"
#include "tafTest.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

using tafTest::Iso;

// One --at text read at the instant now; the expected start and end are ISO minute times, turned
// into Unix seconds by Iso.
struct AtCase {
    const char* now;
    const char* text;
    bool ok;
    const char* start;  // expected, when ok
    const char* end;    // expected end; nullptr for a single time
};

TEST(TafAtText, ResolvesTimesAndWindowsAgainstNow) {
    // At 12:30, a time 30 or 45 min past stays today, but 1100, 90 min past, moves to tomorrow. A
    // window ending before its start crosses midnight, and 1800-1800 spans a full day. On the 15th
    // at 12:00, 14/1300 (23 h back) stays in March, but 14/1100 (25 h back) moves to April. A day
    // the month reached lacks is refused: 31/0600 in April, or 30/1200 on 01-31, which moves to
    // February.
    const std::vector<AtCase> cases = {
        {"2026-03-10T12:30:00Z", "1200", true, "2026-03-10T12:00", nullptr},
        {"2026-03-10T12:30:00Z", "1145", true, "2026-03-10T11:45", nullptr},
        {"2026-03-10T12:30:00Z", "1100", true, "2026-03-11T11:00", nullptr},
        {"2026-03-10T12:30:00Z", "18:00", true, "2026-03-10T18:00", nullptr},
        {"2026-03-10T12:30:00Z", "1800Z", true, "2026-03-10T18:00", nullptr},
        {"2026-03-10T12:30:00Z", " 18:00z ", true, "2026-03-10T18:00", nullptr},
        {"2026-03-10T12:30:00Z", "00/1800", true, "2026-03-10T18:00", nullptr},
        {"2026-03-10T20:30:00Z", "1800-2100", true, "2026-03-11T18:00", "2026-03-11T21:00"},
        {"2026-03-10T20:30:00Z", "2300-0100", true, "2026-03-10T23:00", "2026-03-11T01:00"},
        {"2026-03-10T12:30:00Z", "1800-1800", true, "2026-03-10T18:00", "2026-03-11T18:00"},
        {"2026-03-10T12:30:00Z", "2400", false, nullptr, nullptr},
        {"2026-03-10T12:30:00Z", "1860", false, nullptr, nullptr},
        {"2026-03-10T12:30:00Z", "180", false, nullptr, nullptr},
        {"2026-03-10T12:30:00Z", "18000", false, nullptr, nullptr},
        {"2026-03-10T12:30:00Z", "1800-", false, nullptr, nullptr},
        {"2026-03-10T12:30:00Z", "1800-1900-2000", false, nullptr, nullptr},
        {"2026-03-10T12:30:00Z", "123/1800", false, nullptr, nullptr},
        {"2026-03-10T12:30:00Z", "1800 - 2100", false, nullptr, nullptr},
        {"2026-03-10T12:30:00Z", "", false, nullptr, nullptr},
        // Days of the month: a day far enough past moves to the next month.
        {"2026-04-15T12:00:00Z", "31/0600", false, nullptr, nullptr},
        {"2026-03-15T12:00:00Z", "14/1300", true, "2026-03-14T13:00", nullptr},
        {"2026-03-15T12:00:00Z", "14/1100", true, "2026-04-14T11:00", nullptr},
        {"2026-03-15T12:00:00Z", "01/1800", true, "2026-04-01T18:00", nullptr},
        {"2026-01-31T13:00:00Z", "30/1200", false, nullptr, nullptr},
        {"2026-12-20T12:00:00Z", "02/0600", true, "2027-01-02T06:00", nullptr},
        {"2028-02-29T12:00:00Z", "29/1800", true, "2028-02-29T18:00", nullptr},
        {"2026-03-10T12:30:00Z", "02/1800-02/1700", false, nullptr, nullptr},
        {"2026-03-01T12:30:00Z", "02/1800-2100", true, "2026-03-02T18:00", "2026-03-02T21:00"},
        {"2026-03-01T12:30:00Z", "02/1800-03/0600", true, "2026-03-02T18:00", "2026-03-03T06:00"},
        {"2026-03-01T12:30:00Z", "2/18:00Z", true, "2026-03-02T18:00", nullptr},
    };
    for (const AtCase& c : cases) {
        // Each case sets its own now, so its times resolve against it.
        DecodeTest::NowScope now(c.now);
        // -1 marks values the parser did not set.
        double start = -1, end = -1;
        bool window = false;
        bool ok = tafCommand::ParseAtText(c.text, start, end, window);
        ASSERT_EQ(ok, c.ok) << "now " << c.now << ", text '" << c.text << "'";
        // A refused case checks only the result, not the outputs.
        if (!ok) continue;
        EXPECT_EQ(start, Iso(c.start)) << "now " << c.now << ", text '" << c.text << "'";
        // A single time returns an end equal to its start, with window false.
        EXPECT_EQ(end, c.end == nullptr ? Iso(c.start) : Iso(c.end)) << "text '" << c.text << "'";
        EXPECT_EQ(window, c.end != nullptr) << "text '" << c.text << "'";
    }
}

struct OptionCase {
    const char* line;
    bool ok;
    const char* message;  // the one refusal, or ""
};

// The options of the line read into run, and what was printed.
std::string readOptions(const std::string& line, bool& ok, tafCommand::CommandState& run) {
    // The flags are read from the parsed command, not from the raw text.
    ParsedCommand command = CommandParser::Parse(line);
    // Each line starts as a run of its own does.
    run = {};
    // Captures the console so that any refusal text comes back as the result.
    ConsoleOut::BeginCapture(true);
    // Flags and arguments are identified first; ReadDecodeOptions then reads the values they
    // carry.
    tafCommand::IdentifyFlagsAndArguments(run, command);
    ok = tafCommand::ReadDecodeOptions(run, command);
    return ConsoleOut::EndCapture();
}

// Even with several bad options, a line gets one message: --at 2400 with --runway 37 reports only
// --at.
TEST(TafOptions, AcceptsOrRefusesWithOneMessage) {
    DecodeTest::NowScope now("2026-03-10T12:30:00Z");
    const std::string at =
        "--at needs a Zulu time such as 1800 or 18:00, a day and time such as 02/1800, or a window such as "
        "1800-2100. See 'man taf'.\n";
    // Runway numbers run from 1 to 36 with at most one letter after; 0, 37, 127, 27X, a lone L and
    // 27LR are all refused.
    const std::string runway =
        "--runway needs a runway number from 1 to 36, for example --runway 27 or --runway 09L. See 'man taf'.\n";
    const std::string limit =
        "--limit needs a crosswind in knots greater than zero, for example --limit 15. See 'man taf'.\n";
    // --limit needs --runway, but a bare --runway followed by a limit is accepted.
    const std::string limitRunway = "--limit is used with --runway. See 'man taf'.\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"taf KTRI --at 1800", ""},
        {"taf KTRI --at 2400", at},
        {"taf KTRI --at 2400 --runway 37", at},
        {"taf KTRI --runway 0", runway},
        {"taf KTRI --runway 37", runway},
        {"taf KTRI --runway=127", runway},
        {"taf KTRI --runway=27X", runway},
        {"taf KTRI --runway=L", runway},
        {"taf KTRI --runway=27LR", runway},
        {"taf KTRI --runway 27 --limit 15", ""},
        {"taf KTRI --runway --limit 12.5", ""},
        {"taf KTRI --limit 15", limitRunway},
        {"taf KTRI --limit 0", limit},
        {"taf KTRI --limit -5", limit},
        {"taf KTRI --limit 15kt", limit},
    };
    for (const auto& [line, message] : cases) {
        bool ok = false;
        tafCommand::CommandState run;
        // Long refusals wrap at the console width; compare them unwrapped.
        std::string printed = Strings::ReplaceAll(readOptions(line, ok, run), "\n  ", " ");
        // ok must be true exactly when no message is expected.
        EXPECT_EQ(ok, message.empty()) << line;
        EXPECT_EQ(printed, message) << line;
    }
}

TEST(TafOptions, StoresTheAskedTimeRunwayAndLimit) {
    DecodeTest::NowScope now("2026-03-10T12:30:00Z");
    bool ok = false;
    tafCommand::CommandState run;
    readOptions("taf KTRI --at 1800", ok, run);
    ASSERT_TRUE(ok);
    // --at alone also turns the decoded view on.
    EXPECT_TRUE(run.TAFShowDecoded);
    EXPECT_TRUE(run.TAFAtGiven);
    EXPECT_FALSE(run.TAFAtIsWindow);
    EXPECT_EQ(run.TAFAtDescription, "at 03-10 18:00Z");

    // -a and -r are the short forms. 09l is kept upper-cased as "09L", and its heading is 9 × 10 =
    // 90.
    readOptions("taf KTRI -a 1800-2100 -r 09l --limit 12.5", ok, run);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(run.TAFAtIsWindow);
    EXPECT_EQ(run.TAFAtDescription, "03-10 18:00Z to 03-10 21:00Z");
    EXPECT_EQ(run.TAFRunwayHeading, 90);
    EXPECT_EQ(run.TAFRunwayText, "09L");
    EXPECT_FALSE(run.TAFAllRunways);
    EXPECT_EQ(run.TAFLimit, 12.5);

    // A bare --runway asks for all runways and leaves the heading at -1. The --at and limit of the
    // line before are gone because readOptions resets the state.
    readOptions("taf KTRI --runway", ok, run);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(run.TAFAllRunways);
    EXPECT_EQ(run.TAFRunwayHeading, -1);
    EXPECT_FALSE(run.TAFAtGiven);
    EXPECT_EQ(run.TAFLimit, 0);

    readOptions("taf KTRI -x -d", ok, run);
    EXPECT_TRUE(run.TAFShowXML);
    EXPECT_TRUE(run.TAFShowDecoded);
    // Without -x or -d both views are off; the earlier -x -d doesn't carry over.
    readOptions("taf KTRI", ok, run);
    EXPECT_FALSE(run.TAFShowXML);
    EXPECT_FALSE(run.TAFShowDecoded);
}

}  // namespace
