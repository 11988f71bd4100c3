// The gairmet command run in-process against the fake services, with the
// station list and saved routes in a temporary database.

#include <gtest/gtest.h>

#include <filesystem>

#include "advisories/gairmetCommand.h"
#include "advisories/gairmetCommandParts.h"
#include "command/CommandParser.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "geo/AreaTestSupport.h"
#include "geo/RouteCornerCases.h"
#include "net/WebData.h"
#include "support/ExtremeValues.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

// Full address the fake services answer on. Routes add query parts such as "&hazard=ice" to it.
// The recorded request targets, compared below, start at the host and carry no scheme.
const std::string answerAddress = "https://aviationweather.gov/api/data/gairmet?format=json";

// The clock of the recorded morning, the fake services with no fixtures, an
// empty response cache and a database with a few stations and routes.
class GairmetCommand : public ::testing::Test {
protected:
    // Clearing the cache first keeps an answer cached by an earlier test from standing in for this
    // test's fixtures. The two routes are saved for every test, but their stations are not. Only
    // tests that call seedStations can locate airports or states, and StatesNeedTheStationList
    // depends on that.
    GairmetCommand() {
        WebData::ClearCache();
        db.Route("home", "KTRI KCLT KATL");
        db.Route("solo", "KTRI");
    }
    // Cleared again on the way out so a cached answer cannot reach the next test.
    ~GairmetCommand() override { WebData::ClearCache(); }

    // Six stations for tests that locate airports, routes or states. CYYZ is the one with an empty
    // state field and country CA.
    void seedStations() {
        db.Station("KTRI", 36.48, -82.41, "TN", "US", "1", "1");
        db.Station("KCLT", 35.21, -80.94, "NC", "US", "1", "1");
        db.Station("KATL", 33.63, -84.44, "GA", "US", "1", "1");
        db.Station("KDEN", 39.86, -104.67, "CO", "US", "1", "1");
        db.Station("KSEA", 47.45, -122.31, "WA", "US", "1", "1");
        db.Station("CYYZ", 43.68, -79.63, "", "CA", "1", "1");
    }

    // What the command printed, lines joined again where wrapping cut them.
    std::string run(const std::string& line) {
        // Each run is a command line of its own, which says its own failures.
        WebData::ResetConnectionState();
        // Parsing and interpreting run as for a typed command, and the fixture's database collects
        // what is printed.
        ParsedCommand cmd = CommandParser::Parse(line);
        gairmetCommand::InterpretGairmetCommand(cmd);
        return db.PrintedFlat();
    }

    // Only requests to the G-AIRMET endpoint count, kept in the order sent. Tests can then check
    // both that a refusal sent nothing and which query strings went out, in what sequence.
    std::vector<std::string> gairmetRequests() const {
        std::vector<std::string> found;
        for (const auto& request : services.Requests())
            if (request.Target.find("/api/data/gairmet") != std::string::npos) found.push_back(request.Target);
        return found;
    }

    // The fixed clock at 15:39Z keeps relative wording stable, for example the 5 h 21 min left
    // until the 21:00Z expiry that advisoryWith writes.
    DecodeTest::NowScope now{"2025-11-09T15:39:00Z"};
    AreaDatabase db;
    FakeServices::Session services{""};
};

// One icing advisory; the forecast hour and issue time as JSON texts, so any number can stand there.
std::string advisoryWith(const std::string& tag, const std::string& forecastHour, const std::string& validTime,
                         const std::string& issueTime) {
    // The values are spliced in without quotes, so a caller can also pass a quoted string such as
    // "nan", or -0, and the command meets them as the JSON reader gives them. The outline's last
    // point repeats its first, closing the polygon, and every advisory built here carries the same
    // expire time.
    return R"({"tag":")" + tag + R"(","hazard":"ICE","severity":"MOD","base":"140","top":"230","forecastHour":)" +
           forecastHour + R"(,"validTime":")" + validTime + R"(","issueTime":)" + issueTime +
           R"(,"expireTime":1762722000,"coords":[{"lat":"29.1","lon":"-104.2"},)"
           R"({"lat":"33.6","lon":"-104.2"},{"lat":"33.6","lon":"-96.7"},{"lat":"29.1","lon":"-104.2"}]})";
}

// A whole forecast hour and the one issue time that IssueTimesBeyondACenturyCountAsMissing expects
// to produce an Issued line.
std::string advisoryAt(const std::string& tag, int forecastHour, const std::string& validTime) {
    return advisoryWith(tag, std::to_string(forecastHour), validTime, "1762699500");
}

// Each refusal must print its exact message and leave the G-AIRMET endpoint untouched. So every
// option, route, state and coordinate check has to happen before any request.
TEST_F(GairmetCommand, RefusalsSendNoRequest) {
    seedStations();
    struct Case { const char* line; const char* printed; };
    const Case cases[] = {
        {"gairmet -p foo", "Invalid value 'foo' for --product. Valid values: sierra, tango, zulu."},
        {"gairmet -z rain",
         "Invalid value 'rain' for --hazard. Valid values: turb-hi, turb-lo, llws, sfc_wind, ifr, mtn_obs, ice, fzlvl."},
        {"gairmet -f 2", "Invalid value '2' for --fore. Valid values: 0, 3, 6, 9, 12."},
        {"gairmet --altitude high",
         "--altitude needs feet or a flight level, for example --altitude 9000 or --altitude FL240. See 'man gairmet'."},
        {"gairmet --altitude 70000",
         "--altitude needs feet or a flight level, for example --altitude 9000 or --altitude FL240. See 'man gairmet'."},
        {"gairmet --at 1800 -f 3 --map", "Use either --at or --fore, not both. See 'man gairmet'."},
        {"gairmet KTRI --route home", "Give either airports or --route, not both. See 'man gairmet'."},
        {"gairmet KTRI --state TN", "Give airports or a route, or --state, not both. See 'man gairmet'."},
        {"gairmet --route home -s TN", "Give airports or a route, or --state, not both. See 'man gairmet'."},
        {"gairmet --radius 10", "--radius is used together with --near. See 'man gairmet'."},
        {"gairmet --state TN --radius 10", "--radius is used together with --near. See 'man gairmet'."},
        {"gairmet --near KTRI --state TN", "Use --near without --route or --state. See 'man gairmet'."},
        {"gairmet --near KTRI --radius 0", "Option --radius must be greater than zero, but '0' was given."},
        {"gairmet --near KTRI,KATL 95,10", "Could not locate '95,10'."},
        {"gairmet KTRI 36.5,-182", "Could not locate '36.5,-182'."},
        {"gairmet --route nowhere", "Route 'nowhere' not found. Use 'route list' to see saved routes."},
        {"gairmet --state TEN", "'TEN' is not a two-letter state code, for example TN or CA."},
        {"gairmet --state ,,", "--state needs a state code, for example: gairmet --state TN"},
        {"gairmet --state tn,ZZ",
         "'ZZ' is not a state or province code of any station in the database. Use two letters, for example TN. "
         "'find --state XX' searches the stations by state."},
    };
    // The streamed line names the failing command, since every case shares the one loop.
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), c.printed) << c.line;
        EXPECT_TRUE(gairmetRequests().empty()) << c.line;
    }
}

// seedStations is not called, so the station table is empty and --state is refused before any
// request.
TEST_F(GairmetCommand, StatesNeedTheStationList) {
    EXPECT_EQ(run("gairmet --state TN"),
              "--state needs the station database, which is empty. Load it first: see 'man airportdata'.");
    EXPECT_TRUE(gairmetRequests().empty());
}

// Checks all recorded requests, not only G-AIRMET ones. --maponly prints the map link and fetches
// nothing, even with a hazard filter given.
TEST_F(GairmetCommand, MapOnlyOpensThePageAndSendsNothing) {
    EXPECT_EQ(run("gairmet --maponly -z ice"),
              "G-AIRMET map (Sierra, Tango and Zulu) (Aviation Weather Center): https://aviationweather.gov/gfa/#gairmet");
    EXPECT_TRUE(services.Requests().empty());
}

// Option values go lowercased into the query (SIERRA becomes product=sierra) after format=json,
// with product before fore in the first case. An empty array prints the no-advisories line.
TEST_F(GairmetCommand, RequestPathsCarryTheOptionsGiven) {
    services.Route(answerAddress + "&product=sierra&fore=3", {FakeServices::Reply(200, "[]")});
    services.Route(answerAddress + "&hazard=turb-hi", {FakeServices::Reply(200, "[]")});
    EXPECT_EQ(run("gairmet -p SIERRA -f 3"), "No G-AIRMETs are currently in effect.");
    EXPECT_EQ(run("gairmet --hazard TURB-HI"), "No G-AIRMETs are currently in effect.");
    EXPECT_EQ(gairmetRequests(),
              (std::vector<std::string>{"aviationweather.gov/api/data/gairmet?format=json&product=sierra&fore=3",
                                        "aviationweather.gov/api/data/gairmet?format=json&hazard=turb-hi"}));
}

// Five bodies must report a failure, never the no-advisories line: an HTML page, an object, an
// array of null, an array of a string, and an array whose only object has no hazard. An empty
// array or a body of only whitespace reads as no advisories. Each body is tried in plain, --json
// and route modes, so none of them can skip the check.
TEST_F(GairmetCommand, UnreadableAnswersAreFailures) {
    const char* const failure = "The weather service sent an answer that could not be read. No information was "
                                "obtained, so this says nothing about actual conditions.";
    struct Case { const char* body; std::string printed; };
    // A list of values of which not one is an advisory (one names its hazard) is no answer of advisories.
    seedStations();
    const Case cases[] = {
        {"<html>Service unavailable</html>", failure},
        {R"({"error":"busy"})", failure},
        {"[null]", failure},
        {R"(["error"])", failure},
        {R"([{"tag":"1W","coords":[]}])", failure},
        {"[]", "No G-AIRMETs are currently in effect."},
        {"  \n", "No G-AIRMETs are currently in effect."},
    };
    for (const auto& c : cases) {
        // Cleared per case so the previous body, cached under the same address, is not reused.
        WebData::ClearCache();
        services.Route(answerAddress, {FakeServices::Reply(200, c.body)});
        EXPECT_EQ(run("gairmet"), c.printed) << c.body;
        EXPECT_EQ(run("gairmet --json"), c.printed) << c.body;
        EXPECT_EQ(run("gairmet --route home"), c.printed) << c.body;
    }
}

TEST_F(GairmetCommand, SnapshotNearestToTheAskedTime) {
    struct Case { double hoursAhead; std::int64_t fore; };
    const Case cases[] = {{-5, 0}, {0, 0}, {1.5, 0}, {1.51, 3}, {4.5, 3}, {7.5, 6}, {9, 9}, {10.5, 9}, {10.51, 12}, {40, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(gairmetCommand::NearestForecastHour(c.hoursAhead), c.fore) << c.hoursAhead;
}

// The first request carries no fore, and its answer is the current snapshot valid at 15:00Z.
// 18:00Z is nearest the 3 h snapshot, so a second request asks for fore=3 and that advisory is the
// one printed.
TEST_F(GairmetCommand, AtTimeAsksForTheNearestSnapshot) {
    services.Route(answerAddress + "&hazard=ice",
                   {FakeServices::Reply(200, "[" + advisoryAt("3C", 0, "2025-11-09T15:00:00.000Z") + "]")});
    services.Route(answerAddress + "&hazard=ice&fore=3",
                   {FakeServices::Reply(200, "[" + advisoryAt("2C", 3, "2025-11-09T18:00:00.000Z") + "]")});
    const std::string printed = run("gairmet --at 1800 -z ice");
    EXPECT_TRUE(printed.starts_with("Valid 11-09 18:00Z (3 h forecast).  ICING 2C: Moderate")) << printed;
    EXPECT_EQ(gairmetRequests(),
              (std::vector<std::string>{"aviationweather.gov/api/data/gairmet?format=json&hazard=ice",
                                        "aviationweather.gov/api/data/gairmet?format=json&hazard=ice&fore=3"}));
    services.ClearRequests();
    // With the cache cleared, the 16:00Z run starts from the first request again. 16:00Z is
    // nearest hour 0, so that answer is kept and no second request goes out.
    WebData::ClearCache();
    EXPECT_TRUE(run("gairmet --at 16:00Z -z ice").starts_with("Valid 11-09 15:00Z (current).  ICING 3C: Moderate"));
    EXPECT_EQ(gairmetRequests().size(), 1u) << "the first answer is already the nearest";
    services.ClearRequests();
    // Hour 25 is not a Zulu time, so --at is refused with its usage message.
    EXPECT_EQ(run("gairmet --at 25:00 -z ice"), "--at needs a Zulu time such as 1800 or 18:00. See 'man gairmet'.");
}

// A forecast hour is used only when it reads as a finite number from 0 to 48. Exponent overflows,
// negatives, 48.5, strings and tiny or negative zero all show as (current). A usable fraction is
// cut down, so 2.9 shows as a 2 h forecast.
TEST_F(GairmetCommand, ForecastHoursOutsideTwoDaysCountAsMissing) {
    // Missing means hour 0: the current snapshot, whose base time is the valid time itself.
    struct Case { const char* forecastHour; const char* shown; };
    const Case cases[] = {
        {"3e15", "(current)"},  {"1e300", "(current)"},  {"-1e300", "(current)"}, {"9.3e18", "(current)"},
        {"-3", "(current)"},    {"48.5", "(current)"},   {"\"nan\"", "(current)"}, {"\"inf\"", "(current)"},
        {"1e-300", "(current)"}, {"-0", "(current)"},    {"0", "(current)"},        {"48", "(48 h forecast)"},
        {"2.9", "(2 h forecast)"},
    };
    for (const auto& c : cases) {
        WebData::ClearCache();
        services.ClearRequests();
        const std::string body = "[" + advisoryWith("3C", c.forecastHour, "2025-11-09T15:00:00.000Z", "1762699500") + "]";
        services.Route(answerAddress + "&hazard=ice", {FakeServices::Reply(200, body)});
        // The 3 h snapshot is registered too, so the --at run below can make its second request.
        services.Route(answerAddress + "&hazard=ice&fore=3", {FakeServices::Reply(200, "[" + advisoryAt("2C", 3, "2025-11-09T18:00:00.000Z") + "]")});
        const std::string printed = run("gairmet -z ice");
        EXPECT_TRUE(printed.starts_with(std::string("Valid 11-09 15:00Z ") + c.shown + ".  ICING 3C: Moderate"))
            << c.forecastHour << ": " << printed;
        // The output must contain no line that ExtremeValues::AbsurdLine reports, whatever odd
        // hour was sent.
        EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << c.forecastHour;
        // Only the cases read as hour 0 go on. --at 1800 must still move to fore=3 and end with
        // that request.
        if (std::string(c.shown) != "(current)") continue;
        services.ClearRequests();
        WebData::ClearCache();
        EXPECT_TRUE(run("gairmet --at 1800 -z ice").starts_with("Valid 11-09 18:00Z (3 h forecast)."))
            << c.forecastHour;
        EXPECT_EQ(gairmetRequests().back(), "aviationweather.gov/api/data/gairmet?format=json&hazard=ice&fore=3")
            << c.forecastHour;
    }
}

// An issue time that is not a plausible finite time (overflows, nan, inf, zero, negative zero, a
// tiny fraction) drops the Issued line, while the readable one keeps it. In each case the expiry
// line still prints.
TEST_F(GairmetCommand, IssueTimesBeyondACenturyCountAsMissing) {
    struct Case { const char* issueTime; bool issuedLine; };
    const Case cases[] = {
        {"1e300", false}, {"-1e300", false}, {"3e15", false},   {"\"nan\"", false}, {"\"inf\"", false},
        {"0", false},     {"-0", false},     {"1e-300", false}, {"1762699500", true},
    };
    for (const auto& c : cases) {
        WebData::ClearCache();
        services.Route(answerAddress,
                       {FakeServices::Reply(200, "[" + advisoryWith("3C", "0", "2025-11-09T15:00:00.000Z", c.issueTime) + "]")});
        const std::string printed = run("gairmet");
        EXPECT_EQ(printed.find("Issued ") != std::string::npos, c.issuedLine) << c.issueTime << ": " << printed;
        // The expiry, shown as 21:00Z, lies 5 h 21 min after the fixed 15:39Z clock.
        EXPECT_NE(printed.find("The first advisory expires in 5 h 21 min (11-09 21:00Z)."), std::string::npos)
            << c.issueTime << ": " << printed;
        EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << c.issueTime;
    }
}

// The radius in the heading is written with at most two decimals and no trailing zeros (12.5,
// 0.12, 25), and a tiny value is written as 0. A radius as large as 9999999 is written as 10808
// rather than as given.
TEST_F(GairmetCommand, TheNearRadiusIsWrittenRounded) {
    seedStations();
    services.Route(answerAddress, {FakeServices::Reply(200, "[" + advisoryAt("3C", 0, "2025-11-09T15:00:00.000Z") + "]")});
    struct Case { const char* radius; const char* written; };
    const Case cases[] = {{"1e-300", "0"}, {"12.5", "12.5"}, {"25", "25"}, {"0.125", "0.12"}, {"9999", "9999"},
                          {"9999999", "10808"}};
    for (const auto& c : cases) {
        const std::string printed = run(std::string("gairmet --near KTRI -r ") + c.radius);
        EXPECT_NE(printed.find(std::string("within ") + c.written + " NM of KTRI"), std::string::npos)
            << c.radius << ": " << printed;
        EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << c.radius;
    }
}

// An empty or unreadable valid time leaves nothing to measure the asked hour against. So the
// command prints a notice, lists the first answer and sends no second request.
TEST_F(GairmetCommand, AtTimeWithoutAReadableValidTimeKeepsTheFirstAnswer) {
    for (const char* validTime : {"", "soon, at about noon today"}) {
        WebData::ClearCache();
        services.ClearRequests();
        services.Route(answerAddress, {FakeServices::Reply(200, "[" + advisoryAt("3C", 0, validTime) + "]")});
        const std::string printed = run("gairmet --at 2100");
        EXPECT_TRUE(printed.starts_with("The advisories carry no readable valid time, so the forecast nearest to 2100 "
                                        "could not be chosen; these are the advisories the service sent first."))
            << printed;
        EXPECT_NE(printed.find("ICING 3C: Moderate icing from 14,000 ft to FL230."), std::string::npos) << printed;
        EXPECT_EQ(gairmetRequests().size(), 1u) << validTime;
    }
}

// The --at value is read only once there are advisories. With an empty answer, the unreadable
// "never" is not reported.
TEST_F(GairmetCommand, AtTimeWithNoAdvisoriesIsNeverParsed) {
    services.Route(answerAddress, {FakeServices::Reply(200, "[]")});
    EXPECT_EQ(run("gairmet --at never"), "No G-AIRMETs are currently in effect.");
}

// Reads db.Printed() instead of going through run, so the line breaks stay. The layout can then be
// checked: heading, indented link, blank line, then the first listing line.
TEST_F(GairmetCommand, MapOpensThePageThenLists) {
    services.Route(answerAddress, {FakeServices::Reply(200, "[" + advisoryAt("3C", 0, "2025-11-09T15:00:00.000Z") + "]")});
    ParsedCommand cmd = CommandParser::Parse("gairmet --map");
    gairmetCommand::InterpretGairmetCommand(cmd);
    const std::vector<std::string> lines = Strings::Lines(db.Printed());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "G-AIRMET map (Sierra, Tango and Zulu) (Aviation Weather Center):");
    EXPECT_EQ(lines[1], "  https://aviationweather.gov/gfa/#gairmet");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "Valid 11-09 15:00Z (current).");
}

// The legs under which the report lists an advisory, numbered from 1.
std::vector<int> legsListed(const std::string& printed, std::size_t legCount) {
    std::vector<int> legs;
    for (std::size_t n = 1; n <= legCount; ++n) {
        const std::size_t start = printed.find("LEG " + std::to_string(n) + ": ");
        if (start == std::string::npos) continue;
        const std::string section = printed.substr(start, printed.find("LEG ", start + 1) - start);
        if (section.find("No G-AIRMET covers this leg.") == std::string::npos) legs.push_back(static_cast<int>(n));
    }
    return legs;
}

// Every corner case is saved as its own route (c1, c2, ...) and answered with one IFR advisory
// shaped as its outline. A route of n waypoints has n - 1 legs, and the legs listed must match the
// case. The line saying no advisory applies must appear exactly when no leg is listed.
TEST_F(GairmetCommand, RoutesThroughCornersAndAlongSides) {
    int number = 0;
    for (const RouteCornerCases::Case& c : RouteCornerCases::Cases()) {
        const std::string name = "c" + std::to_string(++number);
        db.Route(name, c.route);
        WebData::ClearCache();
        services.Route(answerAddress, {FakeServices::Reply(200, R"([{"tag":"1E","hazard":"IFR","forecastHour":0,)"
                                                                R"("validTime":"2025-11-09T15:00:00.000Z","coords":)" +
                                                                    RouteCornerCases::CoordsJson(c.outline) + "}]")});
        const std::string printed = run("gairmet --route " + name);
        EXPECT_EQ(legsListed(printed, RouteCornerCases::Waypoints(c).size() - 1), c.legs) << c.name << ":\n" << printed;
        EXPECT_EQ(printed.find("No current G-AIRMET applies") == std::string::npos, !c.legs.empty())
            << c.name << ":\n" << printed;
    }
}

// The real answers of the service, with their null and empty members, in every mode.
TEST_F(GairmetCommand, RealAnswersInEveryMode) {
    // Each fixture file is served for the plain query and for every fore value, so --at runs that
    // send a second request get the same body. Every mode must print something, with no "could
    // not" wording, and the --json output must equal the body.
    seedStations();
    const std::filesystem::path folder = std::filesystem::path(QUILLWING_TESTS_DIR) / "fixtures" / "gairmet";
    const char* const lines[] = {
        "gairmet", "gairmet -a", "gairmet --json", "gairmet KDEN KSEA", "gairmet --near KSEA --radius 200",
        "gairmet --near KTRI KDEN KSEA --radius 300", "gairmet --route home", "gairmet --route solo",
        "gairmet --state WA", "gairmet --state CA,NC", "gairmet --altitude 9000", "gairmet --altitude FL300 KSEA",
        "gairmet --at 0300", "gairmet --at 1800", "gairmet --map --print",
    };
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        std::string body = ProgramRun::ReadFile(file.path().string());
        // One file holds a single record as its source quoted it; the service sends arrays.
        if (Strings::Trim(body).starts_with("{")) body = "[" + body + "]";
        WebData::ClearCache();
        services.Route(answerAddress, {FakeServices::Reply(200, body)});
        for (const char* fore : {"0", "3", "6", "9", "12"})
            services.Route(answerAddress + "&fore=" + fore, {FakeServices::Reply(200, body)});
        for (const char* line : lines) {
            const std::string printed = run(line);
            EXPECT_FALSE(printed.empty()) << file.path().filename() << ": " << line;
            EXPECT_EQ(printed.find("could not"), std::string::npos) << file.path().filename() << ": " << line;
        }
        const std::string json = run("gairmet --json");
        // Both sides are parsed before comparing, so only the JSON values must match, not the
        // spacing. A single-record file is compared in its wrapped array form.
        EXPECT_EQ(nlohmann::json::parse(json), nlohmann::json::parse(body)) << file.path().filename();
    }
}

}  // namespace
