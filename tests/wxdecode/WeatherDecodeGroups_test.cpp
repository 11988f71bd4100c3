/*
 * Checks how WeatherDecode turns report text into plain English: present-weather groups, the
 * observation's own vertical visibility, a cloud type for each layer, and runway visual range.
 * Each test is a table of inputs and expected outputs, checked in a loop. Groups the decoder
 * cannot read come back as written, not dropped. Blank input gives an empty result. One more test
 * types a Ctrl+C while decoding a very large field. It needs Cancel::Begin before the keystroke
 * and Cancel::Finish after the throw, in that order.
 */
#include <gtest/gtest.h>

#include "console/Cancel.h"
#include "support/PseudoTerminal.h"
#include "wxdecode/WeatherDecode.h"

TEST(PresentWeather, GroupsInWords) {
    struct Case { const char* groups; const char* expected; };
    // Recognised groups are joined with ", ", and runs of blanks count as one separator. Lowercase
    // known groups decode as well ("-ra" reads light rain). Unknown codes come back unchanged:
    // NSW, RERA, RMK, FCST, a bare sign or VC, an intensity on NSW, a group with extra letters.
    // With both a thunderstorm and showers (TSSHRA), only "thunderstorm with rain" is given.
    // MIBCFG reads as patches of fog.
    const Case cases[] = {
        {"-RA", "light rain"},
        {"+TSRA", "heavy thunderstorm with rain"},
        {"-TSRAGS", "light thunderstorm with rain and small hail"},
        {"TSSHRA", "thunderstorm with rain"},
        {"TS", "thunderstorm"},
        {"VCTS", "thunderstorm in the vicinity"},
        {"VCSH", "showers in the vicinity"},
        {"SHRA", "rain showers"},
        {"-SHRASN", "light rain and snow showers"},
        {"FZFG", "freezing fog"},
        {"-FZDZ", "light freezing drizzle"},
        {"-FZRA", "light freezing rain"},
        {"BCFG", "patches of fog"},
        {"MIBCFG", "patches of fog"},
        {"BLSN", "blowing snow"},
        {"DRSN", "drifting snow"},
        {"PRFG", "partial fog"},
        {"MIFG", "shallow fog"},
        {"+FC", "heavy funnel cloud"},
        {"FZ", "freezing"},
        {"BR HZ", "mist, haze"},
        {"NSW", "NSW"},
        {"nsw", "nsw"},
        {"NSW BR", "NSW, mist"},
        {"-NSW", "-NSW"},
        {"RERA", "RERA"},
        {"TSRAXX", "TSRAXX"},
        {"+", "+"},
        {"-", "-"},
        {"VC", "VC"},
        {"VCSHR", "VCSHR"},
        {"", ""},
        {"   ", ""},
        {"-RA  BR", "light rain, mist"},
        {"-RA BR", "light rain, mist"},
        {"+SHSNPL VCFG", "heavy snow and ice pellets showers, fog in the vicinity"},
        {"UP", "unknown precipitation"},
        {"SS DS PO SQ VA DU SA PY FU SG IC GR", "sandstorm, duststorm, dust whirls, squalls, volcanic ash, dust, sand, "
                                               "spray, smoke, snow grains, ice crystals, hail"},
        {"-ra", "light rain"},
        {"//", "//"},
        {"+DSSS", "heavy duststorm and sandstorm"},
        {"RMK", "RMK"},
        {"FCST", "FCST"},
    };
    // Streaming the input after the check names the failing row, since the table has no index.
    for (const auto& c : cases) EXPECT_EQ(WeatherDecode::DecodeWeather(c.groups), c.expected) << c.groups;
}

// 3 << 20 is 3,145,728, so the loop appends "-RA " 786,432 times before the field is long enough.
TEST(PresentWeather, CtrlCEndsTheWordsOfALongWeatherField) {
    // A hostile answer's weather field of megabytes: decoding it looks for Ctrl+C.
    std::string groups;
    while (groups.size() < (std::size_t{3} << 20)) groups += "-RA ";
    PseudoTerminal::Console console(24, 80, false);
    // The cancellable span opens before the Ctrl+C is typed, so the keystroke is already waiting
    // when decoding starts. The decode is expected to throw, not return partial text.
    Cancel::Begin();
    console.Type("\x03");
    EXPECT_THROW(WeatherDecode::DecodeWeather(groups), CancelledException);
    // Finish still runs after the throw, and Acknowledge must then report the cancel.
    Cancel::Finish();
    EXPECT_TRUE(Cancel::Acknowledge());
}

// The height the observation's own VV group gives, in feet (real reports).
TEST(ReportVerticalVisibility, TheObservationsOwnGroup) {
    struct Case { const char* raw; const char* feet; };
    // The VV digits are hundreds of feet: VV011 gives 1100 and VV000 gives 0. VV/// gives nothing,
    // and a VV group after TEMPO belongs to the trend, so it gives nothing either.
    const Case cases[] = {
        {"SPECI KCPR 091453Z 02008KT 1SM R03/P6000FT -SN BR VV011 M01/M02 A2980", "1100"},
        {"ESNN 272220Z 09006KT 060V130 0900 R16/P2000N R34/P2000N -SN VV012 M00/M00 Q0995", "1200"},
        {"URRP 272223Z 13002MPS 0100 0050NE R05/0400N FG VV000 00/00 Q1025 R05/CLRD70 NOSIG RMK QBB020", "0"},
        // No height given, or only a forecast one in the trend.
        {"LIMH 131555Z /////KT 0200 FG VV/// 06/04 Q1031 RMK MON INVIS VAL INVIS VIS MIN 0200", ""},
        {"SPECI UKLL 202304Z 00000MPS 4800 1100SE R31/1900 BR NSC 11/10 Q1020 R31/CLRD// TEMPO 0400 FG VV002", ""},
        {"KTRI 091453Z 00000KT 10SM CLR 11/04 A3020 RMK AO2 SLP221", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WeatherDecode::ReportVerticalVisibility(c.raw), c.feet) << c.raw;
}

TEST(CloudTypes, OneEntryPerLayerOfTheReportBody) {
    using List = std::vector<std::string>;
    struct Case { const char* raw; List expected; };
    // Each cover layer of the body gives one entry: empty unless a CB or TCU suffix names a type.
    // CLR, SKC, VV, slashed layers and four-digit heights give no entry. Layers after RMK are not
    // counted, while lowercase layers are.
    const Case cases[] = {
        {"KXYZ 101153Z 00000KT 10SM FEW030 SCT050CB BKN100 OVC250TCU 10/05 A3000",
         {"", "cumulonimbus", "", "towering cumulus"}},
        {"KXYZ 101153Z OVC010 M01/M02", {""}},
        {"KXYZ 101153Z CLR SKC VV001 FEW/// BKN020/// FEW0300 12/10", {}},
        {"KXYZ 101153Z FEW030 RMK CB DSNT N BKN040CB", {""}},
        {"KXYZ 101153Z FEW030  SCT040TCU", {"", "towering cumulus"}},
        {"KXYZ 101153Z few030cb", {"cumulonimbus"}},
        {"", {}},
        {"SCT050CB RMK", {"cumulonimbus"}},
    };
    for (const auto& c : cases) EXPECT_EQ(WeatherDecode::CloudTypes(c.raw), c.expected) << c.raw;
    // Only as many layers as are asked for: those of the sky elements beside the text.
    const std::string raw = cases[0].raw;
    EXPECT_EQ(WeatherDecode::CloudTypes(raw, 2), (List{"", "cumulonimbus"}));
    EXPECT_EQ(WeatherDecode::CloudTypes(raw, 0), List{});
    EXPECT_EQ(WeatherDecode::CloudTypes(raw, 9), cases[0].expected);
}

TEST(RunwayVisualRange, SentencesOfTheReportBody) {
    using List = std::vector<std::string>;
    struct Case { const char* raw; List expected; };
    // A group needs the FT unit: R24/0600 gives nothing, and so does a trailing /D tendency. P
    // reads as "more than" and M as "less than", but an M on the upper end of a range is dropped
    // (1000VM1200FT reads 1,000 ft to 1,200 ft). Leading zeros go, thousands take commas, and
    // groups after RMK are ignored.
    const Case cases[] = {
        {"KXYZ R06/0600FT", {"Runway 06 visual range 600 ft"}},
        {"KXYZ R24L/P6000FT", {"Runway 24L visual range more than 6,000 ft"}},
        {"KXYZ R24L/M0600FT", {"Runway 24L visual range less than 600 ft"}},
        {"KXYZ R24L/1000V1800FT", {"Runway 24L visual range varies from 1,000 ft to 1,800 ft"}},
        {"KXYZ R24L/M1000VP6000FT", {"Runway 24L visual range varies from less than 1,000 ft to more than 6,000 ft"}},
        {"KXYZ R24L/1000VM1200FT", {"Runway 24L visual range varies from 1,000 ft to 1,200 ft"}},
        {"KXYZ R24/0600", {}},
        {"KXYZ R24L/1000FT/D", {}},
        {"KXYZ R05C/1200FT R23/0400V0800FT", {"Runway 05C visual range 1,200 ft",
                                              "Runway 23 visual range varies from 400 ft to 800 ft"}},
        {"KXYZ 101153Z 1/2SM RMK R06/0600FT", {}},
        {"KXYZ r06/0600ft", {"Runway 06 visual range 600 ft"}},
    };
    for (const auto& c : cases) EXPECT_EQ(WeatherDecode::RunwayVisualRange(c.raw), c.expected) << c.raw;
}
