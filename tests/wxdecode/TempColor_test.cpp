/*
 * Checks how TempColor colours weather text: single values by temperature, METAR temperature
 * groups, whole METAR remainders and TAFs printed to the console, PIREP temperature fields and
 * winds-aloft rows. Every expected string is built with Paint, so each case pins the exact escape
 * sequences. Tests that print hold a Capture, so colour codes are written whatever the preference,
 * and read the output back with Text.
 */
#include "wxdecode/TempColor.h"

#include <gtest/gtest.h>

#include "wxdecode/DecodeTestSupport.h"

using namespace DecodeTest;

TEST(TempColor, TemperatureColours) {
    Capture capture;
    struct Case { double celsius; Fg colour; };
    // Zero and below are blue and anything above zero is green: 0.1 is green, while 0 and -0.1 are
    // blue.
    const Case cases[] = {{0, Blue}, {0.1, Green}, {-0.1, Blue}, {25, Green}, {-40, Blue}};
    for (const auto& c : cases) EXPECT_EQ(TempColor::Colorize("x", c.celsius), Paint("x", c.colour)) << c.celsius;
    EXPECT_EQ(TempColor::White(""), "");
    EXPECT_EQ(TempColor::White("KTRI"), Paint("KTRI", White));
}

TEST(TempColor, ReportTemperatureValues) {
    struct Case { const char* text; double value; };
    // A leading M or m makes the value negative; empty text, a bare M or non-digits read as 0, and
    // letters after the digits are ignored, so 15C gives 15.
    const Case cases[] = {{"M05", -5}, {"05", 5}, {"M00", 0}, {"", 0}, {"M", 0}, {"12", 12}, {"m03", -3},
                          {"XX", 0},   {"15C", 15}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TempColor::MetarTemperature(c.text), c.value) << c.text;
}

TEST(TempColor, MetarRemainder) {
    const std::string blank = Paint(" ", White);
    const std::string slash = Paint("/", White);
    struct Case { const char* text; std::string expected; };
    // Only a temperature/dewpoint group is split and coloured; other slashed groups such as 1/2SM,
    // R28/2400FT, 1/2 or // stay white and whole, and each blank is painted on its own, so two
    // blanks give two painted blanks.
    const Case cases[] = {
        {"M02/M05", Paint("M02", Blue) + slash + Paint("M05", Blue)},
        {"15/", Paint("15", Green) + slash},
        {"00/M01", Paint("00", Blue) + slash + Paint("M01", Blue)},
        {"10SM 22/12 A3001", Paint("10SM", White) + blank + Paint("22", Green) + slash + Paint("12", Green) + blank +
                                 Paint("A3001", White)},
        {"1/2SM R28/2400FT", Paint("1/2SM", White) + blank + Paint("R28/2400FT", White)},
        {"BR  OVC002", Paint("BR", White) + blank + blank + Paint("OVC002", White)},
        {" CLR", blank + Paint("CLR", White)},
        {"", ""},
        {"//", Paint("//", White)},
        {"1/2", Paint("1/2", White)},
    };
    for (const auto& c : cases) {
        // A fresh Capture for each case keeps each case's output apart; the printed remainder ends
        // with a newline.
        Capture capture;
        TextUtil::FittedLine line;
        TempColor::PrintMetarRemainder(line, c.text);
        EXPECT_EQ(capture.Text(), c.expected + "\n") << c.text;
    }
}

TEST(TempColor, TafTokens) {
    const std::string w = Paint(" ", White);
    struct Case { const char* taf; std::string expected; };
    // The first station is green and later identifiers are white. The issue time splits into day,
    // yellow hour-minute and Z, and winds into direction, speed and gust (15 yellow, 35 and 25
    // red, 05 green). TX/TN values are coloured by temperature, and both \r\n and a lone \r become
    // \n.
    const Case cases[] = {
        {"TAF KTRI 101130Z 1012/1112 18015G35KT P6SM BKN040",
         Paint("TAF", White) + " " + Paint("KTRI", Green) + " " + Paint("10", White) + Paint("1130", Yellow) +
             Paint("Z", White) + " " + Paint("1012/1112", White) + " " + Paint("180", White) + Paint("15", Yellow) +
             Paint("G35", Red) + Paint("KT", White) + " " + Paint("P6SM", White) + " " + Paint("BKN040", White)},
        {"KTRI 101130Z\nFM121800 VRB05KT SHRA\r\n  TX25/1218Z TNM03/1310Z",
         Paint("KTRI", Green) + " " + Paint("10", White) + Paint("1130", Yellow) + Paint("Z", White) + "\n" +
             Paint("FM121800", White) + " " + Paint("VRB", White) + Paint("05", Green) + Paint("KT", White) + " " +
             Paint("SHRA", White) + "\n  " + Paint("TX", White) + Paint("25", Green) + Paint("/1218Z", White) + " " +
             Paint("TN", White) + Paint("M03", Blue) + Paint("/1310Z", White)},
        {"KAAA KBBB\rKCCC", Paint("KAAA", Green) + " " + Paint("KBBB", White) + "\n" + Paint("KCCC", White)},
        {"27025KT", Paint("270", White) + Paint("25", Red) + Paint("KT", White)},
        {"", ""},
        {"\n", "\n"},
        // Each from-group on a line of its own, five blanks in; the other change groups stay.
        {"KTRI 101130Z P6SM FM101800 SKC TEMPO 1020/1022 BR FM110000 BKN020",
         Paint("KTRI", Green) + " " + Paint("10", White) + Paint("1130", Yellow) + Paint("Z", White) + " " +
             Paint("P6SM", White) + "\n     " + Paint("FM101800", White) + " " + Paint("SKC", White) + " " +
             Paint("TEMPO", White) + " " + Paint("1020/1022", White) + " " + Paint("BR", White) + "\n     " +
             Paint("FM110000", White) + " " + Paint("BKN020", White)},
        {"A  FM1 ", Paint("A", White) + " \n     " + Paint("FM1", White) + " "},
    };
    for (const auto& c : cases) {
        Capture capture;
        TempColor::PrintTaf(c.taf);
        EXPECT_EQ(capture.Text(), c.expected + "\n") << c.taf;
    }
}

TEST(TempColor, PirepTemperatureField) {
    Capture capture;
    struct Case { const char* line; std::string expected; };
    // Only the value after /TA is coloured, ending at a slash or blank; an all-blank field or a
    // line without /TA comes back unchanged.
    const Case cases[] = {
        {"UA /OV TRI/TM 1200/FL080/TP C172", "UA /OV TRI/TM 1200/FL080/TP C172"},
        {"UA /OV TRI/TA M05/TB LGT", "UA /OV TRI/TA " + Paint("M05", Blue) + "/TB LGT"},
        {"UA /OV TRI/TA 12 /RM X", "UA /OV TRI/TA " + Paint("12", Green) + " /RM X"},
        {"UA /OV TRI/TA   /RM X", "UA /OV TRI/TA   /RM X"},
        {"UA /TA 00", "UA /TA " + Paint("00", Blue)},
    };
    for (const auto& c : cases) EXPECT_EQ(TempColor::ColorizePirepLine(c.line), c.expected) << c.line;
}

TEST(TempColor, WindsAloftRow) {
    Capture capture;
    struct Case { const char* row; std::string expected; };
    const Case cases[] = {
        {"TRI 2714+05 2825-02", "TRI 2714" + Paint("+05", Green) + " 2825" + Paint("-02", Blue)},
        {"2714+00", "2714" + Paint("+00", Blue)},
        {"731960", "7319" + Paint("60", Blue)},
        {"FT 3000 6000 9900 2714", "FT 3000 6000 9900 2714"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TempColor::ColorizeWindTempRow(c.row), c.expected) << c.row;
}
