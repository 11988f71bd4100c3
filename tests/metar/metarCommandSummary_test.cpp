/*
 * Tests the summary view, which prints one table row per station from the weather service's JSON
 * answer. Each test routes a fake reply for the address built from the stations, then runs
 * metarCommand::PrintSummary under a fixed clock and non-metric units. It compares the captured
 * text either whole, with colours, or as plain trimmed lines. The cases cover how single fields
 * become cells and which records count as reports. They also cover the age colour threshold, wind
 * colours, stations missing from the answer, the limit on JSON values held, unreadable answers,
 * HTTP failures and how the station list is encoded into one request.
 */
#include <gtest/gtest.h>

#include "common/Strings.h"
#include "metar/MetarTestSupport.h"
#include "metar/metarCommandParts.h"
#include "net/JsonUtil.h"
#include "net/NetTest.h"
#include "wxdecode/DecodeTestSupport.h"

using DecodeTest::Paint;

namespace {

// Prefix of the summary request; summaryOf appends the stations joined by commas, so each route
// matches exactly the list passed to PrintSummary.
const std::string summaryAddress = "https://aviationweather.gov/api/data/metar?format=json&ids=";

// 2026-11-09 15:40Z, the test's present, the day of the report fixtures.
constexpr long long now = 1794238800;

// Builds one JSON record for a station, adding the extra members after a comma only when there are
// any, so report("KXYZ", "") yields an object holding just icaoId.
std::string report(const std::string& station, const std::string& members) {
    return "{\"icaoId\":\"" + station + "\"" + (members.empty() ? "" : "," + members) + "}";
}

// Fixture that pins the present time and the unit choice for every test, so AGE cells and unit
// labels in the expected rows stay fixed.
class Summary : public NetTest {
protected:
    // The summary of the stations answered with the body, colours kept.
    std::string summaryOf(const std::vector<std::string>& stations, const std::string& body) {
        // Clearing the cache makes each call fetch the body routed below instead of reusing an
        // answer from an earlier case in the same loop.
        WebData::ClearCache();
        // Each summary is a command line of its own, which says its own failures.
        WebData::ResetConnectionState();
        // A single 200 reply is routed for exactly the address PrintSummary builds from these
        // stations.
        services.Route(summaryAddress + Strings::Join(stations, ","), {FakeServices::Reply(200, body)});
        // Passing true keeps colour codes in the capture, which the age and wind colour tests
        // search for; plainLines strips them again when they are not wanted.
        return Printed([&] { metarCommand::PrintSummary(stations); }, true);
    }

    // The lines without colours and without the blanks that pad empty cells at their ends.
    std::vector<std::string> plainLines(const std::string& printed) {
        // Colours are stripped before trimming, so a trailing colour code cannot hide the blanks
        // removed next.
        std::vector<std::string> lines = Strings::Split(ConsoleOut::StripColors(printed), '\n');
        for (std::string& line : lines)
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Output ends with a newline, so splitting leaves one empty last piece; dropping it lets
        // the line count equal the printed lines.
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

    // Every AGE cell is measured from this clock: a record with obsTime now - 600 shows as 10 min.
    DecodeTest::NowScope clock{static_cast<double>(now)};
    // false selects non-metric units, giving sm, ft and inch altimeter cells in the expected rows.
    DecodeTest::UnitsScope units{false};
};

// Nothing is routed here, so the answer comes from what NetTest serves for these stations; the
// rows must keep the order the stations were typed in, which is not alphabetical.
TEST_F(Summary, ThreeStationsInTheOrderAskedFromTheFixture) {
    std::string printed = Printed([] { metarCommand::PrintSummary({"KTRI", "KATL", "KBOS"}); });
    EXPECT_EQ(printed,
              "STATION  CAT     AGE  WIND                VIS   CEILING  TEMP / DEW C    ALT\n"
              "KTRI     VFR  47 min  Calm             10+ sm      none    11.1 / 3.9  30.20\n"
              "KATL     VFR  48 min  310 deg 6 kt     10+ sm      none    14.4 / 2.8  30.17\n"
              "KBOS     VFR  46 min  270 deg 9G17 kt  10+ sm  7,000 ft    11.1 / 3.9  29.66\n"
              "3 stations.\n");
}

TEST_F(Summary, CellsOfOneRow) {
    // One record's members and the cell texts expected in its row; an empty text means that column
    // is not checked.
    struct Case {
        const char* name;
        std::string members;
        std::vector<std::string> cells;  // AGE, WIND, VIS, CEILING, TEMP / DEW C, ALT, without colours
    };
    // Every case except the age one is observed ten minutes before now, so AGE reads 10 min.
    const std::string at = "\"obsTime\":" + std::to_string(now - 600);
    // Worked examples: an altimeter of 1022.6 hectopascals shows as 30.20 inches; a vertical
    // visibility of 12 beside an OVX layer without a base shows as 1,200 ft; a base of 0 gives 0
    // ft while a list-valued vertVis is ignored.
    const Case cases[] = {
        {"variable wind", at + ",\"wdir\":\"VRB\",\"wspd\":5", {"10 min", "VRB 5 kt", "", "not reported", "", ""}},
        {"no speed, no wind cell", at + ",\"wdir\":270", {"10 min", "", "", "not reported", "", ""}},
        {"temperature without dew point", at + ",\"temp\":-0.04", {"10 min", "", "", "not reported", "0.0", ""}},
        {"dew point without temperature", at + ",\"dewp\":3.9", {"10 min", "", "", "not reported", "", ""}},
        {"few and scattered are no ceiling",
         at + ",\"clouds\":[{\"cover\":\"FEW\",\"base\":2000},{\"cover\":\"SCT\",\"base\":3000}]",
         {"10 min", "", "", "none", "", ""}},
        {"broken layer", at + ",\"clouds\":[{\"cover\":\"BKN\",\"base\":7000}],\"visib\":\"1.5\"",
         {"10 min", "", "1.5 sm", "7,000 ft", "", ""}},
        {"clouds that are no list", at + ",\"clouds\":\"BKN070\"", {"10 min", "", "", "not reported", "", ""}},
        {"altimeter in hectopascals", at + ",\"altim\":1022.6", {"10 min", "", "", "not reported", "", "30.20"}},
        {"exactly 90 minutes old", "\"obsTime\":" + std::to_string(now - 5400), {"1 h 30 min", "", "", "not reported", "", ""}},
        // The older answers send a variable wind as direction 0.
        {"variable wind as direction 0", at + ",\"wdir\":0,\"wspd\":2", {"10 min", "VRB 2 kt", "", "not reported", "", ""}},
        // Winds sent as text are read as the numbers they are.
        {"calm sent as -0", at + ",\"wdir\":\"-0\",\"wspd\":\"-0\"", {"10 min", "Calm", "", "not reported", "", ""}},
        {"figures with leading zeros", at + ",\"wdir\":\"007\",\"wspd\":\"007\",\"wgst\":\"017\"",
         {"10 min", "7 deg 7G17 kt", "", "not reported", "", ""}},
        {"figures with a plus sign", at + ",\"wdir\":\"+5\",\"wspd\":\"+5\"", {"10 min", "5 deg 5 kt", "", "not reported", "", ""}},
        // A vertical visibility comes in hundreds of feet beside the obscured layer's own base (VV012).
        {"the obscured layer keeps its base",
         at + ",\"vertVis\":12,\"clouds\":[{\"cover\":\"OVX\",\"base\":1200}]", {"10 min", "", "", "1,200 ft", "", ""}},
        {"vertical visibility in hundreds where the layer has no base",
         at + ",\"vertVis\":12,\"clouds\":[{\"cover\":\"OVX\",\"base\":null}]", {"10 min", "", "", "1,200 ft", "", ""}},
        {"unreadable vertical visibility is missing",
         at + ",\"vertVis\":\"x\",\"clouds\":[{\"cover\":\"OVX\",\"base\":null}]", {"10 min", "", "", "none", "", ""}},
        {"vertical visibility as a list is missing",
         at + ",\"vertVis\":[12],\"clouds\":[{\"cover\":\"OVX\",\"base\":0}]", {"10 min", "", "", "0 ft", "", ""}},
    };
    for (const Case& c : cases) {
        // Each case is answered alone, as a one-record array for KXYZ.
        std::string printed = summaryOf({"KXYZ"}, "[" + report("KXYZ", c.members) + "]");
        std::vector<std::string> lines = plainLines(printed);
        // ASSERT ends the whole test on a wrong line count, because the checks below index the
        // header, the row and the count line.
        ASSERT_EQ(lines.size(), 3u) << c.name << "\n" << printed;
        EXPECT_EQ(lines[2], "1 station.") << c.name;
        EXPECT_TRUE(Strings::StartsWithNoCase(lines[1], "KXYZ")) << c.name;
        const char* columns[] = {"AGE", "WIND", "VIS", "CEILING", "TEMP / DEW C", "ALT"};
        for (std::size_t k = 0; k < c.cells.size(); ++k) {
            // Cells are found as substrings anywhere in the row, not by column position; empty
            // expectations are skipped.
            if (!c.cells[k].empty()) {
                EXPECT_NE(lines[1].find(c.cells[k]), std::string::npos) << c.name << ": " << columns[k] << "\n" << lines[1];
            }
        }
        // An empty WIND expectation is checked the other way round: no kt may appear in the row,
        // so a direction without a speed must not print as a wind.
        if (c.cells[1].empty()) {
            EXPECT_EQ(lines[1].find(" kt"), std::string::npos) << c.name << ": " << lines[1];
        }
    }
}

// A record without its time is no report, never one aged from 1970: the
// station's next report is shown, and an answer of none is said to be unreadable.
TEST_F(Summary, ARecordWithoutObservationTimeIsNoReport) {
    // The untimed record comes first, so the row showing 250 deg at 4 kt proves it was skipped
    // rather than held as the station's first report.
    const std::string untimed = report("KXYZ", "\"wdir\":270,\"wspd\":8");
    const std::string timed =
        report("KXYZ", "\"obsTime\":" + std::to_string(now - 600) + ",\"wdir\":250,\"wspd\":4");
    std::vector<std::string> lines = plainLines(summaryOf({"KXYZ"}, "[" + untimed + "," + timed + "]"));
    EXPECT_EQ(lines, (std::vector<std::string>{"STATION  CAT     AGE  WIND          VIS       CEILING  TEMP / DEW C  ALT",
                                               "KXYZ          10 min  250 deg 4 kt       not reported", "1 station."}));
    // With only the untimed record the answer holds no report at all and is called unreadable, not
    // no report.
    EXPECT_EQ(plainLines(summaryOf({"KXYZ"}, "[" + untimed + "]")),
              (std::vector<std::string>{"The weather service sent an answer that could not be read.",
                                        "No information was obtained, so this says nothing about actual conditions."}));
}

TEST_F(Summary, AReportWithoutVisibilityOrSkyHasNoCategoryNorCeiling) {
    // The answers for YLEC (visibility and sky sent as slashes) and KCZZ (no such groups): no fltCat, no clouds.
    const std::string at = "\"obsTime\":" + std::to_string(now - 600);
    const std::string body =
        "[" + report("YLEC", at + ",\"rawOb\":\"YLEC 091530Z AUTO 10020G30KT //// // ////// 26/04 Q1012\","
                                  "\"wdir\":100,\"wspd\":20,\"wgst\":30,\"clouds\":[],\"temp\":26,\"dewp\":4") +
        "," + report("KCZZ", at + ",\"rawOb\":\"KCZZ 091530Z AUTO 03007KT 08/04 A3015\",\"wdir\":30,\"wspd\":7") + "]";
    // Both rows have an empty CAT and VIS and not reported under CEILING; only YLEC prints
    // temperature and dew point, with one decimal as 26.0 / 4.0.
    EXPECT_EQ(plainLines(summaryOf({"YLEC", "KCZZ"}, body)),
              (std::vector<std::string>{"STATION  CAT     AGE  WIND              VIS       CEILING  TEMP / DEW C  ALT",
                                        "YLEC          10 min  100 deg 20G30 kt       not reported    26.0 / 4.0",
                                        "KCZZ          10 min  30 deg 7 kt            not reported", "2 stations."}));
}

// Up to 5400 seconds the age prints plain, and one second more already paints it yellow; 7200
// seconds prints as 2 h without minutes.
TEST_F(Summary, AgeTurnsYellowAfterNinetyMinutes) {
    struct Case {
        long long age;
        std::string cell;
    };
    const Case cases[] = {
        {5400, "1 h 30 min"},
        {5401, Paint("1 h 30 min", DecodeTest::Yellow)},
        {7200, Paint("2 h", DecodeTest::Yellow)},
    };
    for (const Case& c : cases) {
        std::string printed = summaryOf({"KXYZ"}, "[" + report("KXYZ", "\"obsTime\":" + std::to_string(now - c.age)) + "]");
        // The search needs the station, ten blanks of empty CAT padding and the painted cell
        // together, so a wrong colour or a shifted column both fail.
        EXPECT_NE(printed.find("KXYZ" + std::string(10, ' ') + c.cell + "  "), std::string::npos) << c.age << "\n" << printed;
    }
}

// A 9 kt speed is green and its G17 gust yellow, while a steady 25 kt is red; the direction and
// the unit stay unpainted.
TEST_F(Summary, WindCellColours) {
    std::string printed =
        summaryOf({"KXYZ"}, "[" + report("KXYZ", "\"obsTime\":" + std::to_string(now) + ",\"wdir\":270,\"wspd\":9,\"wgst\":17") + "]");
    EXPECT_NE(printed.find("270 deg " + Paint("9", DecodeTest::Green) + Paint("G17", DecodeTest::Yellow) + " kt"),
              std::string::npos)
        << printed;
    printed = summaryOf({"KXYZ"}, "[" + report("KXYZ", "\"obsTime\":" + std::to_string(now) + ",\"wdir\":270,\"wspd\":25") + "]");
    EXPECT_NE(printed.find("270 deg " + Paint("25", DecodeTest::Red) + " kt"), std::string::npos) << printed;
}

// TRI is shown as KTRI and matched to the KTRI records, and katl is shown upper-cased; of KTRI's
// two records the first, VFR a minute old, is the one shown, and stations with no record get a no
// report row.
TEST_F(Summary, StationsWithoutReportAndTheKPrefix) {
    const std::string body = "[" + report("KTRI", "\"obsTime\":" + std::to_string(now - 60) + ",\"fltCat\":\"VFR\"") +
                             "," + report("KTRI", "\"obsTime\":" + std::to_string(now - 3600) + ",\"fltCat\":\"IFR\"") +
                             "]";
    std::vector<std::string> lines = plainLines(summaryOf({"TRI", "KBOS", "katl"}, body));
    const std::vector<std::string> expected = {
        "STATION  CAT        AGE  WIND  VIS       CEILING  TEMP / DEW C  ALT",
        "KTRI     VFR      1 min             not reported",
        "KBOS          no report",
        "KATL          no report",
        "3 stations.",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(Summary, OnlyTheFirstReportOfAStationAskedForIsHeld) {
    // More values than may be held at once, nearly all in later reports of one
    // station and in reports of a station not asked for.
    const std::string at = "\"obsTime\":" + std::to_string(now - 600);
    std::string body = "[" + report("KXYZ", at + ",\"fltCat\":\"IFR\"");
    // i runs from 0 to MaxValues / 3, adding that many plus one records that alternate between
    // KABC and KXYZ ahead of KTRI's record at the very end.
    for (std::size_t i = 0; i <= JsonUtil::MaxValues / 3; ++i) body += "," + report(i % 2 ? "KXYZ" : "KABC", at);
    body += "," + report("KTRI", at + ",\"fltCat\":\"VFR\"") + "]";
    // Both asked-for stations still get rows: KXYZ keeps its first, IFR report, and KTRI's record
    // after all the filler is still found.
    EXPECT_EQ(plainLines(summaryOf({"KTRI", "KXYZ"}, body)),
              (std::vector<std::string>{"STATION  CAT     AGE  WIND  VIS       CEILING  TEMP / DEW C  ALT",
                                        "KTRI     VFR  10 min             not reported",
                                        "KXYZ     IFR  10 min             not reported", "2 stations."}));
}

TEST_F(Summary, AnAnswerThatCannotBeReadIsAFailureNotNoReport) {
    // A JSON object, HTML, an array cut short after a comma and 100000 nested brackets all give
    // the same two failure lines.
    const std::string bodies[] = {
        "{\"error\":\"none\"}",
        "<html><body>Bad Gateway</body></html>",
        "[" + report("KTRI", "") + ",",  // cut short
        std::string(100000, '[') + std::string(100000, ']'),
    };
    const std::vector<std::string> failure = {
        "The weather service sent an answer that could not be read.",
        "No information was obtained, so this says nothing about actual conditions."};
    for (const std::string& body : bodies)
        EXPECT_EQ(plainLines(summaryOf({"KTRI"}, body)), failure) << body.substr(0, 40);
    // An empty array, by contrast, is a readable answer and gives the station a no report row.
    EXPECT_EQ(plainLines(summaryOf({"KTRI"}, "[]")),
              (std::vector<std::string>{"STATION  CAT        AGE  WIND  VIS  CEILING  TEMP / DEW C  ALT",
                                        "KTRI          no report", "1 station."}));
}

TEST_F(Summary, FailureAndEmptyAnswer) {
    // A 500 reply prints the service's error with its body text, then the note that nothing was
    // learned.
    services.Route(summaryAddress + "KTRI", {FakeServices::Reply(500, "Internal Server Error")});
    EXPECT_EQ(Printed([] { metarCommand::PrintSummary({"KTRI"}); }),
              "The weather service returned an error (HTTP 500): Internal Server Error.\n"
              "No information was obtained, so this says nothing about actual conditions.\n");
    // An empty 200 body is not treated as unreadable; it prints the no reports line instead.
    services.Route(summaryAddress + "KATL", {FakeServices::Reply(200, "")});
    EXPECT_EQ(Printed([] { metarCommand::PrintSummary({"KATL"}); }), "No reports were found for those stations.\n");
}

TEST_F(Summary, OneRequestWithTheStationsAsOneValue) {
    services.Route(summaryAddress + "K%26A,KTRI", {FakeServices::Reply(200, "[]")});
    Printed([] { metarCommand::PrintSummary({"K&A", "KTRI"}); });
    ASSERT_EQ(services.Requests().size(), 1u);
    // The recorded target carries no scheme and encodes both & and the comma, so K&A cannot start
    // a new query parameter and the whole list stays one ids value.
    EXPECT_EQ(services.Requests()[0].Target, "aviationweather.gov/api/data/metar?format=json&ids=K%26A%2CKTRI");
}

}  // namespace
