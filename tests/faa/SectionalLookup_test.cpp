/*
 * Tests SectionalLookup: reading the VFR charts page into one row per chart with its name,
 * edition, zip and PDF addresses and next edition; the messages given when the page is unusable;
 * which chart outlines cover a point; the point-in-polygon rule; and SaveTo, which saves a chart
 * file only if it passes its checks. The Sectional fixture serves the page from a saved copy
 * through ChartCommandTest's fake services and home folder.
 */
#include "faa/SectionalLookup.h"

#include <gtest/gtest.h>

#include "faa/ChartTestSupport.h"
#include "support/UnreadablePages.h"

namespace {

using ChartTest::ChartCommandTest;

const std::string vfrFixture = std::string(QUILLWING_TESTS_DIR) + "/fixtures/faa/vfr_charts.html";

class Sectional : public ChartCommandTest {
protected:
    void ServeChartsPage() {
        // The charts page is answered from the saved fixture.
        services.Route(ChartTest::vfrPage, {FakeServices::Reply(200, ProgramRun::ReadFile(vfrFixture))});
    }
};

TEST_F(Sectional, ChartsAreReadFromTheLinksOfTheVfrPage) {
    ServeChartsPage();
    // The error starts non-empty to show that a successful lookup clears it.
    std::string error = "old";
    const std::vector<std::string> charts = SectionalLookup::Charts(error);
    EXPECT_EQ(error, "");
    const std::string visual = "https://aeronav.faa.gov/visual/";
    // Rows are name, edition date, zip address, PDF address and next edition, split by "|", sorted
    // by name.
    const std::vector<std::string> expected = {
        "Atlanta|11-27-2026|" + visual + "11-27-2026/sectional-files/Atlanta.zip|" + visual +
            "11-27-2026/PDFs/Atlanta.pdf|Jan 22 2027",
        "Charlotte|10-29-2026|" + visual + "10-29-2026/sectional-files/Charlotte.zip|" + visual +
            "10-29-2026/PDFs/Charlotte.pdf|Dec 24 2026",
        "Cincinnati|10-29-2026|" + visual + "10-29-2026/sectional-files/Cincinnati.zip|" + visual +
            "10-29-2026/PDFs/Cincinnati.pdf|Dec 24 2026",
        // The repeated link, whose name differs only in letter case, is skipped; "_" becomes a blank.
        "Dallas-Ft Worth|11-27-2026|" + visual + "11-27-2026/sectional-files/Dallas-Ft_Worth.zip|" + visual +
            "11-27-2026/PDFs/Dallas-Ft_Worth.pdf|Jan 22 2027",
        "Kansas City|11-27-2026|" + visual + "11-27-2026/sectional-files/Kansas_City.zip|" + visual +
            "11-27-2026/PDFs/Kansas_City.pdf|Jan 22 2027",
        // No date opens the cell after the link: no next edition.
        "Washington|11-27-2026|" + visual + "11-27-2026/sectional-files/Washington.zip|" + visual +
            "11-27-2026/PDFs/Washington.pdf|",
    };
    EXPECT_EQ(charts, expected);
}

TEST_F(Sectional, APageThatCannotBeReadOrListsNothingGivesAMessage) {
    const std::string unreadable =
        "The sectional charts could not be looked up. The FAA's site sent an answer that could not be read.";
    struct Case { const char* name; FakeServices::Answer answer; std::string error; };
    // A sign-in page, another site's page and an empty answer give the same message; only a page
    // with the FAA's title and no chart gives a message of its own; a 404 gives the status and the
    // body.
    const Case cases[] = {
        {"a network's sign-in page", UnreadablePages::Sent("sign_in_page.html", "text/html"), unreadable},
        {"a page of another site", FakeServices::Reply(200, "<html><body>Maintenance</body></html>"), unreadable},
        {"an empty answer", FakeServices::Reply(200, ""), unreadable},
        {"the FAA's page without a chart",
         FakeServices::Reply(200, "<html><head><title>VFR Raster Charts | Federal Aviation Administration</title>"
                                  "</head><body></body></html>"),
         "No sectional charts were found on the FAA's VFR charts page."},
        {"a page that is not found", FakeServices::Reply(404, "gone"),
         "The FAA's VFR charts page could not be reached. The FAA's site returned an error (HTTP 404): gone."},
    };
    for (const Case& c : cases) {
        // Clears the cached page, so each case fetches its own answer instead of the previous
        // case's.
        WebData::ClearCache();
        services.Route(ChartTest::vfrPage, {c.answer});
        std::string error;
        EXPECT_TRUE(SectionalLookup::Charts(error).empty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST_F(Sectional, CoveringChartsComeNearestOutlineFirst) {
    struct Case { double lat, lon; const char* names; };
    const Case cases[] = {
        {33.64, -84.43, "Atlanta"},
        {36.4797, -82.3989, "Cincinnati"},
        {35.2225, -80.9543, "Charlotte"},
        // The narrow strip where the Atlanta and Charlotte outlines overlap.
        {35.0, -81.99, "Atlanta Charlotte"},
        {61.17, -150.0, ""},
        {21.3, -157.9, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Strings::Join(SectionalLookup::Covering(c.lat, c.lon), " "), c.names) << c.lat << "," << c.lon;
    // The lookup carries 37 chart outlines.
    EXPECT_EQ(SectionalLookup::Outlines().size(), 37u);
}

TEST_F(Sectional, InsideUsesTheEvenOddRuleWithStrictComparisons) {
    const std::vector<double> xs = {0, 10, 10, 0}, ys = {0, 0, 10, 10};
    EXPECT_TRUE(SectionalLookup::Inside(5, 5, xs, ys));
    EXPECT_FALSE(SectionalLookup::Inside(15, 5, xs, ys));
    // A point on the top edge is outside but one on the bottom edge is inside: strict comparisons
    // decide the edges unequally.
    EXPECT_FALSE(SectionalLookup::Inside(5, 10, xs, ys));
    EXPECT_TRUE(SectionalLookup::Inside(5, 0, xs, ys));
    // An empty polygon contains nothing.
    EXPECT_FALSE(SectionalLookup::Inside(5, 5, {}, {}));
}

TEST_F(Sectional, OnlyAWholeChartFileIsSaved) {
    const std::string address = "https://aeronav.faa.gov/visual/11-27-2026/PDFs/Atlanta.pdf";
    const std::string file = home.Path() + "/chart.pdf";
    struct Case { int status; std::string body; std::string marker; const char* error; };
    const Case cases[] = {
        {404, "Not found", "%PDF", "The FAA server answered with status 404."},
        {200, ChartTest::FileBody("%PDF", 999), "%PDF", "The answer was not the chart file."},
        {200, ChartTest::FileBody("<htm", 5000), "%PDF", "The answer was not the chart file."},
        {200, ChartTest::FileBody("%PDF", 5000), "PK", "The answer was not the chart file."},
        // Cut short without a length: no end marker in the last kilobyte.
        {200, ChartTest::FileBody("%PDF", 5000).substr(0, 4000), "%PDF", "The answer was not the chart file."},
        {200, ChartTest::FileBody("%PDF", 5000) + std::string(1020, ' '), "%PDF", "The answer was not the chart file."},
    };
    for (const Case& c : cases) {
        services.Route(address, {FakeServices::Reply(c.status, c.body)});
        std::string error;
        EXPECT_FALSE(SectionalLookup::SaveTo(address, file, c.marker, error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(std::filesystem::exists(file)) << c.error;
    }
    // Exactly 1000 bytes is accepted, so 999 fails only on size.
    services.Route(address, {FakeServices::Reply(200, ChartTest::FileBody("%PDF", 1000))});
    std::string error;
    EXPECT_TRUE(SectionalLookup::SaveTo(address, file, "%PDF", error)) << error;
    EXPECT_EQ(std::filesystem::file_size(file), 1000u);
    // The end marker may stand a little before the end.
    services.Route(address, {FakeServices::Reply(200, ChartTest::FileBody("%PDF", 5000) + std::string(1010, ' '))});
    EXPECT_TRUE(SectionalLookup::SaveTo(address, file, "%PDF", error)) << error;
    EXPECT_EQ(std::filesystem::file_size(file), 6010u);
}

TEST_F(Sectional, AFailedDownloadNeverTouchesAnEarlierFile) {
    const std::string address = "https://aeronav.faa.gov/visual/11-27-2026/PDFs/Atlanta.pdf";
    const std::string file = home.Path() + "/chart.pdf";
    // An earlier chart file of 1200 bytes that a failed download must leave as it was.
    home.WriteFile("chart.pdf", ChartTest::FileBody("%PDF", 1200));
    services.Route(address, {FakeServices::Reply(200, ChartTest::FileBody("%PDF", 999))});
    std::string error;
    EXPECT_FALSE(SectionalLookup::SaveTo(address, file, "%PDF", error));
    EXPECT_EQ(std::filesystem::file_size(file), 1200u);

    // Ctrl+C while the answer is still on its way.
    services.Route(address, {FakeServices::Reply(200, ChartTest::FileBody("%PDF", 5000), 300)});
    // Set directly, with no terminal, so SaveTo sees the cancellation while waiting.
    Cancel::Requested = true;
    EXPECT_THROW(SectionalLookup::SaveTo(address, file, "%PDF", error), CancelledException);
    Cancel::Requested = false;
    EXPECT_EQ(std::filesystem::file_size(file), 1200u);
    std::size_t entries = 0;
    // Counts regular files in home, so a leftover temporary file beside the chart would be caught.
    for (const auto& entry : std::filesystem::directory_iterator(home.Path())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1u) << "no partial file is left beside it";
}

}  // namespace
