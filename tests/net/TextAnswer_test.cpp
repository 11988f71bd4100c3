/*
 * Tests how a text answer from the weather service is judged, cleaned and fetched. Unreadable
 * looks only at the body and media type. Read also drops control characters and prints the
 * standard notice when it refuses an answer. Retrieve fetches through the fake services that
 * NetTest routes, and prints either the caller's empty-answer words or an error notice. Printed
 * captures what each call writes to the console so the tests can compare it.
 */
#include "net/TextAnswer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Strings.h"
#include "common/TextFiles.h"
#include "net/NetTest.h"

namespace {

// The notice Read and Retrieve print for a refused answer. Its second line also ends the HTTP
// error notice checked below.
const std::string unreadable = "The weather service sent an answer that could not be read.\n"
                               "No information was obtained, so this says nothing about actual conditions.\n";

TEST(TextAnswer, AnHtmlPageOrJunkIsNoText) {
    struct Case { const char* name; const char* contentType; std::string body; bool unreadable; };
    // Refused are: an HTML media type with more than whitespace in the body, a body whose first
    // non-blank text is a doctype or html tag in any letter case, a body holding NUL, and a body
    // of only controls and spaces. Accepted are an html tag after other text, XML, and an empty or
    // blank body even when named HTML.
    const Case cases[] = {
        {"a bulletin", "text/plain", "FAUS20 KZNY 131807\nZNY MIS 01 VALID 131815-140230\n=\n", false},
        {"a bulletin in its frame", "", "\x01\r\r\n000 \r\r\nFXUS64 KMRX 091131\r\r\n\x03", false},
        {"a mark where ESC stood", "", "VFR \xEF\xBF\xBD[2J", false},
        {"an HTML tag further on", "text/plain", "Hazard: TS\n<html> in the text", false},
        {"XML", "text/xml", "<?xml version=\"1.0\"?><response/>", false},
        {"nothing", "", "", false},
        {"nothing, named HTML", "text/html; charset=utf-8", " \r\n", false},
        {"named HTML", "text/html; charset=utf-8", "<script>location.href='/login'</script>", true},
        {"named HTML in capitals", " TEXT/HTML ", "Please sign in.", true},
        {"a doctype", "text/plain", "\r\n  <!DOCTYPE html>\n<html>", true},
        {"a doctype in small letters", "", "<!doctype HTML><title>Sign in</title>", true},
        {"an html tag", "", "\t<HTML><HEAD><META HTTP-EQUIV=\"refresh\" CONTENT=\"0;URL=/login\">", true},
        {"NUL among text", "text/plain", std::string("FA9I\0\0\x07PNG", 10), true},
        {"control characters alone", "", "\x01\r\n\x07\x0e\x0f \x7f\x03", true},
    };
    for (const Case& c : cases) {
        // Status 200 and an empty second field, so only the body and media type vary between
        // cases.
        const WebData::Answer answer{c.body, "", 200, c.contentType};
        EXPECT_EQ(TextAnswer::Unreadable(answer), c.unreadable) << c.name;
    }
}

class TextAnswerRead : public NetTest {};

TEST_F(TextAnswerRead, DropsTheControlsOrSaysTheAnswerCouldNotBeRead) {
    // Starts non-empty to show that Read replaces the output rather than appending to it.
    std::string text = "left over";
    std::string printed = Printed([&] {
        EXPECT_TRUE(TextAnswer::Read({"\x01\n000\nTE\x07XT\x0e\tCELL\r\n\x03", "", 200, ""}, text));
    });
    // Each control character other than tab, CR and LF is dropped, while digits and letters stay
    // in place.
    EXPECT_EQ(text, "\n000\nTEXT\tCELL\r\n");
    EXPECT_EQ(printed, "");

    // A refused answer clears the output, returns false and prints the unreadable notice.
    printed = Printed([&] { EXPECT_FALSE(TextAnswer::Read({"<html>Sign in</html>", "", 200, ""}, text)); });
    EXPECT_EQ(text, "");
    EXPECT_EQ(printed, unreadable);
}

// Every text product the fixtures hold reads as it is, but for the ETX that
// ends a forecast discussion.
TEST_F(TextAnswerRead, EveryTextProductOfTheFixturesReadsAsText) {
    // Counted so that the final check fails if the fixture directory holds no text product and the
    // loop checks nothing.
    int products = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(FakeServices::TestFixtures() + "/aviationweather.gov/api/data")) {
        const std::string name = entry.path().filename().string();
        // A fixture counts as text when its name starts with the forecast discussion query, or
        // names the raw or text format in any letter case.
        const bool text = name.starts_with("fcstdisc?") || Strings::ContainsNoCase(name, "format=raw") ||
                          Strings::ContainsNoCase(name, "format=text");
        if (!text) continue;
        ++products;
        std::string body;
        ASSERT_TRUE(TextFiles::ReadWhole(entry.path().string(), body)) << name;
        std::string read;
        const std::string printed =
            Printed([&] { EXPECT_TRUE(TextAnswer::Read({body, "", 200, "text/plain"}, read)); });
        // The expected text removes every such byte, not only one at the end.
        EXPECT_EQ(read, Strings::ReplaceAll(body, "\x03", "")) << name;
        EXPECT_EQ(printed, "") << name;
    }
    EXPECT_GT(products, 0);
}

// A portal's page, known by its media type though it opens with a script, is
// no product and is not kept: once the user has signed in to the network, the
// next line asks the service again and shows its bulletin.
TEST_F(TextAnswerRead, APageNamedHtmlIsNoProductAndIsNotKept) {
    const std::string address = "https://aviationweather.gov/api/data/cwa?format=raw";
    // Two answers are queued on one route: the first call gets the page and the second gets the
    // bulletin. The count of two requests below confirms it.
    FakeServices::Answer page = FakeServices::Reply(200, "<script>location.href='/login'</script>\n");
    page.Headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    const std::string bulletin = "ZME1 CWA 091540\nZME CWA 101 VALID UNTIL 091740\n";
    services.Route(address, {page, FakeServices::Reply(200, bulletin)});
    // Reset before each Retrieve so each one is a fresh line that asks the service rather than
    // reusing the first line's state.
    WebData::ResetConnectionState();
    std::string text = "left over";
    EXPECT_EQ(Printed([&] { text = TextAnswer::Retrieve("cwa?format=raw", "No CWAs."); }), unreadable);
    EXPECT_EQ(text, "");
    WebData::ResetConnectionState();
    EXPECT_EQ(Printed([&] { text = TextAnswer::Retrieve("cwa?format=raw", "No CWAs."); }), "");
    EXPECT_EQ(text, bulletin);
    EXPECT_EQ(services.CountOf(address), 2);
}

TEST_F(TextAnswerRead, AnEmptyAnswerOrAFailureKeepsItsOwnWords) {
    // A body of only a line end counts as empty, so Retrieve returns an empty string and prints
    // the caller's words on a line.
    services.Route("https://aviationweather.gov/api/data/mis?format=text&loc=zkc", {FakeServices::Reply(200, "\r\n")});
    services.Route("https://aviationweather.gov/api/data/mis?format=text&loc=ztl",
                   {FakeServices::Reply(404, "Not Found")});
    EXPECT_EQ(Printed([] { EXPECT_EQ(TextAnswer::Retrieve("mis?format=text&loc=zkc", "No statements."), ""); }),
              "No statements.\n");
    // An HTTP error prints its status and body in the service's error notice instead of the
    // caller's words.
    EXPECT_EQ(Printed([] { EXPECT_EQ(TextAnswer::Retrieve("mis?format=text&loc=ztl", "No statements."), ""); }),
              "The weather service returned an error (HTTP 404): Not Found.\n"
              "No information was obtained, so this says nothing about actual conditions.\n");
}

}  // namespace
