/*
 * Tests Process_METAR_XML, which takes the service's answer from CommandState::METAR_XML and the
 * stations in askedFor, and prints the raw, decoded or XML view. The ReportProcessing fixture
 * fixes US units, zulu time and a clock of 15:40Z. It reuses one CommandState across all the calls
 * of a test, so a field set for one view stays set for the next. The decoded view loads forecasts
 * into that state through LoadForecasts, and ForecastNodeFor and ForecastFailureFor then read them
 * per station. Other tests check the order of stations and reports, answers that are not the
 * service's document, entities, station names from the database, per-station failures and
 * cancellation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/AppDatabase.h"
#include "common/RunState.h"
#include "common/Strings.h"
#include "common/Xml.h"
#include "console/Cancel.h"
#include "metar/metarCommandParts.h"
#include "metar/MetarTestSupport.h"
#include "net/NetTest.h"
#include "prefs/PrefsHome.h"
#include "support/LongAnswers.h"
#include "support/ShellTestSupport.h"
#include "taf/tafCommand.h"
#include "wxdecode/DecodeTestSupport.h"
#include "wxdecode/ReportStations.h"

namespace {

// Each route appends to this base the ids and format query that the forecast request is expected
// to carry.
const std::string tafAddress = "https://aviationweather.gov/api/data/taf";

// The inside of a report element of the station at the time.
std::string report(const std::string& station, const std::string& time, const std::string& extra = "") {
    // time is DDHHMM, so for 091453 the day is 09 and the clock 14:53. The record gets no
    // visibility or sky element, and extra goes after the wind elements.
    const std::string day = time.substr(0, 2), clock = time.substr(2, 4);
    return "<raw_text>" + station + " " + time + "Z 27005KT 10SM CLR 10/05 A3000</raw_text><station_id>" + station +
           "</station_id><observation_time>2025-11-" + day + "T" + clock.substr(0, 2) + ":" + clock.substr(2) +
           ":00Z</observation_time><wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>5</wind_speed_kt>" + extra;
}

std::string lineOf(const std::string& station, const std::string& time) {
    // Gives the same raw text that report() writes, so expected lines compare equal.
    return station + " " + time + "Z 27005KT 10SM CLR 10/05 A3000";
}

// The first line of the message for a station without a report, as it wraps.
std::string noReport(const std::string& station) {
    // Only the first wrapped line is compared, so a change in wrap width changes these
    // expectations.
    return "No recent METAR has been reported by " + station +
           ". The weather service answered normally; the station has";
}

class ReportProcessing : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // US units and zulu time are written to the preferences before each test, so printed units
        // and clock times do not depend on the machine.
        prefs.WritePrefs("units=us\ntime=zulu\n");
    }
    // Cancel::Requested is cleared so that a test which sets it cannot cancel the tests that run
    // after it.
    void TearDown() override {
        Cancel::Requested = false;
        NetTest::TearDown();
    }

    // The lines the view prints for the answer, the stations asked for and the view.
    std::vector<std::string> show(const std::string& answer, const std::vector<std::string>& asked) {
        // Each view is a command line of its own, which says its own failures.
        WebData::ResetConnectionState();
        // The answer and the station list are set on the shared state, and every other field keeps
        // what the test set.
        run.METAR_XML = answer;
        run.askedFor = asked;
        std::string printed = Printed([&] { metarCommand::Process_METAR_XML(run); });
        std::vector<std::string> lines = Strings::Split(printed, '\n');
        // Trailing spaces and carriage returns are trimmed, and the one empty line left by the
        // final newline is dropped, so expectations ignore padding.
        for (std::string& line : lines)
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

    // Only the lines that begin at the left edge (report lines, headings, messages).
    static std::vector<std::string> unindented(const std::vector<std::string>& lines) {
        std::vector<std::string> result;
        for (const std::string& line : lines)
            if (!line.empty() && line[0] != ' ') result.push_back(line);
        return result;
    }

    PrefsHome prefs;
    // 15:40Z: a report observed at 14:53 is 47 minutes old.
    DecodeTest::NowScope now{2025, 11, 9, 15, 40};
    // The state of the command whose answer is shown.
    metarCommand::CommandState run;
};

// Asked stations come first, in the order asked, matched without regard to case (ktwo finds KTWO),
// and a station without a report gets the message in its place. Stations not asked for come next,
// and reports naming no station come last.
TEST_F(ReportProcessing, RawViewInTheOrderAskedWithStationsNotAskedForLast) {
    // The last report names no station.
    const std::string answer =
        MetarTest::Answer({report("KEXT", "091450"), report("KTWO", "091453"), report("KTWO", "091353"),
                           "<raw_text>" + lineOf("KNON", "091440") + "</raw_text>"});
    const std::vector<std::string> expected = {
        noReport("KONE"),
        lineOf("KTWO", "091453"),
        lineOf("KTWO", "091353"),
        lineOf("KEXT", "091450"),
        lineOf("KNON", "091440"),
    };
    EXPECT_EQ(unindented(show(answer, {"KONE", "ktwo"})), expected);
}

// Each asking prints the reports again; duplicates are not merged.
TEST_F(ReportProcessing, RawViewShowsAStationAskedTwiceTwice) {
    const std::string answer = MetarTest::Answer({report("KTWO", "091453")});
    EXPECT_EQ(unindented(show(answer, {"KTWO", "KTWO"})),
              (std::vector<std::string>{lineOf("KTWO", "091453"), lineOf("KTWO", "091453")}));
}

TEST_F(ReportProcessing, RawViewLineNotesAndReportsWithoutText) {
    // The SPECI prefix is taken off the raw line and said as a note, with the report's age and the
    // AUTO and $ notes beneath it.
    const std::string answer = MetarTest::Answer(
        {"<raw_text>SPECI KTWO 091520Z AUTO 24008KT 10SM CLR 22/12 A3001 RMK AO2 $</raw_text><station_id>KTWO"
         "</station_id>",
         "<station_id>KTWO</station_id>",
         "<raw_text></raw_text><station_id>KTWO</station_id><observation_time>2025-11-09T15:20:00Z</observation_time>",
         "<raw_text></raw_text>"});
    // A report without its text is one the decoded view shows: it is said, never left out.
    const std::vector<std::string> expected = {
        "KTWO 091520Z AUTO 24008KT 10SM CLR 22/12 A3001 RMK AO2 $",
        "  Special report (SPECI).",
        "  Observed 20 min ago.",
        "  Automated report (AUTO).",
        "  Maintenance flag ($).",
        "A report of KTWO came without its text; metar -d KTWO shows what it holds.",
        "A report of KTWO came without its text (observed 20 min ago); metar -d KTWO shows what it holds.",
        "A report came without its text.",
    };
    EXPECT_EQ(show(answer, {"KTWO"}), expected);
    // In the decoded view, all four reports fall under a single KTWO heading.
    run.showDecoded = true;
    const std::vector<std::string> decoded = unindented(show(answer, {"KTWO"}));
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), "KTWO"), 1) << Strings::Join(decoded, "\n");
}

TEST_F(ReportProcessing, RawViewAgesTheReportByTheObservationTimeSent) {
    // Observed 36 days before the present; the day group 04 alone would read as five days old.
    const std::string answer = MetarTest::Answer(
        {"<raw_text>KTWO 041540Z 27005KT 10SM CLR 10/05 A3000</raw_text><station_id>KTWO</station_id>"
         "<observation_time>2025-10-04T15:40:00Z</observation_time>"});
    EXPECT_EQ(show(answer, {"KTWO"}),
              (std::vector<std::string>{"KTWO 041540Z 27005KT 10SM CLR 10/05 A3000",
                                        "  This observation is 36 days 0 h old and may not reflect current conditions."}));
}

// The XML view prints the answer exactly as given, between two newlines, even with showDecoded
// set. It sends no request, so no forecast is fetched.
TEST_F(ReportProcessing, XmlViewWinsAndAnyAnswerButTheServiceDocumentCouldNotBeRead) {
    const std::string answer = MetarTest::Answer({report("KTWO", "091453")});
    run.showXML = true;
    run.showDecoded = true;
    run.METAR_XML = answer;
    EXPECT_EQ(Printed([&] { metarCommand::Process_METAR_XML(run); }), "\n" + answer + "\n");
    EXPECT_TRUE(services.Requests().empty());

    // The parser's own words never reach the user, with or without --xml.
    const std::vector<std::string> unreadable = {
        "The weather service sent an answer that could not be read.",
        "No information was obtained, so this says nothing about actual conditions."};
    // Nor is a well-formed document other than the service's an answer without reports.
    for (const char* body : {"<response><data>", "{\"error\":\"not xml\"}", "<response></data></response>",
                             "<html><head></head><body></body></html>",
                             "<?xml version=\"1.0\"?><error>Service unavailable</error>",
                             "<!-- portal -->\n<head><title>Network login</title></head>"}) {
        // Each body is checked with and without --xml; showXML is set back at the end so the next
        // body starts in the XML view.
        EXPECT_EQ(show(body, {"KTWO"}), unreadable) << body;
        run.showXML = false;
        EXPECT_EQ(show(body, {"KTWO"}), unreadable) << body;
        run.showXML = true;
    }
}

// The answer with these declarations of its own, as the service's texts may use them.
std::string declaring(const std::string& declarations, const std::vector<std::string>& reports) {
    const std::string answer = MetarTest::Answer(reports);
    // The DOCTYPE goes just before the <response> root, declaring the entities that the reports
    // cite.
    const std::size_t root = answer.find("<response>");
    return answer.substr(0, root) + "<!DOCTYPE response [" + declarations + "]>" + answer.substr(root);
}

TEST_F(ReportProcessing, AReportThatUsesTheAnswersEntitiesIsReadWholeOrSaidTooLarge) {
    const std::string fog = "<!ENTITY e \"1/2SM FG VV002\">";
    const std::string entityReport = "<raw_text>KQ01 091453Z 27010KT &e; 11/04 A3020</raw_text><station_id>KQ01"
                                     "</station_id><observation_time>2025-11-09T14:53:00Z</observation_time>";
    const std::string whole = "KQ01 091453Z 27010KT 1/2SM FG VV002 11/04 A3020";
    // An entity of 1 MB that each of eleven reports cites: their copies pass the answer's size cap.
    const std::string megabyte = "<!ENTITY m \"" + std::string(std::size_t{1} << 20, 'A') + "\">";
    const std::vector<std::string> eleven(11, "<raw_text>KQ01 091453Z &m;</raw_text><station_id>KQ01</station_id>");
    const std::vector<std::string> tooLarge = {
        "The weather service sent an answer too large to be read.",
        "No information was obtained, so this says nothing about actual conditions."};
    struct Case {
        const char* what;
        std::string answer;
        bool decoded;
        std::vector<std::string> expected;
    };
    // 47 min: the report is observed at 14:53 and the clock reads 15:40. In the decoded case, &t;
    // makes the temperature 11, printed as 11.0 C / 51.8 F, and the OVX layer at 0 with 200 sent
    // gives a ceiling of 200 ft.
    const Case cases[] = {
        {"raw view", declaring(fog, {entityReport}), false, {whole, "  Observed 47 min ago."}},
        {"raw view, an entity in the station too",
         declaring(fog + "<!ENTITY s \"Q01\">",
                   {"<raw_text>K&s; 091453Z 27010KT &e; 11/04 A3020</raw_text><station_id>K&s;</station_id>"}),
         false, {whole, "  Observed 47 min ago."}},
        {"decoded view, an entity in a field too",
         declaring(fog + "<!ENTITY t \"1\">", {entityReport + "<temp_c>1&t;</temp_c><sky_condition "
                                                              "sky_cover=\"OVX\" cloud_base_ft_agl=\"0\"/>"
                                                              "<vert_vis_ft>200</vert_vis_ft>"}),
         true, {"KQ01", "  Ceiling:   200 ft (sky obscured), vertical visibility 200 ft", "  Temp:      11.0 C / 51.8 F"}},
        {"raw view, copies past the size cap", declaring(megabyte, eleven), false, tooLarge},
        {"decoded view, copies past the size cap", declaring(megabyte, eleven), true, tooLarge},
    };
    // No forecast is asked for, so only the expansion of the report itself is tested.
    run.skipForecast = true;
    for (const Case& c : cases) {
        run.showDecoded = c.decoded;
        std::vector<std::string> lines = show(c.answer, {"KQ01"});
        // The decoded block: its heading, the ceiling line, which reads the
        // raw text's vertical visibility, and the temperature.
        if (c.decoded && lines.size() > 2) {
            std::vector<std::string> kept;
            for (const std::string& line : lines)
                if (line == "KQ01" || line.find("Ceiling:") != std::string::npos || line.find("Temp:") != std::string::npos)
                    kept.push_back(line);
            lines = kept;
        }
        EXPECT_EQ(lines, c.expected) << c.what;
    }
}

TEST_F(ReportProcessing, DecodedViewOrdersStationsAndReports) {
    run.showDecoded = true;
    run.skipForecast = true;
    // Reports of one station arrive oldest first; two have the same time and keep their order.
    // They give neither visibility nor sky, so no category.
    const std::string answer = MetarTest::Answer({
        report("KTWO", "091253", "<temp_c>1</temp_c>"),
        report("KEXT", "091450"),
        report("KTWO", "091453", "<temp_c>3</temp_c>"),
        report("KTWO", "091353", "<temp_c>2</temp_c>"),
        report("KTWO", "091453", "<temp_c>4</temp_c>"),
    });
    // Within a station the table runs newest first, and the two 14:53 reports keep their order, so
    // 3 comes before 4. The dewpoint is missing, so TEMP / DEW ends after the slash.
    std::vector<std::string> lines = show(answer, {"KONE", "KTWO"});
    const std::vector<std::string> expected = {
        noReport("KONE"),
        "KTWO",
        "OBSERVED      CAT  WIND          VIS  WEATHER  CEILING       TEMP / DEW C  ALT",
        "11-09 14:53Z       270 deg 5 kt                not reported  3 /",
        "11-09 14:53Z       270 deg 5 kt                not reported  4 /",
        "11-09 13:53Z       270 deg 5 kt                not reported  2 /",
        "11-09 12:53Z       270 deg 5 kt                not reported  1 /",
        "KEXT",
    };
    EXPECT_EQ(unindented(lines), expected);
    // Stations shown but not asked for are appended to askedFor, so the command's state changes as
    // a side effect.
    EXPECT_EQ(run.askedFor, (std::vector<std::string>{"KONE", "KTWO", "KEXT"}));
    // The newest report is the one shown in words, after the table.
    auto latest = std::find(lines.begin(), lines.end(), "  Latest observation:");
    ASSERT_NE(latest, lines.end());
    EXPECT_EQ(*(latest + 1), "  Observed:  11-09 14:53Z, 47 min ago");
    // Of the two newest reports, the first is the one described: 3 C is 37.4 F.
    EXPECT_TRUE(std::find(latest, lines.end(), "  Temp:      3.0 C / 37.4 F") != lines.end());
    // One report: no table and no "Latest observation" line; every block ends with an empty line.
    auto ext = std::find(lines.begin(), lines.end(), "KEXT");
    ASSERT_NE(ext, lines.end());
    EXPECT_EQ(*(ext + 1), "  Observed:  11-09 14:50Z, 50 min ago");
    // Three blocks, KONE's message, KTWO and KEXT, each end with one empty line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ""), 3);
    // skipForecast is set, and nothing else in this view makes a request.
    EXPECT_TRUE(services.Requests().empty());
}

// A station found in the Stations table is headed by its identifier in green bold, with its site
// in parentheses after it. KEXT, which is not in the table, is headed alone after a blank line.
TEST_F(ReportProcessing, DecodedHeadingNamesTheStationFromTheList) {
    ShellTest::DataHome home;
    ASSERT_TRUE(ShellTest::OpenDatabase());
    AppDatabase::Connection().Exec("INSERT INTO Stations(station_id, site) VALUES('KTWO', 'Second Field')");
    run.showDecoded = true;
    run.skipForecast = true;
    run.METAR_XML = MetarTest::Answer({report("KTWO", "091453"), report("KEXT", "091453")});
    run.askedFor = {"KTWO"};
    DecodeTest::Capture capture;
    metarCommand::Process_METAR_XML(run);
    std::string printed = capture.Text();
    EXPECT_TRUE(Strings::StartsWithNoCase(printed, DecodeTest::Paint("KTWO", DecodeTest::Green, true) +
                                                       " (Second Field)\n"))
        << printed;
    EXPECT_NE(printed.find("\n\n" + DecodeTest::Paint("KEXT", DecodeTest::Green, true) + "\n"), std::string::npos)
        << printed;
}

// With the Stations table dropped, the failure is said once for the whole view, not once per
// heading.
TEST_F(ReportProcessing, DecodedHeadingsOfAListThatCannotBeReadSayWhyOnce) {
    ShellTest::DataHome home;
    ASSERT_TRUE(ShellTest::OpenDatabase());
    AppDatabase::Connection().Exec("DROP TABLE Stations");
    AppDatabase::BeginLine();
    run.showDecoded = true;
    run.skipForecast = true;
    const std::vector<std::string> lines =
        show(MetarTest::Answer({report("KTWO", "091453"), report("KEXT", "091453")}), {"KTWO"});
    // The lines are joined and unwrapped so that a sentence split by wrapping can be searched
    // whole.
    const std::string said = ShellTest::Unwrapped(Strings::Join(lines, "\n"));
    EXPECT_TRUE(said.starts_with("Could not read the stations: the database '")) << said;
    // Searching from position 1 finds any second occurrence beyond the one at the start.
    EXPECT_EQ(said.find("Could not read", 1), std::string::npos) << said;
    // The headings name no station, as the list could not.
    EXPECT_EQ(unindented(lines).back(), "KEXT");
    EXPECT_NE(said.find("could not be used (no such table: Stations). KTWO Observed:"), std::string::npos) << said;
}

// The forecast request names only the asked stations, yet the forecast for KEXT in the answer is
// kept because KEXT has a report shown. Stations are matched without regard to case, and with no
// issue times the first forecast of a station wins, so KTWO gets B, not C.
TEST_F(ReportProcessing, ForecastsAreFetchedOnceAndKeptForTheReportsShown) {
    // Each forecast is told by its raw text; the second names two stations.
    services.Route(tafAddress + "?ids=KONE,KTWO&format=xml",
                   {FakeServices::Reply(200, "<response><data><TAF><raw_text>A</raw_text><station_id>kone</station_id></TAF>"
                                             "<TAF><raw_text>B</raw_text><station_id>KTWO</station_id>"
                                             "<station_id>KALT</station_id></TAF>"
                                             "<TAF><raw_text>C</raw_text><station_id>KTWO</station_id></TAF>"
                                             "<TAF><raw_text>D</raw_text><station_id>kext</station_id></TAF>"
                                             "</data></response>")});
    run.showDecoded = true;
    show(MetarTest::Answer({report("KTWO", "091453"), report("KEXT", "091453")}), {"KONE", "KTWO"});
    EXPECT_EQ(services.CountOf(tafAddress + "?ids=KONE,KTWO&format=xml"), 1);
    EXPECT_EQ(services.Requests().size(), 1u);
    const auto rawOf = [&](const std::string& station) {
        const _xmlNode* forecast = metarCommand::ForecastNodeFor(run, station);
        return forecast == nullptr ? std::string("none") : Xml::Text(Xml::FirstChild(forecast, "raw_text"));
    };
    // The first forecast of each station with a report shown, the one not asked for included;
    // none for a station without a report.
    EXPECT_EQ(rawOf("ktwo"), "B");
    EXPECT_EQ(rawOf("KEXT"), "D");
    EXPECT_EQ(rawOf("KONE"), "none");
    // KALT is named by forecast B but has no report shown, so nothing is kept for it; two
    // forecasts remain, for KTWO and KEXT.
    EXPECT_EQ(rawOf("KALT"), "none");
    EXPECT_EQ(run.forecasts.size(), 2u);

    // With --notaf nothing is asked and no forecast of an earlier command stays.
    services.ClearRequests();
    // --notaf both skips the request and clears what the earlier load kept.
    run.skipForecast = true;
    show(MetarTest::Answer({report("KTWO", "091453")}), {"KONE", "KTWO"});
    EXPECT_TRUE(services.Requests().empty());
    EXPECT_EQ(metarCommand::ForecastNodeFor(run, "KTWO"), nullptr);
}

TEST_F(ReportProcessing, AForecastNamingSeveralStationsIsReadOnceForAllOfThem) {
    // Each forecast is told by its raw text and issued at the hour given.
    const auto forecast = [](const char* raw, int hour, const std::vector<std::string>& stations) {
        // Hours are written without padding, so only two-digit hours make a well-formed issue
        // time; the cases use 10 and 11. A newer issue time replaces an older forecast, even one
        // that names several stations.
        std::string element = "<TAF><raw_text>" + std::string(raw) + "</raw_text><issue_time>2025-11-09T" +
                              std::to_string(hour) + ":00:00Z</issue_time>";
        for (const std::string& station : stations) element += "<station_id>" + station + "</station_id>";
        return element + "</TAF>";
    };
    struct Case {
        const char* shape;
        std::string forecasts;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    const Case cases[] = {
        {"one forecast naming three stations", forecast("A", 10, {"KONE", "KTWO", "KTHR"}),
         {{"KONE", "A"}, {"KTWO", "A"}, {"KTHR", "A"}}},
        {"a newer forecast of one of them", forecast("A", 10, {"KONE", "KTWO", "KTHR"}) + forecast("B", 11, {"KTWO"}),
         {{"KONE", "A"}, {"KTWO", "B"}, {"KTHR", "A"}}},
        {"a newer forecast of all of them", forecast("A", 10, {"KONE", "KTWO", "KTHR"}) +
             forecast("B", 11, {"KTHR", "KONE", "KTWO"}),
         {{"KONE", "B"}, {"KTWO", "B"}, {"KTHR", "B"}}},
    };
    for (const Case& c : cases) {
        // The cache is cleared so each case's reply is fetched, not the previous case's.
        WebData::ClearCache();
        services.Route(tafAddress + "?ids=KONE,KTWO,KTHR&format=xml",
                       {FakeServices::Reply(200, "<response><data>" + c.forecasts + "</data></response>")});
        metarCommand::LoadForecasts(run, "KONE,KTWO,KTHR", {"KONE", "KTWO", "KTHR"});
        std::map<std::string, const _xmlNode*> byText;
        for (const auto& [station, raw] : c.expected) {
            const _xmlNode* node = metarCommand::ForecastNodeFor(run, station);
            ASSERT_NE(node, nullptr) << c.shape << ": " << station;
            EXPECT_EQ(Xml::Text(Xml::FirstChild(node, "raw_text")), raw) << c.shape << ": " << station;
            // The stations of one forecast share its one document.
            EXPECT_EQ(byText.emplace(raw, node).first->second, node) << c.shape << ": " << station;
            // A station that has a forecast has no failure text.
            EXPECT_EQ(metarCommand::ForecastFailureFor(run, station), "") << c.shape << ": " << station;
        }
    }
}

TEST_F(ReportProcessing, AForecastThatDoesNotReadBackIsSaidInItsPlace) {
    const std::string ktwo = "<TAF><raw_text>TAF KTWO 091123Z 0912/1012 27006KT P6SM SKC</raw_text>"
                             "<station_id>KTWO</station_id><valid_time_from>2025-11-09T12:00:00Z</valid_time_from>"
                             "<valid_time_to>2025-11-10T12:00:00Z</valid_time_to><forecast>"
                             "<fcst_time_from>2025-11-09T12:00:00Z</fcst_time_from>"
                             "<fcst_time_to>2025-11-10T12:00:00Z</fcst_time_to><wind_dir_degrees>270"
                             "</wind_dir_degrees><wind_speed_kt>6</wind_speed_kt><visibility_statute_mi>6+"
                             "</visibility_statute_mi><sky_condition sky_cover=\"SKC\"/></forecast></TAF>";
    // Entities that stand for 20 MB, more than the whole answer may take.
    const std::string declarations = "<!DOCTYPE response [<!ENTITY a \"" + std::string(100000, 'A') +
                                     "\"><!ENTITY b \"" + LongAnswers::Copies(200, "&a;") + "\">]>";
    struct Case {
        const char* shape;
        std::string answer;
        std::string expected;
    };
    // a is 100,000 characters and b cites it 200 times, 20,000,000 in all. Only the raw text of
    // the second answer cites &b;, so the rest of the forecast is unchanged.
    const Case cases[] = {
        {"a forecast read back", "<response>" + ktwo + "</response>",
         "  TAF:       VFR forecast (winds 270 deg at 6 kt, vis 6+ sm, no ceiling)"},
        {"a forecast whose entities stand for more than an answer may take",
         declarations + "<response>" + Strings::ReplaceAll(ktwo, " SKC</raw_text>", " SKC &b;</raw_text>") +
             "</response>",
         "  TAF:       " + WebData::TooLargeText},
    };
    run.showDecoded = true;
    for (const Case& c : cases) {
        WebData::ClearCache();
        services.Route(tafAddress + "?ids=KTWO&format=xml", {FakeServices::Reply(200, c.answer)});
        const std::vector<std::string> lines = show(MetarTest::Answer({report("KTWO", "091453")}), {"KTWO"});
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end())
            << c.shape << ":\n" << Strings::Join(lines, "\n");
    }
}

TEST_F(ReportProcessing, UnusableForecastAnswersLeaveNoForecastsAndSayWhy) {
    const std::string tafOfKtwo = "<TAF><station_id>KTWO</station_id></TAF>";
    std::string tooManyPeriods = "<response><TAF><station_id>KTWO</station_id>";
    // i runs up to MaxPeriods inclusive, which makes one forecast period more than allowed.
    for (std::size_t i = 0; i <= tafCommand::MaxPeriods; ++i) tooManyPeriods += "<forecast/>";
    tooManyPeriods += "</TAF></response>";
    struct Case {
        const char* name;
        FakeServices::Answer answer;
        std::string said;  // in place of the comparison, as taf says it; "" for nothing
    };
    // The too-many-forecasts reply holds MaxForecasts copies plus KTWO's own forecast, one over
    // the limit. Whitespace alone says nothing, while every other reply gives the text that taf
    // says for it.
    const Case cases[] = {
        {"failure", FakeServices::Reply(500, "Internal Server Error"),
         "The weather service returned an error (HTTP 500): Internal Server Error."},
        // The service saying that no station has a forecast is no failure.
        {"empty", FakeServices::Reply(200, "  "), ""},
        {"no XML at all", FakeServices::Reply(200, "Service temporarily unavailable"), WebData::UnreadableText},
        // Well-formed, and no forecast of anything.
        {"a network's redirect page",
         FakeServices::Reply(200, "<html><head><meta http-equiv=\"refresh\" content=\"0; url=http://192.168.1.1/login\"/>"
                                  "</head><body></body></html>"),
         WebData::UnreadableText},
        {"an XML document of another root",
         FakeServices::Reply(200, "<?xml version=\"1.0\"?><error>Service unavailable</error>"), WebData::UnreadableText},
        {"malformed after the forecast", FakeServices::Reply(200, "<response>" + tafOfKtwo + "<TAF>"),
         WebData::UnreadableText},
        {"more periods than any forecast has", FakeServices::Reply(200, tooManyPeriods), WebData::TooLargeText},
        {"more forecasts than an answer holds",
         FakeServices::Reply(200, "<response>" + tafOfKtwo + LongAnswers::Copies(tafCommand::MaxForecasts, "<TAF/>") +
                                      "</response>"),
         WebData::TooLargeText},
    };
    for (const Case& c : cases) {
        WebData::ClearCache();
        services.Route(tafAddress + "?ids=KTWO&format=xml", {c.answer});
        metarCommand::LoadForecasts(run, "KTWO", {"KTWO"});
        // A failed load keeps no forecast, and its failure text is given for every station, KONE
        // included, though KONE was never asked for.
        EXPECT_TRUE(run.forecasts.empty()) << c.name;
        EXPECT_EQ(metarCommand::ForecastNodeFor(run, "KTWO"), nullptr) << c.name;
        // Every station of the view is told, as taf tells it.
        for (const char* station : {"KTWO", "KONE"})
            EXPECT_EQ(metarCommand::ForecastFailureFor(run, station), c.said) << c.name << ": " << station;
        // The decoded view says it where the comparison would stand.
        WebData::ClearCache();
        run.showDecoded = true;
        // skipForecast is still false, so this view asks for the forecast again and meets the same
        // reply.
        const std::vector<std::string> lines = show(MetarTest::Answer({report("KTWO", "091453")}), {"KTWO"});
        const auto tafLine = std::find_if(lines.begin(), lines.end(),
                                          [](const std::string& line) { return line.rfind("  TAF:", 0) == 0; });
        if (c.said.empty()) {
            EXPECT_EQ(tafLine, lines.end()) << c.name << ":\n" << Strings::Join(lines, "\n");
        } else {
            ASSERT_NE(tafLine, lines.end()) << c.name << ":\n" << Strings::Join(lines, "\n");
            EXPECT_EQ(*tafLine, "  TAF:       " + c.said) << c.name;
        }
    }
    // With --notaf nothing is asked, and nothing is said of an earlier failure.
    run.skipForecast = true;
    const std::vector<std::string> lines = show(MetarTest::Answer({report("KTWO", "091453")}), {"KTWO"});
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("  TAF:", 0) == 0; }), 0);
}

// failingStationForTests makes the decoded view of KBAD raise TestFaultException. The message
// names the station and the exception, and KTWO is still shown, its block ending with an empty
// line.
TEST_F(ReportProcessing, FailureInOneStationLeavesTheOthers) {
    run.showDecoded = true;
    run.skipForecast = true;
    run.failingStationForTests = "KBAD";
    std::vector<std::string> lines =
        show(MetarTest::Answer({report("KBAD", "091453"), report("KTWO", "091453")}), {"KBAD", "KTWO"});
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(Strings::StartsWithNoCase(
        lines[0], "Could not show the decoded report for KBAD (TestFaultException): raised on request "))
        << lines[0];
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "KTWO") != lines.end());
    EXPECT_EQ(lines.back(), "");
}

// A Ctrl+C while the decoded view waits is the command's cancellation, not a failure to report.
TEST_F(ReportProcessing, CancelPassesThroughTheFailureHandlers) {
    struct Case {
        const char* name;
        bool loadForecasts;
    };
    const Case cases[] = {{"while the forecasts load", true}, {"while a station's runways load", false}};
    for (const Case& c : cases) {
        // Both the run state and the command state are reset, so each case starts fresh after the
        // cancelled one.
        RunState::ResetRunState();
        run = {};
        run.showDecoded = true;
        run.skipForecast = !c.loadForecasts;
        // Showing all runways makes the view load the station's runways, the second place where
        // the cancellation can be met.
        run.METARAllRunways = true;
        run.METAR_XML = MetarTest::Answer({report("KTWO", "091453")});
        run.askedFor = {"KTWO"};
        // Both routes are set in every case; skipForecast decides whether the forecast load or the
        // runway load comes first.
        services.Route(tafAddress + "?ids=KTWO&format=xml", {FakeServices::Reply(200, "<response/>", 300)});
        services.Route("https://aviationweather.gov/api/data/airport?format=json&ids=KTWO",
                       {FakeServices::Reply(200, "[]", 300)});
        // With the flag set before the call, the test expects CancelledException to leave
        // Process_METAR_XML rather than be caught and reported.
        Cancel::Requested = true;
        ConsoleOut::BeginCapture(true);
        EXPECT_THROW(metarCommand::Process_METAR_XML(run), CancelledException) << c.name;
        std::string printed = ConsoleOut::EndCapture();
        Cancel::Requested = false;
        // No Could not show message may appear: the per-station handler must let the cancellation
        // through.
        EXPECT_EQ(printed.find("Could not show"), std::string::npos) << c.name << ": " << printed;
        // After a cancelled load, no runways are cached for KTWO.
        EXPECT_EQ(ReportStations::RunwayCache ? ReportStations::RunwayCache->count("KTWO") : 0u, 0u) << c.name;
    }
}

}  // namespace
