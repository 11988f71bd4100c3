/*
 * Tests DiagramLookup's Find, Listing, CycleLine and SaveTo against scripted FAA pages. The
 * fixture routes the d-TPP search page with cycle 2611 selected and a results page that holds
 * KTRI's diagram link. Each lookup first reads the current cycle from the search page, then asks a
 * results address built from the ident and that cycle. The cases check that the cycle is read once
 * a day, and that failing to read the cycle and failing to read the results give different
 * messages. They also check how chart rows and their links are parsed, and that SaveTo writes a
 * file only when the answer is a whole PDF.
 */
#include "faa/DiagramLookup.h"

#include <gtest/gtest.h>

#include "faa/ChartTestSupport.h"
#include "platform/Clock.h"
#include "support/UnreadablePages.h"

namespace {

using ChartTest::ChartCommandTest;

// A results address is this prefix, the upper-cased ident, an optional diagrams=1, and the cycle.
// Diagram lookups use diagrams=1 and Listing does not.
const std::string results = ChartTest::searchPage + "results/?ident=";
// Find hands back the link with its #nameddest fragment kept. SaveTo leaves the fragment out of
// the request, as the last test checks.
const std::string diagramLink = "https://aeronav.faa.gov/d-tpp/2611/00426ad.pdf#nameddest=(TRI)";
// A results page of the FAA's that lists no chart.
const std::string noResults =
    "<title>d-TPP Search Results | Federal Aviation Administration</title>\n<p>No results found.</p>\n";
// A network's sign-in page, sent for any address.
const std::string signInPage =
    ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/unreadable/sign_in_page.html");

class Diagrams : public ChartCommandTest {
protected:
    // The base SetUp runs first, so the opener script and the reset of the kept state are done
    // before the routes are set.
    void SetUp() override {
        ChartCommandTest::SetUp();
        services.Route(ChartTest::searchPage, {FakeServices::Reply(200, ChartTest::SearchPage("2611"))});
        services.Route(results + "KTRI&diagrams=1&cycle=2611",
                       {FakeServices::Reply(200, "<td><a href=\"" + diagramLink + "\">AIRPORT DIAGRAM</a></td>")});
    }
    // The clock goes back to real time before the base reset, so a time frozen by one test does
    // not carry into the next.
    void TearDown() override {
        Clock::ResetNowForTests();
        ChartCommandTest::TearDown();
    }
};

TEST_F(Diagrams, TheCycleIsReadOnceADay) {
    // Time is frozen so that both calls fall on the same day. The search page is then asked once,
    // while the results page is asked on each call, giving a count of 2.
    Clock::SetNowForTests(std::chrono::system_clock::from_time_t(1794238740));
    std::string address, error;
    // The ident is trimmed and upper-cased, so " ktri " asks for KTRI's results address.
    EXPECT_TRUE(DiagramLookup::Find(" ktri ", address, error));
    EXPECT_EQ(address, diagramLink);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(DiagramLookup::Find("KTRI", address, error));
    // The line is built from the selected option of the search page: its value 2611 and the two
    // dates of its range.
    EXPECT_EQ(DiagramLookup::CycleLine(), "FAA chart cycle 2611 (effective 2026-10-29, next cycle 2026-11-26)");
    EXPECT_EQ(services.CountOf(ChartTest::searchPage), 1);
    EXPECT_EQ(services.CountOf(results + "KTRI&diagrams=1&cycle=2611"), 2);

    // Adding 86400 seconds, one day, makes the kept cycle too old, so the search page is read a
    // second time.
    Clock::SetNowForTests(std::chrono::system_clock::from_time_t(1794238740 + 86400));
    EXPECT_TRUE(DiagramLookup::Find("KTRI", address, error));
    EXPECT_EQ(services.CountOf(ChartTest::searchPage), 2);
}

TEST_F(Diagrams, WithoutTheCycleEveryLookUpStopsAndSaysWhy) {
    struct Case { const char* name; FakeServices::Answer answer; const char* cause; };
    const Case cases[] = {
        {"the page is not found", FakeServices::Reply(404, ""), "The FAA's site returned an error (HTTP 404)."},
        {"a network's sign-in page", FakeServices::Reply(200, signInPage),
         "The FAA's site sent an answer that could not be read."},
        {"an empty answer", FakeServices::Reply(200, ""), "The FAA's site sent an answer that could not be read."},
    };
    const std::string without = "The FAA's current chart cycle could not be found, so ";
    for (const Case& c : cases) {
        // The cache is cleared so that each case really fetches its own answer instead of reusing
        // the previous one.
        WebData::ClearCache();
        services.Route(ChartTest::searchPage, {c.answer});
        std::string address = "x", error;
        EXPECT_FALSE(DiagramLookup::Find("KTRI", address, error)) << c.name;
        // On failure the address is emptied, not left holding the "x" it started with.
        EXPECT_EQ(address, "") << c.name;
        // Find and Listing give the same opening and the same cause, and differ only in what could
        // not be looked up. The cause separates an HTTP error from an answer that could not be
        // read.
        EXPECT_EQ(error, without + "the airport diagram could not be looked up. " + c.cause) << c.name;
        EXPECT_TRUE(DiagramLookup::Listing("KTRI", error).empty()) << c.name;
        EXPECT_EQ(error, without + "the charts could not be looked up. " + c.cause) << c.name;
        // With no cycle known, CycleLine gives an empty line.
        EXPECT_EQ(DiagramLookup::CycleLine(), "") << c.name;
    }
}

TEST_F(Diagrams, AResultsPageNobodyCouldReadIsNoAirportWithoutCharts) {
    std::string address, error;
    // This first Find reads and keeps the cycle, so the loop below reaches only the results pages.
    // The final count of 1 confirms it.
    ASSERT_TRUE(DiagramLookup::Find("KTRI", address, error)) << error;
    struct Case { std::string name; FakeServices::Answer answer; };
    std::vector<Case> cases = {{"an empty answer", FakeServices::Reply(200, "")}};
    // Every unreadable shape is added to the cases, besides the empty answer.
    for (const UnreadablePages::Shape& shape : UnreadablePages::Shapes()) cases.push_back({shape.name, shape.answer});
    // The cycle is kept now: only the results pages are asked.
    for (const Case& c : cases) {
        WebData::ClearCache();
        services.Route(results + "KTRI&diagrams=1&cycle=2611", {c.answer});
        // The diagram and listing addresses get the same answer, so Find and Listing meet the same
        // page.
        services.Route(results + "KTRI&cycle=2611", {c.answer});
        EXPECT_FALSE(DiagramLookup::Find("KTRI", address, error)) << c.name;
        // A page that cannot be read is reported differently from a readable page that lists no
        // charts, which the next test covers.
        EXPECT_EQ(error, "The airport diagram could not be looked up. The FAA's site sent an answer that could not be "
                         "read.") << c.name;
        EXPECT_TRUE(DiagramLookup::Listing("KTRI", error).empty()) << c.name;
        EXPECT_EQ(error, "The charts could not be looked up. The FAA's site sent an answer that could not be read.")
            << c.name;
    }
    EXPECT_EQ(services.CountOf(ChartTest::searchPage), 1);
}

TEST_F(Diagrams, AnAirportWithoutADiagramSaysSo) {
    services.Route(results + "KXYZ&diagrams=1&cycle=2611", {FakeServices::Reply(200, noResults)});
    std::string address, error;
    // "kxyz" shows upper-cased in the message. The noResults page is read as an airport without a
    // diagram, not as a failure.
    EXPECT_FALSE(DiagramLookup::Find("kxyz", address, error));
    EXPECT_EQ(error, "KXYZ has no airport diagram in the FAA's terminal procedures (cycle 2611). Diagrams are "
                     "published for certain U.S. airports only.");
    // An empty ident is refused with its own message.
    EXPECT_FALSE(DiagramLookup::Find("", address, error));
    EXPECT_EQ(error, "No airport was given.");
}

TEST_F(Diagrams, AFailedSearchNamesTheFaasSite) {
    // Both results addresses answer 404, so each lookup reports that the search could not be
    // reached, with the HTTP status.
    services.Route(results + "KTRI&diagrams=1&cycle=2611", {FakeServices::Reply(404, "")});
    services.Route(results + "KTRI&cycle=2611", {FakeServices::Reply(404, "")});
    std::string address, error;
    EXPECT_FALSE(DiagramLookup::Find("KTRI", address, error));
    EXPECT_EQ(error, "The FAA's airport diagram search could not be reached. The FAA's site returned an error (HTTP 404).");
    EXPECT_TRUE(DiagramLookup::Listing("KTRI", error).empty());
    EXPECT_EQ(error, "The FAA's chart search could not be reached. The FAA's site returned an error (HTTP 404).");
}

TEST_F(Diagrams, TheListingTakesEveryChartRowInPageOrder) {
    const std::string page =
        "<tr><td>MIN</td><td><a href=\"https://aeronav.faa.gov/d-tpp/2611/se2to.pdf#nameddest=(TRI)\">TAKEOFF "
        "MINIMUMS</a></td></tr>\n"
        "<tr><td> IAP </td><td>\n<a href=\"https://aeronav.faa.gov/d-tpp/2611/00426IL23.pdf?x=1\">  ILS OR LOC RWY 23 "
        "</a></td></tr>\n"
        "<tr><td>DP</td><td><a href=\"https://aeronav.faa.gov/d-tpp/2611/00426TRI.pdf\">TRI-CITIES &amp; ONE &quot;X&quot;"
        "</a></td></tr>\n"
        "<tr><td>DP</td><td><a href=\"https://aeronavXfaa.gov/d-tpp/2611/other.pdf\">ELSEWHERE</a></td></tr>\n";
    // Each row becomes "code|name|address". Code and name are trimmed and the name's &amp; becomes
    // &, while &quot; stays as it is. The address ends at ".pdf", which drops the #nameddest
    // fragment and the ?x=1 query. The ELSEWHERE row is left out because its host is not the
    // FAA's.
    services.Route(results + "KTRI&cycle=2611", {FakeServices::Reply(200, page)});
    std::string error;
    const std::vector<std::string> expected = {
        "MIN|TAKEOFF MINIMUMS|https://aeronav.faa.gov/d-tpp/2611/se2to.pdf",
        "IAP|ILS OR LOC RWY 23|https://aeronav.faa.gov/d-tpp/2611/00426IL23.pdf",
        "DP|TRI-CITIES & ONE &quot;X&quot;|https://aeronav.faa.gov/d-tpp/2611/00426TRI.pdf",
    };
    EXPECT_EQ(DiagramLookup::Listing("KTRI", error), expected);
    // A successful Listing leaves error empty.
    EXPECT_EQ(error, "");
    services.Route(results + "KXYZ&cycle=2611", {FakeServices::Reply(200, noResults)});
    // A page with no results gives an empty listing and a message naming the ident and the cycle.
    EXPECT_TRUE(DiagramLookup::Listing("KXYZ", error).empty());
    EXPECT_EQ(error, "KXYZ has no charts in the FAA's terminal procedures (cycle 2611). They are published for "
                     "certain U.S. airports only.");
}

TEST_F(Diagrams, TheAddressOfALinkIsTakenUpToItsLastPdf) {
    const auto row = [](const std::string& code, const std::string& link, const std::string& name) {
        return "<tr><td>" + code + "</td><td><a href=\"" + link + "\">" + name + "</a></td></tr>\n";
    };
    // A link left unclosed, with many ".pdf" in what follows it up to the next row.
    std::string unclosed = "<tr><td>IAP</td><td><a href=\"https://aeronav.faa.gov/d-tpp/2611/";
    // The unclosed link has 2000 ".pdf" after it, up to the next row. It must yield no row and
    // must not swallow the AFTER row that follows.
    for (int i = 0; i < 2000; ++i) unclosed += "x.pdf ";
    const std::string page = row("IAP", "https://aeronav.faa.gov/d-tpp/2611/a.pdf.b.PDF#nameddest=(TRI)", "TWO") +
                             row("IAP", "https://aeronav.faa.gov/.pdf", "NO NAME") +
                             row("IAP", "https://aeronav.faa.gov/d-tpp/2611/readme.txt", "NO PDF") +
                             row("IAP", "http://aeronav.faa.gov/d-tpp/2611/plain.pdf", "NOT HTTPS") +
                             row("IAP", "HTTPS://AERONAV.FAA.GOV/d-tpp/2611/UPPER.PDF", "UPPER") + unclosed + "\n" +
                             row("DP", "https://aeronav.faa.gov/d-tpp/2611/after.pdf", "AFTER");
    services.Route(results + "KTRI&cycle=2611", {FakeServices::Reply(200, page)});
    std::string error;
    const std::vector<std::string> expected = {
        "IAP|TWO|https://aeronav.faa.gov/d-tpp/2611/a.pdf.b.PDF",
        "IAP|UPPER|HTTPS://AERONAV.FAA.GOV/d-tpp/2611/UPPER.PDF",
        "DP|AFTER|https://aeronav.faa.gov/d-tpp/2611/after.pdf",
    };
    // Kept: a.pdf.b.PDF, cut after its last ".pdf" with any case, and the upper-case scheme and
    // host. Dropped: a link with no file name, one with no ".pdf", one over http, and the unclosed
    // one.
    EXPECT_EQ(DiagramLookup::Listing("KTRI", error), expected);
    EXPECT_EQ(error, "");
}

TEST_F(Diagrams, ADownloadIsWrittenOnlyWhenItIsAPdf) {
    const std::string pdf = "https://aeronav.faa.gov/d-tpp/2611/00426ad.pdf";
    const std::string file = home.Path() + "/KTRI.pdf";
    struct Case { int status; std::string body; const char* error; };
    // The 99-byte body starts with %PDF and ends with %%EOF but is still refused, while the
    // 100-byte one below is saved. The 2000-byte cut of a 3000-byte PDF is refused because it
    // lacks the ending a whole PDF has.
    const Case cases[] = {
        {404, "Not found", "The FAA server answered with status 404."},
        {204, "", "The FAA server answered with status 204."},
        {200, ChartTest::FileBody("<html>", 500), "The answer was not a PDF file."},
        {200, ChartTest::FileBody("%PDF", 99), "The answer was not a PDF file."},
        {200, ChartTest::SamplePdf(3000).substr(0, 2000), "The answer was not a PDF file."},  // cut short
    };
    // The earlier file must survive every refused answer unchanged.
    home.WriteFile("KTRI.pdf", "earlier");
    for (const Case& c : cases) {
        services.Route(pdf, {FakeServices::Reply(c.status, c.body)});
        std::string error;
        EXPECT_FALSE(DiagramLookup::SaveTo(diagramLink, file, error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(home.ReadFile("KTRI.pdf"), "earlier");
    }
    services.Route(pdf, {FakeServices::Reply(200, ChartTest::FileBody("%PDF", 100))});
    std::string error;
    EXPECT_TRUE(DiagramLookup::SaveTo(diagramLink, file, error)) << error;
    EXPECT_EQ(home.ReadFile("KTRI.pdf"), ChartTest::FileBody("%PDF", 100));
    // The fragment names a place in the PDF and is never sent.
    for (const FakeServices::Received& received : services.Requests())
        EXPECT_EQ(received.Target.find('#'), std::string::npos) << received.Target;

    // With cancel requested, SaveTo throws instead of returning, and creates no file. The flag is
    // cleared again so that later calls are not cancelled.
    Cancel::Requested = true;
    EXPECT_THROW(DiagramLookup::SaveTo(diagramLink, home.Path() + "/other.pdf", error), CancelledException);
    Cancel::Requested = false;
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "/other.pdf"));
}

}  // namespace
