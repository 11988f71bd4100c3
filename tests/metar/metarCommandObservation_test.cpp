/*
 * Tests ObservationRecord as MetarTest::Record builds it from the inside of one report element,
 * along with the helpers that format such a record or its text. Text fields are checked exactly as
 * sent. The record's derived members are checked against worked cases: cloud layers joined by '|',
 * the ceiling and a reckoned flight category, the vertical visibility, a visibility number, and
 * the observation time in seconds. PlainWind, TrendText, WithoutReportType and TempText are
 * checked on their own inputs. Only the TempText test depends on scopes it opens, for units and
 * for capturing colour.
 */
#include <gtest/gtest.h>

#include "console/ConsoleOut.h"
#include "metar/MetarTestSupport.h"
#include "metar/metarCommandParts.h"
#include "wxdecode/DecodeTestSupport.h"

using metarCommand::ObservationRecord;

namespace {

// Without a base, the cloud_base_ft_agl attribute is left out entirely; that is how the cases give
// a layer no height.
std::string sky(const char* cover, const char* base = nullptr) {
    std::string element = std::string("<sky_condition sky_cover=\"") + cover + "\"";
    if (base != nullptr) element += std::string(" cloud_base_ft_agl=\"") + base + "\"";
    return element + " />";
}

// Every text field must keep its text exactly as sent, so 8.0 and 29.760826 are not reformatted,
// while Time and VisibilityMiles hold numbers.
TEST(ObservationRecord, FieldsAreKeptAsSentUnderTheirKeys) {
    metarCommand::ObservationRecord record = MetarTest::Record(
        "<raw_text>KATL 192352Z 04017KT 8SM -RA BKN007 OVC012 13/11 A2976</raw_text><station_id>KATL</station_id>"
        "<observation_time>2019-10-19T23:52:00Z</observation_time><latitude>33.63</latitude>"
        "<longitude>-84.45</longitude><temp_c>12.8</temp_c><dewpoint_c>10.6</dewpoint_c>"
        "<wind_dir_degrees>40</wind_dir_degrees><wind_speed_kt>17</wind_speed_kt><wind_gust_kt>25</wind_gust_kt>"
        "<visibility_statute_mi>8.0</visibility_statute_mi><altim_in_hg>29.760826</altim_in_hg>"
        "<sea_level_pressure_mb>1007.6</sea_level_pressure_mb><wx_string>-RA</wx_string>"
        "<flight_category>IFR</flight_category><three_hr_pressure_tendency_mb>-0.7</three_hr_pressure_tendency_mb>"
        "<maxT_c>13.3</maxT_c><minT_c>12.2</minT_c><maxT24hr_c>20.1</maxT24hr_c><minT24hr_c>9.4</minT24hr_c>"
        "<precip_in>0.04</precip_in><pcp3hr_in>0.3</pcp3hr_in><pcp6hr_in>0.74</pcp6hr_in>"
        "<pcp24hr_in>1.2</pcp24hr_in><snow_in>2</snow_in><vert_vis_ft>800</vert_vis_ft>"
        "<elevation_m>296.0</elevation_m><metar_type>METAR</metar_type>");
    struct Case {
        const char* name;
        // A pointer to member lets one loop check every string field.
        std::string ObservationRecord::*field;
        const char* value;
    };
    const Case cases[] = {
        {"raw", &ObservationRecord::Raw, "KATL 192352Z 04017KT 8SM -RA BKN007 OVC012 13/11 A2976"},
        {"station", &ObservationRecord::Station, "KATL"},
        {"temp", &ObservationRecord::Temperature, "12.8"},
        {"dew", &ObservationRecord::Dewpoint, "10.6"},
        {"dir", &ObservationRecord::WindDirection, "40"},
        {"spd", &ObservationRecord::WindSpeed, "17"},
        {"gust", &ObservationRecord::WindGust, "25"},
        {"vis", &ObservationRecord::Visibility, "8.0"},
        {"alt", &ObservationRecord::Altimeter, "29.760826"},
        {"slp", &ObservationRecord::SeaLevelPressure, "1007.6"},
        {"wx", &ObservationRecord::Weather, "-RA"},
        {"cat", &ObservationRecord::Category, "IFR"},
        {"tend", &ObservationRecord::PressureTendency, "-0.7"},
        {"max6", &ObservationRecord::Max6Hours, "13.3"},
        {"min6", &ObservationRecord::Min6Hours, "12.2"},
        {"max24", &ObservationRecord::Max24Hours, "20.1"},
        {"min24", &ObservationRecord::Min24Hours, "9.4"},
        {"p1", &ObservationRecord::Precip1Hour, "0.04"},
        {"p3", &ObservationRecord::Precip3Hours, "0.3"},
        {"p6", &ObservationRecord::Precip6Hours, "0.74"},
        {"p24", &ObservationRecord::Precip24Hours, "1.2"},
        {"snow", &ObservationRecord::SnowDepth, "2"},
        {"vv", &ObservationRecord::VerticalVisibility, "800"},
        {"lat", &ObservationRecord::Latitude, "33.63"},
        {"lon", &ObservationRecord::Longitude, "-84.45"},
        {"elev", &ObservationRecord::Elevation, "296.0"},
    };
    // record.*c.field reads the member the case points at, and the case's short name labels any
    // failure.
    for (const Case& c : cases) EXPECT_EQ(record.*c.field, c.value) << c.name;
    // Time is in whole seconds since the epoch, and ObservedTime returns that same value.
    EXPECT_EQ(record.Time, 1571529120);
    EXPECT_EQ(record.VisibilityMiles, 8);
    EXPECT_EQ(metarCommand::ObservedTime(record), 1571529120);
}

// Clouds joins the layers with '|'. The ceiling is the lowest broken, overcast or obscured layer,
// and without the service's category one is reckoned from ceiling and visibility. Two broken
// layers at 1,200 and 800 ft give a ceiling of 800, which with 10+ sm is IFR; a ceiling at 2,000
// ft with 10 sm is MVFR.
TEST(ObservationRecord, CloudLayersCeilingAndCategory) {
    struct Case {
        const char* name;
        std::string inside;
        const char* clouds;
        const char* ceiling;
        const char* category;
    };
    // A clear sky shows no height even when a base is sent, and layers with equal bases keep the
    // first layer's word. Cloud types from the raw text go to the layers with a base, in order, so
    // TCU lands on the scattered layer at 3,000 ft. An unknown cover such as XYZ is shown as sent
    // and is never a ceiling.
    const Case cases[] = {
        {"clear with a base has no height",
         sky("CLR", "12000") + sky("SKC") + "<visibility_statute_mi>10</visibility_statute_mi>", "Clear|Sky clear", "",
         "VFR"},
        {"lowest of two broken layers", "<raw_text>KXXX 011200Z 00000KT 10SM BKN012 BKN008</raw_text>" +
                                            sky("BKN", "1200") + sky("BKN", "800") +
                                            "<visibility_statute_mi>10+</visibility_statute_mi>",
         "Broken at 1,200 ft agl|Broken at 800 ft agl", "800 ft (broken)", "IFR"},
        {"equal bases keep the first word", sky("BKN", "2000") + sky("OVC", "2000") +
                                                "<visibility_statute_mi>10</visibility_statute_mi>",
         "Broken at 2,000 ft agl|Overcast at 2,000 ft agl", "2,000 ft (broken)", "MVFR"},
        {"obscured sky at the ground", sky("OVX", "0") + "<visibility_statute_mi>0.25</visibility_statute_mi>",
         "Sky obscured at 0 ft agl", "0 ft (sky obscured)", "LIFR"},
        // The service's cache: a layer at 0 with the vertical visibility in feet beside it (2025), and a layer
        // at its own height with the vertical visibility in hundreds of feet (2026).
        {"ESNN: VV012 as a layer at 0", "<raw_text>ESNN 272220Z 09006KT 060V130 0900 R16/P2000N R34/P2000N -SN VV012 "
                                        "M00/M00 Q0995</raw_text><visibility_statute_mi>0.56</visibility_statute_mi>" +
                                            sky("OVX", "0") + "<vert_vis_ft>1200</vert_vis_ft>",
         "Sky obscured at 1,200 ft agl", "1,200 ft (sky obscured)", "LIFR"},
        {"CYBW: VV002 as a layer at 200 ft", "<raw_text>SPECI CYBW 201519Z AUTO 15006KT 1SM R35/2800V4000FT/ -RA BR "
                                             "VV002 00/00 A2978</raw_text><visibility_statute_mi>1</visibility_statute_mi>" +
                                                 sky("OVX", "200") + "<vert_vis_ft>2</vert_vis_ft>",
         "Sky obscured at 200 ft agl", "200 ft (sky obscured)", "LIFR"},
        {"cloud types go to the layers in order",
         "<raw_text>KXXX 011200Z 27010KT 10SM FEW025 BKN040CB</raw_text>" + sky("FEW", "2500") + sky("BKN", "4000") +
             "<visibility_statute_mi>10</visibility_statute_mi>",
         "Few at 2,500 ft agl|Broken at 4,000 ft agl (cumulonimbus)", "4,000 ft (broken)", "VFR"},
        {"a layer without a base takes no type",
         "<raw_text>KXXX 011200Z 27010KT 10SM SCT030TCU BKN050</raw_text>" + sky("SCT") + sky("SCT", "3000") +
             sky("BKN", "5000") + "<visibility_statute_mi>10</visibility_statute_mi>",
         "Scattered|Scattered at 3,000 ft agl (towering cumulus)|Broken at 5,000 ft agl", "5,000 ft (broken)", "VFR"},
        {"unknown cover code",
         sky("XYZ", "3000") + sky("NSC") + sky("NCD") + "<visibility_statute_mi>10</visibility_statute_mi>",
         "XYZ at 3,000 ft agl|No significant cloud|No cloud detected", "", "VFR"},
        {"service category wins", sky("OVC", "300") + "<flight_category>VFR</flight_category>",
         "Overcast at 300 ft agl", "300 ft (overcast)", "VFR"},
        {"empty service category is computed",
         sky("OVC", "300") + "<visibility_statute_mi>10</visibility_statute_mi><flight_category></flight_category>",
         "Overcast at 300 ft agl", "300 ft (overcast)", "LIFR"},
        // Half a report or none, without the service's category: nothing to judge a category by.
        {"YLEC: visibility, sky and category all missing",
         "<raw_text>YLEC 092118Z AUTO 10020G30KT //// // ////// 26/04 Q1012</raw_text><flight_category />", "", "",
         ""},
        {"KCZZ: no visibility group, no sky group", "<raw_text>KCZZ 111452Z AUTO 03007KT 08/04 A3015</raw_text>", "",
         "", ""},
        {"K38S: visibility alone", "<raw_text>K38S 231030Z AUTO 22004KT 10SM 01/00 A2967</raw_text>"
                                   "<visibility_statute_mi>10+</visibility_statute_mi>", "", "", ""},
        {"KCVO: sky alone", "<raw_text>KCVO 262115Z AUTO 00000KT FEW038 BKN060 OVC070</raw_text>" +
                                sky("FEW", "3800") + sky("BKN", "6000") + sky("OVC", "7000"),
         "Few at 3,800 ft agl|Broken at 6,000 ft agl|Overcast at 7,000 ft agl", "6,000 ft (broken)", ""},
        {"clear sky alone", sky("CLR"), "Clear", "", ""},
        {"the service's category of half a report is kept",
         "<visibility_statute_mi>10+</visibility_statute_mi><flight_category>VFR</flight_category>", "", "", "VFR"},
    };
    // A category is reckoned only when both visibility and sky are given: KCVO has a ceiling at
    // 6,000 ft but no category. The service's own category is kept even for half a report, and it
    // wins over a reckoned LIFR.
    for (const Case& c : cases) {
        metarCommand::ObservationRecord record = MetarTest::Record(c.inside);
        EXPECT_EQ(record.Clouds, c.clouds) << c.name;
        EXPECT_EQ(record.CeilingText, c.ceiling) << c.name;
        EXPECT_EQ(record.Category, c.category) << c.name;
    }
}

// With an obscured layer, the vertical visibility becomes that layer's height in feet: the ESNN
// layer at 0 keeps the 1200 sent, while the CYBW layer at 200 ft replaces the 2 sent. Without an
// OVX layer, the number sent is kept.
TEST(ObservationRecord, VerticalVisibilityIsTheObscuredLayersHeightInFeet) {
    struct Case {
        const char* name;
        std::string inside;
        const char* vertical;
    };
    // The service's cache: feet beside a layer at 0 (2025), hundreds of feet
    // beside a layer at its own height (2026).
    const Case cases[] = {
        {"ESNN: VV012 as a layer at 0", sky("OVX", "0") + "<vert_vis_ft>1200</vert_vis_ft>", "1200"},
        {"CYBW: VV002 as a layer at 200 ft", sky("OVX", "200") + "<vert_vis_ft>2</vert_vis_ft>", "200"},
        {"no obscured layer keeps the number sent", sky("OVC", "300") + "<vert_vis_ft>300</vert_vis_ft>", "300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MetarTest::Record(c.inside).VerticalVisibility, c.vertical) << c.name;
}

// VisibilityMiles reads 10+ as 10 and gives 99 for an empty or missing element; ObservedTime gives
// 0 when the time is missing or has no clock part.
TEST(ObservationRecord, VisibilityNumberAndTime) {
    struct Case {
        std::string inside;
        double visibility;
        double time;
    };
    // The 14:53:27 case expects a whole number of minutes, so its 27 seconds do not reach the
    // result.
    const Case cases[] = {
        {"<visibility_statute_mi>10+</visibility_statute_mi>", 10, 0},
        {"<visibility_statute_mi>1.5</visibility_statute_mi>", 1.5, 0},
        {"<visibility_statute_mi></visibility_statute_mi>", 99, 0},
        {"", 99, 0},
        {"<observation_time>2025-11-09T14:53:27Z</observation_time>", 99, 1762699980},
        {"<observation_time>2025-11-09</observation_time>", 99, 0},
    };
    for (const Case& c : cases) {
        metarCommand::ObservationRecord record = MetarTest::Record(c.inside);
        EXPECT_EQ(record.VisibilityMiles, c.visibility) << c.inside;
        EXPECT_EQ(metarCommand::ObservedTime(record), c.time) << c.inside;
    }
    // With no observation_time, the record's Time holds no value at all; the 0 above comes from
    // ObservedTime.
    EXPECT_FALSE(MetarTest::Record("").Time.has_value());
}

// Numbers lose leading zeros, plus signs and a .0 ending, and -0 becomes 0, while VRB is kept as
// text. A speed of zero prints as Calm whatever the direction.
TEST(ObservationRecord, WindsAreReadAsTheNumbersTheyAre) {
    struct Case {
        std::string inside;
        const char* direction;
        const char* speed;
        const char* gust;
        const char* wind;
    };
    const Case cases[] = {
        // The service's answer for 00000KT.
        {"<wind_dir_degrees>0</wind_dir_degrees><wind_speed_kt>-0</wind_speed_kt>", "0", "0", "", "Calm"},
        {"<wind_dir_degrees>007</wind_dir_degrees><wind_speed_kt>007</wind_speed_kt><wind_gust_kt>+015</wind_gust_kt>",
         "7", "7", "15", "7 deg 7G15 kt"},
        {"<wind_dir_degrees>+5</wind_dir_degrees><wind_speed_kt>+5</wind_speed_kt>", "5", "5", "", "5 deg 5 kt"},
        {"<wind_dir_degrees>270.0</wind_dir_degrees><wind_speed_kt>12.0</wind_speed_kt>", "270", "12", "",
         "270 deg 12 kt"},
        {"<wind_dir_degrees>VRB</wind_dir_degrees><wind_speed_kt>03</wind_speed_kt>", "VRB", "3", "", "Variable 3 kt"},
    };
    for (const Case& c : cases) {
        const ObservationRecord record = MetarTest::Record(c.inside);
        EXPECT_EQ(record.WindDirection, c.direction) << c.inside;
        EXPECT_EQ(record.WindSpeed, c.speed) << c.inside;
        EXPECT_EQ(record.WindGust, c.gust) << c.inside;
        EXPECT_EQ(metarCommand::PlainWind(record), c.wind) << c.inside;
    }
}

// A lowercase vrb is also Variable, and a direction with no speed gives an empty text. A gust is
// written after the speed with G, as in 9G17.
TEST(ObservationRecord, PlainWind) {
    struct Case {
        std::string inside;
        const char* wind;
    };
    const Case cases[] = {
        {"<wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>9</wind_speed_kt><wind_gust_kt>17</wind_gust_kt>",
         "270 deg 9G17 kt"},
        {"<wind_dir_degrees>VRB</wind_dir_degrees><wind_speed_kt>3</wind_speed_kt>", "Variable 3 kt"},
        {"<wind_dir_degrees>vrb</wind_dir_degrees><wind_speed_kt>3</wind_speed_kt>", "Variable 3 kt"},
        {"<wind_dir_degrees>310</wind_dir_degrees><wind_speed_kt>0</wind_speed_kt>", "Calm"},
        {"<wind_dir_degrees>310</wind_dir_degrees>", ""},
        {"<wind_dir_degrees>310</wind_dir_degrees><wind_speed_kt>6</wind_speed_kt>", "310 deg 6 kt"},
    };
    for (const Case& c : cases) EXPECT_EQ(metarCommand::PlainWind(MetarTest::Record(c.inside)), c.wind) << c.inside;
}

// -0.05 and 0.0 count as steady, while 0.1 already rises. A change prints with one decimal, so -2
// reads falling 2.0 mb, and an empty tendency gives an empty text.
TEST(ObservationRecord, TrendText) {
    struct Case {
        const char* tendency;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"-0.05", "steady over 3 h"},
        {"0.0", "steady over 3 h"},
        {"0.1", "rising 0.1 mb in 3 h"},
        {"1.2", "rising 1.2 mb in 3 h"},
        {"-2", "falling 2.0 mb in 3 h"},
    };
    for (const Case& c : cases) EXPECT_EQ(metarCommand::TrendText(c.tendency), c.text) << c.tendency;
}

// Only a leading METAR or SPECI followed by a space is removed; the word alone, the word joined to
// the station, and an empty text all come back unchanged.
TEST(ObservationRecord, WithoutReportType) {
    struct Case {
        const char* raw;
        const char* stripped;
    };
    const Case cases[] = {
        {"METAR KTRI 091453Z 00000KT", "KTRI 091453Z 00000KT"},
        {"SPECI KTRI 091453Z 00000KT", "KTRI 091453Z 00000KT"},
        {"KTRI 091453Z 00000KT", "KTRI 091453Z 00000KT"},
        {"METAR", "METAR"},
        {"METARKTRI", "METARKTRI"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(metarCommand::WithoutReportType(c.raw), c.stripped) << c.raw;
}

// US units give C and F, with 11.1 C as 51.98 F rounded to 52.0, and -2.8 C as 27.0 F; metric
// gives C alone. The colour follows the value: 0 and below paint blue, while 11.1 and 14.4 paint
// green.
TEST(ObservationRecord, TempTextInTheUnitsAndColourOfItsValue) {
    using DecodeTest::Paint;
    struct Case {
        bool metric;
        const char* celsius;
        std::string text;
    };
    const Case cases[] = {
        {false, "11.1", Paint("11.1 C / 52.0 F", DecodeTest::Green)},
        {false, "0", Paint("0.0 C / 32.0 F", DecodeTest::Blue)},
        {false, "-2.8", Paint("-2.8 C / 27.0 F", DecodeTest::Blue)},
        {true, "14.4", Paint("14.4 C", DecodeTest::Green)},
    };
    for (const Case& c : cases) {
        DecodeTest::UnitsScope units(c.metric);
        DecodeTest::Capture capture;  // colours are written whatever the preference
        EXPECT_EQ(metarCommand::TempText(c.celsius), c.text) << c.celsius;
    }
}

}  // namespace
