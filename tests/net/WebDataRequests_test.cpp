/*
 * Checks how WebData builds query parameters and how it turns fetched answers into returned text
 * or printed notices. Param is checked against a table of values. The fixture tests route canned
 * answers through the services held by NetTest, capture console output with Printed, and compare
 * bodies, printed words and the request log. Connection state carries across calls within a test:
 * a failure said in full once on a command line is later replaced by a short pointer under each
 * new heading, until ResetConnectionState begins a new line.
 */
#include <gtest/gtest.h>

#include "common/Strings.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "net/NetTest.h"
#include "net/WebData.h"

namespace {

using FakeServices::Reply;

// The closing sentence of every failure notice; expected output is built by appending it on its
// own line after the failure.
const std::string note = "No information was obtained, so this says nothing about actual conditions.";

TEST(WebDataParam, EncodesTheValueAsAQueryComponent) {
    struct Case { const char* name; const char* value; const char* expected; };
    // Each row traces one encoding: an empty value gives an empty string with no "&name=" at all;
    // commas, spaces, ampersands, equals signs and percent signs become escapes; a non-ASCII
    // letter is written as its UTF-8 bytes (ü gives %C3%BC); the unreserved ~ _ . - pass through
    // unchanged.
    const Case cases[] = {
        {"hazard", "", ""},
        {"ids", "KTRI", "&ids=KTRI"},
        {"ids", "KTRI,KTYS", "&ids=KTRI%2CKTYS"},
        {"loc", "a b&c=d", "&loc=a%20b%26c%3Dd"},
        {"bbox", "35.1,-82.5", "&bbox=35.1%2C-82.5"},
        {"q", "Zürich~_.-", "&q=Z%C3%BCrich~_.-"},
        {"q", "50%", "&q=50%25"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebData::Param(c.name, c.value), c.expected) << c.value;
}

class WebDataRequests : public NetTest {};

TEST_F(WebDataRequests, AviationWeatherFetchesTheDataApiPath) {
    // The argument is only the path after the data API root; the logged Target shows the root
    // prefixed and carries no scheme.
    const WebData::Answer answer = WebData::AviationWeather("metar?format=json" + WebData::Param("ids", "KTYS"));
    EXPECT_NE(answer.Body.find("\"icaoId\":\"KTYS\""), std::string::npos) << answer.Body;
    EXPECT_EQ(answer.Error, "");
    EXPECT_EQ(services.Requests().at(0).Target, "aviationweather.gov/api/data/metar?format=json&ids=KTYS");
}

TEST_F(WebDataRequests, RetrieveGivesTheBodyOrPrintsWhyNot) {
    struct Case {
        const char* name;
        FakeServices::Answer answer;
        std::string body;
        std::string printed;
    };
    // A 200 body comes back untouched, leading blanks and CRLF included; a whitespace-only body or
    // a 204 gives empty text and prints the caller's empty-result message; an error status gives
    // empty text and prints the failure, with the JSON "error" member as detail, then the closing
    // note.
    const Case cases[] = {
        {"text", Reply(200, "  KTRI 091453Z\r\n"), "  KTRI 091453Z\r\n", ""},
        {"blanks only", Reply(200, " \r\n\t\n"), "", "No reports were found for those stations.\n"},
        {"empty 204", Reply(204, ""), "", "No reports were found for those stations.\n"},
        {"error", Reply(400, "{\"error\":\"Bad ids\"}"), "",
         "The weather service returned an error (HTTP 400): Bad ids.\n" + note + "\n"},
    };
    for (const auto& c : cases) {
        // The same address is routed again each round, so the cache is cleared or the first
        // round's answer would be served instead.
        WebData::ClearCache();
        services.Route("https://aviationweather.gov/api/data/metar?format=json&ids=KTRI", {c.answer});
        std::string body;
        std::string printed = Printed([&] {
            body = WebData::Retrieve("metar?format=json&ids=KTRI", "No reports were found for those stations.");
        });
        EXPECT_EQ(body, c.body) << c.name;
        EXPECT_EQ(printed, c.printed) << c.name;
    }
}

TEST_F(WebDataRequests, RetrieveWhileOfflinePrintsThePlainNoConnectionText) {
    // The dropped connection puts the weather service offline for the line; the log is cleared
    // afterward so the last check proves Retrieve then sends no request.
    services.Route("https://aviationweather.gov/api/data/cwa?format=raw&hazard=ts", {FakeServices::Dropped()});
    WebData::FetchPlain("https://aviationweather.gov/api/data/cwa?format=raw&hazard=ts");
    services.ClearRequests();
    // This path is never routed: the offline state answers it without asking.
    std::string printed = Printed([] { WebData::Retrieve("mis?format=raw", "none"); });
    // Long notices wrap to the console width; the words are what matters here.
    EXPECT_EQ(Strings::ReplaceAll(printed, "\n  ", " "),
              "There is no internet connection, or the weather service cannot be reached. Check your connection and "
              "try again.\n" + note + "\n");
    EXPECT_TRUE(services.Requests().empty());
}

TEST_F(WebDataRequests, PrintFailureWritesTwoYellowNotices) {
    std::int64_t before = ShellFormat::NoticeCount;
    // The true argument keeps colour codes in the capture so the yellow escape can be found.
    std::string printed = Printed([] { WebData::PrintFailure("Could not retrieve data: something"); }, true);
    // One notice for the failure line and one for the closing note.
    EXPECT_EQ(ShellFormat::NoticeCount - before, 2);
    EXPECT_NE(printed.find("\x1b[33;"), std::string::npos) << printed;
    EXPECT_EQ(ConsoleOut::StripColors(printed), "Could not retrieve data: something\n" + note + "\n");
}

TEST_F(WebDataRequests, AFailureIsSaidOnceACommandLineAndPointedToUnderEachLaterHeading) {
    // The offline text for a weather-service address; appending a parenthesized cause gives the
    // form a failure seen on the network takes.
    const std::string offline = WebData::NoConnection("https://aviationweather.gov/api/data/taf");
    const std::string unreachable = offline + " (Couldn't connect to server)";
    const std::string pointer = "Not answered: see the problem above.\n";
    const auto inFull = [](const std::string& failure) { return failure + "\n" + note + "\n"; };
    // What stands between the failure said before and this one.
    enum class Above { Nothing, Heading, HeadingAndItsText };
    struct Case { std::string failure; Above above; std::string said; };
    // In the order of one line: the first fetch fails on the network, the
    // later ones at once while the service is offline, and an answer comes
    // that cannot be read. A later part under a heading of its own would
    // stand empty; a failure right under the words above, or after a part
    // that showed its own text, says nothing more.
    const Case cases[] = {
        {unreachable, Above::Nothing, inFull(unreachable)},
        {offline, Above::Nothing, ""},
        {offline, Above::Heading, pointer},
        {unreachable, Above::Nothing, ""},
        {unreachable, Above::Heading, pointer},
        {offline, Above::HeadingAndItsText, ""},
        {WebData::UnreadableText, Above::Heading, inFull(WebData::UnreadableText)},
        {WebData::UnreadableText, Above::Nothing, ""},
        {WebData::UnreadableText, Above::Heading, pointer},
        {offline, Above::Heading, pointer},
    };
    // Long notices wrap to the console width; the words are what matters here.
    const auto said = [](const std::string& failure) {
        // Printed without the true flag drops colour codes, and the replacement undoes the
        // indented continuation lines of wrapping.
        return Strings::ReplaceAll(Printed([&] { WebData::PrintFailure(failure); }), "\n  ", " ");
    };
    for (const Case& c : cases) {
        // The heading's own output is discarded; only its effect on what the next failure prints
        // is tested.
        Printed([&] {
            if (c.above == Above::Nothing) return;
            TextUtil::Heading("FORECAST DISCUSSION - KEAX");
            if (c.above == Above::HeadingAndItsText) ConsoleOut::WriteLine("000");
        });
        EXPECT_EQ(said(c.failure), c.said) << c.failure << " after " << static_cast<int>(c.above);
    }
    // A new command line forgets what was said, so the same offline failure is said in full again.
    WebData::ResetConnectionState();
    EXPECT_EQ(said(offline), inFull(offline)) << "the next line says it again";
}

TEST_F(WebDataRequests, TheLineOfAPartNotAnsweredIsYellowLikeTheFailure) {
    Printed([] { WebData::PrintFailure(WebData::UnreadableText); });
    Printed([] { TextUtil::Heading("FORECAST DISCUSSION - KEAX"); });
    // The first PrintFailure said the failure in full and a heading followed, so this one gives
    // the pointer; colours are kept to see that it is yellow.
    const std::string printed = Printed([] { WebData::PrintFailure(WebData::UnreadableText); }, true);
    EXPECT_NE(printed.find("\x1b[33;"), std::string::npos) << printed;
    EXPECT_EQ(ConsoleOut::StripColors(printed), "Not answered: see the problem above.\n");
}

}  // namespace
