// Answers of a broken or hostile service: too large, compressed to inflate
// without end, endless, trickling, redirecting in a loop, cut short. Each ends
// as a failure with its reason, after one request, and the next fetch works.

#include <gtest/gtest.h>

#include "net/NetTest.h"
#include "net/Services.h"
#include "net/TransferBody.h"
#include "net/WebData.h"

namespace {

using FakeServices::Answer;
using FakeServices::Reply;

// A helper's address, so a trickle here ends in the resting notice rather than the weather
// service's time-limit error.
const std::string address = "https://timeapi.io/api/TimeZone/coordinate?latitude=36.48&longitude=-82.41";
// 10 MB is a data answer's limit. The station list may be larger, as the last test below shows.
const std::string tooLarge = "Could not retrieve data: the answer is larger than the 10 MB allowed";

// Builds an answer whose body is sent times over, optionally gzip-compressed and with a pause in
// milliseconds. Endless as times never stops.
Answer repeated(const std::string& body, std::int64_t times, bool gzip = false, int pause = 0) {
    Answer answer = Reply(200, body);
    answer.Repeat = times;
    answer.Gzip = gzip;
    answer.PauseMilliseconds = pause;
    return answer;
}

class WebDataHostile : public NetTest {
protected:
    void TearDown() override {
        // Puts back the attempt limit that the trickle test lowers to 2 seconds.
        WebData::AttemptSeconds = 60;
        NetTest::TearDown();
    }
};

TEST_F(WebDataHostile, AnswersPastTheLimitEndAsFailuresAndLaterFetchesWork) {
    // Eleven copies of one MiB pass the limit by one MiB. 64 MiB of zeros compresses small but
    // inflates past the limit, so the limit applies to the inflated body.
    const std::string mebibyte(1 << 20, 'x');
    const std::string zeros(1 << 20, '\0');
    struct Case { const char* name; Answer answer; };
    const Case cases[] = {
        {"11 MB answer", repeated(mebibyte, 11)},
        {"gzip answer inflating to 64 MB", repeated(zeros, 64, true)},
        {"endless answer", repeated("[{\"a\":1},", FakeServices::Endless)},
        {"endless gzip answer", repeated(zeros, FakeServices::Endless, true)},
    };
    for (const auto& c : cases) {
        ResetWebAccess();
        services.ClearRequests();
        services.Route(address, {c.answer});
        // Each refusal leaves the body empty and gives the same size error, whatever made the body
        // too large.
        const WebData::Answer refused = WebData::FetchPlain(address);
        EXPECT_EQ(refused.Body, "") << c.name;
        EXPECT_EQ(refused.Error, tooLarge) << c.name;
        EXPECT_EQ(services.CountOf(address), 1) << c.name << ": a refused answer is not asked for again";
        // The address is routed again to a normal answer, and the fetch right after succeeds, so a
        // refusal leaves no lasting fault.
        services.Route(address, {Reply(200, "{\"timeZone\":\"America/New_York\"}")});
        const WebData::Answer next = WebData::FetchPlain(address);
        EXPECT_EQ(next.Body, "{\"timeZone\":\"America/New_York\"}") << c.name;
        EXPECT_EQ(next.Error, "") << c.name;
    }
}

// The connection worked: such an answer is refused for its size like a body
// past its limit, and not taken for a lost network.
TEST_F(WebDataHostile, AnswersWithTooLargeHeadersAreRefusedAsTooLargeAndTheLineStaysOnline) {
    // Each named answer carries the body {} behind headers past their limit, and gives a headers
    // error rather than the body-size one.
    for (const auto& [name, answer] : FakeServices::OversizedHeaders("{}")) {
        ResetWebAccess();
        services.ClearRequests();
        services.Route(address, {answer});
        const WebData::Answer refused = WebData::FetchPlain(address);
        EXPECT_EQ(refused.Body, "") << name;
        EXPECT_EQ(refused.Error, "Could not retrieve data: the answer's headers are larger than allowed") << name;
        EXPECT_EQ(services.CountOf(address), 1) << name << ": a refused answer is not asked for again";
        services.Route(address, {Reply(200, "{}")});
        EXPECT_EQ(WebData::FetchPlain(address).Error, "") << name << ": the line is not offline";
    }
}

TEST_F(WebDataHostile, AnAnswerCutShortSaysSoAndLeavesTheLineOnline) {
    // The second queued answer is never requested; the error passes on the transfer's own reason,
    // including the 431 bytes that did not arrive.
    services.Route(address, {FakeServices::CutShort("{\"timeZone\":", 431), Reply(200, "{}")});
    const WebData::Answer cut = WebData::FetchPlain(address);
    EXPECT_EQ(cut.Body, "");
    EXPECT_EQ(cut.Error,
              "Could not retrieve data: the answer was cut short (transfer closed with 431 bytes remaining to read)");
    EXPECT_EQ(services.CountOf(address), 1) << "a connection that worked is not asked again";
    // The connection worked: the rest of the line is not offline.
    const std::string other = "https://aviationweather.gov/api/data/cwa?format=raw";
    services.Route(other, {Reply(200, "CWA")});
    // A different address still answers, so one cut transfer does not mark the network as lost.
    EXPECT_EQ(WebData::FetchPlain(other).Body, "CWA");
}

TEST_F(WebDataHostile, AnswersWithinTheirLimitArriveWhole) {
    const std::string line = "<station><station_id>KTRI</station_id></station>\n";
    struct Case { const char* name; std::string address; Answer answer; std::size_t size; };
    const Case cases[] = {
        {"gzip answer", address, repeated("{\"timeZone\":\"UTC\"}", 1, true), 18},
        {"answer of exactly the limit", address, repeated(std::string(1 << 20, 'x'), 10), TransferBody::DataAnswerLimit},
        {"station list above a data answer's limit", Services::StationList, repeated(line, 300000, true),
         line.size() * 300000},
    };
    for (const auto& c : cases) {
        services.Route(c.address, {c.answer});
        const WebData::Answer fetched = WebData::FetchPlain(c.address);
        const std::string& body = fetched.Body;
        EXPECT_EQ(fetched.Error, "") << c.name;
        EXPECT_EQ(body.size(), c.size) << c.name;
        // The first ten bytes check the content after decompression, not only its size.
        EXPECT_EQ(body.substr(0, 10), c.answer.Body.substr(0, 10)) << c.name;
    }
}

// A helper kept the line waiting as a silent one does, and rests as one.
TEST_F(WebDataHostile, TrickleIsCutOffAtTheOverallLimitOfAnAttempt) {
    // Two seconds lets about ten pieces, 200 ms apart, arrive before the attempt limit cuts the
    // endless trickle off.
    WebData::AttemptSeconds = 2;
    struct Case { const char* name; std::string address; std::string error; };
    const Case cases[] = {
        {"the weather service", "https://aviationweather.gov/api/data/metar?ids=KTRI",
         "Could not retrieve data: the answer took longer than 2 seconds"},
        {"a helper", address, "The time-zone service did not answer in time, so it is not asked again for a few minutes."},
    };
    for (const Case& c : cases) {
        // Each piece arrives well within the limit, so only the overall limit of the attempt ends
        // it, and the part received is dropped.
        services.Route(c.address, {repeated("x", FakeServices::Endless, false, 200)});
        const WebData::Answer cut = WebData::FetchPlain(c.address);
        EXPECT_EQ(cut.Body, "") << c.name;
        EXPECT_EQ(cut.Error, c.error) << c.name;
        EXPECT_EQ(services.CountOf(c.address), 1) << c.name;
    }
}

TEST_F(WebDataHostile, RedirectLoopEndsAfterTenRedirects) {
    // The location leads back to the same route, so every answer redirects to itself until the
    // redirect limit stops the fetch.
    services.Route(address, {FakeServices::Redirect("/timeapi.io/api/TimeZone/coordinate?latitude=36.48&longitude=-82.41")});
    const WebData::Answer looped = WebData::FetchPlain(address);
    EXPECT_EQ(looped.Body, "");
    // Only the prefix and the number 10 are required; the rest of the wording is not fixed here.
    EXPECT_NE(looped.Error.find("Could not retrieve data: "), std::string::npos) << looped.Error;
    EXPECT_NE(looped.Error.find("10"), std::string::npos) << looped.Error;
    EXPECT_EQ(services.CountOf(address), 11) << "the first request and ten redirects";
}

}  // namespace
