/*
 * Tests how a TAF element becomes forecast periods and how those periods are placed in time.
 * ReadStation reads the station fields, and ReadPeriod and ReadPeriods turn each forecast element
 * into a TafPeriod row: cloud text, a ceiling of 99999 when there is none, a becoming time, and
 * obscured layers placed by the raw text's VV groups when the text pairs with the answer.
 * DerivePeriods then turns the rows into TafDerived entries, each with an effective window, a
 * temporary flag and a category. ResolvedOf reads the wind and cloud text a derived period takes
 * over back from the rows it was derived from. Placed and InForce judge the windows against a
 * validity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/ConsoleOut.h"
#include "taf/tafCommandParts.h"
#include "tafTest.h"

namespace {

using tafTest::Element;
using tafTest::Forecast;
using tafTest::Iso;
using tafTest::Sky;
using tafTest::Wind;

// Unlike the helper in the ForecastAt tests, this always writes fcst_time_to, even when it is
// empty. An empty to time is read as a missing end (0).
std::string period(const char* from, const char* to, const std::string& rest) {
    return Forecast(Element("fcst_time_from", from) + Element("fcst_time_to", to) + rest);
}

// The rules shown here: the last station_id wins and is upper-cased. An elevation of 100 m becomes
// 328.1 ft. Tag names match in any case. Seconds are dropped from times, and a date-only time
// reads as 0. Nothing carries over between rows.
TEST(TafPeriods, ReadsStationFieldsAndLayers) {
    tafTest::Document doc(
        "<TAF><station_id>kabc</station_id><station_id>ktri</station_id><latitude>36.47</latitude>"
        "<longitude>-82.4</longitude><elevation_m>100</elevation_m>"
        "<valid_time_from>2026-03-10T12:00:00Z</valid_time_from><valid_time_to>2026-03-11T12:00:00Z</valid_time_to>" +
        period("2026-03-10T12:00:00Z", "2026-03-10T18:00:00Z",
               Sky("FEW", "800") + Sky("BKN", "2500") + Sky("OVC", "1200") + Element("wind_gust_kt", "25")) +
        Forecast("<FCST_TIME_FROM>2026-03-10T18:00:59Z</FCST_TIME_FROM>" + Element("time_becoming", "") +
                 Sky("bkn", "1500") + Sky("SCT", "200") + Sky("OVC", "") + Sky("XYZ", "3000") +
                 Element("visibility_statute_mi", "3") + Element("visibility_statute_mi", "6+")) +
        Forecast(Sky("OVX", "0")) + Forecast(Element("fcst_time_from", "2026-03-10")) + "</TAF>");
    ASSERT_NE(doc.Root(), nullptr);
    // The current time handed to ReadStation comes back unchanged in `now`.
    tafCommand::TafStation station = tafCommand::ReadStation(doc.Root(), 5);
    EXPECT_EQ(station.now, 5);
    EXPECT_EQ(station.stationId, "KTRI");
    EXPECT_DOUBLE_EQ(station.latitude, 36.47);
    EXPECT_DOUBLE_EQ(station.longitude, -82.4);
    EXPECT_DOUBLE_EQ(station.elevationFeet, 328.1);
    EXPECT_EQ(station.validFrom, Iso("2026-03-10T12:00"));
    EXPECT_EQ(station.validTo, Iso("2026-03-11T12:00"));

    std::vector<tafCommand::TafPeriod> rows = tafCommand::ReadPeriods(doc.Root());
    // Every forecast element gives a row, even one with only a bad time or a lone layer.
    ASSERT_EQ(rows.size(), 4u);
    // The ceiling is the lowest BKN or OVC base, so 1,200 beats 2,500, and the FEW layer at 800
    // does not count.
    EXPECT_EQ(rows[0].clouds, "Few at 800 agl|Broken at 2,500 agl|Overcast at 1,200 agl");
    EXPECT_EQ(rows[0].ceiling, 1200);
    EXPECT_EQ(rows[0].windGust, "25");
    EXPECT_EQ(rows[1].fromTime, Iso("2026-03-10T18:00"));
    EXPECT_EQ(rows[1].toTime, 0);
    EXPECT_EQ(rows[1].becomingTime, 0);
    // Lower-case "bkn" still reads as Broken. A layer without a base loses its "at" and cannot be
    // a ceiling, an unknown cover keeps its code, and SCT 200 is no ceiling, which leaves BKN
    // 1500.
    EXPECT_EQ(rows[1].clouds, "Broken at 1,500 agl|Scattered at 200 agl|Overcast|XYZ at 3,000 agl");
    EXPECT_EQ(rows[1].ceiling, 1500);
    // Of two visibility elements, the later one is kept.
    EXPECT_EQ(rows[1].visibility, "6+");
    EXPECT_EQ(rows[1].windGust, "");  // nothing carries over from the row before
    // An OVX layer at 0 ft is a ceiling of 0.
    EXPECT_EQ(rows[2].clouds, "Sky obscured at 0 agl");
    EXPECT_EQ(rows[2].ceiling, 0);
    EXPECT_EQ(rows[3].fromTime, 0);
    EXPECT_EQ(rows[3].clouds, "");
    // 99999 stands for "no ceiling".
    EXPECT_EQ(rows[3].ceiling, 99999);
}

// The time_becoming of a forecast element (0 when too short to read), and
// whether the group only modifies the forecast.
TEST(TafPeriods, ReadsBecomingTimeAndTemporaryGroups) {
    // Rows are {forecast children, expected becoming time, whether IsTemporary holds}.
    struct Case {
        std::string children;
        double becomingTime;
        bool temporary;
    };
    // Only a becoming time with a full date and time is read. FM, BECMG or no indicator opens
    // lasting conditions. TEMPO and PROB are temporary in any case, and so is BECMG once a
    // probability is given.
    const std::vector<Case> cases = {
        {"", 0, false},
        {Sky("SCT", "") + Element("time_becoming", ""), 0, false},
        {Element("time_becoming", "2026-03-10"), 0, false},
        {Element("change_indicator", "BECMG") + Element("time_becoming", "2026-03-10T14:00:00Z"),
         Iso("2026-03-10T14:00"), false},
        {Element("change_indicator", "FM"), 0, false},
        {Element("change_indicator", "tempo"), 0, true},
        {Element("change_indicator", "PROB"), 0, true},
        {Element("change_indicator", "BECMG") + Element("probability", "30"), 0, true},
        // Only FM and BECMG open lasting conditions: an intermittent change,
        // or one the service does not describe, passes.
        {Element("change_indicator", "INTER"), 0, true},
        {Element("change_indicator", "inter") + Element("probability", "30"), 0, true},
    };
    for (const Case& c : cases) {
        tafTest::Document doc(Forecast(c.children));
        ASSERT_NE(doc.Root(), nullptr) << c.children;
        // ReadPeriod takes the forecast element itself, which is the document root here.
        const tafCommand::TafPeriod period = tafCommand::ReadPeriod(doc.Root());
        EXPECT_EQ(period.becomingTime, c.becomingTime) << c.children;
        EXPECT_EQ(tafCommand::IsTemporary(period), c.temporary) << c.children;
    }
}

// Bases of 1e30, ±inf or nan are treated as no height: the layer is named without "at" and gives
// no ceiling. vert_vis_ft sets the height of an OVX layer whether it comes before or after it, but
// an unreadable or negative value is ignored.
TEST(TafPeriods, CloudBasesThatAreNoHeightAndVerticalVisibility) {
    struct Case {
        std::string children;
        const char* clouds;
        std::int64_t ceiling;
    };
    const Case cases[] = {
        {Sky("OVC", "1e30"), "Overcast", 99999},
        {Sky("BKN", "inf"), "Broken", 99999},
        {Sky("BKN", "-inf"), "Broken", 99999},
        {Sky("OVC", "nan"), "Overcast", 99999},
        {Sky("OVC", "800"), "Overcast at 800 agl", 800},
        {Sky("OVX", "0") + Element("vert_vis_ft", "1800"), "Sky obscured at 1,800 agl", 1800},
        {Element("vert_vis_ft", "300") + Sky("OVX", "0"), "Sky obscured at 300 agl", 300},
        {Sky("OVX", "0"), "Sky obscured at 0 agl", 0},
        // An unreadable vertical visibility is missing: the layer keeps its own base, as without one.
        {Sky("OVX", "0") + Element("vert_vis_ft", "x"), "Sky obscured at 0 agl", 0},
        {Sky("OVX", "0") + Element("vert_vis_ft", "-100"), "Sky obscured at 0 agl", 0},
    };
    for (const Case& c : cases) {
        tafTest::Document doc(Forecast(c.children));
        ASSERT_NE(doc.Root(), nullptr) << c.children;
        const tafCommand::TafPeriod period = tafCommand::ReadPeriod(doc.Root());
        EXPECT_EQ(period.clouds, c.clouds) << c.children;
        EXPECT_EQ(period.ceiling, c.ceiling) << c.children;
    }
}

// A period's own VV group in the forecast's text places its obscured layer,
// whatever the answer's members say (feet or hundreds of feet, at 0 ft or
// without a base); a period whose text has none, or VV///, keeps the rules of
// the members, and so does every period of a text that tells other periods
// than the answer: their vertical visibility in feet or in hundreds is one
// height. Real texts; the members in the shapes the services sent.
TEST(TafPeriods, EachPeriodsOwnVerticalVisibilityPlacesItsObscuredLayer) {
    // `clouds` and `ceilings` run parallel to `forecasts`, one entry for each row ReadPeriods
    // returns.
    struct Case {
        const char* name;
        const char* raw;
        std::vector<std::string> forecasts;
        std::vector<const char*> clouds;
        std::vector<std::int64_t> ceilings;
    };
    const std::string tempo = Element("change_indicator", "TEMPO");
    const std::string from = Element("change_indicator", "FM");
    const std::string becoming = Element("change_indicator", "BECMG");
    const std::string prob40 = Element("change_indicator", "PROB") + Element("probability", "40");
    const std::string prob30 = Element("change_indicator", "PROB") + Element("probability", "30");
    // Two groups, a base and a TEMPO, match the answer's two forecasts. VV002 places the base's
    // obscured layer at 200 ft.
    const char* const cyxj = "TAF CYXJ 151840Z 1519/1607 11005KT 1/4SM FZFG VV002 TEMPO 1519/1521 1SM BR SCT002";
    const std::string inter = Element("change_indicator", "INTER");
    // Four groups, the last an INTER group, match the four forecasts of the INTER cases. The VV004
    // and VV002 groups place the first two layers at 400 and 200 ft.
    const char* const kspi = "TAF KSPI 141120Z 1412/1512 18005KT 3SM BR VV004 TEMPO 1412/1414 1/2SM FG VV002 "
                             "FM141500 20009KT P6SM SCT025 INTER 1412/1512 5000 SHRA";
    const char* const kspiProb30 = "TAF KSPI 141120Z 1412/1512 18005KT 3SM BR VV004 TEMPO 1412/1414 1/2SM FG VV002 "
                                   "FM141500 20009KT P6SM SCT025 PROB30 INTER 1412/1512 5000 SHRA";
    // In the feet case, the fourth forecast has no vert_vis_ft, yet its text group VV008 places it
    // at 800 ft. In the LFRB case, PROB40 TEMPO counts as one group, and VV/// gives no height, so
    // the member value 3 is read by the members' rule as 300 ft. The CYXJ cases show that pairing
    // needs both the same number and the same kinds of periods. The CYSN case shows the remarks
    // after the last group are not read as a group. Its BECMG row has no clouds of its own,
    // because rows take nothing over.
    const Case cases[] = {
        {"hundreds of feet beside a layer at 0 ft", cyxj,
         {Forecast(Sky("OVX", "0") + Element("vert_vis_ft", "2")), Forecast(tempo + Sky("SCT", "200"))},
         {"Sky obscured at 200 agl", "Scattered at 200 agl"}, {200, 99999}},
        {"a layer without a base", "KEKN 130300Z 1303/1324 00000KT 1/4SM FG VV002 FM131400 00000KT P6SM SCT250=",
         {Forecast(Element("vert_vis_ft", "2") + Sky("OVX", "")), Forecast(from + Sky("SCT", "25000"))},
         {"Sky obscured at 200 agl", "Scattered at 25,000 agl"}, {200, 99999}},
        {"feet, as the older service sent them",
         "TAF CYEG 131438Z 1315/1412 34008KT 6SM -SN SCT007 OVC015 TEMPO 1315/1318 1SM -SN VV007 FM131800 35007KT "
         "6SM -SN SCT008 OVC025 TEMPO 1318/1322 2SM -SN VV008",
         {Forecast(Sky("SCT", "700") + Sky("OVC", "1500")), Forecast(tempo + Sky("OVX", "0") + Element("vert_vis_ft", "700")),
          Forecast(from + Sky("SCT", "800") + Sky("OVC", "2500")), Forecast(tempo + Sky("OVX", "0"))},
         {"Scattered at 700 agl|Overcast at 1,500 agl", "Sky obscured at 700 agl",
          "Scattered at 800 agl|Overcast at 2,500 agl", "Sky obscured at 800 agl"},
         {1500, 700, 2500, 800}},
        {"PROB groups alone and a TEMPO without a VV group",
         "TAF EFHK 101124Z 1012/1112 13010KT 9999 FEW018 BKN085 TEMPO 1012/1016 6000 SHRA BKN012 FEW030CB PROB40 "
         "1012/1014 4000 TSRA PROB30 1022/1101 0500 FG VV002 TEMPO 1106/1112 6000 SHRA BKN012 SCT030CB=",
         {Forecast(Sky("FEW", "1800") + Sky("BKN", "8500")), Forecast(tempo + Sky("BKN", "1200") + Sky("FEW", "3000")),
          Forecast(prob40), Forecast(prob30 + Sky("OVX", "0") + Element("vert_vis_ft", "2")),
          Forecast(tempo + Sky("OVX", "0") + Element("vert_vis_ft", "2"))},
         {"Few at 1,800 agl|Broken at 8,500 agl", "Broken at 1,200 agl|Few at 3,000 agl", "", "Sky obscured at 200 agl",
          "Sky obscured at 200 agl"},
         {8500, 1200, 99999, 200, 200}},
        {"PROB40 TEMPO is one period; VV/// gives no height of its own",
         "TAF AMD LFRB 091746Z 0918/1024 24004KT 9999 SCT016 TEMPO 0922/1006 2000 BR OVC002 PROB40 TEMPO 1002/1005 "
         "0400 FG VV///=",
         {Forecast(Sky("SCT", "1600")), Forecast(tempo + Sky("OVC", "200")),
          Forecast(tempo + Element("probability", "40") + Sky("OVX", "0") + Element("vert_vis_ft", "3"))},
         {"Scattered at 1,600 agl", "Overcast at 200 agl", "Sky obscured at 300 agl"}, {99999, 200, 300}},
        {"a text of more periods than the answer pairs none", cyxj,
         {Forecast(Sky("OVX", "0") + Element("vert_vis_ft", "2"))}, {"Sky obscured at 200 agl"}, {200}},
        {"nor one of other kinds", cyxj,
         {Forecast(Sky("OVX", "0") + Element("vert_vis_ft", "2")), Forecast(from + Sky("OVX", "0") + Element("vert_vis_ft", "2"))},
         {"Sky obscured at 200 agl", "Sky obscured at 200 agl"}, {200, 200}},
        // Unpaired, the members read alike: the layer without a base takes
        // 400 ft from feet and from hundreds.
        {"feet and hundreds unpaired", cyxj,
         {Forecast(Sky("OVX", "") + Element("vert_vis_ft", "400")), Forecast(from + Sky("OVX", "") + Element("vert_vis_ft", "4"))},
         {"Sky obscured at 400 agl", "Sky obscured at 400 agl"}, {400, 400}},
        // An INTER group, and a PROB30 INTER, opens a period of its own, as
        // the answer lists it: the text pairs with it, and its VV groups place
        // layers the members leave at 0 ft.
        {"INTER is a period of its own", kspi,
         {Forecast(Sky("OVX", "0")), Forecast(tempo + Sky("OVX", "0")), Forecast(from + Sky("SCT", "2500")),
          Forecast(inter)},
         {"Sky obscured at 400 agl", "Sky obscured at 200 agl", "Scattered at 2,500 agl", ""}, {400, 200, 99999, 99999}},
        {"PROB30 INTER is one period", kspiProb30,
         {Forecast(Sky("OVX", "0")), Forecast(tempo + Sky("OVX", "0")), Forecast(from + Sky("SCT", "2500")),
          Forecast(inter + Element("probability", "30"))},
         {"Sky obscured at 400 agl", "Sky obscured at 200 agl", "Scattered at 2,500 agl", ""}, {400, 200, 99999, 99999}},
        {"a layer without a base beside hundreds of feet; the remarks end the last period",
         "TAF CYSN 191938Z 1920/2002 07012G22KT 3/4SM -SN BLSN VV005 TEMPO 1920/1923 11/2SM -SN OVC010 BECMG "
         "1920/1922 06018G28KT FM192300 06020G30KT 1/2SM -SN BLSN VV006 TEMPO 1923/2002 1SM -SN VV010 RMK NXT FCST "
         "WILL BE ISSUED AT 201345Z=",
         {Forecast(Sky("OVX", "0") + Element("vert_vis_ft", "5")), Forecast(tempo + Sky("OVC", "1000")),
          Forecast(becoming + Wind("60", "18")), Forecast(from + Sky("OVX", "") + Element("vert_vis_ft", "6")),
          Forecast(tempo + Sky("OVX", "") + Element("vert_vis_ft", "10"))},
         {"Sky obscured at 500 agl", "Overcast at 1,000 agl", "", "Sky obscured at 600 agl", "Sky obscured at 1,000 agl"},
         {500, 1000, 99999, 600, 1000}},
    };
    // The forecasts are joined after raw_text inside one TAF root.
    for (const Case& c : cases) {
        std::string forecasts;
        for (const std::string& forecast : c.forecasts) forecasts += forecast;
        tafTest::Document doc("<TAF>" + Element("raw_text", c.raw) + forecasts + "</TAF>");
        ASSERT_NE(doc.Root(), nullptr) << c.name;
        const std::vector<tafCommand::TafPeriod> rows = tafCommand::ReadPeriods(doc.Root());
        // Checked before the loop so the parallel expectation vectors are never indexed past their
        // end.
        ASSERT_EQ(rows.size(), c.clouds.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].clouds, c.clouds[i]) << c.name << ", period " << i;
            EXPECT_EQ(rows[i].ceiling, c.ceilings[i]) << c.name << ", period " << i;
        }
    }
}

// A TAF with only a station and no forecast elements gives no rows.
TEST(TafPeriods, NoForecastGivesNoRows) {
    tafTest::Document doc("<TAF><station_id>KTRI</station_id></TAF>");
    EXPECT_TRUE(tafCommand::ReadPeriods(doc.Root()).empty());
}

// Expected values for one derived period. visMiles is 99 when no visibility is given or taken
// over, and "6+" counts as 6. An *Inherited flag is set when the value comes from an earlier
// period rather than the period itself.
struct DerivedExpect {
    bool temporary;
    const char* start;
    const char* end;  // "" for 0
    const char* windText;
    bool windInherited;
    double visMiles;
    bool visInherited;
    const char* clouds;
    bool cloudsInherited;
    const char* category;
};

// A named set of forecasts and the derived periods expected from them, one for each row.
struct DeriveCase {
    const char* name;
    std::string forecasts;
    std::vector<DerivedExpect> expected;
};

// Worked cases: BKN 2500 with 6 sm is MVFR, and a TEMPO with 2 sm under the same layer is IFR. A
// BECMG group cuts the base at its time_becoming (18:00), not at its from time. A base ends at the
// next later start only; an earlier-starting period does not end it, and a missing end stays 0.
// When two bases start at the same time, the first ends where it starts and the later one is the
// base that later periods take over from. A ceiling under 500 ft is LIFR even without a
// visibility, while other skies without one get no category. A gust alone is not a wind, so the
// whole wind comes from the base.
TEST(TafPeriods, DerivesKindsTimesAndInheritedConditions) {
    const std::vector<DeriveCase> cases = {
        {"tempo takes wind and clouds from its base",
         period("2026-03-10T12:00", "2026-03-11T12:00",
                Wind("270", "10") + Element("visibility_statute_mi", "6+") + Sky("BKN", "2500")) +
             period("2026-03-10T14:00", "2026-03-10T16:00",
                    Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "2") +
                        Element("wx_string", "-RA")),
         {{false, "2026-03-10T12:00", "2026-03-11T12:00", "270 deg at 10 kt", false, 6, false, "Broken at 2,500 agl",
           false, "MVFR"},
          {true, "2026-03-10T14:00", "2026-03-10T16:00", "270 deg at 10 kt", true, 2, false, "Broken at 2,500 agl",
           true, "IFR"}}},
        {"becoming time cuts the base; wind-only becoming inherits the rest",
         period("2026-03-10T12:00", "2026-03-11T12:00",
                Wind("270", "10") + Element("visibility_statute_mi", "6+") + Sky("OVC", "800")) +
             period("2026-03-10T16:00", "2026-03-11T12:00",
                    Element("change_indicator", "BECMG") + Element("time_becoming", "2026-03-10T18:00:00Z") +
                        Wind("300", "15")),
         {{false, "2026-03-10T12:00", "2026-03-10T18:00", "270 deg at 10 kt", false, 6, false, "Overcast at 800 agl",
           false, "IFR"},
          {false, "2026-03-10T18:00", "2026-03-11T12:00", "300 deg at 15 kt", false, 6, true, "Overcast at 800 agl",
           true, "IFR"}}},
        {"becoming without a becoming time starts at its from time",
         period("2026-03-10T12:00", "2026-03-11T12:00", Wind("270", "10")) +
             period("2026-03-10T16:00", "2026-03-11T12:00",
                    Element("change_indicator", "becmg") + Element("time_becoming", "") +
                        Element("visibility_statute_mi", "4")),
         {{false, "2026-03-10T12:00", "2026-03-10T16:00", "270 deg at 10 kt", false, 99, false, "", false, ""},
          // A visibility without a sky, own or carried, is half a period: no category.
          {false, "2026-03-10T16:00", "2026-03-11T12:00", "270 deg at 10 kt", true, 4, false, "", false, ""}}},
        {"FM at a minute other than :00; a tempo between changes neither end",
         period("2026-03-10T12:00", "2026-03-10T20:00", Wind("180", "5") + Sky("SCT", "300")) +
             period("2026-03-10T14:00", "2026-03-10T16:00", Element("change_indicator", "TEMPO") + Sky("OVC", "400")) +
             period("2026-03-10T15:35", "2026-03-11T12:00", Element("change_indicator", "FM") + Wind("0", "0")),
         // Skies without a visibility, own or carried: no category, but for a
         // ceiling under 500 ft, LIFR whatever the visibility.
         {{false, "2026-03-10T12:00", "2026-03-10T15:35", "180 deg at 5 kt", false, 99, false, "Scattered at 300 agl",
           false, ""},
          {true, "2026-03-10T14:00", "2026-03-10T16:00", "180 deg at 5 kt", true, 99, false, "Overcast at 400 agl",
           false, "LIFR"},
          {false, "2026-03-10T15:35", "2026-03-11T12:00", "Calm", false, 99, false, "Scattered at 300 agl", true,
           ""}}},
        {"an earlier-starting later period does not cut; the search goes on",
         period("2026-03-10T12:00", "2026-03-11T00:00", Wind("180", "5")) +
             period("2026-03-10T10:00", "2026-03-10T11:00", Wind("190", "6")) +
             period("2026-03-10T18:00", "2026-03-11T00:00", Wind("200", "7")),
         {{false, "2026-03-10T12:00", "2026-03-10T18:00", "180 deg at 5 kt", false, 99, false, "", false, ""},
          {false, "2026-03-10T10:00", "2026-03-10T11:00", "190 deg at 6 kt", false, 99, false, "", false, ""},
          {false, "2026-03-10T18:00", "2026-03-11T00:00", "200 deg at 7 kt", false, 99, false, "", false, ""}}},
        {"missing end stays 0; a tempo before every start takes the last base",
         Forecast(Element("fcst_time_from", "2026-03-10T12:00") + Wind("100", "4")) +
             period("2026-03-10T13:00", "", Wind("110", "5") + Sky("BKN", "900")) +
             period("2026-03-10T08:00", "2026-03-10T09:00",
                    Element("change_indicator", "PROB") + Element("probability", "30")),
         {{false, "2026-03-10T12:00", "", "100 deg at 4 kt", false, 99, false, "", false, ""},
          {false, "2026-03-10T13:00", "", "110 deg at 5 kt", false, 99, false, "Broken at 900 agl", false, ""},
          {true, "2026-03-10T08:00", "2026-03-10T09:00", "110 deg at 5 kt", true, 99, false, "Broken at 900 agl", true,
           ""}}},
        {"ties on the latest start go to the higher index",
         period("2026-03-10T12:00", "2026-03-11T00:00", Wind("100", "4")) +
             period("2026-03-10T12:00", "2026-03-11T00:00", Wind("120", "8")) +
             period("2026-03-10T13:00", "2026-03-10T14:00", Element("change_indicator", "TEMPO")),
         {{false, "2026-03-10T12:00", "2026-03-10T12:00", "100 deg at 4 kt", false, 99, false, "", false, ""},
          {false, "2026-03-10T12:00", "2026-03-11T00:00", "120 deg at 8 kt", false, 99, false, "", false, ""},
          {true, "2026-03-10T13:00", "2026-03-10T14:00", "120 deg at 8 kt", true, 99, false, "", false, ""}}},
        {"temporary periods only have no base; a gust alone is no wind",
         period("2026-03-10T12:00", "2026-03-10T14:00",
                Element("change_indicator", "TEMPO") + Element("wind_gust_kt", "30")) +
             period("2026-03-10T12:00", "2026-03-10T14:00",
                    Element("change_indicator", "BECMG") + Element("probability", "30") +
                        Element("time_becoming", "2026-03-10T13:00")),
         {{true, "2026-03-10T12:00", "2026-03-10T14:00", "", false, 99, false, "", false, ""},
          {true, "2026-03-10T13:00", "2026-03-10T14:00", "", false, 99, false, "", false, ""}}},
        {"a gust alone takes the whole wind from the base",
         period("2026-03-10T12:00", "2026-03-11T00:00", Wind("100", "4")) +
             period("2026-03-10T15:00", "2026-03-11T00:00",
                    Element("change_indicator", "FM") + Element("wind_gust_kt", "30")),
         {{false, "2026-03-10T12:00", "2026-03-10T15:00", "100 deg at 4 kt", false, 99, false, "", false, ""},
          {false, "2026-03-10T15:00", "2026-03-11T00:00", "100 deg at 4 kt", true, 99, false, "", false, ""}}},
    };
    for (const DeriveCase& c : cases) {
        tafTest::Document doc("<TAF>" + c.forecasts + "</TAF>");
        ASSERT_NE(doc.Root(), nullptr) << c.name;
        std::vector<tafCommand::TafPeriod> rows = tafCommand::ReadPeriods(doc.Root());
        // An empty validity means no window is cut to a forecast span here.
        std::vector<tafCommand::TafDerived> derived = tafCommand::DerivePeriods(rows, {});
        ASSERT_EQ(derived.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < derived.size(); ++i) {
            const DerivedExpect& e = c.expected[i];
            const tafCommand::TafDerived& d = derived[i];
            SCOPED_TRACE(std::string(c.name) + ", period " + std::to_string(i));
            EXPECT_EQ(d.isTemporary, e.temporary);
            EXPECT_EQ(d.effectiveStart, Iso(e.start));
            EXPECT_EQ(d.effectiveEnd, Iso(e.end));
            // ResolvedOf reads the text a period takes over from `rows`, so it must be given the
            // same rows that DerivePeriods was given.
            const tafCommand::ResolvedConditions resolved = tafCommand::ResolvedOf(rows, d);
            EXPECT_EQ(ConsoleOut::StripColors(resolved.windText), e.windText);
            EXPECT_EQ(d.windInherited, e.windInherited);
            EXPECT_EQ(d.resolvedVisMiles, e.visMiles);
            EXPECT_EQ(d.visInherited, e.visInherited);
            EXPECT_EQ(resolved.clouds, e.clouds);
            EXPECT_EQ(d.cloudsInherited, e.cloudsInherited);
            EXPECT_EQ(d.periodCategory, e.category);
        }
    }
}


// Every window inside the validity and the base periods one after another:
// no period is in force before the forecast begins, after it ends, or beside
// another base period.
TEST(TafPeriods, PlacesEveryPeriodInsideTheValidityAndInOrder) {
    struct Expect {
        const char* start;
        const char* end;
        bool placed;
    };
    struct Case {
        const char* name;
        std::string forecasts;
        std::vector<Expect> expected;
    };
    // Its time_becoming falls on the 23rd, before the group opens at 23:00 on the 24th, so the
    // change takes hold where the window opens.
    const std::string becomingBackwards =  // BECMG 2423/2224, a window that closes before it opens
        period("2026-03-24T23:00", "2026-03-25T03:00",
               Element("change_indicator", "BECMG") + Element("time_becoming", "2026-03-23T00:00:00Z") +
                   Wind("230", "7"));
    // In the cutting case, the 12:00 base and the TEMPO both start at the validity's 18:00. The FM
    // ending on the 26th ends at the validity's end, and the FM at 20:00 on the 25th lies wholly
    // after the validity, so it shrinks to nothing and is not placed. In the last case, the FM at
    // 18:30 starts before the FM at 19:00 listed ahead of it, so it is not placed. It also does
    // not cut the first base, which still ends at 19:00.
    const std::vector<Case> cases = {
        {"a window closing before it opens changes where it opens",
         period("2026-03-24T18:00", "2026-03-24T23:00", Wind("60", "10") + Sky("BKN", "2500")) + becomingBackwards +
             period("2026-03-25T03:00", "2026-03-25T18:00", Element("change_indicator", "FM") + Wind("0", "0")),
         {{"2026-03-24T18:00", "2026-03-24T23:00", true},
          {"2026-03-24T23:00", "2026-03-25T03:00", true},
          {"2026-03-25T03:00", "2026-03-25T18:00", true}}},
        {"the same change first: it begins with the forecast",
         becomingBackwards +
             period("2026-03-25T03:00", "2026-03-25T18:00", Element("change_indicator", "FM") + Wind("0", "0")),
         {{"2026-03-24T23:00", "2026-03-25T03:00", true}, {"2026-03-25T03:00", "2026-03-25T18:00", true}}},
        {"windows written outside the validity are cut to it",
         period("2026-03-24T12:00", "2026-03-25T02:00", Wind("60", "10")) +
             period("2026-03-24T12:00", "2026-03-24T20:00", Element("change_indicator", "TEMPO") + Wind("90", "20")) +
             period("2026-03-25T02:00", "2026-03-26T06:00", Element("change_indicator", "FM") + Wind("0", "0")) +
             period("2026-03-25T20:00", "2026-03-26T02:00", Element("change_indicator", "FM") + Wind("100", "5")),
         {{"2026-03-24T18:00", "2026-03-25T02:00", true},
          {"2026-03-24T18:00", "2026-03-24T20:00", true},
          {"2026-03-25T02:00", "2026-03-25T18:00", true},
          {"2026-03-25T18:00", "2026-03-25T18:00", false}}},
        {"a base period written before the one before it has no place",
         period("2026-03-24T18:00", "2026-03-25T06:00", Wind("60", "10")) +
             period("2026-03-24T19:00", "2026-03-24T20:00", Element("change_indicator", "FM") + Wind("90", "5")) +
             period("2026-03-24T18:30", "2026-03-25T18:00", Element("change_indicator", "FM") + Wind("100", "5")) +
             period("2026-03-25T06:00", "2026-03-25T18:00", Element("change_indicator", "FM") + Wind("0", "0")),
         {{"2026-03-24T18:00", "2026-03-24T19:00", true},
          {"2026-03-24T19:00", "2026-03-24T20:00", true},
          {"2026-03-24T18:30", "2026-03-25T18:00", false},
          {"2026-03-25T06:00", "2026-03-25T18:00", true}}},
    };
    // The validity shared by every case: 18:00 on the 24th to 18:00 on the 25th.
    const tafCommand::TafValidity validity{Iso("2026-03-24T18:00"), Iso("2026-03-25T18:00")};
    for (const Case& c : cases) {
        tafTest::Document doc("<TAF>" + c.forecasts + "</TAF>");
        ASSERT_NE(doc.Root(), nullptr) << c.name;
        const std::vector<tafCommand::TafDerived> derived =
            tafCommand::DerivePeriods(tafCommand::ReadPeriods(doc.Root()), validity);
        ASSERT_EQ(derived.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < derived.size(); ++i) {
            SCOPED_TRACE(std::string(c.name) + ", period " + std::to_string(i));
            EXPECT_EQ(derived[i].effectiveStart, Iso(c.expected[i].start));
            EXPECT_EQ(derived[i].effectiveEnd, Iso(c.expected[i].end));
            EXPECT_EQ(tafCommand::Placed(derived[i]), c.expected[i].placed);
        }
        // Every half hour from before the validity to after it, one base period at most is in force,
        // and none outside the validity.
        for (double t = validity.from - 7200; t <= validity.to + 7200; t += 1800) {
            int inForce = 0;
            // The bool adds 1 for each base period InForce reports at t.
            for (const tafCommand::TafDerived& d : derived) inForce += !d.isTemporary && tafCommand::InForce(d, t);
            EXPECT_LE(inForce, t >= validity.from && t < validity.to ? 1 : 0) << c.name << " at " << t;
        }
    }
}

}  // namespace
