// Helpers that keep a request waiting until its time-out rest for five minutes
// of the session, in every line; the weather service, and a helper that fails
// any other way, are asked again by the next line. Requests asked ahead are in
// flight together and the fetch takes them over.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "net/NetTest.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "platform/Clock.h"
#include "support/HeldRequests.h"

namespace {

using FakeServices::Reply;

// The time-zone, airspace, frequency and forecast addresses are helpers; the weather address below
// is not.
const std::string timeApi = "https://timeapi.io/api/TimeZone/coordinate?latitude=36.48&longitude=-82.41";
const std::string airspace = std::string(Services::AirspaceQuery) + "?where=1%3D1&f=json";
const std::string frequencies = Services::AirportFrequencies;
const std::string forecast = std::string(Services::OpenMeteo) + "/v1/forecast?latitude=36.48&longitude=-82.41";
// One parameter: no second, hedged request to count.
const std::string weather = "https://aviationweather.gov/api/data/metar?ids=KTRI";

// One minute in microseconds, the unit these tests pass to Clock::AdvanceMonotonic.
constexpr std::int64_t minute = 60LL * 1000000;

// Longer than the attempts of these tests may take.
const FakeServices::Answer silent = Reply(200, "{}", 4000);

class WebDataHelpers : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // One second per attempt keeps each attempt far shorter than the silent answer's wait.
        // TearDown puts back the 60 seconds.
        WebData::AttemptSeconds = 1;
    }
    void TearDown() override {
        WebData::AttemptSeconds = 60;
        NetTest::TearDown();
    }
    // One command line that fetches the address, typed or nested alike.
    static WebData::Answer Line(const std::string& address) {
        // Resetting before the fetch makes each call a new line, so only state kept across lines,
        // such as a helper at rest, carries over.
        WebData::ResetConnectionState();
        return WebData::Fetch(address);
    }
};

}  // namespace

TEST_F(WebDataHelpers, OnlyAHelperThatTimedOutRestsFromLineToLine) {
    struct Case {
        const char* name;
        std::string address;
        FakeServices::Answer answer;
        // Requests in three lines.
        int asked;
    };
    // Counts over three lines: a helper that timed out, whether silent or trickling, is asked once
    // and then rests. A helper answering 404 is asked once per line. A helper whose connection
    // drops is asked three times per line, 9 in all. The silent weather service is asked on every
    // line.
    const Case cases[] = {
        {"a silent helper", timeApi, silent, 1},
        {"a helper trickling past the limit", airspace, [] {
             // A one-byte body repeated without end, 200 ms apart, keeps arriving, so only the
             // attempt limit ends it.
             FakeServices::Answer trickle = Reply(200, "x");
             trickle.Repeat = FakeServices::Endless;
             trickle.PauseMilliseconds = 200;
             return trickle;
         }(), 1},
        {"a helper answering an error", timeApi, Reply(404, ""), 3},
        {"a helper closing the connection", frequencies, FakeServices::Dropped(), 9},
        {"the silent weather service", weather, silent, 3},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh web access, no resting helpers and an empty request log, so
        // its count covers only its own three lines.
        ResetWebAccess();
        WebData::ForgetSilentHelpers();
        services.ClearRequests();
        services.Route(c.address, {c.answer});
        for (int line = 0; line < 3; ++line) EXPECT_NE(Line(c.address).Error, "") << c.name;
        EXPECT_EQ(services.CountOf(c.address), c.asked) << c.name;
    }
}

// The line on which a helper times out says what the next lines say, whether
// its request was asked ahead or fetched directly; the weather service is
// never said to rest.
TEST_F(WebDataHelpers, AHelperThatTimesOutIsSaidToRestFromItsFirstLine) {
    const std::string resting = " did not answer in time, so it is not asked again for a few minutes.";
    struct Case {
        const char* name;
        std::string address;
        std::string error;
        // Requests in two lines.
        int asked;
    };
    // On the first line the request really waited out its attempt, yet the error is already the
    // resting notice. The second line gives the same words without asking. The weather service
    // reports the 1-second attempt limit on both lines and is asked on each.
    const Case cases[] = {
        {"time zones", timeApi, "The time-zone service" + resting, 1},
        {"forecast", forecast, "The forecast service" + resting, 1},
        {"airspace", airspace, "The FAA's airspace service" + resting, 1},
        {"community frequencies", frequencies, "The community frequency file's site" + resting, 1},
        {"the weather service", weather, "Could not retrieve data: the answer took longer than 1 seconds", 2},
    };
    // Each case runs once fetched directly and once after AskAhead, whose request Fetch takes
    // over.
    for (const bool askedAhead : {false, true}) {
        for (const Case& c : cases) {
            ResetWebAccess();
            WebData::ForgetSilentHelpers();
            services.ClearRequests();
            services.Route(c.address, {silent});
            for (int line = 0; line < 2; ++line) {
                // Only the line state is reset inside the loop, so the rest from the first line
                // still applies on the second.
                WebData::ResetConnectionState();
                if (askedAhead) WebData::AskAhead({c.address});
                EXPECT_EQ(WebData::Fetch(c.address).Error, c.error)
                    << c.name << (askedAhead ? ", asked ahead" : ", fetched") << ", line " << line;
            }
            EXPECT_EQ(services.CountOf(c.address), c.asked) << c.name << (askedAhead ? ", asked ahead" : "");
        }
    }
}

TEST_F(WebDataHelpers, ASilentHelperIsAskedAgainAfterFiveMinutes) {
    services.Route(timeApi, {silent, Reply(200, "{\"timeZone\":\"America/New_York\"}")});
    EXPECT_NE(Line(timeApi).Error, "");
    // Five minutes less two seconds is still within the rest, so this line is answered without a
    // request.
    Clock::AdvanceMonotonic(5 * minute - 2000000);
    const WebData::Answer resting = Line(timeApi);
    EXPECT_EQ(resting.Error, "The time-zone service did not answer in time, so it is not asked again for a few minutes.");
    EXPECT_EQ(services.CountOf(timeApi), 1) << "not asked within the five minutes";
    // Three more seconds pass the five minutes by one, so the helper is asked again and receives
    // its second queued answer.
    Clock::AdvanceMonotonic(3000000);
    EXPECT_EQ(Line(timeApi).Body, "{\"timeZone\":\"America/New_York\"}");
    EXPECT_EQ(services.CountOf(timeApi), 2);
}

TEST_F(WebDataHelpers, ASilentHelperLeavesTheOtherHelpersAndTheWeatherAsked) {
    services.Route(timeApi, {silent});
    services.Route(airspace, {Reply(200, "{\"features\":[]}")});
    services.Route(weather, {Reply(200, "[]")});
    EXPECT_NE(Line(timeApi).Error, "");
    // Only the line state is reset, not the resting helpers, so these fetches run while the
    // time-zone helper rests.
    WebData::ResetConnectionState();
    EXPECT_EQ(WebData::Fetch(airspace).Body, "{\"features\":[]}");
    EXPECT_EQ(WebData::Fetch(weather).Body, "[]");
}

TEST_F(WebDataHelpers, ForgottenAfterAFault) {
    services.Route(timeApi, {silent, Reply(200, "{}")});
    EXPECT_NE(Line(timeApi).Error, "");
    // Clears the rest at once, with no time passing, so the next line fetches the second queued
    // answer.
    WebData::ForgetSilentHelpers();
    EXPECT_EQ(Line(timeApi).Body, "{}");
}

TEST_F(WebDataHelpers, RequestsAskedAheadAreInFlightTogetherAndTakenOver) {
    const std::vector<std::string> addresses = {timeApi, airspace, frequencies};
    for (const std::string& address : addresses) services.Route(address, {Reply(200, "answer of " + address)});
    // Set up before AskAhead, so the requests it watches are the ones asked ahead; Together is
    // checked after all the fetches.
    HeldRequests held(services, addresses);
    WebData::AskAhead(addresses);
    // Each Fetch takes over the request already in flight, which the count of one request per
    // address confirms.
    for (const std::string& address : addresses) EXPECT_EQ(WebData::Fetch(address).Body, "answer of " + address);
    EXPECT_TRUE(held.Together());
    for (const std::string& address : addresses) EXPECT_EQ(services.CountOf(address), 1) << address;
}

TEST_F(WebDataHelpers, FailingHelpersAskedAheadAreRetriedSideBySide) {
    const std::vector<std::string> addresses = {timeApi, airspace, frequencies};
    struct Case {
        const char* name;
        FakeServices::Answer answer;
    };
    // Both failures are retried, three attempts per helper here.
    const Case cases[] = {{"answering 503", Reply(503, "")}, {"closing the connection", FakeServices::Dropped()}};
    for (const Case& c : cases) {
        ResetWebAccess();
        services.ClearRequests();
        for (const std::string& address : addresses) services.Route(address, {c.answer});
        WebData::AskAhead(addresses);
        for (const std::string& address : addresses) EXPECT_NE(WebData::Fetch(address).Error, "") << c.name;
        // The attempt each request was, in the order they came: one helper's
        // retries after another's would come as 1 2 3 1 2 3 ...
        std::map<std::string, int> made;
        std::vector<int> attempts;
        // Numbering each request by how often its target has been seen so far turns the log into
        // attempt numbers, for example 1 1 1 for the first round across the three helpers.
        for (const auto& request : services.Requests()) attempts.push_back(++made[request.Target]);
        EXPECT_EQ(attempts, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3})) << c.name;
    }
}

TEST_F(WebDataHelpers, NothingIsAskedAheadOfAHelperAtRest) {
    // Two answers are queued, but the resting helper must not reach the second.
    services.Route(timeApi, {silent, Reply(200, "{}")});
    EXPECT_NE(Line(timeApi).Error, "");
    WebData::ResetConnectionState();
    // AskAhead skips a helper at rest, so it starts no request.
    WebData::AskAhead({timeApi});
    EXPECT_TRUE(WebData::AnsweredWithin(timeApi, 0)) << "no request is waiting";
    // Fetch fails without asking, so the count stays at the single timed-out request.
    EXPECT_NE(WebData::Fetch(timeApi).Error, "");
    EXPECT_EQ(services.CountOf(timeApi), 1);
}
