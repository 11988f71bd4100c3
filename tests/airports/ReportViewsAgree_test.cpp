// Every view of a report tells one category and one ceiling, whichever of the
// service's two answer shapes (XML for the decoded view and its table, JSON
// for the summary and info's latest METAR) it came in. It lives beside info,
// the highest of the views it reads.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "airports/infoCommandParts.h"
#include "common/Strings.h"
#include "metar/MetarTestSupport.h"
#include "metar/metarCommandParts.h"
#include "net/JsonUtil.h"
#include "net/NetTest.h"
#include "prefs/PrefsHome.h"
#include "support/ProgramRun.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

// 2026-11-09 14:53Z, when every report of the table was made (their time groups moved to that day).
constexpr long long observed = 1794235980;

// A report in both shapes: the fields beside the raw text and the time, as
// each shape writes them, and what every view must show of it.
struct Report {
    const char* station;
    const char* raw;
    std::string xml, json;
    // "" for none; the ceiling as the summary writes it.
    const char* category;
    const char* ceiling;
};

std::string sky(const char* cover, const char* base = nullptr) {
    std::string element = std::string("<sky_condition sky_cover=\"") + cover + "\"";
    if (base != nullptr) element += std::string(" cloud_base_ft_agl=\"") + base + "\"";
    return element + " />";
}

std::string visibility(const char* miles) {
    return std::string("<visibility_statute_mi>") + miles + "</visibility_statute_mi>";
}

std::string category(const char* sent) { return std::string("<flight_category>") + sent + "</flight_category>"; }

// The real texts: clear skies as the JSON writes them (a cover, no layers),
// layers, and half reports, with and without the service's category.
const Report reports[] = {
    {"KTRI", "KTRI 091453Z 00000KT 10SM CLR 11/04 A3020 RMK AO2 SLP221 T01110039 51014",
     visibility("10+") + sky("CLR") + category("VFR"), R"("visib":"10+","cover":"CLR","clouds":[],"fltCat":"VFR")",
     "VFR", "none"},
    {"LWSK", "LWSK 091453Z 03005KT CAVOK 03/01 Q1020 NOSIG", visibility("6+") + sky("CAVOK") + category("VFR"),
     R"("visib":"6+","cover":"CAVOK","clouds":[],"fltCat":"VFR")", "VFR", "none"},
    {"OPLA", "OPLA 091453Z 33006KT 4000 FU NSC 11/06 Q1011 NOSIG", visibility("2.49") + sky("NSC"),
     R"("visib":2.49,"cover":"NSC","clouds":[])", "IFR", "none"},
    {"KBOS", "KBOS 091453Z 27009G17KT 10SM BKN070 OVC120 11/04 A2966",
     visibility("10+") + sky("BKN", "7000") + sky("OVC", "12000") + category("VFR"),
     R"("visib":"10+","cover":"BKN","clouds":[{"cover":"BKN","base":7000},{"cover":"OVC","base":12000}],"fltCat":"VFR")",
     "VFR", "7,000 ft"},
    {"KATL", "KATL 091453Z 04017KT 8SM -RA BKN007 OVC012 13/11 A2976",
     visibility("8.0") + sky("BKN", "700") + sky("OVC", "1200"),
     R"("visib":8,"cover":"OVC","clouds":[{"cover":"BKN","base":700},{"cover":"OVC","base":1200}])", "IFR",
     "700 ft"},
    {"K38S", "K38S 091453Z AUTO 22004KT 10SM 01/00 A2967", visibility("10+"), R"("visib":"10+","clouds":[])", "",
     "not reported"},
    {"KCVO", "KCVO 091453Z AUTO 00000KT FEW038 BKN060 OVC070",
     sky("FEW", "3800") + sky("BKN", "6000") + sky("OVC", "7000"),
     R"("cover":"OVC","clouds":[{"cover":"FEW","base":3800},{"cover":"BKN","base":6000},{"cover":"OVC","base":7000}])",
     "", "6,000 ft"},
    {"KCZZ", "KCZZ 091453Z AUTO 03007KT 08/04 A3015", "", R"("clouds":[])", "", "not reported"},
    {"KVGC", "KVGC 091453Z AUTO 19009G19KT 160V220 10SM 00/M15 A2956 RMK AO2", visibility("10+") + category("VFR"),
     R"("visib":"10+","clouds":[],"fltCat":"VFR")", "VFR", "not reported"},
    // One member alone that makes LIFR settles it, whatever the missing one
    // would say: a ceiling under 500 ft without a visibility, a visibility
    // under 1 sm without a sky group.
    {"CWVH", "CWVH 091453Z AUTO 12008KT ////SM OVC002 ///// A////", sky("OVC", "200"),
     R"("cover":"OVC","clouds":[{"cover":"OVC","base":200}])", "LIFR", "200 ft"},
    {"KPAM", "SPECI KPAM 091453Z AUTO 08063G112KT M1/8SM R14/0600V1200FT +RA FG SQ M 25/25 A2724",
     visibility("0.12"), R"("visib":0.12,"clouds":[])", "LIFR", "not reported"},
    // A vertical visibility: the XML gives it in feet, the JSON in hundreds of
    // feet beside the obscured layer's own base.
    {"KCPR", "SPECI KCPR 091453Z 02008KT 1SM R03/P6000FT -SN BR VV011 M01/M02 A2980",
     visibility("1.0") + sky("OVX", "1100") + "<vert_vis_ft>1100</vert_vis_ft>" + category("IFR"),
     R"("visib":1,"vertVis":11,"cover":"OVX","clouds":[{"cover":"OVX","base":1100}],"fltCat":"IFR")", "IFR",
     "1,100 ft"},
    {"KCPR", "SPECI KCPR 091453Z 02008KT 1SM R03/P6000FT -SN BR VV011 M01/M02 A2980",
     visibility("1.0") + sky("OVX", "1100") + "<vert_vis_ft>1100</vert_vis_ft>",
     R"("visib":1,"vertVis":11,"cover":"OVX","clouds":[{"cover":"OVX","base":1100}])", "IFR", "1,100 ft"},
    // The same report with fields that disagree with its VV011 or place
    // nothing: feet where hundreds stood, hundreds where feet stood, an
    // obscured layer at 0 ft with no height beside it. Its own group decides.
    {"KCPR", "SPECI KCPR 091453Z 02008KT 1SM R03/P6000FT -SN BR VV011 M01/M02 A2980",
     visibility("1.0") + sky("OVX", "0") + "<vert_vis_ft>1100</vert_vis_ft>" + category("IFR"),
     R"("visib":1,"vertVis":1100,"cover":"OVX","clouds":[{"cover":"OVX","base":0}],"fltCat":"IFR")", "IFR",
     "1,100 ft"},
    {"KCPR", "SPECI KCPR 091453Z 02008KT 1SM R03/P6000FT -SN BR VV011 M01/M02 A2980",
     visibility("1.0") + sky("OVX", "0") + "<vert_vis_ft>11</vert_vis_ft>",
     R"("visib":1,"vertVis":1100,"cover":"OVX","clouds":[{"cover":"OVX","base":0}])", "IFR", "1,100 ft"},
    {"KCPR", "SPECI KCPR 091453Z 02008KT 1SM R03/P6000FT -SN BR VV011 M01/M02 A2980",
     visibility("1.0") + sky("OVX", "0"), R"("visib":1,"vertVis":null,"cover":"OVX","clouds":[{"cover":"OVX","base":0}])",
     "IFR", "1,100 ft"},
    // A full report with another station's NIL glued on its end.
    {"WAYY", "WAYY 091453Z 32006KT 6000 FEW010CB SCT009 24/24 Q1013 RERA NOSIG CB AT NW N METAR WAKK NIL",
     visibility("3.73") + sky("FEW", "1000") + sky("SCT", "900") + category("MVFR"),
     R"("visib":3.73,"cover":"SCT","clouds":[{"cover":"FEW","base":1000},{"cover":"SCT","base":900}],"fltCat":"MVFR")",
     "MVFR", "none"},
    {"WAYY", "WAYY 091453Z 32006KT 6000 FEW010CB SCT009 24/24 Q1013 RERA NOSIG CB AT NW N METAR WAKK NIL",
     visibility("3.73") + sky("FEW", "1000") + sky("SCT", "900"),
     R"("visib":3.73,"cover":"SCT","clouds":[{"cover":"FEW","base":1000},{"cover":"SCT","base":900}])", "MVFR",
     "none"},
};

// A VFR forecast in force when the reports were made.
const char* forecast =
    "<response><data><TAF><raw_text>TAF KXXX 091120Z 0912/1012 27006KT P6SM SKC</raw_text>"
    "<station_id>KXXX</station_id><valid_time_from>2026-11-09T12:00:00Z</valid_time_from>"
    "<valid_time_to>2026-11-10T12:00:00Z</valid_time_to><forecast><fcst_time_from>2026-11-09T12:00:00Z"
    "</fcst_time_from><fcst_time_to>2026-11-10T12:00:00Z</fcst_time_to><wind_dir_degrees>270</wind_dir_degrees>"
    "<wind_speed_kt>6</wind_speed_kt><visibility_statute_mi>6+</visibility_statute_mi>"
    "<sky_condition sky_cover=\"SKC\" /></forecast></TAF></data></response>";

metarCommand::ObservationRecord recordOf(const Report& report) {
    return MetarTest::Record(std::string("<raw_text>") + report.raw + "</raw_text><station_id>" + report.station +
                             "</station_id><observation_time>2026-11-09T14:53:00Z</observation_time>" + report.xml);
}

std::string jsonOf(const Report& report) {
    return std::string("{\"icaoId\":\"") + report.station + "\",\"rawOb\":\"" + report.raw +
           "\",\"obsTime\":" + std::to_string(observed) + "," + report.json + "}";
}

std::vector<std::string> linesOf(const std::string& printed) {
    std::vector<std::string> lines = Strings::Split(printed, '\n');
    for (std::string& line : lines)
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return lines;
}

// The words of a row, as far as blanks part them.
std::vector<std::string> wordsOf(const std::string& row) {
    std::istringstream stream(row);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// A category cell is one word; the next cell (wind, age) is never a category.
std::string categoryWord(const std::vector<std::string>& words, std::size_t position) {
    if (position >= words.size()) return "";
    for (const char* known : {"VFR", "MVFR", "IFR", "LIFR"})
        if (words[position] == known) return known;
    return "";
}

// What one view shows of a report.
struct Shown {
    std::string category, ceiling;
    bool verdict = false;
};

class ViewsAgree : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        prefs.WritePrefs("units=us\ntime=zulu\n");
    }

    // The decoded view with the forecast: its Category line, Ceiling line and verdict.
    Shown decoded(const metarCommand::ObservationRecord& record) {
        const std::string printed = Printed([&] {
            metarCommand::PrintObservation(metarCommand::CommandState{}, record, taf.Elements("TAF").at(0));
        });
        Shown shown;
        bool compared = false;
        for (const std::string& line : linesOf(printed)) {
            if (Strings::StartsWithNoCase(line, "  Category:  ")) shown.category = line.substr(13);
            if (Strings::StartsWithNoCase(line, "  Ceiling:   ")) shown.ceiling = line.substr(13, line.find(" (") - 13);
            compared = compared || Strings::StartsWithNoCase(line, "  TAF:       VFR forecast");
            shown.verdict = shown.verdict || line.find("Conditions are") != std::string::npos;
        }
        EXPECT_TRUE(compared) << "the forecast is in force at the report's time\n" << printed;
        return shown;
    }

    // The row of the hours table: its CAT and CEILING cells.
    Shown table(const metarCommand::ObservationRecord& record) {
        const std::vector<std::string> lines = linesOf(
            Printed([&] { metarCommand::PrintObservationTable(metarCommand::CommandState{}, {record, record}); }));
        const std::string& heading = lines.at(0);
        const std::string& row = lines.at(1);
        const std::size_t from = heading.find("CEILING"), to = heading.find("TEMP / DEW C");
        // The table marks a vertical visibility ("VV 1,100 ft"); its height is the ceiling.
        std::string ceiling = Strings::Trim(row.substr(from, to - from));
        if (Strings::StartsWithNoCase(ceiling, "VV ")) ceiling.erase(0, 3);
        return {categoryWord(wordsOf(row), 2), ceiling};
    }

    // The rows of the summary by station: CAT and the right-aligned CEILING cell.
    std::map<std::string, Shown> summary(const std::vector<std::string>& stations, const std::string& body) {
        services.Route("https://aviationweather.gov/api/data/metar?format=json&ids=" + Strings::Join(stations, ","),
                       {FakeServices::Reply(200, body)});
        const std::vector<std::string> lines = linesOf(Printed([&] { metarCommand::PrintSummary(stations); }));
        const std::string& heading = lines.at(0);
        const std::size_t from = heading.find("VIS") + 3, to = heading.find("CEILING") + 7;
        std::map<std::string, Shown> rows;
        for (std::size_t i = 1; i <= stations.size(); ++i) {
            const std::string& row = lines.at(i);
            rows[wordsOf(row).at(0)] = {categoryWord(wordsOf(row), 1), Strings::Trim(row.substr(from, to - from))};
        }
        return rows;
    }

    // The category of info's "Latest METAR" line for the report ("" for "flight category unknown").
    std::string latest(const Report& report) {
        services.Route(std::string("https://aviationweather.gov/api/data/metar?format=json&hours=3&ids=") +
                           report.station,
                       {FakeServices::Reply(200, "[" + jsonOf(report) + "]")});
        infoCommand::CommandState run;
        run.topics = {"metar"};
        const nlohmann::json station = {{"icaoId", report.station}, {"siteType", {"METAR"}}};
        const std::string printed = Printed([&] { infoCommand::PrintReports(run, report.station, &station); });
        const std::string label = "  Latest METAR: ";
        for (const std::string& line : linesOf(printed))
            if (Strings::StartsWithNoCase(line, label)) {
                const std::string word = line.substr(label.size(), line.find(',') - label.size());
                return word == "flight category unknown" ? "" : word;
            }
        return "no line: " + printed;
    }

    // What a command made of a METAR answer of KTRI, by the lines it printed.
    enum class Outcome { Shown, NoReport, Failure, Unclear };
    // The one outcome whose lines (any of them) were printed; Unclear for none or several.
    static Outcome outcomeOf(const std::string& printed, const std::vector<std::string> (&lines)[3]) {
        Outcome found = Outcome::Unclear;
        for (int k = 0; k < 3; ++k)
            for (const std::string& line : lines[k])
                if (printed.find(line) != std::string::npos) {
                    if (found != Outcome::Unclear && found != static_cast<Outcome>(k)) return Outcome::Unclear;
                    found = static_cast<Outcome>(k);
                }
        return found;
    }
    void answer(const std::string& path, const std::string& body, int status) {
        ResetWebAccess();
        services.Route("https://aviationweather.gov/api/data/" + path, {FakeServices::Reply(status, body)});
    }
    Outcome infoOutcome(const std::string& body, int status) {
        answer("metar?format=json&hours=3&ids=KTRI", body, status);
        infoCommand::CommandState run;
        run.topics = {"metar"};
        const nlohmann::json station = {{"icaoId", "KTRI"}, {"siteType", {"METAR"}}};
        return outcomeOf(Printed([&] { infoCommand::PrintReports(run, "KTRI", &station); }),
                         {{"  Latest METAR: VFR, observed 47 min ago\n"},
                          {"  No METAR has been reported by KTRI in the last 3 hours.\n"},
                          {failure}});
    }
    Outcome summaryOutcome(const std::string& body, int status) {
        answer("metar?format=json&ids=KTRI", body, status);
        return outcomeOf(Printed([&] { metarCommand::PrintSummary({"KTRI"}); }),
                         {{"47 min  Calm"}, {"no report", "No reports were found for those stations.\n"}, {failure}});
    }
    Outcome runwayOutcome(const std::string& body, int status) {
        answer("metar?format=json&ids=KTRI", body, status);
        const nlohmann::json airport = {{"icaoId", "KTRI"}, {"runways", nlohmann::json::array()}};
        return outcomeOf(Printed([&] { infoCommand::PrintRunwayOnly(infoCommand::CommandState{}, airport); }),
                         {{"  Runway winds (KTRI METAR, 47 min ago: Calm):\n"},
                          {"  Runway winds: there is no current wind report for KTRI.\n"},
                          {failure}});
    }
    static constexpr const char* failure = "No information was obtained, so this says nothing about actual conditions.\n";

    PrefsHome prefs;
    DecodeTest::NowScope now{2026, 11, 9, 15, 40};
    MetarTest::Reports taf{forecast};
};

// Every command that shows a station's latest report reads its answer one
// way: the reports are the objects of the list that carry their observation
// time, in order, other values passed over; the station's own report is
// shown, never another's; a list of none is no report; anything else is a
// failure, said so.
TEST_F(ViewsAgree, OneReadingOfTheAnswerInEveryCommand) {
    const nlohmann::json answer = JsonUtil::Parse(ProgramRun::ReadFile(
        std::string(QUILLWING_TESTS_DIR) +
        "/fixtures/services/aviationweather.gov/api/data/metar?format=json&ids=KTRI,KATL,KBOS"));
    const std::string ktri = answer.at(0).dump(), katl = answer.at(1).dump();
    // The real report of KTRI with its time taken out, or set to null, to no
    // text, to a word, to a time no clock gives (the year 318857).
    nlohmann::json record = answer.at(0);
    record.erase("obsTime");
    const std::string untimed = record.dump();
    const auto timed = [&](const nlohmann::json& time) {
        record["obsTime"] = time;
        return record.dump();
    };
    const std::string nullTime = timed(nullptr), blankTime = timed(""), wordTime = timed("soon"),
                      farTime = timed(1e13);
    struct Case { std::string body; int status; Outcome outcome; };
    const Case cases[] = {
        {"[" + ktri + "]", 200, Outcome::Shown},
        {"[[]," + ktri + "]", 200, Outcome::Shown},
        {"[null," + ktri + "]", 200, Outcome::Shown},
        {"[" + ktri + ",\"x\"]", 200, Outcome::Shown},
        // A record without its observation time is no report, whatever else it holds.
        {"[{}," + ktri + "]", 200, Outcome::Shown},
        {R"([{"icaoId":"KTRI"},)" + ktri + "]", 200, Outcome::Shown},
        {"[" + untimed + "," + ktri + "]", 200, Outcome::Shown},
        {"[" + nullTime + "," + ktri + "]", 200, Outcome::Shown},
        {"[" + blankTime + "," + ktri + "]", 200, Outcome::Shown},
        {"[" + wordTime + "," + ktri + "]", 200, Outcome::Shown},
        {"[" + farTime + "," + ktri + "]", 200, Outcome::Shown},
        // Another station's report placed first is not KTRI's.
        {"[" + katl + "," + ktri + "]", 200, Outcome::Shown},
        {"[" + katl + "]", 200, Outcome::NoReport},
        {"[]", 200, Outcome::NoReport},
        {"", 200, Outcome::NoReport},
        {ktri, 200, Outcome::Failure},
        {R"(["x",1])", 200, Outcome::Failure},
        {"[null]", 200, Outcome::Failure},
        {"[{}]", 200, Outcome::Failure},
        {R"([{"icaoId":"KTRI"}])", 200, Outcome::Failure},
        {"[" + untimed + "," + nullTime + "," + wordTime + "]", 200, Outcome::Failure},
        {"[" + ktri, 200, Outcome::Failure},
        {"busy", 500, Outcome::Failure},
    };
    const char* outcomes[] = {"shown", "no report", "failure", "no one outcome"};
    for (const Case& c : cases) {
        const Outcome shown[] = {infoOutcome(c.body, c.status), summaryOutcome(c.body, c.status),
                                 runwayOutcome(c.body, c.status)};
        const char* names[] = {"info's latest METAR", "metar --summary", "the runway winds"};
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_STREQ(outcomes[static_cast<int>(shown[k])], outcomes[static_cast<int>(c.outcome)])
                << names[k] << " of " << c.status << " '" << c.body << "'";
    }
}

TEST_F(ViewsAgree, OneCategoryAndOneCeilingInEveryViewOfBothShapes) {
    for (const Report& report : reports) {
        const metarCommand::ObservationRecord record = recordOf(report);
        // Each report is its own answer: a station comes twice, with and without the service's category.
        const Shown views[] = {decoded(record), table(record),
                               summary({report.station}, "[" + jsonOf(report) + "]").at(report.station)};
        const char* names[] = {"metar -d", "hours table", "summary"};
        for (std::size_t v = 0; v < 3; ++v) {
            EXPECT_EQ(views[v].category, report.category) << report.station << " in the " << names[v];
            EXPECT_EQ(views[v].ceiling, report.ceiling) << report.station << " in the " << names[v];
        }
        EXPECT_EQ(latest(report), report.category) << report.station << " in info's latest METAR";
        // Only a report with a category is judged against the forecast.
        EXPECT_EQ(views[0].verdict, *report.category != '\0') << report.station;
    }
}

}  // namespace
