/*
 * Checks DecodeRemarks, which turns the groups after RMK into English lines. It also passes back,
 * through a string out-parameter, the groups it could not read. Each table appends its remark text
 * to one fixed report body. expectRemarksIn checks both the lines and the leftover text.
 * expectRemarks runs the same table under both unit systems, so it suits only remarks whose
 * wording does not depend on units. The cases cover skipped status groups, sensor words, peak
 * wind, wind shift, lightning, visibility, ceiling, weather times, sky layers in eighths, and
 * values out of range.
 */
#include <gtest/gtest.h>

#include "wxdecode/WeatherDecode.h"

namespace {

using Lines = std::vector<std::string>;

struct RemarkCase {
    const char* remarks;  // the text after "KXYZ 101153Z 00000KT 10SM CLR 10/05 A3000 RMK "
    // The expected English lines, in the order of the groups that produced them.
    Lines lines;
    // The expected leftover: the unread groups in report order, joined by single blanks, or empty.
    const char* unrecognised;
};

void expectRemarksIn(const std::vector<RemarkCase>& cases, UnitSystem units) {
    // Used only to label failure messages with the unit system.
    const char* system = units == UnitSystem::Metric ? " (metric)" : "";
    for (const auto& c : cases) {
        std::string raw = std::string("KXYZ 101153Z 00000KT 10SM CLR 10/05 A3000 RMK ") + c.remarks;
        // Seeding the out-parameter with text checks that DecodeRemarks replaces it rather than
        // appending, even when nothing is left over.
        std::string unrecognised = "left over";
        EXPECT_EQ(WeatherDecode::DecodeRemarks(raw, unrecognised, units), c.lines) << c.remarks << system;
        EXPECT_EQ(unrecognised, c.unrecognised) << c.remarks << system;
    }
}

// Remarks without a visibility read the same in both unit systems.
void expectRemarks(const std::vector<RemarkCase>& cases) {
    expectRemarksIn(cases, UnitSystem::Us);
    expectRemarksIn(cases, UnitSystem::Metric);
}

}  // namespace

TEST(Remarks, ReportsWithoutRemarks) {
    // No RMK, an empty RMK, empty input, and a remark section of skipped groups each give no lines
    // and an empty leftover.
    for (const char* raw : {"KXYZ 101153Z 00000KT 10SM CLR 10/05 A3000", "KXYZ 101153Z RMK", "", "RMK AO2",
                            "KXYZ 101153Z 00000KT 10SM CLR 10/05 A3000 RMK "}) {
        std::string unrecognised = "left over";
        EXPECT_EQ(WeatherDecode::DecodeRemarks(raw, unrecognised, UnitSystem::Us), Lines{}) << raw;
        EXPECT_EQ(unrecognised, "") << raw;
    }
}

TEST(Remarks, SkippedAndStatusGroups) {
    // Station type, sea level pressure, temperature, precipitation and maintenance groups give
    // neither a line nor leftover. SLPNO and each sensor "NO" word give one sentence. Extra blanks
    // and lowercase change nothing. RWY06 after a sensor word is not tied to it, so it goes to the
    // leftover.
    expectRemarks({
        {"AO2 SLP221 T01110039 51014", {}, ""},
        {"AO1 A01A A02A $ SLP013 T00561017 10083 21044 401120083 60012 70125 P0003 98045 93120 ACC", {}, ""},
        {"AO2 SLPNO $", {"Sea level pressure not available"}, ""},
        {"AO2  SLPNO   $", {"Sea level pressure not available"}, ""},
        {"PRESRR PRESFR RVRNO PWINO PNO FZRANO TSNO VISNO CHINO FROPA",
         {"Pressure rising rapidly", "Pressure falling rapidly", "Runway visual range not available",
          "Present weather sensor not working", "Precipitation amount not available", "Freezing rain sensor not working",
          "Thunderstorm sensor not working", "Visibility sensor not working", "Ceiling sensor not working",
          "Frontal passage"},
         ""},
        {"VISNO RWY06 CHINO RWY24", {"Visibility sensor not working", "Ceiling sensor not working"}, "RWY06 RWY24"},
        {"ao2 slpno", {"Sea level pressure not available"}, ""},
    });
}

TEST(Remarks, PeakWindAndWindShift) {
    // A time of four digits reads as hh:mmZ and one of two digits as :mm. Speeds of three digits
    // are read (280100 gives 100 kt). A wind group with a three-digit speed part and a time, such
    // as 2804/1955, is left over whole. WSHFT with a time followed by FROPA adds "(frontal
    // passage)", but WSHFT FROPA alone echoes the word.
    expectRemarks({
        {"AO2 PK WND 28045/1955 SLP221", {"Peak wind 280 deg at 45 kt at 19:55Z"}, ""},
        {"PK WND 32038/15", {"Peak wind 320 deg at 38 kt at :15"}, ""},
        {"PK WND 280100/2310", {"Peak wind 280 deg at 100 kt at 23:10Z"}, ""},
        {"PK WND 28045", {}, "PK WND"},
        {"PK WND 2804/1955", {}, "PK WND 2804/1955"},
        {"PK WND", {}, "PK WND"},
        {"PK", {}, "PK"},
        {"WSHFT 1715 FROPA", {"Wind shift at 17:15Z (frontal passage)"}, ""},
        {"WSHFT 45", {"Wind shift at :45"}, ""},
        {"WSHFT", {}, "WSHFT"},
        {"WSHFT FROPA", {"Wind shift FROPA"}, ""},
    });
}

// The limits pinned here are: direction at most 360 deg, speed at most 300 kt, hours 00 to 23 and
// minutes 00 to 59. So 360300/2359 and RAB2359E0000 are still read. In WSHFT 2360 FROPA only the
// bad wind shift is left over, and FROPA still gives its own line.
TEST(Remarks, ImpossibleValuesAreLeftAsWritten) {
    // A wind no anemometer gives, a time no clock shows or a fraction without a
    // denominator starts no remark: the groups go under Other as written.
    expectRemarks({
        {"PK WND 31099999/9999", {}, "PK WND 31099999/9999"},
        {"PK WND 370045/1955", {}, "PK WND 370045/1955"},
        {"PK WND 28045/9999", {}, "PK WND 28045/9999"},
        {"PK WND 28045/2460", {}, "PK WND 28045/2460"},
        {"PK WND 28045/75", {}, "PK WND 28045/75"},
        {"PK WND 280301/2359", {}, "PK WND 280301/2359"},
        {"PK WND 36345/2359", {}, "PK WND 36345/2359"},
        {"PK WND 360300/2359", {"Peak wind 360 deg at 300 kt at 23:59Z"}, ""},
        {"WSHFT 9999", {}, "WSHFT 9999"},
        {"WSHFT 2360 FROPA", {"Frontal passage"}, "WSHFT 2360"},
        {"RAB99E30", {}, "RAB99E30"},
        {"RAB2400", {}, "RAB2400"},
        {"RAB2359E0000", {"Rain began at 23:59Z, ended at 00:00Z"}, ""},
    });
    // Checked in US units only. A zero or "00" denominator, or an overlong figure, leaves the
    // whole phrase as written, direction and runway included. 1/10 reads as 0.1 sm.
    expectRemarksIn({
        {"VIS 1/0", {}, "VIS 1/0"},
        {"SFC VIS 1/00", {}, "SFC VIS 1/00"},
        {"VIS NE 1/0V2 RWY 24", {}, "VIS NE 1/0V2 RWY 24"},
        {"VIS 99999999999999", {}, "VIS 99999999999999"},
        {"VIS 1/10", {"Visibility 0.1 sm"}, ""},
    }, UnitSystem::Us);
}

TEST(Remarks, LightningAndPhenomena) {
    // FRQ, OCNL and CONS need an LTG group after them, or they are left over. The letters after
    // LTG are read in pairs and unknown pairs are dropped: ICXXCGC gives in-cloud and
    // cloud-to-ground. Locations come from ReadLocation, which stops at a word it cannot use, so
    // "AND NE", or MOV followed by a dashed range, is left over.
    expectRemarks({
        {"FRQ LTGICCG OHD", {"Frequent lightning (in-cloud, cloud-to-ground) overhead"}, ""},
        {"OCNL LTGIC DSNT NE-SE", {"Occasional lightning (in-cloud) distant northeast to southeast"}, ""},
        {"CONS LTGCA", {"Continuous lightning (cloud-to-air)"}, ""},
        {"LTG DSNT W", {"Lightning distant west"}, ""},
        {"LTG", {"Lightning"}, ""},
        {"LTGICCCCG", {"Lightning (in-cloud, cloud-to-cloud, cloud-to-ground)"}, ""},
        {"LTGICXXCGC", {"Lightning (in-cloud, cloud-to-ground)"}, ""},
        {"OCNL XYZ", {}, "OCNL XYZ"},
        {"OCNL", {}, "OCNL"},
        {"TS OHD MOV E", {"Thunderstorm overhead moving east"}, ""},
        {"CB N NE", {"Cumulonimbus north and northeast"}, ""},
        {"CB DSNT N AND NE", {"Cumulonimbus distant north"}, "AND NE"},
        {"CBMAM OHD", {"Cumulonimbus mammatus overhead"}, ""},
        {"TCU ALQDS", {"Towering cumulus in all quadrants"}, ""},
        {"VIRGA", {"Virga"}, ""},
        {"FU", {"Smoke"}, ""},
        {"ACSL SW CCSL", {"Standing lenticular altocumulus southwest", "Standing lenticular cirrocumulus"}, ""},
        {"TS VC MOV NE-E", {"Thunderstorm in the vicinity"}, "MOV NE-E"},
        {"CB DSNT NE DSNT", {"Cumulonimbus distant northeast distant"}, ""},
    });
}

TEST(Remarks, VisibilityInUsUnits) {
    // Single figures become decimals (2 1/2 gives 2.5), but a V range keeps the written fractions.
    // The runway must be a separate group after RWY; a joined RWY11 stays as leftover. An unknown
    // direction such as NNE, or VIS with no figure, leaves the phrase as written.
    expectRemarksIn({
        {"VIS NE 2 1/2", {"Visibility northeast 2.5 sm"}, ""},
        {"TWR VIS 1 1/2", {"Tower visibility 1.5 sm"}, ""},
        {"SFC VIS 1/4", {"Surface visibility 0.25 sm"}, ""},
        {"VIS 1/2V2", {"Visibility variable 1/2 to 2 sm"}, ""},
        {"VIS 1 1/2V2", {"Visibility variable 1 1/2 to 2 sm"}, ""},
        {"VIS 3/4 RWY 11", {"Visibility 0.75 sm at runway 11"}, ""},
        {"VIS 3/4 RWY11", {"Visibility 0.75 sm"}, "RWY11"},
        {"VIS N-NE 1V2 RWY 24", {"Visibility variable 1 to 2 sm north to northeast at runway 24"}, ""},
        {"SFC VIS", {}, "SFC"},
        {"VIS", {}, "VIS"},
        {"SFC", {}, "SFC"},
        {"TWR VIS NE RWY 06 SLP101", {}, "TWR"},
        {"VIS NNE 2", {}, "VIS NNE 2"},
        {"VIS 2 3V4", {"Visibility variable 2 3 to 4 sm"}, ""},
    }, UnitSystem::Us);
}

TEST(Remarks, VisibilityInMetricUnits) {
    // Small values are shown in metres (1/4 sm gives 400 m, 1/2 sm gives 800 m) and larger ones in
    // kilometres to one decimal (3/4 sm gives 1.2 km, 2 1/2 sm gives 4.0 km). A phrase with two
    // ranges, such as 1V2 3V4, is not converted and keeps sm.
    expectRemarksIn({
        {"VIS NE 2 1/2", {"Visibility northeast 4.0 km"}, ""},
        {"TWR VIS 1 1/2", {"Tower visibility 2.4 km"}, ""},
        {"SFC VIS 1/4", {"Surface visibility 400 m"}, ""},
        {"VIS 1/2V2", {"Visibility variable 800 m to 3.2 km"}, ""},
        {"VIS 1 1/2V2", {"Visibility variable 2.4 km to 3.2 km"}, ""},
        {"VIS 3/4 RWY 11", {"Visibility 1.2 km at runway 11"}, ""},
        {"VIS N-NE 1V2 RWY 24", {"Visibility variable 1.6 km to 3.2 km north to northeast at runway 24"}, ""},
        {"VIS 1V2 3V4", {"Visibility variable 1 to 2 3 to 4 sm"}, ""},
    }, UnitSystem::Metric);
}

TEST(Remarks, CeilingAndVariableCover) {
    // CIG needs three digits of hundreds of feet, with an optional V range. Four digits or letters
    // leave the group as written. A cover-and-height group becomes a remark only when V and a
    // cover word follow it.
    expectRemarks({
        {"CIG 005V010", {"Ceiling variable 500 to 1,000 ft"}, ""},
        {"CIG 017 RWY11", {"Ceiling 1,700 ft at runway 11"}, ""},
        {"CIG 017", {"Ceiling 1,700 ft"}, ""},
        {"CIG 1700", {}, "CIG 1700"},
        {"CIG", {}, "CIG"},
        {"CIG ABC", {}, "CIG ABC"},
        {"BKN014 V OVC", {"Broken at 1,400 ft varying to overcast"}, ""},
        {"SCT025 V BKN", {"Scattered at 2,500 ft varying to broken"}, ""},
        {"BKN014", {}, "BKN014"},
        {"BKN014 V", {}, "BKN014 V"},
        {"BKN014 X OVC", {}, "BKN014 X OVC"},
    });
}

TEST(Remarks, WeatherBeginAndEndTimes) {
    // The code before B or E must be a known weather code. A two-digit time reads as :mm and a
    // four-digit one as hh:mmZ. A three-digit time is echoed, as in "began 159". Ended may come
    // before began. A second weather code in the same group rejects the whole group.
    expectRemarks({
        {"RAB15E30", {"Rain began at :15, ended at :30"}, ""},
        {"FZRAB1159E1240", {"Freezing rain began at 11:59Z, ended at 12:40Z"}, ""},
        {"TSB159", {"Thunderstorm began 159"}, ""},
        {"-SHRAE05B50", {"Light rain showers ended at :05, began at :50"}, ""},
        {"RAB15E30SNB30", {}, "RAB15E30SNB30"},
        {"XXB15", {}, "XXB15"},
        {"FCST", {}, "FCST"},
        {"FCSTB15", {}, "FCSTB15"},
        {"DZB0820", {"Drizzle began at 08:20Z"}, ""},
    });
}

TEST(Remarks, MountainsAndOktaLayers) {
    // A chain of SkyLayerName codes, each followed by one digit of eighths, gives one Sky line. An
    // unknown code such as SCU rejects the whole chain. ACC without a digit is consumed and gives
    // no line.
    expectRemarks({
        {"MTNS OBSCD W", {"Mountains obscured west"}, ""},
        {"MTNS OBSCD", {"Mountains obscured"}, ""},
        {"MTNS", {}, "MTNS"},
        {"MTNS W", {}, "MTNS W"},
        {"SC1AC3CI1", {"Sky: stratocumulus 1/8, altocumulus 3/8, cirrus 1/8"}, ""},
        {"ACC1", {"Sky: altocumulus castellanus 1/8"}, ""},
        {"ACC", {}, ""},
        {"FU2", {"Sky: smoke 2/8"}, ""},
        {"SCU1", {}, "SCU1"},
        {"TCU2CB4", {"Sky: towering cumulus 2/8, cumulonimbus 4/8"}, ""},
    });
}

TEST(Remarks, LongGroupsAreReadWithoutASearchLimit) {
    std::string times, layers, sky;
    // 3000 repeats make groups of 9,000 characters, so the test shows the readers place no cap on
    // length.
    for (int i = 0; i < 3000; ++i) {
        times += "B12";
        layers += "SC1";
        sky += std::string(i == 0 ? "" : ", ") + "stratocumulus 1/8";
    }
    // The first two groups end in X and the third starts with 8,000 R's, so none of them is valid
    // and each must come back whole as leftover.
    for (const std::string& group : {"RA" + times + "X", layers + "X", std::string(8000, 'R') + "B12"}) {
        std::string unrecognised;
        EXPECT_EQ(WeatherDecode::DecodeRemarks("KXYZ 101153Z RMK " + group, unrecognised, UnitSystem::Us), Lines{})
            << group.substr(0, 12);
        EXPECT_EQ(unrecognised, group) << group.substr(0, 12);
    }
    std::string unrecognised;
    // Without the X, the same chain is valid and gives one Sky line of 3,000 entries.
    EXPECT_EQ(WeatherDecode::DecodeRemarks("KXYZ 101153Z RMK " + layers, unrecognised, UnitSystem::Us),
              Lines{"Sky: " + sky});
    EXPECT_EQ(unrecognised, "");
}

TEST(Remarks, MixedRealRemarks) {
    // These cases mix read, skipped and unknown groups. QFE986, A29.88, AO1A and T10471072= stay
    // as written, while SLP159 and P0000 are skipped.
    expectRemarks({
        {"AO2 PK WND 22035/1712 WSHFT 1705 LTG DSNT NE-SE RAB05 TSB00E25 PRESFR SLP089 P0012 T02110183 $",
         {"Peak wind 220 deg at 35 kt at 17:12Z", "Wind shift at 17:05Z", "Lightning distant northeast to southeast",
          "Rain began at :05", "Thunderstorm began at :00, ended at :25", "Pressure falling rapidly"},
         ""},
        {"QFE986 A29.88", {}, "QFE986 A29.88"},
        {"AO1A SLP159 P0000 T10471072=", {}, "AO1A T10471072="},
        {"CB DSNT N AND NE FCST", {"Cumulonimbus distant north"}, "AND NE FCST"},
        {"SNINCR 1/10 FRQ", {}, "SNINCR 1/10 FRQ"},
    });
}
