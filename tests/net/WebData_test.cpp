/*
 * Exercises WebData's fetching layer against fake services: hedged duplicate requests, retries and
 * their pauses, per-service offline state, the answer cache and its bounds, re-asking for stale
 * reports, Ctrl-C cancellation and error-detail extraction. Most tests route canned answers
 * (status, body, delay in milliseconds) through NetTest's services and read back its request log
 * of targets and timestamps. Offline state and cached bodies persist across fetches within a test,
 * so several tests call ResetConnectionState, ClearCache or ClearRequests between cases to keep
 * one case's state from answering the next.
 */
#include "net/WebData.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/Strings.h"
#include "net/NetTest.h"
#include "net/Services.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "support/PseudoTerminal.h"
#include "support/ScreenOutput.h"

namespace {

using FakeServices::Dropped;
using FakeServices::Reply;

// The weather service's offline text; other services' texts swap "the weather service" for their
// own name, as the per-service test builds them.
const std::string noConnection =
    "There is no internet connection, or the weather service cannot be reached. Check your connection and try again.";

// A service root on which nothing listens: every connection is refused.
std::string refusingRoot() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 in a zeroed loopback address lets the system pick a free port; getsockname then reads
    // the chosen port back into address.
    bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    // Closing the socket without listening leaves the port with no listener, so connections to it
    // are refused.
    close(probe);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// Points the transport somewhere else for as long as it lives.
class ServiceRootAt {
public:
    // The current root is saved before replacing it, so the destructor restores it even when an
    // ASSERT inside the scope returns early.
    explicit ServiceRootAt(const std::string& root) : previous(Services::ServiceRoot()) {
        Services::SetServiceRootForTests(root);
    }
    ~ServiceRootAt() { Services::SetServiceRootForTests(previous); }

private:
    std::string previous;
};

class WebDataFetch : public NetTest {};

TEST_F(WebDataFetch, EmptyListGivesEmptyResultsAtOnce) {
    // An empty list is answered with an empty vector and no request is logged.
    EXPECT_TRUE(WebData::FetchMany({}).empty());
    EXPECT_TRUE(services.Requests().empty());
}

TEST_F(WebDataFetch, SlowAnswerIsHedgedAfterOneSecondWithTheParametersReversed) {
    const std::string address = "https://aviationweather.gov/api/data/metar?ids=KTRI&format=json&hours=0";
    // The first reply takes 4000 ms; the hedge, sent after one second with the query order
    // reversed (ids, format, hours becomes hours, format, ids), answers at once and wins.
    services.Route(address, {Reply(200, "slow", 4000), Reply(200, "fast")});
    std::int64_t started = Clock::MonotonicMicros();
    const WebData::Answer answer = WebData::FetchPlain(address);
    EXPECT_EQ(answer.Body, "fast");
    EXPECT_EQ(answer.Error, "");
    EXPECT_EQ(answer.Status, 200);
    auto log = services.Requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Target, "aviationweather.gov/api/data/metar?ids=KTRI&format=json&hours=0");
    EXPECT_EQ(log[1].Target, "aviationweather.gov/api/data/metar?hours=0&format=json&ids=KTRI");
    // Micros is the monotonic time at which the request was sent.
    EXPECT_GE(log[1].Micros - started, 1000000) << "the hedge waits one second";
}

TEST_F(WebDataFetch, ASlowAnswerShowsTheBusyNoticeOnce) {
    const std::string address = "https://aviationweather.gov/api/data/metar?ids=KTRI&format=json&hours=0";
    // Longer than the half second after which the notice shows, shorter than the hedge.
    services.Route(address, {Reply(200, "late", 800)});
    PseudoTerminal::PipedInput input("");
    std::string shown;
    {
        ScreenOutput screen(100);
        EXPECT_EQ(WebData::FetchPlain(address).Body, "late");
        ConsoleOut::Flush();
        shown = ConsoleOut::StripColors(screen.Take());
    }
    // The notice goes to the screen, not the captured output, and shows only once although the
    // wait runs on past it.
    EXPECT_EQ(shown, "Contacting the weather service...\n") << "straight to the screen, once";
}

TEST_F(WebDataFetch, HedgedSuccessBeatsAnEarlierErrorAnswer) {
    const std::string address = "https://aviationweather.gov/api/data/taf?ids=KTRI&format=json";
    // Traced: the first request fails with 500 at about 1300 ms; the hedge, sent at 1000 ms,
    // succeeds at about 1600 ms, and the later success still replaces the earlier error.
    services.Route(address, {Reply(500, "broken", 1300), Reply(200, "good", 600)});
    const WebData::Answer answer = WebData::FetchPlain(address);
    EXPECT_EQ(answer.Body, "good");
    EXPECT_EQ(answer.Error, "");
    EXPECT_EQ(answer.Status, 200);
}

TEST_F(WebDataFetch, RetriesOnlyGatewayAnswersAndNetworkFailures) {
    const std::string address = "https://timeapi.io/api/TimeZone/coordinate?latitude=36.48&longitude=-82.41";
    const std::string longText(200, 'x');
    struct Case {
        const char* name;
        std::vector<FakeServices::Answer> answers;
        std::string body;
        std::string error;
        std::int64_t status;
        int requests;
    };
    // Only 502, 503, 504 and dropped connections are retried, for at most three requests; other
    // statuses return after one. Detail comes from plain text or a JSON "error" member, an HTML
    // body gives none, and 200 characters are cut to 160. The sentence adds its own period, hence
    // "Bad latitude..". A 204 is a success with an empty body.
    const Case cases[] = {
        {"503 three times", {Reply(503, "")}, "", "The time-zone service returned an error (HTTP 503).", 503, 3},
        {"503 then 200", {Reply(503, ""), Reply(200, "zone")}, "zone", "", 200, 2},
        {"502, 504, then 200", {Reply(502, ""), Reply(504, ""), Reply(200, "zone")}, "zone", "", 200, 3},
        {"404 once", {Reply(404, "Not found"), Reply(200, "zone")}, "", "The time-zone service returned an error (HTTP 404): Not found.", 404, 1},
        {"500 with a page", {Reply(500, "<html><body>Oops</body></html>"), Reply(200, "zone")}, "", "The time-zone service returned an error (HTTP 500).", 500, 1},
        {"400 with a JSON error", {Reply(400, "{\"error\": \"Bad latitude.\"}")}, "", "The time-zone service returned an error (HTTP 400): Bad latitude..", 400, 1},
        {"long detail", {Reply(422, longText)}, "", "The time-zone service returned an error (HTTP 422): " + std::string(160, 'x') + ".", 422, 1},
        {"dropped then answered", {Dropped(), Reply(200, "zone")}, "zone", "", 200, 2},
        {"204", {Reply(204, "")}, "", "", 204, 1},
    };
    for (const auto& c : cases) {
        // The log is cleared so CountOf counts this case's requests only; each Route replaces the
        // previous case's answers for the same address.
        services.ClearRequests();
        services.Route(address, c.answers);
        const WebData::Answer answer = WebData::FetchPlain(address);
        EXPECT_EQ(answer.Body, c.body) << c.name;
        EXPECT_EQ(answer.Error, c.error) << c.name;
        EXPECT_EQ(answer.Status, c.status) << c.name;
        EXPECT_EQ(services.CountOf(address), c.requests) << c.name;
    }
    // A network failure that was mended on a later attempt leaves the line online.
    services.Route(address, {Reply(200, "again")});
    EXPECT_EQ(WebData::FetchPlain(address).Body, "again");
}

TEST_F(WebDataFetch, AFailureNamesTheServiceThatFailed) {
    struct Case {
        std::string address;
        // The service as a sentence begins with it, and inside one.
        const char* subject;
        const char* name;
    };
    // Each service root maps to its own name in failure texts; both the data API and the station
    // list name the weather service, and several FAA roots share one name.
    const Case cases[] = {
        {"https://aviationweather.gov/api/data/metar?ids=KTRI", "The weather service", "the weather service"},
        {Services::StationList, "The weather service", "the weather service"},
        {std::string(Services::Faa) + "/air_traffic/flight_info/aeronav/digital_products/vfr/", "The FAA's site",
         "the FAA's site"},
        {std::string(Services::AeroNav) + "/visual/", "The FAA's site", "the FAA's site"},
        {std::string(Services::Nfdc) + "/webContent/28DaySub/", "The FAA's site", "the FAA's site"},
        {std::string(Services::OpenMeteo) + "/v1/forecast?latitude=1&longitude=2", "The forecast service",
         "the forecast service"},
        {std::string(Services::TimeApi) + "/api/TimeZone/coordinate?latitude=1&longitude=2", "The time-zone service",
         "the time-zone service"},
        {std::string(Services::AirspaceQuery) + "?where=1%3D1&f=json", "The FAA's airspace service",
         "the FAA's airspace service"},
        {Services::AirportFrequencies, "The community frequency file's site", "the community frequency file's site"},
        {std::string(Services::Site) + "/version.json", "The Quillwing site", "the Quillwing site"},
    };
    std::vector<std::string> addresses;
    for (const auto& c : cases) {
        addresses.push_back(c.address);
        // The last routed answer repeats, so each address gives a 404 once and a dropped
        // connection on every later request.
        services.Route(c.address, {Reply(404, "Not found"), Dropped()});
    }
    // Batch one gets the 404s; batch two meets dropped connections, which take every service
    // offline; batch three is answered offline without any request.
    const std::vector<WebData::Answer> refused = WebData::FetchMany(addresses);
    WebData::ResetConnectionState();
    const std::vector<WebData::Answer> lost = WebData::FetchMany(addresses);
    const std::vector<WebData::Answer> offline = WebData::FetchMany(addresses);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const std::string unreachable =
            std::string("There is no internet connection, or ") + c.name + " cannot be reached. Check your connection and try again.";
        EXPECT_EQ(refused[k].Error, std::string(c.subject) + " returned an error (HTTP 404): Not found.") << c.address;
        // Only the start is compared: the cause inside the parentheses comes from the transport.
        EXPECT_EQ(lost[k].Error.substr(0, unreachable.size() + 2), unreachable + " (") << c.address;
        EXPECT_EQ(offline[k].Error, unreachable) << c.address;
    }
}

TEST_F(WebDataFetch, PausesHalfASecondThenASecondBetweenAttempts) {
    const std::string address = "https://aviationweather.gov/api/data/cwa?format=raw";
    // One 503 answers every attempt, giving the full three requests.
    services.Route(address, {Reply(503, "")});
    std::int64_t started = Clock::MonotonicMicros();
    WebData::FetchPlain(address);
    auto log = services.Requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_GE(log[1].Micros - started, 500000) << "half a second after the first answer";
    // Half a second before the second attempt plus one second before the third puts the third at
    // least 1.5 s after the start.
    EXPECT_GE(log[2].Micros - started, 1500000) << "a second after the second answer";
}

TEST_F(WebDataFetch, RefusedConnectionsTurnTheOfflineStateOnForTheRestOfTheLine) {
    const std::string first = "https://aviationweather.gov/api/data/metar?ids=KTRI&format=json";
    const std::string second = "https://aviationweather.gov/api/data/taf?ids=KTRI&format=json";
    const std::string cached = "https://aviationweather.gov/api/data/airport?ids=KTRI&format=json";
    services.Route(second, {Reply(200, "TAF KTRI")});
    // Remember seeds the cache with a body and status directly, without a request.
    WebData::Remember(cached, "[{\"icaoId\":\"KTRI\"}]", 200);
    {
        ServiceRootAt refusing(refusingRoot());
        // Inside this scope requests go to the refusing port; Status 0 marks that no HTTP answer
        // came.
        const WebData::Answer refused = WebData::FetchPlain(first);
        EXPECT_EQ(refused.Body, "");
        EXPECT_EQ(refused.Status, 0);
        // rfind at position 0 tests for a prefix: the offline text, then a parenthesized cause.
        ASSERT_EQ(refused.Error.rfind(noConnection + " (", 0), 0u) << refused.Error;
        EXPECT_EQ(refused.Error.back(), ')');
        EXPECT_GT(refused.Error.size(), noConnection.size() + 3);
    }
    // The offline state outlives the scope: the second address is routed yet never requested.
    const WebData::Answer offline = WebData::FetchPlain(second);
    EXPECT_EQ(offline.Body, "");
    EXPECT_EQ(offline.Error, noConnection);
    EXPECT_EQ(offline.Status, 0);
    EXPECT_EQ(services.CountOf(second), 0) << "offline: no request at all";
    // Offline state does not stop cached answers from being served.
    const WebData::Answer fromCache = WebData::FetchPlain(cached);
    EXPECT_EQ(fromCache.Body, "[{\"icaoId\":\"KTRI\"}]") << "the cache still answers";
    EXPECT_EQ(fromCache.Error, "");

    // After the reset the routed answer is fetched with exactly one request.
    WebData::ResetConnectionState();
    EXPECT_EQ(WebData::FetchPlain(second).Body, "TAF KTRI");
    EXPECT_EQ(services.CountOf(second), 1);
}

TEST_F(WebDataFetch, ANetworkFailureTakesOnlyItsOwnServiceOffline) {
    const std::string metar = "https://aviationweather.gov/api/data/metar?ids=KTRI&format=json";
    const std::string zone = "https://timeapi.io/api/TimeZone/coordinate?latitude=36.48&longitude=-82.41";
    const std::string airspace = std::string(Services::AirspaceQuery) + "?where=1%3D1&geometry=-82.4%2C36.48&f=json";
    struct Case {
        std::string lost, sameService, otherService;
        // The lost service, as the failure names it.
        const char* name;
    };
    const Case cases[] = {
        {zone, "https://timeapi.io/api/TimeZone/coordinate?latitude=33.63&longitude=-84.44", metar,
         "the time-zone service"},
        {airspace, std::string(Services::AirspaceQuery) + "?where=1%3D1&geometry=-84.44%2C33.63&f=json", metar,
         "the FAA's airspace service"},
        {metar, "https://aviationweather.gov/api/data/taf?ids=KTRI&format=json", zone, "the weather service"},
    };
    for (const auto& c : cases) {
        // All three resets are needed per case, or the previous case's offline service or cached
        // body would decide this one.
        WebData::ResetConnectionState();
        WebData::ClearCache();
        services.ClearRequests();
        services.Route(c.lost, {Dropped()});
        services.Route(c.sameService, {Reply(200, "[]")});
        services.Route(c.otherService, {Reply(200, "{}")});
        // The expected text names the lost service in place of the weather service.
        const std::string unreachable = Strings::ReplaceAll(noConnection, "the weather service", c.name);
        EXPECT_EQ(WebData::FetchPlain(c.lost).Error.rfind(unreachable + " (", 0), 0u) << c.lost;
        const WebData::Answer same = WebData::FetchPlain(c.sameService);
        EXPECT_EQ(same.Error, unreachable) << c.lost;
        EXPECT_EQ(services.CountOf(c.sameService), 0) << c.lost << ": its service is offline for the line";
        const WebData::Answer other = WebData::FetchPlain(c.otherService);
        EXPECT_EQ(other.Error, "") << c.lost;
        EXPECT_EQ(other.Body, "{}") << c.lost << ": another service is still asked";
    }
}

TEST_F(WebDataFetch, OneLostAddressOfABatchLeavesTheOthersTheirAnswers) {
    const std::string lost = "https://aviationweather.gov/api/data/navaid?ids=TRI&format=json";
    const std::string found = "https://aviationweather.gov/api/data/fix?ids=TRI&format=json";
    services.Route(lost, {Dropped()});
    services.Route(found, {Reply(200, "[]")});
    // Traced: the lost address is requested three times, once and two retries; the found address
    // twice, since duplicates in a batch are not merged; the answers keep the input order.
    auto answers = WebData::FetchMany({lost, found, found});
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].Error.rfind(noConnection + " (", 0), 0u) << answers[0].Error;
    EXPECT_EQ(answers[0].Status, 0);
    EXPECT_EQ(answers[1].Body, "[]");
    EXPECT_EQ(answers[2].Body, "[]");
    EXPECT_EQ(answers[1].Error, "");
    EXPECT_EQ(answers[2].Status, 200);
    EXPECT_EQ(services.CountOf(lost), 3);
    EXPECT_EQ(services.CountOf(found), 2) << "the same address twice is asked for twice";
    // The batch's lost address left the weather service offline, so a later unrouted product gets
    // the bare offline text.
    const WebData::Answer later = WebData::FetchPlain("https://aviationweather.gov/api/data/pirep?id=TRI&format=json");
    EXPECT_EQ(later.Body, "");
    EXPECT_EQ(later.Error, noConnection);
}

TEST_F(WebDataFetch, CacheServesDataAnswersForTheirLifetimeOnly) {
    struct Case {
        const char* address;
        int requestsForTwoFetches;
    };
    // Data API answers are cached, METAR in capitals included; the station cache file, an unknown
    // product and the site's own file are fetched each time.
    const Case cases[] = {
        {"https://aviationweather.gov/api/data/metar?ids=KTRI&format=json", 1},
        {"https://aviationweather.gov/api/data/cwa?format=raw", 1},
        {"https://aviationweather.gov/api/data/METAR?ids=KTYS&format=json", 1},
        {"https://aviationweather.gov/data/cache/stations.cache.xml", 2},
        {"https://aviationweather.gov/api/data/foo?a=1&b=2", 2},
        {"https://quillwing.example/version.json", 2},
    };
    for (const auto& c : cases) {
        services.Route(c.address, {Reply(200, "answer")});
        EXPECT_EQ(WebData::FetchPlain(c.address).Body, "answer") << c.address;
        const WebData::Answer again = WebData::FetchPlain(c.address);
        EXPECT_EQ(again.Body, "answer") << c.address;
        EXPECT_EQ(again.Status, 200) << c.address;
        EXPECT_EQ(services.CountOf(c.address), c.requestsForTwoFetches) << c.address;
    }
    const std::string empty = "https://aviationweather.gov/api/data/pirep?id=KTRI&format=json";
    // An empty 204 answer is cached with its status: two fetches, one request.
    services.Route(empty, {Reply(204, "")});
    for (int round = 0; round < 2; ++round) {
        const WebData::Answer answer = WebData::FetchPlain(empty);
        EXPECT_EQ(answer.Body, "");
        EXPECT_EQ(answer.Error, "");
        EXPECT_EQ(answer.Status, 204);
    }
    EXPECT_EQ(services.CountOf(empty), 1);
}

TEST_F(WebDataFetch, CacheEmptiesItselfOnThe302ndStore) {
    auto addressOf = [](int n) {
        return "https://aviationweather.gov/api/data/airport?ids=K" + std::to_string(1000 + n) + "&format=json";
    };
    std::vector<std::string> held;
    // Entries 0 through 300 are seeded; all 301 are then served without a request.
    for (int n = 0; n < 301; ++n) {
        held.push_back(addressOf(n));
        WebData::Remember(held.back(), "row " + std::to_string(n), 200);
    }
    auto answers = WebData::FetchMany(held);
    EXPECT_EQ(answers[300].Body, "row 300");
    EXPECT_TRUE(services.Requests().empty()) << "301 entries are all held";

    // This 302nd store, though it refreshes an existing entry, empties the cache and then holds
    // the new body, so entry 5 is served and entry 6 is asked for.
    WebData::Remember(addressOf(5), "refreshed", 200);
    EXPECT_EQ(WebData::FetchPlain(addressOf(5)).Body, "refreshed");
    EXPECT_TRUE(services.Requests().empty());
    WebData::FetchPlain(addressOf(6));
    EXPECT_EQ(services.CountOf(addressOf(6)), 1) << "the store after the 301st emptied the cache";
}

TEST_F(WebDataFetch, CacheEmptiesItselfBeforeItsBodiesPassSixteenMebibytes) {
    auto addressOf = [](int n) {
        return "https://aviationweather.gov/api/data/metar?ids=K" + std::to_string(1000 + n) + "&format=raw";
    };
    // 10 << 20 bytes is 10 MiB.
    const std::string tenMebibytes(10 << 20, 'x');
    WebData::Remember(addressOf(0), "short", 200);
    WebData::Remember(addressOf(1), tenMebibytes, 200);
    // Refreshing an entry counts only its new length.
    WebData::Remember(addressOf(1), tenMebibytes, 200);
    EXPECT_EQ(WebData::FetchPlain(addressOf(0)).Body, "short");
    EXPECT_EQ(WebData::FetchPlain(addressOf(1)).Body.size(), tenMebibytes.size());
    EXPECT_TRUE(services.Requests().empty()) << "both fit within the bound";

    // A second long answer would take the bodies past the bound: the cache starts again with it alone.
    WebData::Remember(addressOf(2), tenMebibytes, 200);
    EXPECT_EQ(WebData::FetchPlain(addressOf(2)).Body.size(), tenMebibytes.size());
    EXPECT_TRUE(services.Requests().empty());
    WebData::FetchPlain(addressOf(0));
    WebData::FetchPlain(addressOf(1));
    EXPECT_EQ(services.CountOf(addressOf(0)), 1);
    EXPECT_EQ(services.CountOf(addressOf(1)), 1);
}

// A refused answer leaves the cache as one request, in both of its forms;
// every other entry, and the byte count of the rest, stays.
TEST_F(WebDataFetch, ForgettingAnAnswerDropsItsRequestAndNothingElse) {
    const std::string airport = "https://aviationweather.gov/api/data/airport?format=json&ids=KTRI";
    const std::string alternate = WebData::AlternateURL(airport);
    const std::string station = "https://aviationweather.gov/api/data/stationinfo?format=json&ids=KTRI";
    const std::string tenMebibytes(10 << 20, 'x');
    WebData::Remember(airport, tenMebibytes, 200);
    // AlternateURL gives the same request with its query parameters in reverse order, stored here
    // as a second entry.
    WebData::Remember(alternate, "the same request, reversed", 200);
    WebData::Remember(station, "kept", 200);
    for (const std::string& address : {airport, alternate, station})
        EXPECT_EQ(WebData::FetchPlain(address).Address, address) << "an answer names the address it answered";

    // Forgetting either form drops both: both are asked again below.
    WebData::Forget(alternate);
    // The fake services answer both forms of a request by one route.
    services.Route(airport, {Reply(200, "asked again")});
    EXPECT_EQ(WebData::FetchPlain(airport).Body, "asked again");
    EXPECT_EQ(WebData::FetchPlain(alternate).Body, "asked again");
    EXPECT_EQ(services.CountOf(airport), 2) << "both forms were asked again";
    EXPECT_EQ(WebData::FetchPlain(station).Body, "kept");
    EXPECT_EQ(services.CountOf(station), 0);

    // The bytes of the answer forgotten no longer count: another long one fits beside the rest.
    const std::string other = "https://aviationweather.gov/api/data/navaid?format=json&ids=TRI";
    // Had the forgotten 10 MiB still counted, this 10 MiB would pass the bound and empty the
    // cache, losing the station entry; it stays cached.
    WebData::Remember(other, tenMebibytes, 200);
    EXPECT_EQ(WebData::FetchPlain(station).Body, "kept");
    EXPECT_EQ(services.CountOf(station), 0);

    // Refused gives the unreadable-answer text and drops the station's entry, so the next fetch
    // asks again while the other entry stays.
    const std::string refusedWords = WebData::Refused(station);
    EXPECT_EQ(refusedWords, WebData::UnreadableText);
    services.Route(station, {Reply(200, "asked again")});
    EXPECT_EQ(WebData::FetchPlain(station).Body, "asked again");
    EXPECT_EQ(WebData::FetchPlain(other).Body.size(), tenMebibytes.size());
    EXPECT_EQ(services.CountOf(other), 0);
}

// Builds a minimal XML METAR response whose observation time is the given Unix time written in UTC
// as YYYY-MM-DDTHH:MM:SSZ.
std::string metarXml(double observedUnix) {
    std::time_t seconds = static_cast<std::time_t>(observedUnix);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return std::string("<response><data><METAR><raw_text>KTRI</raw_text><observation_time>") + text +
           "</observation_time></METAR></data></response>";
}

TEST_F(WebDataFetch, StaleReportIsAskedForOnceMoreAtTheAlternateAddress) {
    const double now = static_cast<double>(std::time(nullptr));
    const std::string stale = metarXml(now - 3 * 3600);
    const std::string newer = metarXml(now - 1200);
    const std::string older = metarXml(now - 4 * 3600);
    struct Case {
        const char* name;
        const char* address;
        std::vector<FakeServices::Answer> answers;
        std::string body;
        std::int64_t status;
        int requests;
    };
    // A 203 answer with a three-hour-old report is asked for once more at the alternate address,
    // and the second answer replaces it only when its report is newer; an older, same-age or
    // failing second answer leaves the first. A fresh 200 is not re-asked, nor is an address with
    // one query parameter, which has no other order, nor a non-report product.
    const Case cases[] = {
        {"newer answer kept", "https://aviationweather.gov/api/data/metar?ids=KTRI&format=xml", {Reply(203, stale), Reply(200, newer)}, newer, 200, 2},
        {"older answer dropped", "https://aviationweather.gov/api/data/metar?ids=KTYS&format=xml", {Reply(203, stale), Reply(200, older)}, stale, 203, 2},
        {"same age dropped", "https://aviationweather.gov/api/data/metar?ids=KBNA&format=xml", {Reply(203, stale), Reply(200, stale)}, stale, 203, 2},
        {"failure hidden", "https://aviationweather.gov/api/data/metar?ids=KCHA&format=xml", {Reply(203, stale), Reply(404, "none")}, stale, 203, 2},
        {"fresh answer", "https://aviationweather.gov/api/data/metar?ids=KAVL&format=xml", {Reply(200, newer), Reply(200, older)}, newer, 200, 1},
        {"no alternate", "https://aviationweather.gov/api/data/metar?ids=KGSP", {Reply(203, stale), Reply(200, newer)}, stale, 203, 1},
        {"not a report product", "https://aviationweather.gov/api/data/airport?ids=KLAX&format=xml", {Reply(203, stale), Reply(200, newer)}, stale, 203, 1},
    };
    for (const auto& c : cases) {
        services.Route(c.address, c.answers);
        // Fetch is the entry point that performs this re-asking; the tests above use FetchPlain.
        const WebData::Answer answer = WebData::Fetch(c.address);
        EXPECT_EQ(answer.Body, c.body) << c.name;
        EXPECT_EQ(answer.Error, "") << c.name;
        EXPECT_EQ(answer.Status, c.status) << c.name;
        EXPECT_EQ(services.CountOf(c.address), c.requests) << c.name;
    }
}

TEST_F(WebDataFetch, CtrlCAbortsEveryRequestInFlightAndPrintsNothing) {
    const std::string first = "https://aviationweather.gov/api/data/metar?ids=KTRI&format=json";
    const std::string second = "https://aviationweather.gov/api/data/taf?ids=KTRI&format=json";
    services.Route(first, {Reply(200, "late", 5000)});
    services.Route(second, {Reply(200, "late", 5000)});
    PseudoTerminal::Console console(24, 80, false);
    // Cancel::Begin arms Ctrl-C handling; the other thread types the interrupt byte after 300 ms,
    // while both routes would take 5 s to answer.
    Cancel::Begin();
    std::thread user([&console] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        console.Type("\x03");
    });
    std::string printed = Printed([&] {
        // The cancellation stays in force until Finish, so the batch fetch that follows also
        // throws.
        EXPECT_THROW(WebData::FetchPlain(first), CancelledException);
        EXPECT_THROW(WebData::FetchMany({first, second}), CancelledException);
    });
    // The thread is joined before Finish so its keystroke falls inside the cancel window.
    user.join();
    Cancel::Finish();
    EXPECT_EQ(printed, "");
    // No request is left running once the fetches have thrown.
    EXPECT_EQ(EventPump::Active(), 0) << "every request was disconnected";
}

TEST(WebDataDetail, ErrorDetailOfAnErrorBody) {
    struct Case { std::string body; std::string detail; };
    // Empty, blank, HTML and XML bodies give no detail; plain text is trimmed and prefixed ": "; a
    // JSON "error" string or number is used alone, otherwise the raw body is kept; control
    // characters are dropped, ESC shown as U+FFFD; 160 characters at most, é counting as one, so
    // 90 + 1 + 69 = 160.
    const Case cases[] = {
        {"", ""},
        {"  \r\n", ""},
        {"<html><body>Server error</body></html>", ""},
        {"  <?xml version=\"1.0\"?><error/>", ""},
        {"Too many requests", ": Too many requests"},
        {"{\"error\": \"Invalid station.\"}", ": Invalid station."},
        {"{\"status\": \"error\", \"error\": 42}", ": 42"},
        {"{\"message\": \"no error member\"}", ": {\"message\": \"no error member\"}"},
        {"{\"error\": {\"code\": 1}}", ": {\"error\": {\"code\": 1}}"},
        {"{not json", ": {not json"},
        {" padded \n", ": padded"},
        {"\x01" "Bad\x07 gate\x0eway\x0f\x7f\x03", ": Bad gateway"},
        {"\x1b[2JBusy", ": \xEF\xBF\xBD[2JBusy"},
        {"\x02\x03", ""},
        {std::string(170, 'y'), ": " + std::string(160, 'y')},
        {"{\"error\": \"" + std::string(90, 'a') + "é" + std::string(80, 'b') + "\"}",
         ": " + std::string(90, 'a') + "é" + std::string(69, 'b')},
    };
    for (const auto& c : cases) EXPECT_EQ(WebData::ErrorDetail(c.body), c.detail) << "'" << c.body << "'";
}

}  // namespace
