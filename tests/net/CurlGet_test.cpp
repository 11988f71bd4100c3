/*
 * Checks the libcurl wrapper against fake services on the local host. It covers HTTP statuses
 * coming back as results, the total timeout, Ctrl-C stopping a transfer through the progress
 * event, and refused connections. It also covers size limits on the body and headers, redirect
 * loops, and an exception thrown from the progress event. configure sets the options before
 * Perform runs the transfer. Each check then reads Perform's libcurl code, the response code,
 * OutputData, LasterrorMessage or StopReason. FakeServices::Session routes addresses to canned
 * replies and records the requests it receives.
 */
#include "net/CurlGet.h"

#include <gtest/gtest.h>

#include <thread>

#include "console/Busy.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "fakes/FakeServices.h"
#include "support/PseudoTerminal.h"

namespace {

using FakeServices::Reply;

// The GFS caller's settings.
void configure(CurlGet& transfer, const std::string& address, long totalSeconds = 40) {
    transfer.OptionURL = address;
    transfer.OptionFollowLocation = 1;
    transfer.OptionUserAgent = "Quillwing/1.0";
    // The connect limit is 15 seconds; the whole transfer's limit is 40 by default and 1 in the
    // timeout check.
    transfer.OptionConnectionTimeout = 15;
    transfer.OptionTimeOut = totalSeconds;
    // Body bytes are gathered into OutputData, which the cases compare against the reply.
    transfer.CollectOutputData = true;
}

TEST(CurlGet, AnswersOfEveryStatusAreResultsNotFailures) {
    FakeServices::Session services;
    const std::string address = "https://api.open-meteo.com/v1/gfs?latitude=36.48&longitude=-82.41";
    FakeServices::Answer moved = Reply(301, "");
    // The 301 points its Location at the fake service's own root, so following it reaches the
    // route added just below.
    moved.Headers = {{"Location", services.Root() + "/api.open-meteo.com/v1/gfs?moved=1"}};
    services.Route("https://api.open-meteo.com/v1/gfs?moved=1", {Reply(200, "{\"hourly\":{}}")});
    struct Case { const char* name; FakeServices::Answer answer; std::int64_t status; const char* body; };
    const Case cases[] = {
        {"200", Reply(200, "{\"latitude\":36.5}"), 200, "{\"latitude\":36.5}"},
        {"empty 200", Reply(200, ""), 200, ""},
        {"429 with a body", Reply(429, "{\"reason\":\"Too many\"}"), 429, "{\"reason\":\"Too many\"}"},
        {"redirect followed", moved, 200, "{\"hourly\":{}}"},
    };
    for (const auto& c : cases) {
        // Each case routes the address to its own reply and then runs a fresh transfer.
        services.Route(address, {c.answer});
        CurlGet transfer;
        configure(transfer, address);
        // Perform returns 0 for any answered status, 429 included; the status is read separately
        // from the response code.
        EXPECT_EQ(transfer.Perform(), 0) << c.name << ": " << transfer.LasterrorMessage;
        EXPECT_EQ(transfer.GetInfoResponseCode(), c.status) << c.name;
        EXPECT_EQ(transfer.OutputData, c.body) << c.name;
    }
    // The user agent is checked on the first recorded request only.
    EXPECT_EQ(services.Requests().at(0).UserAgent, "Quillwing/1.0");
}

TEST(CurlGet, TotalLimitEndsATransferThatIsStillWaiting) {
    FakeServices::Session services;
    const std::string address = "https://api.open-meteo.com/v1/gfs?slow=1";
    // The reply is held back well past the one-second total limit, so the transfer times out with
    // no status, giving a response code of 0.
    services.Route(address, {Reply(200, "late", 3000)});
    CurlGet transfer;
    configure(transfer, address, 1);
    EXPECT_EQ(transfer.Perform(), CURLE_OPERATION_TIMEDOUT);
    EXPECT_FALSE(transfer.LasterrorMessage.empty());
    EXPECT_EQ(transfer.GetInfoResponseCode(), 0);
}

TEST(CurlGet, CtrlCStopsTheTransferAndCancelsTheCommand) {
    FakeServices::Session services;
    const std::string address = "https://api.open-meteo.com/v1/gfs?slow=2";
    services.Route(address, {Reply(200, "late", 8000)});
    PseudoTerminal::Console console(24, 80, true);
    Cancel::Begin();
    // Cancel is armed and a busy notice started before the transfer, so the progress event has
    // both a notice to show and a cancel to watch for.
    Busy::Start("Retrieving the GFS forecast");
    // libcurl reports progress about once a second while it waits; the key
    // comes after a report that shows the notice.
    std::thread user([&console] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        // "\x03" is Ctrl-C typed at the pseudo terminal.
        console.Type("\x03");
    });
    CurlGet transfer;
    configure(transfer, address);
    std::int64_t result = transfer.Perform();
    // The console is flushed before the terminal's output is read, so the notice is in it.
    ConsoleOut::Flush();
    user.join();
    std::string notices = console.Output();
    EXPECT_EQ(result, CURLE_ABORTED_BY_CALLBACK);
    // The transfer only aborted; the cancel stays requested until the caller's Check throws.
    EXPECT_THROW(Cancel::Check(), CancelledException) << "the caller's check turns it into a cancel";
    Busy::Finish();
    Cancel::Finish();
    Cancel::Acknowledge();
    // EXPECT_LE against the size passes whenever find did not return npos, so the notice with its
    // trailing dots appeared.
    EXPECT_LE(notices.find("Retrieving the GFS forecast..."), notices.size());
    // A second search starting one past the first match must find nothing.
    EXPECT_EQ(notices.find("Retrieving", notices.find("Retrieving") + 1), std::string::npos) << "one notice only";
}

TEST(CurlGet, RefusedConnectionIsAFailureWithLibcurlsText) {
    FakeServices::Session services;
    CurlGet transfer;
    // Nothing answers on port 1 of the local host, so the connection fails with libcurl's own
    // error text.
    configure(transfer, "http://127.0.0.1:1/v1/gfs");
    EXPECT_EQ(transfer.Perform(), CURLE_COULDNT_CONNECT);
    EXPECT_FALSE(transfer.LasterrorMessage.empty());
}

}  // namespace

namespace {

// A progress event that fails, as an allocation failure inside it would.
class FailingTransfer : public CurlGet {
public:
    // Throws from inside the progress path; the check below expects Perform to throw it once the
    // transfer has stopped.
    bool Event_Progress(std::int64_t, std::int64_t, std::int64_t, std::int64_t, double) override {
        throw std::runtime_error("progress failed");
    }
};

TEST(CurlGet, HostileAnswersStopTheTransferWithTheirReason) {
    FakeServices::Session services;
    const std::string address = "https://api.open-meteo.com/v1/gfs?latitude=1&longitude=2";
    FakeServices::Answer endless = Reply(200, std::string(65536, '0'));
    // Sixty-four kilobytes of zeros repeated without end, so only the byte limit can stop the
    // transfer.
    endless.Repeat = FakeServices::Endless;
    services.Route(address, {endless});
    CurlGet transfer;
    configure(transfer, address);
    // 1 << 20 bytes is the 1 MB named in the stop reason.
    transfer.OptionMaximumBytes = 1 << 20;
    EXPECT_NE(transfer.Perform(), 0);
    EXPECT_EQ(transfer.StopReason, "the answer is larger than the 1 MB allowed");
    EXPECT_EQ(transfer.LasterrorMessage, transfer.StopReason);
    // What was kept never passes the limit.
    EXPECT_LE(transfer.OutputData.size(), std::size_t{1} << 20);

    // Each oversized-header answer stops with the same reason, whatever its shape.
    for (const auto& [name, answer] : FakeServices::OversizedHeaders("{}")) {
        services.Route(address, {answer});
        CurlGet heavy;
        configure(heavy, address);
        EXPECT_NE(heavy.Perform(), 0) << name;
        EXPECT_EQ(heavy.StopReason, "the answer's headers are larger than allowed") << name;
    }

    // A redirect back to the same path loops until the redirect limit is reached.
    services.Route(address, {FakeServices::Redirect("/api.open-meteo.com/v1/gfs?latitude=1&longitude=2")});
    CurlGet looping;
    configure(looping, address);
    EXPECT_EQ(looping.Perform(), CURLE_TOO_MANY_REDIRECTS);

    // Requests to the address: 1 for the endless answer, 2 for the header cases, and for the loop
    // its first request plus MaximumRedirects followed ones.
    EXPECT_EQ(services.CountOf(address), 1 + 2 + 1 + CurlGet::MaximumRedirects);
}

TEST(CurlGet, FaultInTheProgressEventEndsTheTransferAndIsThrownAfterIt) {
    FakeServices::Session services;
    const std::string address = "https://api.open-meteo.com/v1/gfs?latitude=3&longitude=4";
    services.Route(address, {Reply(200, "{}", 200)});
    FailingTransfer failing;
    configure(failing, address);
    // The exception leaves Perform in place of a libcurl code.
    EXPECT_THROW(failing.Perform(), std::runtime_error);
    CurlGet next;
    configure(next, address);
    // A fresh transfer right afterwards must work normally, so the thrown exception broke no
    // shared state.
    EXPECT_EQ(next.Perform(), 0) << next.LasterrorMessage;
    EXPECT_EQ(next.OutputData, "{}");
}

}  // namespace
