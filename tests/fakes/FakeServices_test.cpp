/*
 * Tests the fake service server from outside, sending real HTTP GETs over loopback with httplib
 * and comparing the status and body that come back. The targets take the form the program's
 * transport produces, "/HOST/PATH?QUERY", so they exercise the same matching that real runs rely
 * on. Each test builds its own Server on a free port with the default fixture tree, so route
 * sequences and the request log never carry over from one test to the next.
 */
#include "fakes/FakeServices.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "support/ProgramRun.h"

namespace {

struct Got {
    bool answered = false;
    int status = 0;
    std::string body;
};

// Leaves answered false, status 0 and body empty whenever the client gets no complete response, as
// with a dropped or cut-short answer. The 5-second read timeout bounds the wait for a delayed
// answer.
Got get(const FakeServices::Server& server, const std::string& target) {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(5, 0);
    Got got;
    if (auto result = client.Get(target.c_str())) {
        got.answered = true;
        got.status = result->status;
        got.body = result->body;
    }
    return got;
}

TEST(FakeServices, MatchKeysIgnoreOrderSchemeAndEncoding) {
    struct Case { const char* a; const char* b; bool same; };
    // The cases cover a leading "/" in place of a scheme, "%2C" and "%20" decoding to "," and " ",
    // and an empty parameter from "&&" being ignored. A missing query is not the same as a query
    // with a parameter.
    const Case cases[] = {
        {"https://aviationweather.gov/api/data/metar?ids=KTRI&format=xml", "aviationweather.gov/api/data/metar?format=xml&ids=KTRI", true},
        {"/aviationweather.gov/api/data/metar?ids=KTRI&format=xml", "aviationweather.gov/api/data/metar?format=xml&ids=KTRI", true},
        {"https://h/p?bbox=35%2C-82&x=a%20b", "h/p?x=a b&bbox=35,-82", true},
        {"https://h/p?a=1&&b=2", "h/p?b=2&a=1", true},
        {"https://h/p?a=1", "h/p?a=2", false},
        {"https://h/p?a=1", "h/q?a=1", false},
        {"https://h/p", "h/p?a=1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FakeServices::MatchKey(c.a) == FakeServices::MatchKey(c.b), c.same) << c.a << " vs " << c.b;
}

TEST(FakeServices, AnswersFromTheFixtureTreeInAnyParameterOrder) {
    FakeServices::Server server;
    std::string expected = ProgramRun::ReadFile(FakeServices::TestFixtures() +
                                                "/aviationweather.gov/api/data/metar?format=json&ids=KTYS");
    ASSERT_FALSE(expected.empty());
    struct Case { const char* target; int status; bool fixture; };
    // "%4B" decodes to "K", so the third target finds the same fixture file. The "../" target must
    // get a 404 rather than reach a file outside the tree.
    const Case cases[] = {
        {"/aviationweather.gov/api/data/metar?format=json&ids=KTYS", 200, true},
        {"/aviationweather.gov/api/data/metar?ids=KTYS&format=json", 200, true},
        {"/aviationweather.gov/api/data/metar?ids=%4BTYS&format=json", 200, true},
        {"/aviationweather.gov/api/data/metar?ids=KTRI&format=json", 404, false},
        {"/aviationweather.gov/api/data/metar", 404, false},
        {"/aviationweather.gov/../../etc/passwd", 404, false},
    };
    for (const auto& c : cases) {
        Got got = get(server, c.target);
        ASSERT_TRUE(got.answered) << c.target;
        EXPECT_EQ(got.status, c.status) << c.target;
        if (c.fixture) {
            EXPECT_EQ(got.body, expected) << c.target;
        }
    }
}

TEST(FakeServices, ScriptedRoutesAnswerInTurnAndRepeatTheLast) {
    FakeServices::Server server;
    server.Route("https://aviationweather.gov/api/data/taf?ids=KTRI&format=raw",
                 {FakeServices::Reply(503, "busy"), FakeServices::Reply(200, "TAF KTRI")});
    // Two scripted answers and three requests: 503, then 200, then 200 again because the last
    // answer repeats.
    const Got expected[] = {{true, 503, "busy"}, {true, 200, "TAF KTRI"}, {true, 200, "TAF KTRI"}};
    for (const Got& want : expected) {
        Got got = get(server, "/aviationweather.gov/api/data/taf?format=raw&ids=KTRI");
        EXPECT_EQ(got.status, want.status);
        EXPECT_EQ(got.body, want.body);
    }
    // CountOf matches by key, so the address counts all three requests whatever their parameter
    // order.
    EXPECT_EQ(server.CountOf("https://aviationweather.gov/api/data/taf?format=raw&ids=KTRI"), 3);
}

TEST(FakeServices, DroppedConnectionGivesNoAnswer) {
    FakeServices::Server server;
    server.Route("https://example.test/gone", {FakeServices::Dropped()});
    EXPECT_FALSE(get(server, "/example.test/gone").answered);
    // A route affects only its own address; an unrouted one still gets some answer.
    EXPECT_TRUE(get(server, "/example.test/other").answered);
}

TEST(FakeServices, CutShortAnswerEndsBeforeItsAnnouncedLength) {
    FakeServices::Server server;
    server.Route("https://example.test/short", {FakeServices::CutShort("only this", 431)});
    // The header announces 9 + 431 bytes but the connection closes after 9, so the client reports
    // a failure.
    EXPECT_FALSE(get(server, "/example.test/short").answered) << "the client waits for 431 more bytes and sees the end";
    httplib::Client client("127.0.0.1", server.Port());
    std::string received;
    // The receiver collects bytes as they arrive, so the nine sent bytes are seen even though the
    // request as a whole fails.
    client.Get("/example.test/short", [&](const char* data, std::size_t length) {
        received.append(data, length);
        return true;
    });
    EXPECT_EQ(received, "only this");
}

TEST(FakeServices, LogsEveryRequestAsSent) {
    FakeServices::Server server;
    get(server, "/h.test/p?b=2&a=1");
    get(server, "/h.test/p?a=1&b=2");
    auto log = server.Requests();
    ASSERT_EQ(log.size(), 2u);
    // The log keeps each target as sent, without the leading "/" and unsorted, while CountOf
    // matches both.
    EXPECT_EQ(log[0].Target, "h.test/p?b=2&a=1");
    EXPECT_EQ(log[1].Target, "h.test/p?a=1&b=2");
    EXPECT_LE(log[0].Micros, log[1].Micros);
    EXPECT_EQ(server.CountOf("https://h.test/p?a=1&b=2"), 2);
    server.ClearRequests();
    EXPECT_TRUE(server.Requests().empty());
}

TEST(FakeServices, ReadsRoutesFiles) {
    ProgramRun::TempHome folder;
    folder.WriteFile("answer.json", "{\"version\":\"9.0\"}");
    // One route per line: address, status, then optional delay=, file= (here a file in the same
    // folder) or body=, which takes the rest of the line, spaces included.
    folder.WriteFile("services.txt",
                     "# scripted answers\n"
                     "https://quillwing.example/version.json 503 delay=10\n"
                     "https://quillwing.example/version.json 200 file=answer.json\n"
                     "https://h.test/text 404 body=Not here at all\n"
                     "\n");
    FakeServices::Server server;
    std::string error;
    ASSERT_TRUE(server.LoadRoutes(folder.Path() + "/services.txt", error)) << error;
    // Two lines for the same address add to one sequence, so the first request gets 503 and the
    // second 200.
    EXPECT_EQ(get(server, "/quillwing.example/version.json").status, 503);
    Got second = get(server, "/quillwing.example/version.json");
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.body, "{\"version\":\"9.0\"}");
    Got text = get(server, "/h.test/text");
    EXPECT_EQ(text.status, 404);
    EXPECT_EQ(text.body, "Not here at all");

    struct Case { const char* content; const char* mentions; };
    // A line with an unknown word, and a line whose file does not exist, must each be refused with
    // an error naming the word or the file.
    const Case bad[] = {{"https://h.test/a 200 sometimes\n", "sometimes"}, {"https://h.test/a file=missing.txt\n", "missing.txt"}};
    for (const auto& c : bad) {
        folder.WriteFile("bad.txt", c.content);
        EXPECT_FALSE(server.LoadRoutes(folder.Path() + "/bad.txt", error)) << c.content;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
