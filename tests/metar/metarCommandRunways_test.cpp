/*
 * Tests how runway ends are fetched from the aviation weather airport service and turned into wind
 * lines, with replies supplied by a fake service router. The RunwayWinds fixture clears the runway
 * cache, the web cache and the connection state before each fetch, so no case sees an earlier
 * answer. The tests cover parsing into ordered, deduplicated, upper-case ends, and caching for the
 * run by upper-case identifier. They also cover failures remembered only until the connection
 * state is reset, escaping of the identifier in the query, and how BestRunway and RunwayLines turn
 * a wind record and a magnetic variation into a chosen runway and text. Later tests seed
 * RunwayCache directly with '|'-joined ends, so no request is made.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "metar/MetarTestSupport.h"
#include "metar/metarCommandParts.h"
#include "net/NetTest.h"
#include "wxdecode/ReportStations.h"

namespace {

// The identifier is appended upper-cased, so routes must name the upper-case form to match what
// RunwayEnds requests.
const std::string airportAddress = "https://aviationweather.gov/api/data/airport?format=json&ids=";

// Builds a one-airport JSON list with the given runway objects inside its runways array;
// airport(runway("18/36")) gives [{"icaoId":"KXYZ","runways":[{"id":"18/36"}]}].
std::string airport(const std::string& runways) { return "[{\"icaoId\":\"KXYZ\",\"runways\":[" + runways + "]}]"; }

// One runway object holding only its id; runway("09L/27R") gives {"id":"09L/27R"}.
std::string runway(const char* id) { return std::string("{\"id\":\"") + id + "\"}"; }

class RunwayWinds : public NetTest {
protected:
    // Without clearing both caches, the first case's answer would be reused and later bodies never
    // read.
    std::vector<std::string> endsFor(const std::string& body) {
        ReportStations::RunwayCache.reset();
        WebData::ClearCache();
        // Each answer comes on a command line of its own: one that could not
        // be read is not asked for again in its line.
        WebData::ResetConnectionState();
        // A single queued reply, so each case is served its own body exactly once.
        services.Route(airportAddress + "KXYZ", {FakeServices::Reply(200, body)});
        return ReportStations::RunwayEnds("KXYZ");
    }
    // The sign-in page of a network, in the service's place.
    static std::string signInPage() {
        // Reads the whole fixture file byte for byte through istreambuf_iterator, leaving
        // whitespace untouched.
        std::ifstream in(std::string(QUILLWING_TESTS_DIR) + "/fixtures/unreadable/sign_in_page.html");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(RunwayWinds, EndsOfAnAirportInHeadingOrder) {
    using Ends = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string body;
        Ends ends;
        // Why the ends are not known: "" for an answer that was read.
        std::string failure;
    };
    // Heading order is numeric, not textual: "1" comes before "05". Ends with the same number sort
    // by suffix letter, so C, L, R. Helipads, water runways and ends outside 01–36 are dropped,
    // duplicates are merged, and malformed entries are skipped without failing the whole answer.
    const Case cases[] = {
        {"one runway", airport(runway("09L/27R")), {"09L", "27R"}, ""},
        {"plain numbers", airport(runway("18/36")), {"18", "36"}, ""},
        {"parallel runways", airport(runway("09L/27R") + "," + runway("09R/27L")), {"09L", "09R", "27L", "27R"}, ""},
        {"centre runway sorts between", airport(runway("09R/27L") + "," + runway("09C/27C") + "," + runway("09L/27R")),
         {"09C", "09L", "09R", "27C", "27L", "27R"}, ""},
        {"helipads, water and compass runways give nothing",
         airport(runway("H1") + "," + runway("18W/36W") + "," + runway("N/S") + "," + runway("00/37")), {}, ""},
        {"an end listed twice is listed once", airport(runway("04/22") + "," + runway("04/22")), {"04", "22"}, ""},
        {"ends of two airport objects",
         "[{\"runways\":[" + runway("05/23") + "]},{\"runways\":[" + runway("05/23") + "," + runway("1/19") + "]}]",
         {"1", "05", "19", "23"}, ""},
        {"malformed objects are skipped",
         "[7,{\"runways\":\"none\"},{\"runways\":[3," + runway("10/28") + ",{\"id\":null},{}]}]", {"10", "28"}, ""},
        {"an answer that is no list", "{\"error\":\"no airport\"}", {}, WebData::UnreadableText},
        {"a sign-in page", signInPage(), {}, WebData::UnreadableText},
        {"an empty answer", "", {}, ""},
        {"lower case names", airport(runway("09l/27r")), {"09L", "27R"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(endsFor(c.body), c.ends) << c.name;
        // Queried in lower case, so RunwayEndsFailure must upper-case the identifier as RunwayEnds
        // does.
        EXPECT_EQ(ReportStations::RunwayEndsFailure("kxyz"), c.failure) << c.name;
    }
}

TEST_F(RunwayWinds, AnswersAreKeptForTheRunByUpperCaseIdentifier) {
    services.Route(airportAddress + "KXYZ", {FakeServices::Reply(200, airport(runway("09/27")))});
    // A lower-case request and an upper-case one share one cache entry, so the service is asked
    // only once.
    EXPECT_EQ(ReportStations::RunwayEnds("kxyz"), (std::vector<std::string>{"09", "27"}));
    EXPECT_EQ(ReportStations::RunwayEnds("KXYZ"), (std::vector<std::string>{"09", "27"}));
    EXPECT_EQ(services.CountOf(airportAddress + "KXYZ"), 1);

    services.Route(airportAddress + "KNON", {FakeServices::Reply(200, "[]")});
    EXPECT_TRUE(ReportStations::RunwayEnds("KNON").empty());
    EXPECT_TRUE(ReportStations::RunwayEnds("KNON").empty());
    EXPECT_EQ(services.CountOf(airportAddress + "KNON"), 1);
    // An airport without runways is cached as an empty string, so it counts as known and is not
    // requested again.
    EXPECT_EQ(ReportStations::RunwayCache->at("KNON"), "");
}

// A failed look-up says nothing about the airport: the rest of the command line
// does without (one request, however many windy rows), the next line asks again.
TEST_F(RunwayWinds, FailedRequestIsRememberedForItsCommandLineOnly) {
    // Two replies queued: the first request gets the 500, and a later request would get the
    // readable answer.
    services.Route(airportAddress + "KXYZ",
                   {FakeServices::Reply(500, "Internal Server Error"), FakeServices::Reply(200, airport(runway("09/27")))});
    WebData::ResetConnectionState();
    EXPECT_TRUE(ReportStations::RunwayEnds("KXYZ").empty());
    // A failure is not written to RunwayCache; only a read answer is kept for the run.
    EXPECT_EQ(ReportStations::RunwayCache->count("KXYZ"), 0u);
    // Taken from the service rather than assumed, so only requests made after this point are
    // compared.
    const int failedRequests = services.CountOf(airportAddress + "KXYZ");
    EXPECT_TRUE(ReportStations::RunwayEnds("KXYZ").empty());
    EXPECT_TRUE(ReportStations::RunwayEnds("kxyz").empty());
    EXPECT_EQ(services.CountOf(airportAddress + "KXYZ"), failedRequests) << "not asked again on the same line";
    // The runway lines say nothing for a look-up that failed: the failure is said in their place.
    const std::string failure = "The weather service returned an error (HTTP 500): Internal Server Error.";
    EXPECT_EQ(ReportStations::RunwayEndsFailure("kxyz"), failure);
    metarCommand::CommandState run;
    run.currentStationID = "KXYZ";
    // For a failed airport, even calm wind gives no text, where a known airport gives "None
    // (calm)".
    EXPECT_EQ(metarCommand::RunwayLines(run, MetarTest::Record("<wind_speed_kt>0</wind_speed_kt>"), 0), "");
    // Starting a new command line drops the remembered failure, so the next call fetches the
    // queued 200 answer once and caches it.
    WebData::ResetConnectionState();
    EXPECT_EQ(ReportStations::RunwayEndsFailure("KXYZ"), "") << "said for its line only";
    EXPECT_EQ(ReportStations::RunwayEnds("KXYZ"), (std::vector<std::string>{"09", "27"}));
    EXPECT_EQ(services.CountOf(airportAddress + "KXYZ"), failedRequests + 1);
    EXPECT_EQ(ReportStations::RunwayEnds("KXYZ"), (std::vector<std::string>{"09", "27"}));
    EXPECT_EQ(services.CountOf(airportAddress + "KXYZ"), failedRequests + 1);
}

TEST_F(RunwayWinds, IdentifierIsOneQueryValue) {
    services.Route(airportAddress + "K%26Y", {FakeServices::Reply(200, airport(runway("09/27")))});
    // The lower-case "k&y" is upper-cased, and '&' is sent as %26, so it stays inside the ids
    // value instead of starting a new query parameter.
    EXPECT_EQ(ReportStations::RunwayEnds("k&y"), (std::vector<std::string>{"09", "27"}));
    ASSERT_EQ(services.Requests().size(), 1u);
    EXPECT_EQ(services.Requests()[0].Target, "aviationweather.gov/api/data/airport?format=json&ids=K%26Y");
}

TEST_F(RunwayWinds, BestRunwayHasTheMostHeadwind) {
    // Seeded cache entries stand for already-read answers; the check at the end confirms no
    // request was made.
    ReportStations::RunwayCache.emplace();
    (*ReportStations::RunwayCache)["KXYZ"] = "09|27";
    (*ReportStations::RunwayCache)["KONE"] = "09";
    (*ReportStations::RunwayCache)["KNONE"] = "";
    struct Case {
        const char* airport;
        std::string wind;
        double variation;
        bool chosen;
        const char* name;
        double crosswind, headwind;
    };
    // With wind 180 at 10 kt on 09|27, both ends see 0 headwind and 10 kt crosswind, and 09 is
    // chosen. Wind 265 with variation -5 becomes 270 magnetic, straight down runway 27. KONE's
    // only end, 09, is still chosen with wind from 270, with the tailwind given as headwind -8. No
    // runway is chosen for VRB, a missing direction, 0 kt, a missing speed, or an airport with no
    // ends.
    const Case cases[] = {
        {"KXYZ", "<wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>12</wind_speed_kt>", 0, true, "27", 0, 12},
        {"KXYZ", "<wind_dir_degrees>90</wind_dir_degrees><wind_speed_kt>12</wind_speed_kt>", 0, true, "09", 0, 12},
        {"KXYZ", "<wind_dir_degrees>180</wind_dir_degrees><wind_speed_kt>10</wind_speed_kt>", 0, true, "09", 10, 0},
        {"KXYZ", "<wind_dir_degrees>265</wind_dir_degrees><wind_speed_kt>10</wind_speed_kt>", -5, true, "27", 0, 10},
        {"KONE", "<wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>8</wind_speed_kt>", 0, true, "09", 0, -8},
        {"KXYZ", "<wind_dir_degrees>VRB</wind_dir_degrees><wind_speed_kt>4</wind_speed_kt>", 0, false, "", 0, 0},
        {"KXYZ", "<wind_speed_kt>4</wind_speed_kt>", 0, false, "", 0, 0},
        {"KXYZ", "<wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>0</wind_speed_kt>", 0, false, "", 0, 0},
        {"KXYZ", "<wind_dir_degrees>270</wind_dir_degrees>", 0, false, "", 0, 0},
        {"KNONE", "<wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>8</wind_speed_kt>", 0, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        metarCommand::CommandState run;
        run.currentStationID = c.airport;
        std::string name = "unset";
        double crosswind = -99, headwind = -99;
        bool chosen = metarCommand::BestRunway(run, MetarTest::Record(c.wind), c.variation, name, crosswind, headwind);
        EXPECT_EQ(chosen, c.chosen) << c.airport << " " << c.wind;
        // When nothing is chosen, name must keep its "unset" value, so BestRunway leaves its
        // outputs alone.
        if (!c.chosen) {
            EXPECT_EQ(name, "unset") << c.wind;
            continue;
        }
        EXPECT_EQ(name, c.name) << c.wind;
        EXPECT_NEAR(crosswind, c.crosswind, 1e-9) << c.wind;
        EXPECT_NEAR(headwind, c.headwind, 1e-9) << c.wind;
    }
    EXPECT_TRUE(services.Requests().empty());
}

TEST_F(RunwayWinds, LinesForEveryRunwayEnd) {
    ReportStations::RunwayCache.emplace();
    (*ReportStations::RunwayCache)["KXYZ"] = "05|23";
    (*ReportStations::RunwayCache)["KNONE"] = "";
    struct Case {
        const char* airport;
        std::string wind;
        double variation;
        const char* lines;
    };
    // Wind 230 with variation -5.27 becomes 235.27 magnetic, 5.27° off runway 23. sin gives 0.92,
    // shown as 1 kt from the right, and cos gives 9.96, shown as 10 kt. A negative variation
    // prints as "5.3 W" and zero as "0.0 E". The expected text separates lines with '|'.
    const Case cases[] = {
        {"KXYZ", "<wind_dir_degrees>230</wind_dir_degrees><wind_speed_kt>10</wind_speed_kt>", -5.27,
         "Rwy 05: 1 kt fm L, tail 10 kt|Rwy 23: 1 kt fm R, head 10 kt|(magnetic variation 5.3 W applied)"},
        {"KXYZ", "<wind_dir_degrees>230</wind_dir_degrees><wind_speed_kt>10</wind_speed_kt>", 0,
         "Rwy 05: no xwind, tail 10 kt|Rwy 23: no xwind, head 10 kt|(magnetic variation 0.0 E applied)"},
        {"KXYZ", "<wind_dir_degrees>230</wind_dir_degrees><wind_speed_kt>0</wind_speed_kt>", 0, "None (calm)"},
        {"KNONE", "<wind_dir_degrees>230</wind_dir_degrees><wind_speed_kt>0</wind_speed_kt>", 0,
         "No runway data found for KNONE."},
    };
    for (const Case& c : cases) {
        metarCommand::CommandState run;
        run.currentStationID = c.airport;
        ConsoleOut::BeginCapture(true);
        std::string lines =
            ConsoleOut::StripColors(metarCommand::RunwayLines(run, MetarTest::Record(c.wind), c.variation));
        ConsoleOut::EndCapture();
        EXPECT_EQ(lines, c.lines) << c.airport << " " << c.variation;
    }
}

}  // namespace
