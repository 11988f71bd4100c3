/*
 * Tests the lists that nearCommand::Everything prints for info and airport with --near or --route.
 * Airports and weather stations come from the loaded station list, while navaids and fixes are
 * asked of the weather service for each query box; answerBox routes those requests on the fake
 * services to the KTRI fixture files. list parses a line, passes the kind "airport" only for the
 * airport command and an empty kind for info, and returns the captured lines unwrapped. Cases
 * cover the layout and counts of each kind, the airport list asking nothing of the service,
 * refusals, failed and unreadable answers, routes listing each station once, and extreme navaid
 * values.
 */
#include <gtest/gtest.h>

#include "command/CommandParser.h"
#include "fakes/FakeServices.h"
#include "geo/AreaFilter.h"
#include "geo/GeoTools.h"
#include "net/WebData.h"
#include "geo/RouteStore.h"
#include "stations/StationTestSupport.h"
#include "stations/nearCommand.h"
#include "stations/airportdataCommand.h"
#include "support/ExtremeValues.h"

using FakeServices::Reply;
using Lines = std::vector<std::string>;

namespace {

std::string fixture(const std::string& name) {
    // The fixture files lie under fixtures/stations in the tests folder that QUILLWING_TESTS_DIR
    // names.
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/stations/" + name);
}

std::string address(const std::string& product, const std::string& box) {
    // The address of one navaid or fix request for a box, in the form the fake services are routed
    // by.
    return "https://aviationweather.gov/api/data/" + product + "?format=json&bbox=" + box;
}

class NearList : public StationTest::LoadedListTest {
protected:
    // Answers the navaid and fix requests of a box with the KTRI fixtures.
    void answerBox(const std::string& box, const std::string& navaids = fixture("navaid_near_KTRI.json"),
                   const std::string& fixes = fixture("fix_near_KTRI.json")) {
        services.Route(address("navaid", box), {Reply(200, navaids)});
        services.Route(address("fix", box), {Reply(200, fixes)});
    }

    static Lines list(const std::string& line) {
        ParsedCommand command = CommandParser::Parse(line);
        EXPECT_TRUE(command.Errors.empty()) << line;
        // info passes an empty kind.
        std::string kind = command.Name == "airport" ? "airport" : "";
        return StationTest::Unwrapped(StationTest::LinesOf(ShellTest::Printed([&] { nearCommand::Everything(command, kind); })));
    }

    static void saveRoute(const std::string& name, const std::string& waypoints) {
        // EnsureTable must succeed so the Routes table exists before the insert.
        ASSERT_TRUE(RouteStore::EnsureTable());
        Sqlite::Statement insert(AppDatabase::Connection(), "INSERT INTO Routes(name, waypoints) VALUES(?, ?)");
        insert.BindAll(name, waypoints).Run();
    }

    // The query boxes of the route, as the list will ask for them.
    static std::vector<std::string> routeBoxes(const std::string& line) {
        // Prepare prints as it reads the line; Printed captures and drops that, and only the area
        // it fills is kept.
        AreaFilter::Area area;
        ShellTest::Printed([&] { AreaFilter::Prepare(CommandParser::Parse(line), 25.0, false, area); });
        return AreaFilter::QueryBoxes(area);
    }
};

}  // namespace

TEST_F(NearList, ListsTheFourKindsNearestFirstWithTheirCounts) {
    // The box for 30 NM around the position of KTRI, 36.48,-82.399, to match -r 30 below.
    answerBox(GeoTools::BoundingBox(36.48, -82.399, 30));
    // Fixes are cut to the nearest 10 of 13 while the other kinds are shown whole; the totals line
    // still counts them all, 4 + 1 + 2 + 13 = 20.
    Lines expected = {
        "",
        "AIRPORTS (4)",
        "ID    NAME                              REPORTS     POSITION            FROM CENTER",
        "KTRI  Bristol/Tri-Cities Arpt           METAR, TAF  36.4800N 082.3990W  0.0 nm N",
        "K0A9  Elizabethton Muni                 METAR       36.3710N 082.1770W  12.6 nm ESE",
        "KVJI  Abingdon/Virginia Highlands Arpt  METAR       36.6870N 082.0370W  21.4 nm NE",
        "KRVN  Rogersville/Hawkins Cnty          -           36.4570N 082.8850W  23.5 nm W",
        "",
        "WEATHER STATIONS (1)",
        "ID     NAME                 REPORTS  POSITION            FROM CENTER",
        "TNGRE  Greeneville Mesonet  METAR    36.3000N 082.9000W  26.5 nm WSW",
        "",
        "NAVAIDS (2)",
        "ID   NAME              TYPE     FREQ  EL(ft)  VAR  POSITION            FROM CENTER",
        "EZT  Elizabethton      NDB       341       0  06W  36.3694N 082.1704W  12.9 nm ESE",
        "HMV  Holston Mountain  VORTAC  114.6   4,280  05W  36.4373N 082.1297W  13.3 nm E",
        "",
        "FIXES (10 of 13)",
        "FIX    TYPE  POSITION            FROM CENTER",
        "GEGEC  I     36.5157N 082.3617W  2.8 nm NE",
        "BLAKK  I     36.4681N 082.3154W  4.1 nm E",
        "CUDPE  I     36.3767N 082.3764W  6.3 nm S",
        "DOKKY  I     36.3817N 082.5014W  7.7 nm SW",
        "ELIZA  R     36.5065N 082.5867W  9.2 nm W",
        "FONZY  I     36.6444N 082.5173W  11.4 nm NNW",
        "GATTR  I     36.7036N 082.3243W  13.9 nm NNE",
        "HOLTS  I     36.6063N 082.1259W  15.2 nm ENE",
        "IRVIN  I     36.2891N 082.1172W  17.8 nm SE",
        "JONNY  I     36.1747N 082.5366W  19.5 nm SSW",
        "",
        "20 found within 30 NM of KTRI: 4 airports, 1 weather stations, 2 navaids, 13 fixes.",
        "Showing the nearest 10 fixes. Use --limit to show more of them; every airport, weather station and navaid "
        "is always shown.",
    };
    EXPECT_EQ(list("info --near ktri -r 30"), expected);

    // A limit of 100 is above 13, so the header shows every fix with no "of".
    Lines all = list("info --near KTRI -r 30 --limit 100");
    EXPECT_NE(std::find(all.begin(), all.end(), "FIXES (13)"), all.end());
    EXPECT_EQ(all.back(), "20 found within 30 NM of KTRI: 4 airports, 1 weather stations, 2 navaids, 13 fixes.");
}

TEST_F(NearList, AirportListAsksForNoNavaidsOrFixes) {
    // The airport list has only the airports section and its own count line.
    Lines lines = list("airport --near KTRI -r 25");
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[1], "AIRPORTS (4)");
    EXPECT_EQ(lines.back(), "4 airports found within 25 NM of KTRI.");
    EXPECT_EQ(list("airport --near K0A9 -r 2.5").back(), "1 airport found within 2.5 NM of K0A9.");
    // 1,000 NM reaches 14 airports.
    EXPECT_EQ(list("airport --near KTRI -r 1000").back(), "14 airports found within 1,000 NM of KTRI.");
    EXPECT_EQ(list("airport --near 0,0 -r 5"), Lines{"No airports found within 5 NM of 0,0."});
    // No airport line made any request.
    EXPECT_EQ(services.Requests().size(), 0u);
}

TEST_F(NearList, NothingInRangeGivesOneLine) {
    // An empty array of navaids and an empty body for fixes are both expected to give nothing
    // found.
    answerBox(GeoTools::BoundingBox(0, 0, 5), "[]", "");
    EXPECT_EQ(list("info --near 0,0 -r 5"), Lines{"Nothing found within 5 NM of 0,0."});
}

TEST_F(NearList, RefusesWhatAListCannotDo) {
    struct Case { const char* line; Lines output; };
    // Each refusal ends the run with one line, before any navaid or fix is asked for.
    const Case cases[] = {
        {"info KTRI --near KAVL", {"Use --near or --route by itself, without identifiers. See 'man info'."}},
        {"airport --near KTRI --json",
         {"--near and --route give a list; the other options of info (--json and the chart options) are for looking "
          "up identifiers. See 'man airport'."}},
        {"info --near KTRI --route home", {"Use only one of --near and --route. See 'man info'."}},
        {"info KTRI --near KTRI --route home", {"Use --near or --route by itself, without identifiers. See 'man info'."}},
        {"info --near KTRI --limit 0", {"Option --limit must be greater than zero, but '0' was given."}},
        {"info --near NOWHERE", {"Could not locate 'NOWHERE'."}},
    };
    for (const Case& c : cases) EXPECT_EQ(list(c.line), c.output) << c.line;
    // Only the look-up of the unknown place reached the service; no navaid or fix was asked for.
    for (const FakeServices::Received& request : services.Requests())
        EXPECT_EQ(request.Target.find("/api/data/navaid"), std::string::npos) << request.Target;
    // The same check for fix requests.
    for (const FakeServices::Received& request : services.Requests())
        EXPECT_EQ(request.Target.find("/api/data/fix"), std::string::npos) << request.Target;
}

TEST_F(NearList, AFailedRequestNearAPlaceShowsOnlyTheFailure) {
    // The line gives no -r; the box is built for 25 NM, the radius the list is then expected to
    // use.
    std::string box = GeoTools::BoundingBox(36.48, -82.399, 25);
    services.Route(address("navaid", box), {Reply(404, "Not found")});
    Lines lines = list("info --near KTRI");
    // The error line and the closing note.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "No information was obtained, so this says nothing about actual conditions.");
    // Once the navaid request has failed, the fix request is never made.
    EXPECT_EQ(services.CountOf(address("fix", box)), 0);
}

TEST_F(NearList, AlongARouteEachStationIsListedOnce) {
    saveRoute("home", "KTRI K0A9 KVJI");
    // A route of three airports with a 5 NM radius needs two query boxes, each answered with the
    // KTRI fixtures.
    std::vector<std::string> boxes = routeBoxes("info --route home -r 5");
    ASSERT_EQ(boxes.size(), 2u);
    for (const std::string& box : boxes) answerBox(box);
    Lines lines = list("info --route HOME -r 5");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "AIRPORTS (3)");
    // Along a route, distances are measured from the route, so the header ends in FROM ROUTE.
    EXPECT_EQ(lines[2].substr(lines[2].size() - 10), "FROM ROUTE");
    // K0A9 ends the first leg and starts the second, so it lies in both boxes, yet it must be
    // listed once.
    int k0a9 = 0;
    for (const std::string& line : lines)
        if (line.rfind("K0A9", 0) == 0) ++k0a9;
    EXPECT_EQ(k0a9, 1);
    // KTRI lies on the first leg, 0.0 NM from it.
    EXPECT_NE(lines[3].find("0.0 NM from leg 1 (KTRI > K0A9)"), std::string::npos) << lines[3];
    // The route was saved as home and typed as HOME; the summary names it as typed.
    EXPECT_NE(lines.back().find(" found within 5 NM of route HOME: 3 airports, 0 weather stations, "), std::string::npos)
        << lines.back();
}

TEST_F(NearList, AFailedOrUnreadableRequestAlongARouteEndsTheList) {
    // Counting the navaids of a request that failed as none would say that none lies there.
    saveRoute("home", "KTRI K0A9");
    // A route of two waypoints needs only one box.
    std::vector<std::string> boxes = routeBoxes("info --route home -r 5");
    ASSERT_EQ(boxes.size(), 1u);
    struct Case { FakeServices::Answer navaids; const char* said; };
    // A 404 answer, and an HTML page where JSON is expected.
    const Case cases[] = {
        {Reply(404, "Not found"), "The weather service returned an error (HTTP 404): Not found."},
        {Reply(200, "<html><body>Sign in to the network</body></html>"),
         "The weather service sent an answer that could not be read."},
    };
    for (const Case& c : cases) {
        // The cache and connection state are reset for each case, so the answer of the earlier
        // case is not reused.
        WebData::ClearCache();
        WebData::ResetConnectionState();
        services.Route(address("navaid", boxes[0]), {c.navaids});
        // The fix request gets an empty list, so only the navaid answer decides the case.
        services.Route(address("fix", boxes[0]), {Reply(200, "[]")});
        // Each case prints the service's complaint and the closing note, and no table.
        EXPECT_EQ(list("info --route home -r 5"),
                  (Lines{c.said, "No information was obtained, so this says nothing about actual conditions."}));
    }
}

TEST_F(NearList, NavaidNumbersNoNavaidHasAreLeftOut) {
    const std::string box = GeoTools::BoundingBox(36.48, -82.399, 30);
    // The four members and HMV's values as written in the fixture; each pair is found as "member":
    // value and its value replaced.
    const std::pair<std::string, std::string> members[] = {
        {"lat", "36.4373"}, {"lon", "-82.1297"}, {"elev", "1304.6"}, {"freq", "114.6"}};
    for (const auto& [member, sentByHmv] : members)
        for (const std::string& value : ExtremeValues::Texts) {
            const std::string sent = ExtremeValues::AsJson(value);
            // Cleared so each changed fixture is requested anew rather than an earlier answer
            // reused.
            WebData::ClearCache();
            answerBox(box, Strings::ReplaceAll(fixture("navaid_near_KTRI.json"), "\"" + member + "\": " + sentByHmv,
                                               "\"" + member + "\": " + sent));
            // 30 NM reaches HMV at 13.3 nm when its position is left as written.
            const Lines output = list("info --near KTRI -r 30");
            const std::string text = Strings::Join(output, "\n");
            EXPECT_EQ(ExtremeValues::AbsurdLine(text), "") << member << " " << value;
            // None of these values places HMV within 30 NM; an elevation or frequency never hides it.
            const bool placed = member != "lat" && member != "lon";
            // Only a changed latitude or longitude may drop HMV from the list.
            EXPECT_EQ(text.find("HMV") != std::string::npos, placed) << member << " " << value << "\n" << text;
        }
}
