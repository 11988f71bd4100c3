/*
 * Tests of the TAF command's raw, decoded and XML views and its category line, run over XML
 * documents placed in a tafCommand::CommandState. Each test sets the state's fields (TAF_XML,
 * askedFor, TAFShowDecoded, TAFShowXML, TAFAllRunways), fixes the clock with DecodeTest::NowScope
 * and captures console output through printed. Some tests set up a data home and database, and
 * some also write preferences for zulu time and US units, resetting Prefs before and after so
 * other tests don't inherit them. Documents come from fixture files or from builders that assemble
 * KTRI forecasts period by period, each period with a wind of 270 at 6 kt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "fakes/FakeServices.h"
#include "net/WebData.h"
#include "prefs/Prefs.h"
#include "support/PseudoTerminal.h"
#include "support/ShellTestSupport.h"
#include "taf/tafCommand.h"
#include "taf/tafCommandParts.h"
#include "wxdecode/ReportStations.h"
#include "tafTest.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

// Reads the whole file as bytes. A file that fails to open gives an empty string, which the
// callers catch: one asserts the text is not empty, and the other finds too few rows.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The ampersand is escaped first so that the entities added by the later replacements are not
// escaped again; "<" becomes "&lt;", not "&amp;lt;". Quotes are left alone because the text only
// goes into element content.
std::string xmlEscaped(const std::string& text) {
    return Strings::ReplaceAll(Strings::ReplaceAll(Strings::ReplaceAll(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

// GoogleTest builds a new fixture for each test, so every test starts from a default CommandState.
class TafViews : public ::testing::Test {
protected:
    static std::string printed(const std::function<void()>& action) {
        // Each view is a command line of its own, which says its own failures.
        WebData::ResetConnectionState();
        ConsoleOut::BeginCapture(true);
        action();
        return ConsoleOut::EndCapture();
    }

    // The state of the command whose views are shown.
    tafCommand::CommandState run;
};

// For every collected forecast, the first fromGroups + 1 lines of the raw view must join back into
// the raw text. Each FM group starts a new line indented by five blanks.
TEST_F(TafViews, RawViewBreaksEveryCollectedForecastAtItsFromGroups) {
    DecodeTest::NowScope now("2019-11-05T00:00:00Z");
    std::istringstream lines(readFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/reports/tafs_collected.tsv"));
    std::string line;
    // The first row of the fixture is a heading and holds no forecast.
    std::getline(lines, line);  // heading
    int count = 0;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields = Strings::Split(line, '\t');
        // Each row has three tab-separated fields, and the raw text is the third.
        ASSERT_EQ(fields.size(), 3u) << line;
        const std::string raw = fields[2];
        // The raw text is wrapped in the smallest TAF element the view reads.
        tafTest::Document doc("<TAF><raw_text>" + xmlEscaped(raw) + "</raw_text><station_id>X</station_id></TAF>");
        ASSERT_NE(doc.Root(), nullptr) << raw;
        std::string out = printed([&] { tafCommand::PrintTAF(run, doc.Root()); });
        std::vector<std::string> screen = Strings::Split(out, '\n');
        std::size_t fromGroups = 0;
        // Counts the FM groups that follow a blank; each one should start a new screen line. For
        // example, "... FM101200 ... FM101800 ..." counts 2, so the first three screen lines are
        // joined.
        for (std::size_t at = raw.find(" FM"); at != std::string::npos; at = raw.find(" FM", at + 1)) ++fromGroups;
        ASSERT_GE(screen.size(), fromGroups + 1) << raw;
        std::string joined;
        for (std::size_t i = 0; i <= fromGroups; ++i) {
            // Carriage returns are dropped so the lines compare the same whatever line end the
            // console writes.
            std::string piece = Strings::ReplaceAll(screen[i], "\r", "");
            if (i > 0) {
                EXPECT_EQ(piece.substr(0, 7), "     FM") << raw;
                // Dropping the five indent blanks and putting back one blank restores the
                // separator of the raw text: "     FM101200 ..." becomes " FM101200 ...".
                piece = " " + piece.substr(5);
            }
            joined += piece;
        }
        EXPECT_EQ(joined, raw);
        ++count;
    }
    // More than 300 rows shows that the fixture was actually read, not found empty.
    EXPECT_GT(count, 300);
}

// The legacy XML documents go through the whole decoded path. Each case checks the category line
// and one wind line of the first forecast.
TEST_F(TafViews, DecodedViewAndSummaryLineOfTheLegacyDocuments) {
    struct Case {
        const char* file;
        const char* now;
        const char* firstLine;  // the category line of the first forecast, checked by hand against the document
        const char* winds;      // a wind of the first forecast, in words
    };
    const std::vector<Case> cases = {
        {"KPHL_TAF_XML.xml", "2019-10-27T11:00:00Z",
         "  Flight category now: MVFR. Lowest in the forecast: IFR from 10-27 13:00Z.", "110 deg at 8 kt"},
        {"KTCC_TAF_WindSheer_XML.xml", "2019-01-01T00:00:00Z", "  VFR throughout the forecast.", "Variable at 6 kt"},
        {"PASY_Icing_Turbulence_TAF_XML.xml", "2019-01-01T00:00:00Z",
         "  Lowest flight category in the forecast: MVFR from 12-13 23:00Z.", "350 deg at 25 kt with gusts to 35 kt"},
        {"KMUI_TAF_XML.xml", "2019-11-05T06:00:00Z", "  Flight category now: VFR. VFR throughout the forecast.",
         "Variable at 6 kt"},
        {"TAF_URSS_ADDS.xml", "2019-01-01T00:00:00Z",
         "  Lowest flight category in the forecast: IFR from 06-07 18:00Z (TEMPO).", "Variable at 12 kt with gusts to 21 kt"},
    };
    ShellTest::DataHome home;
    home.Home().WriteFile(".local/share/Quillwing/prefs.txt", "time=zulu\nunits=us\n");
    Prefs::ForgetForTests();
    ASSERT_TRUE(ShellTest::OpenDatabase());
    run.TAFShowDecoded = true;
    for (const Case& c : cases) {
        DecodeTest::NowScope now(c.now);
        run.TAF_XML = readFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/taf/" + c.file);
        ASSERT_FALSE(run.TAF_XML.empty()) << c.file;
        // Cleared so that no station list from an earlier case carries over.
        run.askedFor.clear();
        std::string out = printed([&] { EXPECT_TRUE(tafCommand::Process_TAF_XML(run)); });
        EXPECT_NE(out.find(std::string("      Winds:     ") + c.winds + ConsoleOut::LineEnd), std::string::npos)
            << c.file << "\n" << out;
        // The service sends a variable wind as direction 0: never shown as a direction.
        EXPECT_EQ(out.find(" 0 deg"), std::string::npos) << c.file << "\n" << out;
        EXPECT_NE(out.find(std::string(c.firstLine) + "\n"), std::string::npos) << c.file << "\n" << out;
    }
    // Resets Prefs so that the zulu and US settings written here do not reach later tests.
    Prefs::ForgetForTests();
}

// The clock is 20 minutes after the issue time, so both views must say "Issued 20 min ago." before
// the NIL notice.
TEST_F(TafViews, ANilForecastSaysSoInBothViews) {
    ShellTest::DataHome home;
    ASSERT_TRUE(ShellTest::OpenDatabase());
    DecodeTest::NowScope now("2026-11-05T11:20:00Z");
    tafTest::Document doc("<TAF><raw_text>TAF KXYZ 051100Z NIL</raw_text><station_id>KXYZ</station_id>"
                          "<issue_time>2026-11-05T11:00:00Z</issue_time></TAF>");
    ASSERT_NE(doc.Root(), nullptr);
    for (bool decoded : {false, true}) {
        run.TAFShowDecoded = decoded;
        const std::string out = printed([&] { tafCommand::PrintTAF(run, doc.Root()); });
        EXPECT_NE(out.find(std::string("  Issued 20 min ago.") + ConsoleOut::LineEnd +
                           "  This station sent no forecast (NIL)." + ConsoleOut::LineEnd),
                  std::string::npos)
            << (decoded ? "decoded" : "raw") << "\n" << out;
    }
}

// One forecast document of KTRI valid from 12Z on the 9th to 12Z on the 10th.
std::string ktriForecast(const std::string& forecasts) {
    // The raw text, coordinates and validity from 12Z on the 9th to 12Z on the 10th are fixed. The
    // given periods are inserted inside the TAF element.
    return "<response><data><TAF><raw_text>TAF KTRI 091123Z 0912/1012 27006KT P6SM SKC</raw_text>"
           "<station_id>KTRI</station_id><latitude>36.48</latitude><longitude>-82.41</longitude>"
           "<valid_time_from>2026-11-09T12:00:00Z</valid_time_from><valid_time_to>2026-11-10T12:00:00Z</valid_time_to>" +
           forecasts + "</TAF></data></response>";
}

// from and to are day-and-hour pieces such as "09T12", which becomes 2026-11-09T12:00:00Z. A
// change indicator is written only when one is given.
std::string period(const char* from, const char* to, const std::string& conditions, const char* change = "") {
    return std::string("<forecast><fcst_time_from>2026-11-") + from + ":00:00Z</fcst_time_from><fcst_time_to>2026-11-" +
           to + ":00:00Z</fcst_time_to>" +
           (*change != '\0' ? std::string("<change_indicator>") + change + "</change_indicator>" : "") +
           "<wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>6</wind_speed_kt>" + conditions + "</forecast>";
}

// The test expectations treat this as VFR: more than 6 SM and a clear sky.
const std::string vfr = "<visibility_statute_mi>6+</visibility_statute_mi><sky_condition sky_cover=\"SKC\"/>";
// MVFR in the expectations: good visibility under a broken layer at 2000 ft.
const std::string mvfr =
    "<visibility_statute_mi>6+</visibility_statute_mi><sky_condition sky_cover=\"BKN\" cloud_base_ft_agl=\"2000\"/>";
// IFR in the expectations: 2 SM under an overcast layer at 800 ft.
const std::string ifr =
    "<visibility_statute_mi>2</visibility_statute_mi><sky_condition sky_cover=\"OVC\" cloud_base_ft_agl=\"800\"/>";

TEST_F(TafViews, FormsOfTheCategoryLine) {
    struct Case {
        const char* name;
        const char* now;
        std::string forecasts;
        const char* line;
    };
    // At 15:40Z on the 9th the forecast is in force, so the line names the category now. At 08:00Z
    // it is not yet valid, so only the lowest category is named.
    const Case cases[] = {
        {"VFR now and later", "2026-11-09T15:40:00Z", period("09T12", "10T12", vfr),
         "  Flight category now: VFR. VFR throughout the forecast."},
        {"lower later", "2026-11-09T15:40:00Z", period("09T12", "09T18", mvfr) + period("09T18", "10T12", ifr),
         "  Flight category now: MVFR. Lowest in the forecast: IFR from 11-09 18:00Z."},
        {"nothing lower than now", "2026-11-09T15:40:00Z", period("09T12", "09T18", ifr) + period("09T18", "10T12", mvfr),
         "  Flight category now: IFR. Nothing lower is forecast."},
        {"a temporary group is the lowest", "2026-11-09T15:40:00Z",
         period("09T12", "10T12", vfr) + period("09T20", "09T23", ifr, "TEMPO"),
         "  Flight category now: VFR. Lowest in the forecast: IFR from 11-09 20:00Z (TEMPO)."},
        {"not valid yet, lower later", "2026-11-09T08:00:00Z", period("09T12", "09T18", vfr) + period("09T18", "10T12", mvfr),
         "  Lowest flight category in the forecast: MVFR from 11-09 18:00Z."},
        {"not valid yet, VFR only", "2026-11-09T08:00:00Z", period("09T12", "10T12", vfr),
         "  VFR throughout the forecast."},
    };
    ShellTest::DataHome home;
    home.Home().WriteFile(".local/share/Quillwing/prefs.txt", "time=zulu\nunits=us\n");
    Prefs::ForgetForTests();
    ASSERT_TRUE(ShellTest::OpenDatabase());
    run.TAFShowDecoded = true;
    for (const Case& c : cases) {
        DecodeTest::NowScope now(c.now);
        run.TAF_XML = ktriForecast(c.forecasts);
        run.askedFor = {"KTRI"};
        std::string out = printed([&] { EXPECT_TRUE(tafCommand::Process_TAF_XML(run)); });
        // Newlines on both sides make the expected text match a whole line, not part of one.
        EXPECT_NE(out.find(std::string("\n") + c.line + "\n"), std::string::npos) << c.name << "\n" << out;
    }
    Prefs::ForgetForTests();
}

TEST_F(TafViews, EveryRunwayOfAnAirportWithoutRunwayData) {
    ShellTest::DataHome home;
    home.Home().WriteFile(".local/share/Quillwing/prefs.txt", "time=zulu\nunits=us\n");
    Prefs::ForgetForTests();
    ASSERT_TRUE(ShellTest::OpenDatabase());
    DecodeTest::NowScope now("2026-11-09T15:40:00Z");
    // emplace replaces any cached runways. The empty entry for KTRI stands for an airport with no
    // runway data.
    ReportStations::RunwayCache.emplace();
    (*ReportStations::RunwayCache)["KTRI"] = "";
    run.TAFShowDecoded = true;
    run.TAFAllRunways = true;
    run.TAF_XML = ktriForecast(period("09T12", "10T12", vfr));
    run.askedFor = {"KTRI"};
    std::string out = printed([&] { EXPECT_TRUE(tafCommand::Process_TAF_XML(run)); });
    EXPECT_NE(out.find("\n  No runway data found for KTRI, so no crosswind is shown.\n"), std::string::npos) << out;
    // With no runway data, no runway lines may appear even though all runways were asked for.
    EXPECT_EQ(out.find("Rwy "), std::string::npos) << out;
    Prefs::ForgetForTests();
}

// Asked stations come first, in the order asked, with each matching document shown. KTRI has two
// documents, "katl" matches KATL regardless of case, and KBOS, asked twice, gets the notice twice.
// Documents nobody asked for (KZZZ, then one with no station id) follow in document order.
TEST_F(TafViews, OrderFollowsTheStationsAsked) {
    DecodeTest::NowScope now("2026-11-09T15:40:00Z");
    auto taf = [](const char* id) {
        return std::string("<TAF><raw_text>TAF ") + id + " 091123Z 0912/1012 27006KT P6SM SKC</raw_text><station_id>" +
               id + "</station_id></TAF>";
    };
    run.TAF_XML = "<response><data>" + taf("KATL") + taf("KTRI") + taf("KZZZ") + taf("KTRI") +
                  "<TAF><raw_text>TAF 091123Z</raw_text></TAF></data></response>";
    run.askedFor = {"KTRI", "KBOS", "katl", "KBOS"};
    std::string out = printed([&] { EXPECT_TRUE(tafCommand::Process_TAF_XML(run)); });
    std::vector<std::string> order;
    for (const std::string& line : Strings::Split(out, '\n')) {
        // Takes the four characters after "TAF ". For the document with no station, these are the
        // start of its issue time, "0911".
        if (line.rfind("TAF ", 0) == 0) order.push_back(line.substr(4, 4));
        // 35 is the length of the notice's prefix, so the station id follows it.
        if (line.rfind("No current TAF has been issued for ", 0) == 0) order.push_back("none " + line.substr(35, 4));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"KTRI", "KTRI", "none KBOS", "KATL", "none KBOS", "KZZZ", "0911"}));
}

// The same document names three stations. Asking several of them shows it once, but asking the
// same station twice shows it twice, and an id it does not name gets its own notice.
TEST_F(TafViews, AForecastNamingSeveralStationsIsShownOnceForAllOfThem) {
    DecodeTest::NowScope now("2026-11-09T15:40:00Z");
    run.TAF_XML = "<response><data><TAF><raw_text>TAF KQ01 091123Z 0912/1012 27006KT P6SM SKC</raw_text>"
                  "<station_id>KQ01</station_id><station_id>KQ02</station_id><station_id>KQ03</station_id></TAF>"
                  "</data></response>";
    struct Case { std::vector<std::string> asked; std::vector<std::string> order; };
    const Case cases[] = {
        {{"KQ01", "KQ02", "KQ03"}, {"TAF"}},
        {{"KQ03", "KQ01"}, {"TAF"}},
        {{"KQ02", "KQ04"}, {"TAF", "none KQ04"}},
        {{"KQ01", "KQ01"}, {"TAF", "TAF"}},
    };
    for (const Case& c : cases) {
        run.askedFor = c.asked;
        const std::string out = printed([&] { EXPECT_TRUE(tafCommand::Process_TAF_XML(run)); });
        std::vector<std::string> order;
        for (const std::string& line : Strings::Split(out, '\n')) {
            if (line.rfind("TAF ", 0) == 0) order.push_back("TAF");
            if (line.rfind("No current TAF has been issued for ", 0) == 0) order.push_back("none " + line.substr(35, 4));
        }
        EXPECT_EQ(order, c.order) << Strings::Join(c.asked, " ") << "\n" << out;
    }
}

// In the XML view a readable service document is echoed between newlines, even with no forecast. A
// truncated document returns false with the standard unreadable message.
TEST_F(TafViews, XmlViewAndMalformedDocuments) {
    run.askedFor = {"KTRI"};
    run.TAFShowXML = true;
    run.TAF_XML = "<response><data></data></response>";
    EXPECT_EQ(printed([&] { EXPECT_TRUE(tafCommand::Process_TAF_XML(run)); }), "\n<response><data></data></response>\n");
    // The parser's own words never reach the user.
    run.TAF_XML = "<response><data>";
    std::string out = printed([&] { EXPECT_FALSE(tafCommand::Process_TAF_XML(run)); });
    EXPECT_EQ(out, "The weather service sent an answer that could not be read.\n"
                   "No information was obtained, so this says nothing about actual conditions.\n");
    run.TAFShowXML = false;
    run.TAF_XML = "<response><data></data></response>";
    out = printed([&] { EXPECT_TRUE(tafCommand::Process_TAF_XML(run)); });
    EXPECT_EQ(out,
              "No current TAF has been issued for KTRI. The weather service answered normally; many airports do not\n"
              "  have a TAF.\n");
    // A well-formed document other than the service's holds no forecast, and is not shown as its XML either.
    for (const bool xml : {true, false}) {
        run.TAFShowXML = xml;
        for (const char* body : {"<html><head></head><body></body></html>",
                                 "<?xml version=\"1.0\"?><error>Service unavailable</error>"}) {
            run.TAF_XML = body;
            out = printed([&] { EXPECT_FALSE(tafCommand::Process_TAF_XML(run)); });
            EXPECT_EQ(out, "The weather service sent an answer that could not be read.\n"
                           "No information was obtained, so this says nothing about actual conditions.\n")
                << body;
        }
    }
}

// Exactly MaxPeriods forecast periods are accepted in every view. One more makes Process_TAF_XML
// return false and print only the too-large message.
TEST_F(TafViews, AForecastOfMorePeriodsThanAnyHasIsAnAnswerTooLargeToBeRead) {
    ShellTest::DataHome home;
    ASSERT_TRUE(ShellTest::OpenDatabase());
    DecodeTest::NowScope now("2026-11-09T15:40:00Z");
    // Gives KTRI an empty runway entry for the decoded view, as in the runway test above.
    ReportStations::RunwayCache.emplace();
    (*ReportStations::RunwayCache)["KTRI"] = "";
    const std::string tooLarge = "The weather service sent an answer too large to be read.\n"
                                 "No information was obtained, so this says nothing about actual conditions.\n";
    auto answer = [](std::size_t periods) {
        std::string taf = "<TAF><raw_text>TAF KTRI 091123Z 0912/1012 27006KT P6SM SKC</raw_text>"
                          "<station_id>KTRI</station_id>";
        // Each added period is one forecast element with a wind of 270 at 6 kt.
        for (std::size_t i = 0; i < periods; ++i) taf += tafTest::Forecast(tafTest::Wind("270", "6"));
        return "<response><data>" + taf + "</TAF></data></response>";
    };
    run.askedFor = {"KTRI"};
    struct View { const char* name; bool decoded; bool xml; };
    const View views[] = {{"raw", false, false}, {"decoded", true, false}, {"XML", false, true}};
    for (const View& view : views) {
        run.TAFShowDecoded = view.decoded;
        run.TAFShowXML = view.xml;
        run.TAF_XML = answer(tafCommand::MaxPeriods);
        const std::string most = printed([&] { EXPECT_TRUE(tafCommand::Process_TAF_XML(run)); });
        EXPECT_EQ(most.find("too large"), std::string::npos) << view.name;
        EXPECT_NE(most.find("KTRI"), std::string::npos) << view.name;
        run.TAF_XML = answer(tafCommand::MaxPeriods + 1);
        EXPECT_EQ(printed([&] { EXPECT_FALSE(tafCommand::Process_TAF_XML(run)); }), tooLarge) << view.name;
    }
}

// The answer is at least 3 MiB (3 << 20 bytes), large enough that the read checks for Ctrl+C well
// before it ends.
TEST_F(TafViews, CtrlCEndsTheReadOfALongAnswer) {
    // Some megabytes of forecasts: the read looks for Ctrl+C long before its end.
    run.askedFor = {"KTRI"};
    run.TAF_XML = "<response><data>";
    while (run.TAF_XML.size() < (std::size_t{3} << 20))
        run.TAF_XML += "<TAF><raw_text>TAF KTRI 091123Z 0912/1012 27006KT P6SM SKC</raw_text>"
                       "<station_id>KTRI</station_id></TAF>";
    run.TAF_XML += "</data></response>";
    PseudoTerminal::Console console(24, 80, false);
    // Cancel watching starts before the keystroke is typed, and Finish comes only after the
    // exception has been checked.
    Cancel::Begin();
    // Ctrl+C is typed as its control character, 0x03, on the pseudo terminal.
    console.Type("\x03");
    // Capture is opened and closed by hand here, because printed would skip EndCapture when the
    // action throws.
    ConsoleOut::BeginCapture(true);
    EXPECT_THROW(tafCommand::Process_TAF_XML(run), CancelledException);
    EXPECT_EQ(ConsoleOut::EndCapture(), "") << "nothing of the answer is shown";
    Cancel::Finish();
    // The test expects Acknowledge to return true after Finish, once the read has been cancelled.
    EXPECT_TRUE(Cancel::Acknowledge());
}

}  // namespace
