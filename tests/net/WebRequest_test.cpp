/*
 * Drives WebRequest against FakeServices routes and checks its hedging. After Begin(true),
 * CheckHedge may open a second connection to AlternateURL, and the connection that first gives a
 * usable answer fills Status, Body, Failure and Done. Each test sets URL (and sometimes
 * AlternateURL), calls Begin, then alternates CheckHedge with EventPump::DoEvents until Done. The
 * fake session counts requests per address, which shows whether the hedge went out. Later tests
 * cover failure kinds, Abort, redirects with the user agent, and a BodySink that takes the body in
 * pieces.
 */
#include "net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fakes/FakeServices.h"
#include "platform/EventPump.h"

namespace {

using FakeServices::Answer;

const std::string firstAddress = "https://aviationweather.gov/api/data/metar?ids=KTRI&format=json";
const std::string secondAddress = "https://aviationweather.gov/api/data/metar?format=json&ids=KTRI&alt=1";

// Shorthands for a fake reply with an HTTP status, a body and a delay, and for a connection the
// fake drops after a delay.
Answer answer(int status, const std::string& body, int delay) { return FakeServices::Reply(status, body, delay); }

Answer dropped(int delay) { return FakeServices::Dropped(delay); }

// Polls the request as the fetch engine does.
void runToEnd(WebRequest& request, double hedgeMicroseconds) {
    // The 2000-round cap stops a request that never finishes from hanging the test; the assertions
    // then fail instead. CheckHedge runs before each pump, so a hedge that is due starts before
    // more events are handled.
    for (int round = 0; round < 2000 && !request.Done; ++round) {
        request.CheckHedge(hedgeMicroseconds);
        EventPump::DoEvents(5);
    }
}

// Says whether the first connection reports before the test first calls CheckHedge, or only after
// the hedge has started.
enum class When { BeforeHedge, AfterHedge };

TEST(WebRequest, FirstUsefulAnswerOfTheTwoConnectionsEndsTheRequest) {
    // Before the hedge: the first connection reports before CheckHedge is ever
    // called. After it: the hedge starts at once, and the answers' delays set
    // which of the two reports first.
    struct Case {
        const char* name;
        When when;
        Answer first;
        Answer second;
        // The expected end state: failed means Failure holds a value.
        std::int64_t status;
        const char* body;
        bool failed;
    };
    // From the table: before the hedge, any first answer ends the request, even a 500 or an error.
    // After it, a 2xx wins over a non-2xx (503 then 200 gives 200). When both answers are non-2xx,
    // the later one is kept (503 then 404 gives 404). An HTTP answer of any status beats a dropped
    // connection. Only two errors end with status 0 and a failure.
    const Case cases[] = {
        {"2xx before the hedge", When::BeforeHedge, answer(200, "first", 0), answer(200, "second", 0), 200, "first", false},
        {"non-2xx before the hedge", When::BeforeHedge, answer(500, "oops", 0), answer(200, "second", 0), 500, "oops", false},
        {"error before the hedge", When::BeforeHedge, dropped(0), answer(200, "second", 0), 0, "", true},
        {"204 wins with no body", When::BeforeHedge, answer(204, "", 0), answer(200, "second", 0), 204, "", false},
        {"2xx after the hedge", When::AfterHedge, answer(200, "first", 300), answer(200, "second", 1000), 200, "first", false},
        {"hedged 2xx first", When::AfterHedge, answer(200, "first", 1000), answer(200, "second", 300), 200, "second", false},
        {"non-2xx then 2xx", When::AfterHedge, answer(503, "busy", 300), answer(200, "second", 1000), 200, "second", false},
        {"non-2xx then non-2xx", When::AfterHedge, answer(503, "busy", 300), answer(404, "none", 1000), 404, "none", false},
        {"non-2xx then error", When::AfterHedge, answer(503, "busy", 300), dropped(1000), 503, "busy", false},
        {"error then 2xx", When::AfterHedge, dropped(300), answer(200, "second", 1000), 200, "second", false},
        {"error then non-2xx", When::AfterHedge, dropped(300), answer(404, "none", 1000), 404, "none", false},
        {"error then error", When::AfterHedge, dropped(300), dropped(1000), 0, "", true},
    };
    for (const auto& c : cases) {
        FakeServices::Session services;
        services.Route(firstAddress, {c.first});
        services.Route(secondAddress, {c.second});
        WebRequest request;
        request.URL = firstAddress;
        request.AlternateURL = secondAddress;
        // Begin(true) only permits hedging; nothing goes to the second address until CheckHedge
        // starts it.
        request.Begin(true);
        if (c.when == When::BeforeHedge) {
            // Pumps without calling CheckHedge, so the first connection alone finishes the
            // request; the CheckHedge(0) that follows must then start nothing.
            for (int round = 0; round < 2000 && !request.Done; ++round) EventPump::DoEvents(5);
            request.CheckHedge(0);
        } else {
            // A zero delay makes the hedge due at once, so the second connection starts before
            // either answer arrives.
            request.CheckHedge(0);
            runToEnd(request, 0);
        }
        bool hedged = c.when == When::AfterHedge;
        ASSERT_TRUE(request.Done) << c.name;
        EXPECT_EQ(request.Status, c.status) << c.name;
        EXPECT_EQ(request.Body, c.body) << c.name;
        EXPECT_EQ(request.Failure.has_value(), c.failed) << c.name;
        EXPECT_EQ(request.Hedged, hedged) << c.name;
        // The fake's count shows that the second address was asked exactly once when hedged and
        // never otherwise.
        EXPECT_EQ(services.CountOf(secondAddress), hedged ? 1 : 0) << c.name;
        // Whatever still arrives changes nothing.
        EventPump::DoEvents(100);
        EXPECT_EQ(request.Status, c.status) << c.name;
        EXPECT_EQ(request.Body, c.body) << c.name;
    }
}

TEST(WebRequest, HedgesOnlyWhenAskedAndAfterTheDelay) {
    FakeServices::Session services;
    services.Route(firstAddress, {answer(200, "first", 600)});
    services.Route(secondAddress, {answer(200, "second", 0)});
    WebRequest unhedged;
    unhedged.URL = firstAddress;
    unhedged.AlternateURL = secondAddress;
    // Begin(false) forbids hedging, so CheckHedge(0) leaves the alternate address unused even
    // while the first answer is slow.
    unhedged.Begin(false);
    runToEnd(unhedged, 0);
    EXPECT_FALSE(unhedged.Hedged);
    EXPECT_EQ(unhedged.Body, "first");

    WebRequest patient;
    patient.URL = firstAddress;
    patient.AlternateURL = secondAddress;
    patient.Begin(true);
    // A hedge delay of 60e6 microseconds, sixty seconds, is never reached before the first answer,
    // so no hedge goes out.
    runToEnd(patient, 60e6);
    EXPECT_FALSE(patient.Hedged);
    EXPECT_EQ(patient.Body, "first");
    EXPECT_EQ(services.CountOf(secondAddress), 0);
}

TEST(WebRequest, NeverHedgesWithoutAnAlternateAddress) {
    FakeServices::Session services;
    services.Route(firstAddress, {answer(200, "late", 500)});
    WebRequest request;
    request.URL = firstAddress;
    // Hedging is allowed and the delay is short, but with no AlternateURL there is nowhere to send
    // it; the log holds one request.
    request.Begin(true);
    runToEnd(request, 100000);
    EXPECT_FALSE(request.Hedged);
    EXPECT_EQ(request.Body, "late");
    EXPECT_EQ(services.Requests().size(), 1u);
}

TEST(WebRequest, FailureKindsTellTheNetworkFromTheRest) {
    FakeServices::Session services;
    services.Route(firstAddress, {dropped(0)});
    WebRequest dropped;
    dropped.URL = firstAddress;
    dropped.Begin(false);
    runToEnd(dropped, 0);
    ASSERT_TRUE(dropped.Failure.has_value());
    // A dropped connection gives NetworkError with a message, while an address whose scheme cannot
    // be handled gives Other, so callers can tell network trouble from the rest.
    EXPECT_EQ(dropped.Failure->Kind, WebErrorKind::NetworkError);
    EXPECT_FALSE(dropped.Failure->Message.empty());

    WebRequest malformed;
    malformed.URL = "unknownscheme://nowhere/at/all";
    malformed.Begin(false);
    runToEnd(malformed, 0);
    ASSERT_TRUE(malformed.Failure.has_value());
    EXPECT_EQ(malformed.Failure->Kind, WebErrorKind::Other);
}

TEST(WebRequest, AbortEndsAtOnceAndLateAnswersChangeNothing) {
    FakeServices::Session services;
    services.Route(firstAddress, {answer(200, "too late", 300)});
    services.Route(secondAddress, {answer(200, "too late", 0)});
    WebRequest request;
    request.URL = firstAddress;
    request.AlternateURL = secondAddress;
    request.Begin(true);
    // Pumps briefly so the connections are under way, then aborts. Abort must set Done at once and
    // leave nothing active in the pump.
    EventPump::DoEvents(50);
    request.Abort();
    EXPECT_TRUE(request.Done);
    EXPECT_EQ(EventPump::Active(), 0);
    // Past the first answer's delay: nothing of it may arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EventPump::DoEvents(500);
    // After Abort, CheckHedge(0) must not start the hedge, and the fields keep their starting
    // values: status 0, an empty body and no failure.
    request.CheckHedge(0);
    EXPECT_FALSE(request.Hedged);
    EXPECT_EQ(request.Status, 0);
    EXPECT_EQ(request.Body, "");
    EXPECT_FALSE(request.Failure.has_value());
    EXPECT_EQ(services.CountOf(secondAddress), 0);
}

TEST(WebRequest, SendsTheUserAgentAndFollowsRedirects) {
    FakeServices::Session services;
    Answer moved = answer(302, "", 0);
    // The Location header points back into the fake server through Root(), so the redirected
    // request reaches the /new route.
    moved.Headers = {{"Location", services.Root() + "/example.test/new"}};
    services.Route("https://example.test/old", {moved});
    services.Route("https://example.test/new", {answer(200, "moved here", 0)});
    WebRequest request;
    request.URL = "https://example.test/old";
    request.Begin(false);
    runToEnd(request, 0);
    EXPECT_EQ(request.Status, 200);
    EXPECT_EQ(request.Body, "moved here");
    auto log = services.Requests();
    ASSERT_EQ(log.size(), 2u);
    // Both the first request and the redirected one must carry the program's user agent.
    for (const auto& received : log) EXPECT_EQ(received.UserAgent, "Quillwing/1.0") << received.Target;
}

}  // namespace

namespace {

TEST(WebRequest, AStreamedBodyGoesToTheSinkPieceByPiece) {
    FakeServices::Session services;
    // 300000 bytes is large enough that the sink is called more than once. With a BodySink set,
    // Body stays empty, and the pieces appended in order rebuild the whole body.
    const std::string body(300000, 'z');
    services.Route(firstAddress, {answer(200, body, 0)});
    std::string received;
    int pieces = 0;
    WebRequest streamed;
    streamed.URL = firstAddress;
    streamed.BodySink = [&](const char* data, std::size_t size) {
        received.append(data, size);
        ++pieces;
        return true;
    };
    streamed.Begin(false);
    runToEnd(streamed, 0);
    EXPECT_EQ(streamed.Status, 200);
    EXPECT_EQ(streamed.Body, "");
    EXPECT_EQ(received, body);
    EXPECT_GT(pieces, 1);

    // A sink that refuses a piece ends the transfer with a failure.
    WebRequest refused;
    refused.URL = firstAddress;
    // Returning false from the sink stops the transfer; the failure is of kind Other, not
    // NetworkError.
    refused.BodySink = [](const char*, std::size_t) { return false; };
    refused.Begin(false);
    runToEnd(refused, 0);
    ASSERT_TRUE(refused.Failure.has_value());
    EXPECT_EQ(refused.Failure->Kind, WebErrorKind::Other);
}

}  // namespace
