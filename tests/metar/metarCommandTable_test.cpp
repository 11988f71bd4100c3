/*
 * Tests PrintObservationTable, which lays out one row per observation record for the current
 * station. Records are built from XML fragments through MetarTest::Record, and the table is
 * captured, split into lines and trimmed of trailing blanks. The fixture makes KATL the current
 * station and seeds the runway cache with its runways, so the wind-component columns can be
 * computed. Cases cover the plain layout, one chosen runway, the best of all runways, missing
 * runway data, crosswind and headwind rounding, and the altimeter in inches and hectopascals.
 */
#include <gtest/gtest.h>

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "metar/MetarTestSupport.h"
#include "metar/metarCommandParts.h"
#include "wxdecode/DecodeTestSupport.h"
#include "wxdecode/ReportStations.h"

namespace {

// One report at KATL's position with the given time and fields.
std::string atl(const char* time, const std::string& fields) {
    // Every record shares KATL's position, elevation and a VFR category; callers pass only the
    // time of day and the fields they vary, so atl("14:52", "") is an observation at 14:52:00Z.
    return std::string("<observation_time>2025-11-09T") + time +
           ":00Z</observation_time><latitude>33.63</latitude><longitude>-84.35</longitude>"
           "<elevation_m>309.0</elevation_m><flight_category>VFR</flight_category>" +
           fields;
}

// Direction and speed go in as text, so values such as VRB or 0 are sent exactly as the service
// would send them.
std::string wind(const char* direction, const char* speed) {
    return std::string("<wind_dir_degrees>") + direction + "</wind_dir_degrees><wind_speed_kt>" + speed +
           "</wind_speed_kt>";
}

// Appended fields that fill VIS, CEILING, TEMP / DEW C and ALT the same way in every row: 10+ sm,
// none, 14.4 / 2.8 and 30.17.
const std::string common =
    "<visibility_statute_mi>10+</visibility_statute_mi><sky_condition sky_cover=\"CLR\" /><temp_c>14.4</temp_c>"
    "<dewpoint_c>2.8</dewpoint_c><altim_in_hg>30.17</altim_in_hg>";

// Keeps the given order, which is the order the rows are printed in.
std::vector<metarCommand::ObservationRecord> records(const std::vector<std::string>& insides) {
    std::vector<metarCommand::ObservationRecord> list;
    for (const std::string& inside : insides) list.push_back(MetarTest::Record(inside));
    return list;
}

// The table's lines without colours and without the blanks that pad empty cells at their ends.
std::vector<std::string> tableOf(const metarCommand::CommandState& run,
                                 const std::vector<metarCommand::ObservationRecord>& list) {
    ConsoleOut::BeginCapture(true);
    metarCommand::PrintObservationTable(run, list);
    // Trailing blanks and carriage returns are removed so expected rows need no padding after
    // their last filled cell, and the empty piece after the final newline is dropped.
    std::vector<std::string> lines = Strings::Split(ConsoleOut::EndCapture(), '\n');
    for (std::string& line : lines)
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

class ObservationTable : public ::testing::Test {
protected:
    void SetUp() override {
        run.currentStationID = "KATL";
        // The optional cache is emplaced before indexing, because operator* on an empty
        // std::optional is undefined; KATL's entry lists its runways separated by |.
        ReportStations::RunwayCache.emplace();
        (*ReportStations::RunwayCache)["KATL"] = "08L|09R|26R|27L";
    }

    // false keeps non-metric units, so VIS reads in sm and ALT in inches.
    DecodeTest::UnitsScope units{false};
    metarCommand::CommandState run;
};

TEST_F(ObservationTable, OneRunwayLayout) {
    // Heading 80 matches runway 08L and adds XWIND and HEAD columns; for 310 at 6 kt this gives 5
    // L and a headwind of -3, a tailwind.
    run.METARRunwayHeading = 80;
    const std::vector<std::string> expected = {
        "OBSERVED      CAT  WIND           XWIND  HEAD  VIS     WEATHER  CEILING  TEMP / DEW C  ALT",
        "11-09 14:52Z  VFR  310 deg 6 kt     5 L    -3  10+ sm           none     14.4 / 2.8    30.17",
        "11-09 13:52Z  VFR  320 deg 10 kt    9 L    -4  10+ sm           none     14.4 / 2.8    30.17",
        "11-09 12:52Z  VFR  Calm               0     0  10+ sm           none     14.4 / 2.8    30.17",
    };
    EXPECT_EQ(tableOf(run, records({atl("14:52", wind("310", "6") + common), atl("13:52", wind("320", "10") + common),
                                    atl("12:52", wind("310", "0") + common)})),
              expected);
}

// Without a runway option there are no wind-component columns. The middle row shows missing
// fields: empty wind, VIS and ALT, VV 800 ft taken from the vertical visibility, and only a slash
// where both temperatures are absent.
TEST_F(ObservationTable, PlainLayoutAndItsCells) {
    const std::vector<std::string> expected = {
        "OBSERVED      CAT  WIND             VIS     WEATHER     CEILING    TEMP / DEW C  ALT",
        "11-09 14:52Z  VFR  270 deg 9G17 kt  1.5 sm  light rain  3,500 ft   -2.8 /",
        "11-09 13:52Z  VFR                                       VV 800 ft   /",
        "11-09 12:52Z  VFR  Variable 3 kt    10+ sm              none       14.4 / 2.8    30.17",
    };
    EXPECT_EQ(tableOf(run, records({
                  atl("14:52", wind("270", "9") +
                                   "<wind_gust_kt>17</wind_gust_kt><visibility_statute_mi>1.5</visibility_statute_mi>"
                                   "<wx_string>-RA</wx_string><sky_condition sky_cover=\"BKN\" cloud_base_ft_agl=\"3500\" />"
                                   "<temp_c>-2.8</temp_c>"),
                  atl("13:52", "<sky_condition sky_cover=\"OVX\" cloud_base_ft_agl=\"0\" /><vert_vis_ft>800</vert_vis_ft>"),
                  atl("12:52", wind("VRB", "3") + common),
              })),
              expected);
}

TEST_F(ObservationTable, ReportsWithoutVisibilityOrSkyHaveNoCategoryNorCeiling) {
    // KCZZ's reports: no visibility group, no sky group, no category from the service; then one with a sky
    // group but still no visibility, which has a ceiling cell but no category either.
    const std::string kczz = "<raw_text>KCZZ 091452Z AUTO 03007KT 08/04 A3015</raw_text>" + wind("30", "7") +
                             "<temp_c>8</temp_c><dewpoint_c>4</dewpoint_c><altim_in_hg>30.15</altim_in_hg>";
    // Temperatures sent as whole numbers print without decimals, as 8 / 4, while the summary
    // printed 26 as 26.0.
    const std::vector<std::string> expected = {
        "OBSERVED      CAT  WIND         VIS  WEATHER  CEILING       TEMP / DEW C  ALT",
        "11-09 14:52Z       30 deg 7 kt                not reported  8 / 4         30.15",
        "11-09 13:52Z       30 deg 7 kt                none          8 / 4         30.15",
    };
    EXPECT_EQ(tableOf(run, records({"<observation_time>2025-11-09T14:52:00Z</observation_time>" + kczz,
                                    "<observation_time>2025-11-09T13:52:00Z</observation_time>" + kczz +
                                        "<sky_condition sky_cover=\"CLR\" />"})),
              expected);
}

TEST_F(ObservationTable, AllRunwaysLayoutWithTheBestRunwayAndItsNote) {
    // Asking for all runways adds the RWY column and the note line under the rows.
    run.METARAllRunways = true;
    // 27L takes a wind from 310 true at a variation of 5.6 W more head-on than 26R.
    const std::vector<std::string> expected = {
        "OBSERVED      CAT  WIND           RWY  XWIND  HEAD  VIS     WEATHER  CEILING  TEMP / DEW C  ALT",
        "11-09 14:52Z  VFR  310 deg 6 kt   27L    4 R     4  10+ sm           none     14.4 / 2.8    30.17",
        "11-09 13:52Z  VFR  Calm           -        0     0  10+ sm           none     14.4 / 2.8    30.17",
        "11-09 12:52Z  VFR  Variable 4 kt  ?        ?     ?  10+ sm           none     14.4 / 2.8    30.17",
        "11-09 11:52Z  VFR                 ?        ?     ?  10+ sm           none     14.4 / 2.8    30.17",
        "  RWY is the runway with the most headwind for each observation.",
    };
    // Calm (0 at 0 kt) gives - for the runway and zero components; a variable or missing wind
    // gives question marks, since no direction is known.
    EXPECT_EQ(tableOf(run, records({
                  atl("14:52", wind("310", "6") + common),
                  atl("13:52", wind("0", "0") + common),
                  atl("12:52", wind("VRB", "4") + common),
                  atl("11:52", common),
              })),
              expected);
}

TEST_F(ObservationTable, AirportWithoutRunwayDataShowsQuestionMarks) {
    run.METARAllRunways = true;
    (*ReportStations::RunwayCache)["KATL"] = "";
    // With an empty runway list the note is still printed, and even a known wind gets only
    // question marks.
    std::vector<std::string> lines = tableOf(run, records({atl("14:52", wind("310", "6") + common)}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "11-09 14:52Z  VFR  310 deg 6 kt  ?        ?     ?  10+ sm           none     14.4 / 2.8    30.17");
    EXPECT_EQ(lines[2], "  RWY is the runway with the most headwind for each observation.");
}

TEST_F(ObservationTable, CrosswindAndHeadwindRounding) {
    // Worked example: 358 lies 3.6 degrees off 354.4 true, so 6 kt gives a crosswind of 0 and a
    // headwind of 6; 180 at 6 kt is nearly behind, giving 1 L and -6.
    run.METARRunwayHeading = 360;
    struct Case {
        const char* direction;
        const char* speed;
        const char* crosswind;
        const char* headwind;
    };
    // Runway 36 at a variation of about 5.6 W: a wind from 354.4 true lies on the runway.
    const Case cases[] = {
        {"358", "6", "0", "6"},  {"040", "10", "7 R", "7"}, {"300", "10", "8 L", "6"},
        {"180", "6", "1 L", "-6"}, {"090", "20", "20 R", "-2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = tableOf(run, records({atl("14:52", wind(c.direction, c.speed) + common)}));
        ASSERT_EQ(lines.size(), 2u);
        std::vector<std::string> cells;
        // Splitting on blanks drops alignment: after the date, time, CAT and the three-piece wind,
        // piece 7 is the crosswind figure, and piece 8 is L or R when a side is printed, which
        // moves the headwind from 8 to 9.
        for (const std::string& piece : Strings::Split(lines[1], ' '))
            if (!piece.empty()) cells.push_back(piece);
        std::string crosswind = cells.at(7);
        if (cells.at(8) == "L" || cells.at(8) == "R") crosswind += " " + cells.at(8);
        std::string headwind = cells.at(cells.at(8) == "L" || cells.at(8) == "R" ? 9 : 8);
        EXPECT_EQ(crosswind, c.crosswind) << c.direction << "/" << c.speed;
        EXPECT_EQ(headwind, c.headwind) << c.direction << "/" << c.speed;
    }
}

TEST_F(ObservationTable, AltimeterWithTwoDecimals) {
    struct Case { const char* sent; const char* shown; };
    // 30.005 rounds up to 30.01, 29.9 is padded to 29.90 and 30.200787 is cut to 30.20, so each
    // shown value has two decimals.
    const Case cases[] = {{"30.200787", "30.20"}, {"29.9", "29.90"}, {"30.17", "30.17"}, {"30.005", "30.01"}};
    for (const auto& c : cases) {
        std::vector<std::string> lines = tableOf(run, records(
            {atl("14:52", wind("310", "6") + std::string("<temp_c>14.4</temp_c><dewpoint_c>2.8</dewpoint_c>") +
                              "<altim_in_hg>" + c.sent + "</altim_in_hg>")}));
        ASSERT_EQ(lines.size(), 2u) << c.sent;
        // The check is anchored at the line end after the temperature cell, because these records
        // send no visibility or sky.
        EXPECT_TRUE(Strings::EndsWithNoCase(lines[1], std::string("14.4 / 2.8    ") + c.shown)) << lines[1];
    }
}

TEST_F(ObservationTable, MetricAltimeterColumn) {
    // This inner scope overrides the fixture's non-metric one: ALT becomes QNH in whole
    // hectopascals, and the 10+ sm visibility becomes 16+ km.
    DecodeTest::UnitsScope metric(true);
    std::vector<std::string> lines = tableOf(run, records({atl("14:52", wind("310", "6") + common)}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Strings::EndsWithNoCase(lines[0], "TEMP / DEW C  QNH")) << lines[0];
    EXPECT_TRUE(Strings::EndsWithNoCase(lines[1], "14.4 / 2.8    1022")) << lines[1];
    EXPECT_NE(lines[1].find("16+ km"), std::string::npos) << lines[1];
}

}  // namespace
