/*
 * Checks WebPage's three judgements of a service answer: Is tells a web page from data by content
 * type or by the body's opening, OpensWith tells whether an XML document's root element has the
 * given name, and OpensWithMarkup tells whether text opens with any markup. Captured pages come
 * from the tests' unreadable fixtures, and real data answers from the fake services' fixture tree,
 * so each judgement is checked against bodies the services do send.
 */
#include "net/WebPage.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"

namespace {

std::string unreadableFixture(const std::string& name) {
    // QUILLWING_TESTS_DIR is a build-time path to the tests directory; the file names the kind of
    // page.
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/unreadable/" + name);
}

std::string dataFixture(const std::string& name) {
    // The fixture file name is the data API path and query that the fake services answer with it.
    return ProgramRun::ReadFile(FakeServices::TestFixtures() + "/aviationweather.gov/api/data/" + name);
}

TEST(WebPage, APageInAnyShapeIsToldFromTheServicesAnswers) {
    struct Case { const char* name; std::string contentType; std::string body; bool page; };
    // A content type naming HTML or XHTML, in any case and with padding, makes a page whatever the
    // body; otherwise the opening decides, past a byte-order mark, blanks and complete comments,
    // even under an XML type. A later tag, <header>, an unclosed comment or an empty body is no
    // page.
    const Case cases[] = {
        {"a network's redirect page", "text/html", unreadableFixture("redirect_page.html"), true},
        {"the redirect page named XML", "text/xml", unreadableFixture("redirect_page.html"), true},
        {"a maintenance page in XHTML with an XML prolog", "text/xml", unreadableFixture("maintenance_page.xhtml"), true},
        {"a page opened by a comment", "text/plain", unreadableFixture("commented_page.html"), true},
        {"a sign-in page", "", unreadableFixture("sign_in_page.html"), true},
        {"a byte-order mark before the doctype", "", "\xEF\xBB\xBF\r\n<!doctype HTML>", true},
        {"a body tag alone", "", "  <BODY onload=\"go()\">", true},
        {"named XHTML", "application/xhtml+xml; charset=utf-8", "<p>Sign in</p>", true},
        {"named HTML in capitals", " TEXT/HTML ", "Please sign in.", true},
        {"a METAR answer", "text/xml", dataFixture("metar?format=xml&hours=0&ids=KTRI&taf=true"), false},
        {"a TAF answer", "text/xml", dataFixture("taf?format=xml&ids=KTRI"), false},
        {"a JSON answer", "application/json", dataFixture("metar?format=json&ids=KTYS"), false},
        {"a bulletin", "text/plain", dataFixture("mis?format=text&loc=zny"), false},
        {"a header element is no head", "", "<header>TS</header>", false},
        {"a tag further on", "text/plain", "Hazard: TS\n<html> in the text", false},
        {"an unclosed comment", "", "<!-- <html>", false},
        {"nothing", "", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WebPage::Is(c.body, c.contentType), c.page) << c.name;
}

TEST(WebPage, AnXmlAnswerOpensWithTheElementItNames) {
    struct Case { const char* name; std::string body; bool response; };
    // The root must match the name exactly, so <responses> fails; a byte-order mark, line ends,
    // comments, the prolog and a DOCTYPE with an internal subset are skipped first.
    const Case cases[] = {
        {"a METAR answer", dataFixture("metar?format=xml&hours=0&ids=KTRI&taf=true"), true},
        {"a byte-order mark, line ends and a comment first", "\xEF\xBB\xBF\r\n<!-- x --><response version=\"1.3\"/>",
         true},
        {"its name in a document type with entities",
         "<?xml version=\"1.0\"?><!DOCTYPE response [<!ENTITY a \"b\">]><response>&a;</response>", true},
        {"another root", "<?xml version=\"1.0\"?><error>Service unavailable</error>", false},
        {"a longer name", "<responses/>", false},
        {"a maintenance page", unreadableFixture("maintenance_page.xhtml"), false},
        {"text", "No data", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WebPage::OpensWith(c.body, "response"), c.response) << c.name;
}

// No text product opens with markup: every real text answer opens with
// words, and any tag, comment, declaration or prolog at the opening is a page
// or a document, wherever the tags come from.
TEST(WebPage, MarkupAtTheOpeningIsNoTextProduct) {
    struct Case { const char* name; std::string body; bool markup; };
    // Unlike Is, an unclosed comment counts as markup here, and an XML data answer does too;
    // blanks alone do not.
    const Case cases[] = {
        {"a statement", dataFixture("mis?format=text&loc=zny"), false},
        {"a forecast discussion", dataFixture("fcstdisc?cwa=KMRX&type=afd"), false},
        {"an area forecast", dataFixture("areafcst?format=raw&region=aknorth"), false},
        {"international SIGMETs", dataFixture("isigmet?format=raw"), false},
        {"a tag further on", "Hazard: TS\n<html> in the text", false},
        {"blanks alone", " \r\n", false},
        {"a title", "<title>Guest Wi-Fi - Sign in</title>", true},
        {"a div after line ends", "\r\n\r\n<div class=\"container\">", true},
        {"a form", "<form method=\"post\" action=\"/portal/login\">", true},
        {"a meta tag", "<meta http-equiv=\"refresh\" content=\"0; url=http://192.168.1.1/login\"/>", true},
        {"a script", "<script>location.href='/login'</script>", true},
        {"a byte-order mark before a paragraph", "\xEF\xBB\xBF<p>Sign in</p>", true},
        {"a comment before the words", "<!-- portal -->\nPlease sign in.", true},
        {"an unclosed comment", "<!-- <html>", true},
        {"an XML prolog", dataFixture("taf?format=xml&ids=KTRI"), true},
    };
    for (const Case& c : cases) EXPECT_EQ(WebPage::OpensWithMarkup(c.body), c.markup) << c.name;
}

}  // namespace
