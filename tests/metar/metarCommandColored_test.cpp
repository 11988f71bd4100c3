/*
 * Checks the one-line coloured form of a report that metarCommand::PrintColoredReport prints. Each
 * test captures the printed text and compares it with pieces built by the same painting helper, so
 * the expected text holds the exact colour codes. In these cases a leading METAR or SPECI word is
 * dropped, the station is green, the day and Z are white, and the hour and minute are yellow. The
 * wind speed and gust carry their own colours, temperature and dewpoint are green, and the other
 * groups are white.
 */
#include <gtest/gtest.h>

#include "console/ConsoleOut.h"
#include "metar/metarCommand.h"
#include "wxdecode/DecodeTestSupport.h"

using DecodeTest::Paint;

namespace {

// Each helper wraps text in one colour the way the printer does, so one piece in the wrong colour
// fails the whole comparison.
std::string green(const std::string& text) { return Paint(text, DecodeTest::Green); }
std::string white(const std::string& text) { return Paint(text, DecodeTest::White); }
std::string yellow(const std::string& text) { return Paint(text, DecodeTest::Yellow); }
std::string red(const std::string& text) { return Paint(text, DecodeTest::Red); }

// Returns everything PrintColoredReport printed for the report, colour codes and final newline
// included.
std::string colouredLine(const std::string& report) {
    DecodeTest::Capture capture;
    metarCommand::PrintColoredReport(report);
    return capture.Text();
}

TEST(ColoredReport, EveryPieceOfALineInItsColour) {
    const std::string line = colouredLine("METAR KTRI 121853Z AUTO 27015G25KT 10SM FEW050 22/14 A3012 RMK AO2");
    // Each space between groups is its own white piece. The day-time and wind groups split into
    // parts: 12 white, 1853 yellow, Z white, then 270 white, 15 yellow, G25 red and KT white.
    const std::string expected = green("KTRI") + white(" ") + white("12") + yellow("1853") + white("Z") + white(" ") + white("AUTO") +
                                 white(" ") + white("270") + yellow("15") + red("G25") + white("KT") + white(" ") +
                                 white("10SM") + white(" ") + white("FEW050") + white(" ") + green("22") +
                                 white("/") + green("14") + white(" ") + white("A3012") + white(" ") + white("RMK") +
                                 white(" ") + white("AO2") + "\n";
    EXPECT_EQ(line, expected);
}

TEST(ColoredReport, HeadOfTheLineForEachKindOfReport) {
    struct Case {
        const char* report;
        std::string head;  // everything before the text after the wind group
    };
    // Speeds in knots here: 00, 03 and 09 are green, 10 and 15 yellow, and 115 red. In metres per
    // second 03 is green and 05 yellow. Every gust in these cases is red, and AUTO and COR keep
    // the order they were sent in.
    const Case cases[] = {
        {"SPECI KTRI 121853Z 27015KT",
         green("KTRI") + white(" ") + white("12") + yellow("1853") + white("Z") + white(" ") + white("270") + yellow("15") + white("KT")},
        {"KTRI 121853Z 27015KT",
         green("KTRI") + white(" ") + white("12") + yellow("1853") + white("Z") + white(" ") + white("270") + yellow("15") + white("KT")},
        {"KTRI 121853Z AUTO COR 27009KT", green("KTRI") + white(" ") + white("12") + yellow("1853") + white("Z") +
                                              white(" ") + white("AUTO") + white(" ") + white("COR") + white(" ") + white("270") + green("09") + white("KT")},
        {"KTRI 121853Z COR AUTO 27009KT", green("KTRI") + white(" ") + white("12") + yellow("1853") + white("Z") +
                                              white(" ") + white("COR") + white(" ") + white("AUTO") + white(" ") + white("270") + green("09") + white("KT")},
        {"KTRI 121853Z 00000KT",
         green("KTRI") + white(" ") + white("12") + yellow("1853") + white("Z") + white(" ") + white("000") + green("00") + white("KT")},
        {"KTRI 121853Z VRB03KT",
         green("KTRI") + white(" ") + white("12") + yellow("1853") + white("Z") + white(" ") + white("VRB") + green("03") + white("KT")},
        {"KTRI 121853Z 270115G130KT", green("KTRI") + white(" ") + white("12") + yellow("1853") + white("Z") + white(" ") + white("270") +
                                          red("115") + red("G130") + white("KT")},
        {"KTRI 121853Z 27009G20KT", green("KTRI") + white(" ") + white("12") + yellow("1853") + white("Z") + white(" ") + white("270") +
                                        green("09") + red("G20") + white("KT")},
        {"KTRI 121853Z 27010KT",
         green("KTRI") + white(" ") + white("12") + yellow("1853") + white("Z") + white(" ") + white("270") + yellow("10") + white("KT")},
        {"UUEE 121830Z 27005MPS",
         green("UUEE") + white(" ") + white("12") + yellow("1830") + white("Z") + white(" ") + white("270") + yellow("05") + white("MPS")},
        {"UUEE 121830Z 27003G11MPS", green("UUEE") + white(" ") + white("12") + yellow("1830") + white("Z") + white(" ") + white("270") +
                                         green("03") + red("G11") + white("MPS")},
    };
    for (const Case& c : cases) EXPECT_EQ(colouredLine(c.report), c.head + "\n") << c.report;
}

TEST(ColoredReport, MissingDewPointKeepsTheSlash) {
    // With nothing after the slash, the temperature stays green, the slash stays white and no
    // dewpoint piece follows.
    EXPECT_EQ(colouredLine("KTRI 121853Z 27009KT 15/ A3012"),
              green("KTRI") + white(" ") + white("12") + yellow("1853") + white("Z") + white(" ") + white("270") + green("09") + white("KT") +
                  white(" ") + green("15") + white("/") + white(" ") + white("A3012") + "\n");
}

// Reports whose field in the wind's place is no wind group print as they stand, in one line.
TEST(ColoredReport, ShortAndNilReportsPrintAsTheyAre) {
    struct Case {
        const char* report;
        const char* plain;
    };
    // The cases include an empty report, a lone station, a day-time group too short to split
    // (1012Z), an all-slash wind and a trailing space, which all come back unchanged.
    const Case cases[] = {
        {"KTRI 101200Z NIL", "KTRI 101200Z NIL"},
        {"METAR KTRI 101200Z NIL", "KTRI 101200Z NIL"},
        {"KTRI 101200Z", "KTRI 101200Z"},
        {"KTRI", "KTRI"},
        {"", ""},
        {"KTRI 101200Z AUTO", "KTRI 101200Z AUTO"},
        {"KTRI 101200Z 10SM CLR 12/03 A3019", "KTRI 101200Z 10SM CLR 12/03 A3019"},
        {"KTRI 101200Z /////KT 10SM", "KTRI 101200Z /////KT 10SM"},
        {"KTRI 1012Z 27010KT 10SM", "KTRI 1012Z 27010KT 10SM"},
        {"KTRI 101200Z 27010KT 10SM ", "KTRI 101200Z 27010KT 10SM "},
    };
    for (const Case& c : cases) {
        std::string line;
        // None of these may throw, even those with too few groups to colour.
        ASSERT_NO_THROW(line = colouredLine(c.report)) << c.report;
        // Colours are stripped so only the text is compared. Dropping the leading METAR is the one
        // change.
        EXPECT_EQ(ConsoleOut::StripColors(line), std::string(c.plain) + "\n") << c.report;
    }
    // A NIL report is still coloured up to and including its time group, and NIL itself is white.
    EXPECT_EQ(colouredLine("KTRI 101200Z NIL"), green("KTRI") + white(" ") + white("10") + yellow("1200") + white("Z") +
                                                    white(" ") + white("NIL") + "\n");
}

}  // namespace
