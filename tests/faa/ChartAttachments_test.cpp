/*
 * Tests the queue of chart PDFs an export collects: names are normalized for matching, a download
 * is queued only when the server returns a whole PDF, each file sits in a per-user temporary
 * folder that only the user may use, and references in chart text add charts from the catalogue.
 * While the fixture's Collecting object lives, ChartAttachments' free functions add to the
 * fixture's queue; ending it deletes the queued files and leftover attachment files and empties
 * the queue and catalogue. A nested Collecting takes over with a queue of its own, and the outer
 * one comes back when it ends.
 */
#include "faa/ChartAttachments.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <optional>

#include "common/TextFiles.h"
#include "faa/ChartTestSupport.h"
#include "faa/QueuedCharts.h"
#include "support/ChartPdfs.h"

namespace fs = std::filesystem;

namespace {

const std::string tpp = "https://aeronav.faa.gov/d-tpp/2611/";

// The chart commands' queue against the fake FAA server, with a temporary
// folder of the test's own; the test collects into the queue as an export would.
class Attachments : public ChartTest::ChartCommandTest {
protected:
    // Initialised after the base fixture's members, so home already has a path when TMPDIR is
    // pointed into it.
    EnvironmentScope temporary{{"TMPDIR", (home.Path() + "/tmp").c_str()}};
    ChartAttachments::Queue queue;
    // Optional so TearDown can end collecting before the base tears down, and so tests can end it
    // and start it again.
    std::optional<ChartAttachments::Collecting> collecting;

    void SetUp() override {
        ChartCommandTest::SetUp();
        fs::create_directories(home.Path() + "/tmp");
        // Collecting begins only after the temporary folder exists.
        collecting.emplace(queue);
    }
    void TearDown() override {
        // Collecting ends first, so its deletion of chart files runs before the base fixture's
        // clean-up.
        collecting.reset();
        ChartCommandTest::TearDown();
    }
    // The program's folder under the temporary directory, named with the user's id.
    std::string Folder() const { return home.Path() + "/tmp/quillwing-" + std::to_string(getuid()); }
    // Serves a one-page chart PDF at the address.
    void Serve(const std::string& address, const std::string& line) {
        services.Route(address, {FakeServices::Reply(200, ChartPdfs::Make({{line}}))});
    }
    // Line ends become plain newlines so expected text can use "\n".
    std::string Printed() { return Strings::ReplaceAll(db.Printed(), "\r\n", "\n"); }
    // Writes a file of the given name into the program's chart folder.
    std::string LeftOver(const std::string& name, const std::string& text) {
        // The path built here is the same one Folder returns, so tests can check the file
        // afterwards.
        home.WriteFile("tmp/quillwing-" + std::to_string(getuid()) + "/" + name, text);
        return Folder() + "/" + name;
    }
};

// Letters are upper-cased and digits kept; spaces, punctuation and bytes outside ASCII are
// dropped, so a name of only punctuation or an empty one gives "".
TEST(ChartAttachmentNames, NormalizedNamesKeepCapitalsAndDigits) {
    struct Case { const char* name; const char* normal; };
    const Case cases[] = {{"RIVET FOUR (RNAV)", "RIVETFOURRNAV"}, {"kings two", "KINGSTWO"}, {"ILS OR LOC RWY 23", "ILSORLOCRWY23"},
                          {"()-/ .", ""}, {"", ""}, {"Caf\xc3\xa9 9", "CAF9"}};
    for (const Case& c : cases) EXPECT_EQ(ChartAttachments::NormalizedName(c.name), c.normal) << c.name;
}

// Only a status 200 answer that is a PDF is queued; a 404 or a 200 answer that is not a PDF leaves
// the queue as it was and sets the error text.
TEST_F(Attachments, AChartIsQueuedOnlyWhenItsFileIsWhole) {
    EXPECT_FALSE(ChartAttachments::HasAttachments());
    Serve(tpp + "00426ad.pdf", "KTRI AIRPORT DIAGRAM");
    services.Route(tpp + "missing.pdf", {FakeServices::Reply(404, "gone")});
    services.Route(tpp + "page.pdf", {FakeServices::Reply(200, std::string(200, 'h'))});
    std::string error;

    ASSERT_TRUE(ChartAttachments::AddAttachment("KTRI airport diagram", tpp + "00426ad.pdf#nameddest=(TRI)", error, "", ""))
        << error;
    EXPECT_TRUE(ChartAttachments::HasAttachments());
    struct Case { const char* address; const char* error; };
    const Case failures[] = {{"missing.pdf", "The FAA server answered with status 404."},
                             {"page.pdf", "The answer was not a PDF file."}};
    for (const Case& c : failures) {
        EXPECT_FALSE(ChartAttachments::AddAttachment("X", tpp + c.address, error, "Approach", "TRI")) << c.address;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(QueuedCharts::Titles(queue), std::vector<std::string>{"KTRI airport diagram"});
    }
    ASSERT_TRUE(ChartAttachments::AddAttachment("TAKEOFF MINIMUMS", tpp + "00426ad.pdf", error, "Minimums", "TRI"));
    // The first chart was added with empty group and place, the second with "Minimums" and "TRI",
    // and the queue keeps both in order.
    EXPECT_EQ(QueuedCharts::Groups(queue), (std::vector<std::string>{"", "Minimums"}));
    EXPECT_EQ(QueuedCharts::OnlyFor(queue), (std::vector<std::string>{"", "TRI"}));

    // Each chart in a temporary file of the program's own form, in the user's own folder.
    for (std::size_t i = 0; i < 2; ++i) {
        const fs::path file(queue.charts[i].file);
        EXPECT_EQ(file.parent_path().string(), Folder());
        // Each file name must have the program's temporary form for an "attachment", so ending
        // collecting can find it later.
        EXPECT_TRUE(TextFiles::IsTemporaryName(file.filename().string(), "attachment")) << file;
        EXPECT_EQ(ProgramRun::ReadFile(file.string()).substr(0, 4), "%PDF");
    }
    // The same address was fetched twice, yet each download has its own file.
    EXPECT_NE(queue.charts[0].file, queue.charts[1].file);
    // A failed download leaves no file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 2);
    struct stat status {};
    ASSERT_EQ(stat(Folder().c_str(), &status), 0);
    // The folder is readable and writable by its owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // The fragment names a place in the PDF and is never sent.
    EXPECT_EQ(services.CountOf(tpp + "00426ad.pdf"), 2);
}

TEST_F(Attachments, TheEndOfCollectingDeletesChartFilesOnlyInTheProgramsFolder) {
    Serve(tpp + "00426ad.pdf", "KTRI AIRPORT DIAGRAM");
    std::string error;
    ASSERT_TRUE(ChartAttachments::AddAttachment("KTRI airport diagram", tpp + "00426ad.pdf", error, "", ""));
    const std::string queued = queue.charts[0].file;
    ChartAttachments::SetCatalog({"DP|KINGS TWO|" + tpp + "k2.pdf"});
    // This leftover has the attachment form and is deleted; the "faa" file, the differently named
    // PDF and the same-form file outside the program's folder all stay.
    const std::string old = LeftOver(".quillwing-attachment-Old123", "%PDF old");
    const std::string zip = LeftOver(".quillwing-faa-Zip123", "PK being read");
    const std::string mine = LeftOver("qwg_attachment_7_99.pdf", "%PDF mine");
    home.WriteFile("tmp/.quillwing-attachment-Other1", "%PDF someone else's");

    // Ending collecting deletes the queued file and attachment leftovers, then empties the charts
    // and the catalogue.
    collecting.reset();
    EXPECT_FALSE(fs::exists(queued));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(zip));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(home.Path() + "/tmp/.quillwing-attachment-Other1"));
    EXPECT_TRUE(queue.charts.empty());
    EXPECT_TRUE(queue.catalogItems.empty());
    EXPECT_FALSE(ChartAttachments::HasAttachments());

    // The next export starts by deleting what an earlier one left.
    const std::string older = LeftOver(".quillwing-attachment-Old456", "%PDF older");
    // Starting to collect again removes an attachment left before it began, and still leaves the
    // other file alone.
    collecting.emplace(queue);
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(zip));
}

TEST_F(Attachments, ACatalogueHandedOverReplacesTheFormerOneWhole) {
    // The second catalogue replaces the first whole; nothing of A or B remains.
    ChartAttachments::SetCatalog({"IAP|A|x", "IAP|B|y"});
    ChartAttachments::SetCatalog({"IAP|C|z"});
    EXPECT_EQ(queue.catalogItems, std::vector<std::string>{"IAP|C|z"});
    // An empty catalogue clears it.
    ChartAttachments::SetCatalog({});
    EXPECT_TRUE(queue.catalogItems.empty());
}

TEST_F(Attachments, AnExportInsideAnotherKeepsTheEnclosingQueueAndItsFiles) {
    Serve(tpp + "00426ad.pdf", "KTRI AIRPORT DIAGRAM");
    std::string error;
    ASSERT_TRUE(ChartAttachments::AddAttachment("KTRI airport diagram", tpp + "00426ad.pdf", error, "", ""));
    ChartAttachments::SetCatalog({"DP|KINGS TWO|" + tpp + "k2.pdf"});
    const std::string outer = queue.charts[0].file;
    std::string inner;
    {
        ChartAttachments::Queue own;
        // The nested Collecting hides the outer queue: the outer chart does not count while it
        // lives.
        ChartAttachments::Collecting nested(own);
        EXPECT_FALSE(ChartAttachments::HasAttachments());
        ASSERT_TRUE(ChartAttachments::AddAttachment("TAKEOFF MINIMUMS", tpp + "00426ad.pdf", error, "Minimums", "TRI"));
        EXPECT_EQ(QueuedCharts::Titles(own), std::vector<std::string>{"TAKEOFF MINIMUMS"});
        inner = own.charts[0].file;
        EXPECT_TRUE(fs::exists(outer));
    }
    // Ending the nested scope deletes only its own file; the outer file, titles and catalogue are
    // as they were.
    EXPECT_FALSE(fs::exists(inner));
    EXPECT_TRUE(fs::exists(outer));
    EXPECT_EQ(QueuedCharts::Titles(queue), std::vector<std::string>{"KTRI airport diagram"});
    EXPECT_EQ(queue.catalogItems, std::vector<std::string>{"DP|KINGS TWO|" + tpp + "k2.pdf"});
    EXPECT_TRUE(ChartAttachments::HasAttachments());
}

TEST_F(Attachments, OutsideCollectingNothingIsQueued) {
    // With collecting ended, the catalogue is not stored, references print nothing, and adding a
    // chart throws logic_error instead of queuing.
    collecting.reset();
    ChartAttachments::SetCatalog({"DP|KINGS TWO|" + tpp + "k2.pdf"});
    ChartAttachments::FollowReferences("Use KINGS TWO DEPARTURE.", "TAKEOFF MINIMUMS");
    EXPECT_EQ(Printed(), "");
    EXPECT_FALSE(ChartAttachments::HasAttachments());
    EXPECT_TRUE(ChartAttachments::Queued().empty());
    std::string error;
    EXPECT_THROW(ChartAttachments::AddAttachment("X", tpp + "k2.pdf", error, "", ""), std::logic_error);
    EXPECT_TRUE(queue.catalogItems.empty());
}

TEST_F(Attachments, AFolderNotOwnedByTheUserAloneIsNeverUsed) {
    Serve(tpp + "00426ad.pdf", "KTRI AIRPORT DIAGRAM");
    fs::create_directories(home.Path() + "/elsewhere");
    fs::remove_all(Folder());
    // A symbolic link in the folder's place is refused, and nothing is written where it points.
    fs::create_directory_symlink(home.Path() + "/elsewhere", Folder());
    std::string error;
    EXPECT_FALSE(ChartAttachments::AddAttachment("KTRI airport diagram", tpp + "00426ad.pdf", error, "", ""));
    EXPECT_EQ(error, "No temporary folder is available.");
    EXPECT_TRUE(fs::is_empty(home.Path() + "/elsewhere"));

    fs::remove(Folder());
    fs::create_directory(Folder());
    // A real folder that others may read and enter is refused as well, with the same error.
    chmod(Folder().c_str(), 0755);
    EXPECT_FALSE(ChartAttachments::AddAttachment("KTRI airport diagram", tpp + "00426ad.pdf", error, "", ""));
    EXPECT_EQ(error, "No temporary folder is available.");
    EXPECT_FALSE(ChartAttachments::HasAttachments());
}

TEST_F(Attachments, ReferencesQueueTheChartsTheyName) {
    for (const char* chart : {"k2.pdf", "k2r.pdf", "k2a.pdf", "riv.pdf", "ils.pdf"}) Serve(tpp + chart, chart);
    services.Route(tpp + "broken.pdf", {FakeServices::Reply(500, "down")});
    // Each entry is kind, title and address, separated by "|".
    const std::vector<std::string> catalog = {
        "MIN|TAKEOFF MINIMUMS|" + tpp + "min.pdf", "DP|KINGS TWO|" + tpp + "k2.pdf",
        "ODP|KINGS TWO (RNAV)|" + tpp + "k2r.pdf", "IAP|KINGS TWO VISUAL RWY 5|" + tpp + "k2a.pdf",
        "STAR|RIVET FOUR (RNAV)|" + tpp + "riv.pdf", "DP|BROKEN ONE|" + tpp + "broken.pdf",
        "IAP|ILS OR LOC RWY 23|" + tpp + "ils.pdf"};
    const std::string by = "TAKEOFF MINIMUMS";
    struct Case { const char* text; const char* printed; std::vector<std::string> queued; };
    // Rows show that "Use" or "see", a name and DEPARTURE, ARRIVAL or APPROACH form a reference;
    // DEPARTURE matches DP and ODP charts, APPROACH matches IAP titles that begin with the name,
    // and a line break may sit inside. A reference said twice is reported once, always quoted with
    // 'Use'. Upper-case USE, other words such as "procedure", and Use inside "Refuse" queue
    // nothing. A name with no chart of its kind, or a failed download, is reported and queues
    // nothing.
    const Case cases[] = {
        {"Rwy 5, Use KINGS TWO DEPARTURE. Rwy 23, see KINGS TWO DEPARTURE.",
         "TAKEOFF MINIMUMS says 'Use KINGS TWO DEPARTURE': added KINGS TWO, KINGS TWO (RNAV).\n",
         {"KINGS TWO", "KINGS TWO (RNAV)"}},
        {"Use KINGS TWO DEPARTURE or see KINGS TWO APPROACH",
         "TAKEOFF MINIMUMS says 'Use KINGS TWO DEPARTURE': added KINGS TWO, KINGS TWO (RNAV).\n"
         "TAKEOFF MINIMUMS says 'Use KINGS TWO APPROACH': added KINGS TWO VISUAL RWY 5.\n",
         {"KINGS TWO", "KINGS TWO (RNAV)", "KINGS TWO VISUAL RWY 5"}},
        {"see RIVET FOUR (RNAV)\nARRIVAL; Use RIVET FOUR (RNAV) DEPARTURE",
         "TAKEOFF MINIMUMS says 'Use RIVET FOUR (RNAV) ARRIVAL': added RIVET FOUR (RNAV).\n"
         "TAKEOFF MINIMUMS refers to RIVET FOUR (RNAV) DEPARTURE, but no chart of that name is in the airport's chart "
         "list.\n",
         {"RIVET FOUR (RNAV)"}},
        {"USE KINGS TWO DEPARTURE. Use KINGS TWO procedure. Refuse KINGS TWO DEPARTURE.", "", {}},
        {"Use NOWHERE ONE DEPARTURE.",
         "TAKEOFF MINIMUMS refers to NOWHERE ONE DEPARTURE, but no chart of that name is in the airport's chart list.\n",
         {}},
        {"Use BROKEN ONE DEPARTURE.",
         "BROKEN ONE (referred to by TAKEOFF MINIMUMS) was not added: The FAA server answered with status 500.\n", {}},
    };
    for (const Case& c : cases) {
        ChartAttachments::Queue own;
        // Each row collects into a queue of its own, so rows do not see one another's charts.
        ChartAttachments::Collecting each(own);
        ChartAttachments::SetCatalog(catalog);
        Printed();
        ChartAttachments::FollowReferences(c.text, by);
        EXPECT_EQ(ChartTest::Unwrapped(Printed()), c.printed) << c.text;
        EXPECT_EQ(QueuedCharts::Titles(own), c.queued) << c.text;
        // Every chart added by a reference is grouped under its referrer and kept for no single
        // runway.
        for (const std::string& group : QueuedCharts::Groups(own)) EXPECT_EQ(group, "Referenced by " + by);
        for (const std::string& only : QueuedCharts::OnlyFor(own)) EXPECT_EQ(only, "");
    }

    // Charts queued already are not queued again, and nothing is said.
    ChartAttachments::SetCatalog(catalog);
    // Following the same reference twice, and then from another referrer, queues the chart once,
    // and the later calls print nothing.
    ChartAttachments::FollowReferences("Use RIVET FOUR (RNAV) ARRIVAL", by);
    ChartAttachments::FollowReferences("Use RIVET FOUR (RNAV) ARRIVAL", by);
    Printed();
    ChartAttachments::FollowReferences("Use RIVET FOUR (RNAV) ARRIVAL", "OTHER");
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(QueuedCharts::Titles(queue), std::vector<std::string>{"RIVET FOUR (RNAV)"});

    // Without a chart list nothing is searched.
    ChartAttachments::SetCatalog({});
    ChartAttachments::FollowReferences("Use NOWHERE ONE DEPARTURE.", by);
    EXPECT_EQ(Printed(), "");
}

}  // namespace
