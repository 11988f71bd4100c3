/*
 * Tests the decoded, labelled view of one observation printed by metarCommand::PrintObservation,
 * together with the Detail line writer and the forecast comparison. Observations are built from
 * fragments of the weather service's XML by MetarTest::Record, printed into a console capture and
 * split into lines. Most tests check only that a line starting with some text is present or
 * absent, so they pin down which fields produce which lines. Preferences and the runway options of
 * a CommandState are set before a view is taken, because they change what it prints.
 */
#include <gtest/gtest.h>

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "metar/MetarTestSupport.h"
#include "metar/metarCommandParts.h"
#include "net/NetTest.h"
#include "prefs/PrefsHome.h"
#include "wxdecode/DecodeTestSupport.h"
#include "wxdecode/ReportStations.h"

namespace {

// A full observation 47 minutes before the fixed present, with calm wind, clear sky and every
// field the long view uses, elevation and pressure tendency included.
const std::string ktri =
    "<raw_text>KTRI 091453Z 00000KT 10SM CLR 11/04 A3020 RMK AO2 SLP221 T01110039 51014</raw_text>"
    "<station_id>KTRI</station_id><observation_time>2025-11-09T14:53:00Z</observation_time>"
    "<latitude>36.48</latitude><longitude>-82.41</longitude><temp_c>11.1</temp_c><dewpoint_c>3.9</dewpoint_c>"
    "<wind_dir_degrees>0</wind_dir_degrees><wind_speed_kt>0</wind_speed_kt>"
    "<visibility_statute_mi>10+</visibility_statute_mi><altim_in_hg>30.20</altim_in_hg>"
    "<sea_level_pressure_mb>1022.1</sea_level_pressure_mb><sky_condition sky_cover=\"CLR\" />"
    "<flight_category>VFR</flight_category><three_hr_pressure_tendency_mb>1.4</three_hr_pressure_tendency_mb>"
    "<elevation_m>456.0</elevation_m>";

// Wind 310 deg at 6 kt and no sea-level pressure; the crosswind test uses this observation.
const std::string katl =
    "<raw_text>KATL 091452Z COR 31006KT 10SM FEW180 SCT250 14/03 A3017 RMK AO2 SLP216 T01440028 51012</raw_text>"
    "<station_id>KATL</station_id><observation_time>2025-11-09T14:52:00Z</observation_time>"
    "<latitude>33.63</latitude><longitude>-84.35</longitude><temp_c>14.4</temp_c><dewpoint_c>2.8</dewpoint_c>"
    "<wind_dir_degrees>310</wind_dir_degrees><wind_speed_kt>6</wind_speed_kt>"
    "<visibility_statute_mi>10+</visibility_statute_mi><altim_in_hg>30.17</altim_in_hg>"
    "<flight_category>VFR</flight_category><elevation_m>309.0</elevation_m>";

// The view's lines, without colours, with the options of the run.
std::vector<std::string> viewOf(const std::string& inside, const metarCommand::CommandState& run = {}) {
    metarCommand::ObservationRecord record = MetarTest::Record(inside);
    ConsoleOut::BeginCapture(true);
    metarCommand::PrintObservation(run, record, nullptr);
    std::vector<std::string> lines = Strings::Split(ConsoleOut::EndCapture(), '\n');
    // Carriage returns are cut so lines ending in \r\n still equal the expected text.
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    // A final newline leaves an empty last element, which is dropped so that whole-vector
    // comparisons match.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Whether a line of the view starts with the text.
bool hasLine(const std::vector<std::string>& lines, const std::string& start) {
    // The match is a case-insensitive prefix, so a test can check a label and the start of its
    // value without the rest of the line.
    for (const std::string& line : lines)
        if (Strings::StartsWithNoCase(line, start)) return true;
    return false;
}

// Each view test runs with US units and Zulu time, and with the present held at 15:40Z on the day
// of the sample reports, so ages and conversions come out the same on every run.
class DecodedView : public ::testing::Test {
protected:
    void SetUp() override { prefs.WritePrefs("units=us\ntime=zulu\n"); }

    PrefsHome prefs;
    DecodeTest::NowScope now{2025, 11, 9, 15, 40};
};

TEST_F(DecodedView, WholeReportInLabelledLines) {
    // Traced from ktri: 14:53Z is 47 min before 15:40Z, and 11.1 C is 52.0 F. The spread is 11.1 -
    // 3.9 = 7.2 C, and 30.20 inHg is 1023 hPa. 456 m is 1,496 ft, so the pressure altitude is
    // 1,496 + (29.92 - 30.20) x 1000 = 1,216 ft.
    const std::vector<std::string> expected = {
        "  Observed:  11-09 14:53Z, 47 min ago",
        "  Category:  VFR",
        "  Winds:     Calm",
        "  Vis:       10+ sm",
        "  Clouds:    Clear",
        "  Ceiling:   none (no broken or overcast layer)",
        "  Temp:      11.1 C / 52.0 F",
        "  Dewpoint:  3.9 C / 39.0 F (7.2 C below the temperature)",
        "  Altimeter: 30.20 inHg (1023 hPa)",
        "  Altitude:  pressure 1,216 ft, density 1,037 ft (field elevation 1,496 ft)",
        "  Pressure:  1022.1 mb at sea level, rising 1.4 mb in 3 h",
    };
    EXPECT_EQ(viewOf(ktri), expected);
}

TEST_F(DecodedView, ANilReportShowsOnlyThatNothingWasObserved) {
    // A forecast that would otherwise be compared with the report.
    MetarTest::Reports forecast(
        "<response><data><TAF><raw_text>TAF KXYZ 091120Z 0912/1012 27006KT P6SM SKC</raw_text>"
        "<station_id>KXYZ</station_id><valid_time_from>2025-11-09T12:00:00Z</valid_time_from>"
        "<valid_time_to>2025-11-10T12:00:00Z</valid_time_to><forecast><fcst_time_from>2025-11-09T12:00:00Z"
        "</fcst_time_from><fcst_time_to>2025-11-10T12:00:00Z</fcst_time_to><wind_dir_degrees>270</wind_dir_degrees>"
        "<wind_speed_kt>6</wind_speed_kt><visibility_statute_mi>6+</visibility_statute_mi>"
        "<sky_condition sky_cover=\"SKC\" /></forecast></TAF></data></response>");
    metarCommand::ObservationRecord record =
        MetarTest::Record("<raw_text>KXYZ 091453Z NIL</raw_text><station_id>KXYZ</station_id>"
                          "<observation_time>2025-11-09T14:53:00Z</observation_time>");
    EXPECT_EQ(record.Category, "") << "no category is made up for it";
    ConsoleOut::BeginCapture(true);
    // The forecast is passed in, yet none of the comparison lines may appear for a NIL report.
    metarCommand::PrintObservation(metarCommand::CommandState{}, record, forecast.Elements("TAF").at(0));
    std::string view = ConsoleOut::EndCapture();
    EXPECT_EQ(view.find("Category:"), std::string::npos) << view;
    EXPECT_EQ(view.find("Conditions are"), std::string::npos) << view;
    EXPECT_EQ(view.find("forecast"), std::string::npos) << view;
    EXPECT_NE(view.find("  Observed:  "), std::string::npos) << view;
    EXPECT_NE(view.find("This station sent no observation (NIL)."), std::string::npos) << view;
}

TEST_F(DecodedView, AReportWithoutVisibilityOrSkyHasNoCategoryNorCeiling) {
    // The answers for YLEC (visibility and sky sent as slashes) and KCZZ (no such groups), without a category.
    const std::string ylec =
        "<raw_text>YLEC 091418Z AUTO 10020G30KT //// // ////// 26/04 Q1012</raw_text><station_id>YLEC</station_id>"
        "<observation_time>2025-11-09T14:18:00Z</observation_time><temp_c>26</temp_c><dewpoint_c>4</dewpoint_c>"
        "<wind_dir_degrees>100</wind_dir_degrees><wind_speed_kt>20</wind_speed_kt><wind_gust_kt>30</wind_gust_kt>"
        "<altim_in_hg>29.88</altim_in_hg><flight_category />";
    // Neither answer has a category: YLEC sends an empty flight_category element and KCZZ sends
    // none.
    const std::string kczz =
        "<raw_text>KCZZ 091452Z AUTO 03007KT 08/04 A3015</raw_text><station_id>KCZZ</station_id>"
        "<observation_time>2025-11-09T14:52:00Z</observation_time><temp_c>8</temp_c><dewpoint_c>4</dewpoint_c>"
        "<wind_dir_degrees>30</wind_dir_degrees><wind_speed_kt>7</wind_speed_kt><altim_in_hg>30.15</altim_in_hg>";
    struct Case { const char* name; const std::string& inside; const char* winds; };
    const Case cases[] = {{"YLEC", ylec, "  Winds:     100 deg at 20 kt with gusts to 30 kt"},
                          {"KCZZ", kczz, "  Winds:     30 deg at 7 kt"}};
    // For both answers the Category, Vis and Clouds lines are left out, yet the Ceiling line still
    // says "not reported". The wind still prints, gusts included.
    for (const Case& c : cases) {
        const std::vector<std::string> lines = viewOf(c.inside);
        EXPECT_FALSE(hasLine(lines, "  Category:")) << c.name;
        EXPECT_FALSE(hasLine(lines, "  Vis:")) << c.name;
        EXPECT_FALSE(hasLine(lines, "  Clouds:")) << c.name;
        EXPECT_TRUE(hasLine(lines, "  Ceiling:   not reported")) << c.name << "\n" << Strings::Join(lines, "\n");
        EXPECT_TRUE(hasLine(lines, c.winds)) << c.name << "\n" << Strings::Join(lines, "\n");
    }
    // A sky group without a ceiling layer is still no ceiling.
    EXPECT_TRUE(hasLine(viewOf(ktri), "  Ceiling:   none (no broken or overcast layer)"));
}

TEST_F(DecodedView, EveryAgeFollowsTheObservationTimeSent) {
    // Observed 36 days before the present; the day group 04 alone would read as five days old.
    const std::string old = "<raw_text>KATL 041540Z 31006KT 10SM FEW180 14/03 A3017</raw_text>"
                            "<observation_time>2025-10-04T15:40:00Z</observation_time>";
    const std::vector<std::string> lines = viewOf(old);
    // From 10-04 15:40 to 11-09 15:40 is 31 days of October plus 5, so 36 days 0 h. The same age
    // also brings the warning line.
    EXPECT_TRUE(hasLine(lines, "  Observed:  10-04 15:40Z, 36 days 0 h ago")) << Strings::Join(lines, "\n");
    EXPECT_TRUE(hasLine(lines, "  This observation is 36 days 0 h old and may not reflect current conditions."))
        << Strings::Join(lines, "\n");
}

TEST_F(DecodedView, ACalmWindSentAsMinusZeroIsCalm) {
    // A speed sent as -0 must still read as calm, not as a zero or negative speed.
    const std::string calm = Strings::ReplaceAll(ktri, "<wind_speed_kt>0</wind_speed_kt>", "<wind_speed_kt>-0</wind_speed_kt>");
    EXPECT_TRUE(hasLine(viewOf(calm), "  Winds:     Calm"));
}

TEST_F(DecodedView, MetricUnits) {
    // The preferences are rewritten before viewOf reads them, so only this view is metric.
    prefs.WritePrefs("units=metric\ntime=zulu\n");
    std::vector<std::string> lines = viewOf(ktri);
    // lines[6] only feeds the failure message; it is where the Temp line sits in the US view.
    EXPECT_TRUE(hasLine(lines, "  Temp:      11.1 C")) << lines[6];
    EXPECT_TRUE(hasLine(lines, "  Altimeter: 1023 hPa"));
    EXPECT_TRUE(hasLine(lines, "  Pressure:  1022.1 hPa at sea level, rising 1.4 mb in 3 h"));
    // 10 sm is 16.09 km, and the + of 10+ is kept. Sea-level pressure switches to hPa, but the
    // tendency stays in mb.
    EXPECT_TRUE(hasLine(lines, "  Vis:       16+ km"));
}

TEST_F(DecodedView, DewpointSpreadAndTheFogLine) {
    // The fog line is a continuation line: it is indented to the value column and has no label.
    const std::string fog = "             Temperature and dewpoint are close: fog or low cloud may form.";
    struct Case {
        std::string inside;
        const char* dewpoint;  // "" for no Dewpoint line
        bool fogLine;
    };
    // 10.0 - 7.8 = 2.2 C prints the fog line and 2.3 C does not. A dewpoint above the temperature
    // prints it too. BR FG or BCFG in the weather leave it out, even with no spread. A dewpoint
    // without a temperature loses only the spread part, and a temperature alone has no Dewpoint
    // line at all.
    const Case cases[] = {
        {"<temp_c>10.0</temp_c><dewpoint_c>10.0</dewpoint_c>",
         "  Dewpoint:  10.0 C / 50.0 F (the same as the temperature)", true},
        {"<temp_c>10.0</temp_c><dewpoint_c>7.8</dewpoint_c>",
         "  Dewpoint:  7.8 C / 46.0 F (2.2 C below the temperature)", true},
        {"<temp_c>10.0</temp_c><dewpoint_c>7.7</dewpoint_c>",
         "  Dewpoint:  7.7 C / 45.9 F (2.3 C below the temperature)", false},
        {"<temp_c>5</temp_c><dewpoint_c>6</dewpoint_c>", "  Dewpoint:  6.0 C / 42.8 F (1.0 C above the temperature)",
         true},
        {"<temp_c>5</temp_c><dewpoint_c>5</dewpoint_c><wx_string>BR FG</wx_string>",
         "  Dewpoint:  5.0 C / 41.0 F (the same as the temperature)", false},
        {"<temp_c>5</temp_c><dewpoint_c>5</dewpoint_c><wx_string>BCFG</wx_string>",
         "  Dewpoint:  5.0 C / 41.0 F (the same as the temperature)", false},
        {"<dewpoint_c>5</dewpoint_c>", "  Dewpoint:  5.0 C / 41.0 F", false},
        {"<temp_c>5</temp_c>", "", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = viewOf(c.inside);
        // An empty dewpoint text marks a case whose Dewpoint line must be absent.
        if (*c.dewpoint) {
            EXPECT_TRUE(std::find(lines.begin(), lines.end(), c.dewpoint) != lines.end()) << c.inside;
        } else {
            EXPECT_FALSE(hasLine(lines, "  Dewpoint:")) << c.inside;
        }
        EXPECT_EQ(std::find(lines.begin(), lines.end(), fog) != lines.end(), c.fogLine) << c.inside;
    }
}

TEST_F(DecodedView, LinesThatNeedTheirFields) {
    struct Case {
        const char* name;
        std::string inside;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Each case sends only the fields shown, and checks which lines appear and which stay out. At
    // 29.92 inHg and 100 m (328 ft) the pressure altitude equals the elevation, and without a
    // temperature there is no density part. With no wind the Crosswind line goes too, and the 6-h
    // range needs both ends. An obscured sky with 1,200 ft vertical visibility gives MVFR and a
    // 1,200 ft ceiling. Runway visual range follows Vis on a continuation line, and an absent time
    // must not become a 01-01 date.
    const Case cases[] = {
        {"no wind, no wind lines", "<temp_c>5</temp_c>", {"  Ceiling:   not reported"},
         {"  Winds:", "  Crosswind:"}},
        {"tendency without sea-level pressure", "<three_hr_pressure_tendency_mb>1.2</three_hr_pressure_tendency_mb>",
         {}, {"  Pressure:"}},
        {"only the 6-hour precipitation", "<pcp6hr_in>0.74</pcp6hr_in>", {"  Precip:    0.74 in in the last 6 h"}, {}},
        {"every precipitation period",
         "<precip_in>0.04</precip_in><pcp3hr_in>0.3</pcp3hr_in><pcp6hr_in>0.74</pcp6hr_in><pcp24hr_in>1.2</pcp24hr_in>",
         {"  Precip:    0.04 in in the last hour, 0.3 in in the last 3 h, 0.74 in in the last 6 h, 1.2 in in the "
          "last 24 h"},
         {}},
        {"snow on the ground", "<snow_in>2</snow_in>", {"  Snow:      2 in on the ground"}, {}},
        {"6-hour range needs both ends", "<maxT_c>13.3</maxT_c>", {}, {"  6-h range:"}},
        {"both ranges", "<maxT_c>13.3</maxT_c><minT_c>12.2</minT_c><maxT24hr_c>20</maxT24hr_c><minT24hr_c>9.4</minT24hr_c>",
         {"  6-h range: 12.2 to 13.3 C", "  24-h range:9.4 to 20 C"}, {}},
        {"altitude needs the elevation", "<altim_in_hg>29.92</altim_in_hg>", {"  Altimeter: 29.92 inHg (1013 hPa)"},
         {"  Altitude:"}},
        {"altitude without temperature", "<altim_in_hg>29.92</altim_in_hg><elevation_m>100</elevation_m>",
         {"  Altitude:  pressure 328 ft (field elevation 328 ft)"}, {}},
        {"vertical visibility",
         "<visibility_statute_mi>10</visibility_statute_mi><sky_condition sky_cover=\"OVX\" cloud_base_ft_agl=\"0\" />"
         "<vert_vis_ft>1200</vert_vis_ft>",
         {"  Category:  MVFR", "  Clouds:    Sky obscured at 1,200 ft agl",
          "  Ceiling:   1,200 ft (sky obscured), vertical visibility 1,200 ft"},
         {}},
        {"present weather", "<wx_string>-RA BR</wx_string>", {"  Weather:   "}, {}},
        {"runway visual range under the visibility",
         "<raw_text>KXXX 091453Z 00000KT 1/4SM R28L/2600FT FG OVC002</raw_text>"
         "<visibility_statute_mi>0.25</visibility_statute_mi>",
         {"  Vis:       0.25 sm", "             "}, {}},
        {"undecoded remarks alone", "<raw_text>KXXX 091453Z 00000KT 10SM CLR 11/04 A3020 RMK QWERTY</raw_text>",
         {"  Remarks:   Other: QWERTY"}, {}},
        {"no observation time", "<temp_c>5</temp_c>", {"  Observed:  time not given"}, {"  Observed:  01-01"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = viewOf(c.inside);
        // Present and absent lines are both prefix checks, so a listed line may be only the start
        // of what is printed.
        for (const std::string& line : c.present) EXPECT_TRUE(hasLine(lines, line)) << c.name << ": " << line;
        for (const std::string& line : c.absent) EXPECT_FALSE(hasLine(lines, line)) << c.name << ": " << line;
    }
}

TEST_F(DecodedView, CrosswindOnOneRunwayOrOnEvery) {
    metarCommand::CommandState run;
    // Traced for runway 8L at heading 80: after the 5.6 W variation the wind of 310 is 315.6 deg,
    // which is 235.6 deg right of the runway heading. 6 x sin 235.6 = -4.95 gives 5 kt from the
    // left, and 6 x cos 235.6 = -3.39 gives a 3 kt tailwind. Without the variation the tailwind
    // would be 4 kt.
    run.METARRunwayHeading = 80;
    run.METARRunwayText = "8L";
    std::vector<std::string> lines = viewOf(katl, run);
    EXPECT_TRUE(hasLine(lines, "  Crosswind: 5 kt from the left, tailwind 3 kt (runway 8L; magnetic variation 5.6 W "
                               "applied)"));

    // A heading of -1 with METARAllRunways uses the runway list cached for currentStationID, with
    // runways separated by |. Runway 26R sees the same wind mirrored: 5 kt from the right and a 3
    // kt headwind.
    run.METARRunwayHeading = -1;
    run.METARAllRunways = true;
    run.currentStationID = "KATL";
    ReportStations::RunwayCache.emplace();
    (*ReportStations::RunwayCache)["KATL"] = "08L|26R";
    lines = viewOf(katl, run);
    const std::vector<std::string> runways = {"  Crosswind: Rwy 08L: 5 kt fm L, tail 3 kt",
                                              "             Rwy 26R: 5 kt fm R, head 3 kt",
                                              "             (magnetic variation 5.6 W applied)"};
    // The three lines must follow one another, with the variation note after the last runway.
    auto at = std::find(lines.begin(), lines.end(), runways[0]);
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 3), runways);

    // A calm report still has its crosswind line; a report without wind has none.
    lines = viewOf("<wind_dir_degrees>0</wind_dir_degrees><wind_speed_kt>0</wind_speed_kt>", run);
    EXPECT_TRUE(hasLine(lines, "  Crosswind: None (calm)")) << Strings::Join(lines, "\n");
    lines = viewOf("<temp_c>5</temp_c>", run);
    EXPECT_FALSE(hasLine(lines, "  Crosswind:"));
}

TEST_F(DecodedView, LocalTimeBesideTheUtcTime) {
    // The fake answers the time-zone lookup for ktri's latitude and longitude with New York's
    // zone.
    FakeServices::Session services;
    services.Route("https://timeapi.io/api/TimeZone/coordinate?latitude=36.48&longitude=-82.41",
                   {FakeServices::Reply(200, "{\"timeZone\":\"America/New_York\"}")});
    // Rewriting the preferences without time=zulu turns on the local part of the Observed line.
    prefs.WritePrefs("units=us\n");
    // 14:53Z is 09:53 EST, five hours behind UTC.
    EXPECT_EQ(viewOf(ktri).at(0), "  Observed:  11-09 14:53Z, 47 min ago  (local 09:53 EST)");

    // An evening report west of Greenwich falls on the day before.
    const std::string evening = Strings::ReplaceAll(ktri, "2025-11-09T14:53:00Z", "2025-11-09T02:53:00Z");
    // 02:53Z less five hours is 21:53 on 11-08, so the local part adds the date. From 02:53Z to
    // 15:40Z is 12 h 47 min.
    EXPECT_EQ(viewOf(evening).at(0), "  Observed:  11-09 02:53Z, 12 h 47 min ago  (local 11-08 21:53 EST)");

    // A position no service knows has no local part.
    const std::string nowhere = Strings::ReplaceAll(ktri, "<latitude>36.48</latitude>", "<latitude>1.5</latitude>");
    // The fake's route covers only ktri's coordinates, so latitude 1.5 gets no time zone and the
    // line ends after the age.
    EXPECT_EQ(viewOf(nowhere).at(0), "  Observed:  11-09 14:53Z, 47 min ago");
}

TEST(DecodedViewLines, DetailLabelsAndContinuations) {
    struct Case {
        const char* label;
        const char* value;
        const char* printed;
    };
    // Labels fill a column 11 wide after two spaces. "Winds:" is padded, "24-h range:" fills the
    // column exactly, and a longer label is cut to its first 11 characters. A | in the value
    // starts a continuation line at column 13. An empty label gives only that indent, and an empty
    // value prints nothing.
    const Case cases[] = {
        {"Winds:", "Calm", "  Winds:     Calm\n"},
        {"Clouds:", "Few|Broken", "  Clouds:    Few\n             Broken\n"},
        {"24-h range:", "9 to 20 C", "  24-h range:9 to 20 C\n"},
        {"A very long label:", "x", "  A very longx\n"},
        {"", "alone", "             alone\n"},
        {"Winds:", "", ""},
    };
    for (const Case& c : cases) {
        ConsoleOut::BeginCapture(true);
        metarCommand::Detail(c.label, c.value);
        EXPECT_EQ(ConsoleOut::EndCapture(), c.printed) << c.label;
    }
}

TEST(DecodedViewLines, ForecastVerdictAgainstTheObservedCategory) {
    using DecodeTest::Paint;
    struct Case {
        const char* observed;
        const char* forecast;
        const char* possible;
        std::string verdict;
    };
    // MVFR against a VFR forecast is worse (red), VFR against IFR is better (green), and equal
    // categories are as forecast (gray). The unknown XYZ against VFR with a possible IFR also
    // counts as forecast.
    const Case cases[] = {
        {"MVFR", "VFR", "", Paint("Conditions are worse than forecast.", DecodeTest::Red)},
        {"VFR", "IFR", "", Paint("Conditions are better than forecast.", DecodeTest::Green)},
        {"IFR", "IFR", "", Paint("Conditions are as forecast.", DecodeTest::Gray)},
        {"XYZ", "VFR", "IFR (TEMPO)", Paint("Conditions are as forecast.", DecodeTest::Gray)},
        // A report without a category is not judged against the forecast, nor one against a forecast without one.
        {"", "VFR", "", ""},
        {"VFR", "", "", ""},
        {"IFR", "", "LIFR (TEMPO)", ""},
    };
    for (const Case& c : cases) {
        DecodeTest::Capture capture;
        metarCommand::PrintForecastComparison(c.observed, c.forecast, "winds 270 deg at 6 kt", c.possible);
        std::vector<std::string> lines = Strings::Split(capture.Text(), '\n');
        // With a verdict, the split gives the TAF line, the verdict line and the empty piece after
        // the final newline. Without one it gives the TAF line and an empty piece.
        ASSERT_EQ(lines.size(), c.verdict.empty() ? 2u : 3u) << c.observed;
        std::string taf = ConsoleOut::StripColors(lines[0]);
        // A forecast category, when given, comes before the word "forecast", and a possible
        // category follows after "; possibly".
        const std::string category = *c.forecast ? std::string(c.forecast) + " " : "";
        EXPECT_EQ(taf, "  TAF:       " + category + "forecast (winds 270 deg at 6 kt)" +
                           (*c.possible ? std::string("; possibly ") + c.possible : ""))
            << c.observed;
        EXPECT_EQ(lines[1], c.verdict.empty() ? "" : "             " + c.verdict) << c.observed;
    }
}

}  // namespace
