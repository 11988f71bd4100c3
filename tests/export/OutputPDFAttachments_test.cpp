/*
 * Tests how charts queued during an export are fetched from a fake server, cut to the pages about
 * one airport, and appended after the command output in the PDF under an outline. The ChartsInPdf
 * fixture serves chart PDFs built from page texts, hands over a catalogue of kinds, titles and
 * addresses, and opens a collecting scope on its own queue. Tests queue charts with Queue, then
 * call Generate, which runs OutputPDF::Generate and returns what was printed. The PDF is checked
 * through its page texts, page counts and outline. Cancellation and hostile-file cases run an
 * export on a queue of their own, the hostile ones inside child processes so that memory growth
 * can be measured.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "console/Cancel.h"
#include "export/OutputPDF.h"
#include "faa/ChartAttachments.h"
#include "faa/ChartTestSupport.h"
#include "faa/QueuedCharts.h"
#include "support/ChartPdfs.h"
#include "support/PdfBytes.h"

namespace fs = std::filesystem;

namespace {

// Base address under which every fake chart is both served and catalogued, so the addresses used
// by Serve, Queue and the catalogue always agree.
const std::string tpp = "https://aeronav.faa.gov/d-tpp/2611/";

// A takeoff minimums file for many airports: the airport's part runs from its
// "(TRI)" to the next place heading.
const std::vector<std::vector<std::string>> minimumsPages = {
    {"TAKEOFF MINIMUMS AND (OBSTACLE) DEPARTURE PROCEDURES", "INSTRUCTIONS FOR ALL AIRPORTS"},
    {"ASHEVILLE, NC", "ASHEVILLE RGNL (AVL)", "Rwy 17, Use ASHE ONE DEPARTURE."},
    {"ASHEVILLE, NC (CON'T)", "ASHEVILLE RGNL (AVL) continued"},
    {"BRISTOL/JOHNSON/KINGSPORT, TN", "TRI-CITIES (TRI)", "Rwy 5, Use KINGS TWO DEPARTURE.", "CHARLOTTE, NC",
     "CHARLOTTE/DOUGLAS INTL (CLT)", "Use CHARLOTTE FIVE DEPARTURE."},
    {"BRISTOL/JOHNSON/KINGSPORT, TN (CON'T)", "tri-cities (tri) continued", "Rwy 23, see KINGS TWO DEPARTURE."},
};

// The output PDF with charts queued from the fake FAA server, in a temporary
// folder of the test's own; the test collects into the queue as an export would.
class ChartsInPdf : public ChartTest::ChartCommandTest {
protected:
    // Points TMPDIR into the test's home. Members are built in declaration order, so this is in
    // place before the queue and the SetUp steps run; SetUp then creates the folder itself.
    EnvironmentScope temporary{{"TMPDIR", (home.Path() + "/tmp").c_str()}};
    ChartAttachments::Queue charts;
    // Kept in an optional so the scope can be ended early, by CancelledExport and by TearDown,
    // before another scope or the base teardown takes over.
    std::optional<ChartAttachments::Collecting> collecting;

    void SetUp() override {
        ChartCommandTest::SetUp();
        fs::create_directories(home.Path() + "/tmp");
        // From here on, AddAttachment puts charts into `charts`; the tests later read queued files
        // straight out of `charts.charts`.
        collecting.emplace(charts);
        Serve("min.pdf", minimumsPages);
        Serve("k2.pdf", {{"KINGS TWO DEPARTURE page one"}, {"KINGS TWO DEPARTURE page two"}});
        Serve("clt5.pdf", {{"CHARLOTTE FIVE DEPARTURE"}});
        Serve("ashe1.pdf", {{"ASHE ONE DEPARTURE"}});
        Serve("ils23.pdf", {{"ILS OR LOC RWY 23 at TRI-CITIES"}});
        Serve("00426ad.pdf", {{"TRI-CITIES AIRPORT DIAGRAM"}});
        // Every test starts with the same catalogue, which links each served file to a kind and
        // title.
        HandOverCatalogue();
        // Reads off whatever setup printed, so that Generate's result holds only the messages of
        // the export.
        db.Printed();
    }
    void TearDown() override {
        collecting.reset();
        ChartCommandTest::TearDown();
    }
    void HandOverCatalogue() {
        ChartAttachments::SetCatalog({"MIN|TAKEOFF MINIMUMS|" + tpp + "min.pdf",
                                      "IAP|ILS OR LOC RWY 23|" + tpp + "ils23.pdf", "DP|KINGS TWO|" + tpp + "k2.pdf",
                                      "DP|CHARLOTTE FIVE|" + tpp + "clt5.pdf", "DP|ASHE ONE|" + tpp + "ashe1.pdf",
                                      "APD|AIRPORT DIAGRAM|" + tpp + "00426ad.pdf"});
    }
    void Serve(const std::string& name, const std::vector<std::vector<std::string>>& pages) {
        // Each address answers with status 200 and a PDF whose pages carry the given lines, in
        // order.
        services.Route(tpp + name, {FakeServices::Reply(200, ChartPdfs::Make(pages))});
    }
    void Queue(const std::string& title, const std::string& name, const std::string& group, const std::string& only) {
        std::string error;
        // An ASSERT in a void helper returns only from the helper, so a failed queueing is
        // reported with its error text but the test body still goes on.
        ASSERT_TRUE(ChartAttachments::AddAttachment(title, tpp + name, error, group, only)) << error;
    }
    // Writes the output PDF of one short command output; gives what was printed meanwhile.
    std::string Generate(const std::string& file) {
        // One run line, one empty section title and one block of command text, which gives an
        // output of a single page.
        EXPECT_TRUE(OutputPDF::Generate(file, "info KTRI --plates", "Command output", {OutputPDF::RunLine()}, {""},
                                        {PackedBlocks::Of("KTRI charts\r\n")}));
        return ChartTest::Unwrapped(Strings::ReplaceAll(db.Printed(), "\r\n", "\n"));
    }
    std::string Output() const { return home.Path() + "/out.pdf"; }
    // An export alone, as the program runs it, that queues the one chart and
    // is stopped by Ctrl+C while it makes the PDF.
    void CancelledExport(const std::string& title, const std::string& name, const std::string& group,
                         const std::string& only) {
        // The fixture's scope ends first, so the charts queued below go only to `exporting`, and
        // both it and its scope end when the call throws.
        collecting.reset();
        ChartAttachments::Queue exporting;
        ChartAttachments::Collecting scope(exporting);
        HandOverCatalogue();
        Queue(title, name, group, only);
        // Cancellation is requested before Generate starts, so the export is stopped at its first
        // check; both callers expect CancelledException to come out of this helper.
        Cancel::Requested = true;
        OutputPDF::Generate(Output(), "info KTRI --plates", "Command output", {}, {""}, {PackedBlocks::Of("x\r\n")});
    }
    std::string MinimumsFile() {
        const std::string file = home.Path() + "/min.pdf";
        // The minimums pages written straight to disk, so PagesToImport can be called with no
        // download.
        home.WriteFile("min.pdf", ChartPdfs::Make(minimumsPages));
        return file;
    }
    // The first line of the text of each page of the output.
    std::vector<std::string> FirstLines(const std::string& file) {
        std::vector<std::string> lines;
        // Pages are counted from 1; only the text before the first newline of each page is kept.
        for (int page = 1; page <= ChartPdfs::PageCount(file); ++page)
            lines.push_back(Strings::Split(ChartPdfs::PageText(file, page), '\n')[0]);
        return lines;
    }
};

TEST_F(ChartsInPdf, PagesOfARestrictedChartAreThoseAboutItsAirport) {
    const std::string file = MinimumsFile();
    // onlyFor is the airport code the chart is restricted to, pages the pages to import, found
    // whether any page is about that code, and inText and notInText the pieces the gathered text
    // must or must not hold.
    struct Case { const char* onlyFor; std::vector<std::int64_t> pages; bool found; std::vector<const char*> inText, notInText; };
    // An empty code or one that appears nowhere gives every page and no text. For TRI, page 1 is
    // kept along with pages 4 and 5; the text runs from "(TRI)" up to the next place heading, so
    // CHARLOTTE is cut off, and it matches without regard to case, so "(tri) continued" is taken.
    // OBSTACLE matches on page 1 alone.
    const Case cases[] = {
        {"", {1, 2, 3, 4, 5}, false, {}, {}},
        {"TRI", {1, 4, 5}, true, {"(TRI)", "Use KINGS TWO DEPARTURE", "(tri) continued", "see KINGS TWO DEPARTURE"},
         {"CHARLOTTE", "ASHE", "BRISTOL"}},
        {"AVL", {1, 2, 3}, true, {"Use ASHE ONE DEPARTURE", "continued"}, {"KINGS"}},
        {"OBSTACLE", {1}, true, {"(OBSTACLE) DEPARTURE PROCEDURES"}, {}},
        {"XYZ", {1, 2, 3, 4, 5}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // found starts as the opposite of the expected value and text as a stale string, so the
        // check proves the call sets both every time.
        bool found = !c.found;
        std::string text = "old";
        EXPECT_EQ(OutputPDF::PagesToImport(file, 5, c.onlyFor, found, text), c.pages) << c.onlyFor;
        EXPECT_EQ(found, c.found) << c.onlyFor;
        if (!c.found) {
            EXPECT_EQ(text, "") << c.onlyFor;
        }
        for (const char* part : c.inText) EXPECT_NE(text.find(part), std::string::npos) << c.onlyFor << ": " << part << "\n" << text;
        for (const char* part : c.notInText) EXPECT_EQ(text.find(part), std::string::npos) << c.onlyFor << ": " << part << "\n" << text;
    }
    // A file that is no PDF has no page about the airport.
    home.WriteFile("broken.pdf", "%PDF-1.4 and nothing more");
    bool found = true;
    std::string text;
    // A file that cannot be read still yields all of its claimed pages, numbered 1 and 2 here,
    // with found false.
    EXPECT_EQ(OutputPDF::PagesToImport(home.Path() + "/broken.pdf", 2, "TRI", found, text), (std::vector<std::int64_t>{1, 2}));
    EXPECT_FALSE(found);
}

TEST_F(ChartsInPdf, ChartsFollowTheOutputWithTheirOutline) {
    // Expected layout: page 1 holds the output, 2 the approach, 3 to 5 the minimums pages 1, 4 and
    // 5, 6 the diagram, and 7 and 8 the two pages of KINGS TWO.
    Queue("ILS OR LOC RWY 23", "ils23.pdf", "Approach", "");
    Queue("TAKEOFF MINIMUMS", "min.pdf", "Minimums", "TRI");
    // The address carries a "#nameddest=(TRI)" fragment; an empty group puts the diagram at the
    // outline's top level.
    Queue("KTRI airport diagram", "00426ad.pdf#nameddest=(TRI)", "", "");
    for (const std::string& chart : QueuedCharts::Files(charts)) ChartPdfs::ExpectReadable(chart);

    // The minimums text kept for TRI names "Use KINGS TWO DEPARTURE", so KINGS TWO is queued as
    // well and announced by the export.
    EXPECT_EQ(Generate(Output()), "TAKEOFF MINIMUMS says 'Use KINGS TWO DEPARTURE': added KINGS TWO.\n");
    ChartPdfs::ExpectReadable(Output());
    EXPECT_EQ(FirstLines(Output()),
              (std::vector<std::string>{"QUILLWING - COMMAND OUTPUT", "ILS OR LOC RWY 23 at TRI-CITIES",
                                        "TAKEOFF MINIMUMS AND (OBSTACLE) DEPARTURE PROCEDURES",
                                        "BRISTOL/JOHNSON/KINGSPORT, TN", "BRISTOL/JOHNSON/KINGSPORT, TN (CON'T)",
                                        "TRI-CITIES AIRPORT DIAGRAM", "KINGS TWO DEPARTURE page one",
                                        "KINGS TWO DEPARTURE page two"}));
    // Only the output's own page carries a footer, and counts only itself.
    EXPECT_NE(ChartPdfs::PageText(Output(), 1).find("Page 1 of 1"), std::string::npos);
    // Pages 2 to 8 come from the charts and carry no "Page " footer.
    for (int page = 2; page <= 8; ++page) EXPECT_EQ(ChartPdfs::PageText(Output(), page).find("Page "), std::string::npos);
    // Group entries sit at the top level and their charts are indented by two spaces; the chart
    // added by reference gets a group named after the chart that referred to it.
    EXPECT_EQ(ChartPdfs::Outline(Output()),
              (std::vector<std::string>{"info KTRI --plates @1", "Approach @2", "  ILS OR LOC RWY 23 @2", "Minimums @3",
                                        "  TAKEOFF MINIMUMS @3", "KTRI airport diagram @6",
                                        "Referenced by TAKEOFF MINIMUMS @7", "  KINGS TWO @7"}));
    // The chart added by reference is queued after all the others.
    EXPECT_EQ(QueuedCharts::Titles(charts).back(), "KINGS TWO");
    // CHARLOTTE FIVE and ASHE ONE appear only in the parts of the minimums file that were cut
    // away, so they are never fetched.
    EXPECT_EQ(services.CountOf(tpp + "clt5.pdf") + services.CountOf(tpp + "ashe1.pdf"), 0);
}

TEST_F(ChartsInPdf, AChartThatFailsIsLeftOutAndTheOthersStillCome) {
    Queue("TAKEOFF MINIMUMS", "min.pdf", "Minimums", "XYZ");
    Queue("ILS OR LOC RWY 23", "ils23.pdf", "Minimums", "");
    Queue("KTRI airport diagram", "00426ad.pdf", "", "");
    // The same file is queued twice under one group, so the outline must list both and the group
    // must point at the first one.
    Queue("ILS again", "ils23.pdf", "Minimums", "");
    // The diagram's file is spoilt after it was queued.
    home.WriteFile(fs::relative(charts.charts[2].file, home.Path()).string(), "%PDF-1.4 spoilt");

    // Three charts fail in different ways, the minimums because nothing is about XYZ and the
    // diagram because its file is spoilt, and neither stops the two ILS copies from being added.
    const std::string printed = Generate(Output());
    EXPECT_NE(printed.find("TAKEOFF MINIMUMS has no page about XYZ, so it was left out.\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Could not add KTRI airport diagram to the PDF: "), std::string::npos) << printed;
    ChartPdfs::ExpectReadable(Output());
    EXPECT_EQ(FirstLines(Output()), (std::vector<std::string>{"QUILLWING - COMMAND OUTPUT", "ILS OR LOC RWY 23 at TRI-CITIES",
                                                              "ILS OR LOC RWY 23 at TRI-CITIES"}));
    // The group's entry points at the first chart of it that came.
    EXPECT_EQ(ChartPdfs::Outline(Output()), (std::vector<std::string>{"info KTRI --plates @1", "Minimums @2",
                                                                      "  ILS OR LOC RWY 23 @2", "  ILS again @3"}));
}

TEST_F(ChartsInPdf, WithoutChartsOrTitlesThereIsNoOutline) {
    // The output alone, with no charts and only an empty title, gives a single page and an empty
    // outline.
    Generate(Output());
    EXPECT_TRUE(ChartPdfs::Outline(Output()).empty());
    EXPECT_EQ(ChartPdfs::PageCount(Output()), 1);
}

TEST_F(ChartsInPdf, CtrlCWhileAReferencedChartDownloadsEmptiesTheQueue) {
    // The cancel flag is cleared at once, so later code in this test and later tests are not
    // stopped by it.
    EXPECT_THROW(CancelledExport("TAKEOFF MINIMUMS", "min.pdf", "Minimums", "TRI"), CancelledException);
    Cancel::Requested = false;
    // The chart files downloaded so far went with the queue.
    EXPECT_TRUE(fs::is_empty(ChartAttachments::AttachmentFolder()));
}

// AddressSanitizer surrounds every allocation with red zones and holds freed
// memory back, which multiplies a heap of many small objects several times.
#if defined(__SANITIZE_ADDRESS__)
constexpr long heapFactor = 4;
#else
// Scales the memory limit of the hostile-chart test; a plain build keeps the base limit.
constexpr long heapFactor = 1;
#endif

// What the output PDF printed when it was made in a child process, and how
// far the child's resident memory grew meanwhile (in kilobytes).
struct ChildOutcome {
    std::string printed;
    // -1 until the child's report has been read.
    long growth = -1;
};

TEST_F(ChartsInPdf, HostileChartsEndInTheirMessagesWithinBoundedMemory) {
    struct Case { const char* title; std::string bytes; std::string printed; int pages; };
    // Each case pairs a file with what the export should print and with the page count of the
    // result: 2 when the chart's one page is added after the output page, 1 when the chart is
    // refused. Chains of 18000 objects pass while 200000 exceed the 20000-object limit.
    const Case cases[] = {
        {"CHAIN", PdfBytes::Chain(18000), "", 2},
        {"LONGER CHAIN", PdfBytes::Chain(200000), "Could not add LONGER CHAIN to the PDF: the file has more than 20000 objects\n", 1},
        {"NESTED", PdfBytes::PageWith(PdfBytes::Nested(100000)),
         "Could not add NESTED to the PDF: the file nests its objects deeper than 256 levels\n", 1},
        {"CLAIMS", PdfBytes::Pages(1, 2000000000), "", 2},
        {"TOO LONG", PdfBytes::Pages(2001, 2001), "Could not add TOO LONG to the PDF: the PDF has more than 2000 pages\n", 1},
    };
    // Each case has its own queue and scope, so each PDF holds only that case's chart.
    for (const Case& c : cases) {
        // Queued as a good chart whose file is then replaced, as a download of this size takes long here.
        ChartAttachments::Queue own;
        ChartAttachments::Collecting each(own);
        Queue(c.title, "ils23.pdf", "", "");
        // The queued file is overwritten with the hostile bytes before the export reads it.
        home.WriteFile(fs::relative(own.charts[0].file, home.Path()).string(), c.bytes);
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        // A process's peak resident size only rises, so each case is measured in a fresh child
        // that takes its own readings before and after, keeping earlier cases out of the figure.
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            rusage before{}, after{};
            getrusage(RUSAGE_SELF, &before);
            const std::string printed = Generate(Output());
            getrusage(RUSAGE_SELF, &after);
            // Report format: the growth in kilobytes on the first line, then everything the export
            // printed.
            const std::string report = std::to_string(after.ru_maxrss - before.ru_maxrss) + "\n" + printed;
            (void)!write(channel[1], report.data(), report.size());
            // _exit leaves at once, without running the test framework's exit handlers or flushing
            // copied output buffers in the child.
            _exit(0);
        }
        // The parent closes its copy of the write end, so read below sees end of file once the
        // child exits rather than blocking forever.
        close(channel[1]);
        std::string report;
        char buffer[4096];
        // Reads until end of file, since the report may arrive in several pieces.
        for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.title << ": the child ended with " << status;
        const std::size_t lineEnd = report.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << c.title;
        // The first line is parsed as the growth and the rest is kept as the printed text.
        const ChildOutcome outcome{report.substr(lineEnd + 1), std::stol(report.substr(0, lineEnd))};
        EXPECT_EQ(outcome.printed, c.printed) << c.title;
        // The limit is 100 * 1024 kilobytes, that is 100 megabytes, times heapFactor.
        EXPECT_LT(outcome.growth, heapFactor * 100 * 1024) << c.title;
        EXPECT_EQ(ChartPdfs::PageCount(Output()), c.pages) << c.title;
    }
}

TEST_F(ChartsInPdf, CtrlCEndsTheImportOfALongChart) {
    // KINGS TWO has two pages and is queued as a long chart; after the cancel, no output PDF is
    // left behind and the downloaded file is gone with the queue.
    EXPECT_THROW(CancelledExport("ILS OR LOC RWY 23", "k2.pdf", "Approach", ""), CancelledException);
    Cancel::Requested = false;
    EXPECT_FALSE(fs::exists(Output()));
    EXPECT_TRUE(fs::is_empty(ChartAttachments::AttachmentFolder()));
}

}  // namespace
