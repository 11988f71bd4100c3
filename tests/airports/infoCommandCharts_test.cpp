/*
 * Drives the chart download of the airport command against fake FAA pages. SetUp serves a search
 * page that names the cycle, one results page listing seven charts for both "KTRI" and "..", and a
 * distinct PDF body for each chart. Downloads go into a folder named after the airport, under -o
 * or under the folder in XDG_DOCUMENTS_DIR. The tests check per-chart failures, write-protected
 * files, refusals that must leave no folder, and a Ctrl+C during the download. Cancel::Undo must
 * then remove every file and folder the download made. When RunFlags::CollectAttachments is set
 * with a ChartAttachments::Collecting scope, charts are queued for a PDF instead of saved.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "airports/InfoTestSupport.h"
#include "airports/infoCommandParts.h"
#include "console/RunFlags.h"
#include "faa/ChartAttachments.h"
#include "faa/DiagramLookup.h"
#include "faa/QueuedCharts.h"
#include "support/EnvironmentScope.h"
#include "support/FailingFiles.h"
#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

const std::string search = "https://www.faa.gov/air_traffic/flight_info/aeronav/digital_products/dtpp/search/";
const std::string chartServer = "https://aeronav.faa.gov/d-tpp/2611/";

struct Chart {
    const char* code;
    const char* name;
    const char* file;
};

// Five approach charts feed --plates, in list order, which the cancel tests rely on. "rnav (gps)
// rwy 23" differs from another title only in case, and the VOR title holds characters that cannot
// stand in a file name. The minimums and the diagram serve the other options.
const Chart ktriCharts[] = {
    {"MIN", "TAKEOFF MINIMUMS", "se3to.pdf"},
    {"IAP", "ILS OR LOC RWY 05", "00426il5.pdf"},
    {"IAP", "RNAV (GPS) RWY 23", "00426r23.pdf"},
    {"IAP", "rnav (gps) rwy 23", "00426r23b.pdf"},
    {"IAP", "VOR/DME: A|B*?\\", "00426vora.pdf"},
    {"APD", "AIRPORT DIAGRAM", "00426ad.pdf"},
    {"IAP", "RNAV (GPS) RWY 27", "00426r27.pdf"},
};

// The identifier is not used, so "KTRI" and ".." get the same list. That lets ".." pass the
// look-up and reach the step that names the folder.
std::string resultsPage(const std::string& identifier) {
    std::string rows;
    for (const Chart& chart : ktriCharts)
        rows += "<tr><td>" + std::string(chart.code) + "</td><td><a href=\"" + chartServer + chart.file + "\">" +
                chart.name + "</a></td></tr>\n";
    (void)identifier;
    return "<table>\n" + rows + "</table>";
}

// Each body embeds its chart's name, so reading a saved file back shows which answer landed in
// which file.
std::string pdf(const std::string& name) { return "%PDF-1.4\n" + std::string(200, 'x') + name + "\n%%EOF\n"; }

class ChartDownloads : public InfoTest::Frame {
protected:
    std::string out;

    void SetUp() override {
        Frame::SetUp();
        Cancel::Begin();
        // Clearing the remembered cycle makes each test ask the search page again, rather than
        // reuse a cycle found by an earlier test.
        DiagramLookup::cycle = {};
        out = home.Home().Path() + "/out";
        fs::create_directories(out);
        services.Route(search, {FakeServices::Reply(200, R"(<option value="2611" selected>2611</option>)")});
        // ".." gets a results route of its own, so its refusal in RefusalsMakeNoFolder comes from
        // naming the folder and not from a failed search.
        for (const char* id : {"KTRI", ".."})
            services.Route(search + "results/?" + WebData::Param("ident", id).substr(1) + "&cycle=2611",
                           {FakeServices::Reply(200, resultsPage(id))});
        for (const Chart& chart : ktriCharts)
            services.Route(chartServer + chart.file, {FakeServices::Reply(200, pdf(chart.name))});
    }
    void TearDown() override {
        // The request hook is removed before the frame's teardown, so a later test cannot set
        // Cancel::Requested through a leftover hook.
        services.OnRequest(nullptr);
        Cancel::Begin();
        DiagramLookup::cycle = {};
        Frame::TearDown();
    }
    std::string Download(const std::string& identifier, const std::string& options) {
        ParsedCommand command = CommandParser::Parse("airport " + identifier + " " + options);
        return Plain(ShellTest::Printed([&] { infoCommand::DownloadCharts(identifier, command); }));
    }
    // Names are sorted by byte value, so upper-case names come before lower-case ones. That is why
    // "rnav (gps) rwy 23 (2)" is last in the expected lists.
    static std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST_F(ChartDownloads, PlatesAreSavedInAFolderOfTheAirport) {
    // Only this one plate fails with 404. The download goes on, reports the plate by its title and
    // counts 4 of 5.
    services.Route(chartServer + "00426r27.pdf", {FakeServices::Reply(404, "gone")});
    const std::string printed = Download("KTRI", "--plates -o " + out);
    EXPECT_EQ(printed, "FAA chart cycle 2611 (effective 2026-10-29, next cycle 2026-11-26)\n"
                       "\nDownloading 5 FAA chart(s) for KTRI ...\n"
                       "RNAV (GPS) RWY 27 was not saved: The FAA server answered with status 404.\n"
                       "4 of 5 chart(s) saved in " + out + "/KTRI\n");
    const std::vector<std::string> expected = {"KTRI IAP ILS OR LOC RWY 05.pdf", "KTRI IAP RNAV (GPS) RWY 23.pdf",
                                               "KTRI IAP VOR-DME- A-B---.pdf",
                                               "KTRI IAP rnav (gps) rwy 23 (2).pdf"};
    EXPECT_EQ(Files(out + "/KTRI"), expected);
    EXPECT_EQ(ProgramRun::ReadFile(out + "/KTRI/KTRI IAP ILS OR LOC RWY 05.pdf"), pdf("ILS OR LOC RWY 05"));
}

TEST_F(ChartDownloads, ALookUpThatFailsSaysWhyAndNeverThatTheAirportHasNoCharts) {
    const std::string signInPage =
        ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/unreadable/sign_in_page.html");
    const std::string withoutCycle = "The FAA's current chart cycle could not be found, so ";
    const std::string unreadable = "The FAA's site sent an answer that could not be read.";
    const std::string diagramSearch = search + "results/?ident=KTRI&diagrams=1&cycle=2611";
    const std::string chartSearch = search + "results/?ident=KTRI&cycle=2611";
    struct Case {
        const char* name;
        // What the search page and then the results pages answer.
        FakeServices::Answer cycle, results;
        std::string diagram, plates;
    };
    // In each case both results searches get the same answer. Only the wording differs, depending
    // on whether the cycle was found first.
    const Case cases[] = {
        {"the cycle's page is not found", FakeServices::Reply(404, ""), FakeServices::Reply(404, ""),
         withoutCycle + "the airport diagram could not be looked up. The FAA's site returned an error (HTTP 404).",
         withoutCycle + "the charts could not be looked up. The FAA's site returned an error (HTTP 404)."},
        {"the cycle's page is a sign-in page", FakeServices::Reply(200, signInPage), FakeServices::Reply(200, signInPage),
         withoutCycle + "the airport diagram could not be looked up. " + unreadable,
         withoutCycle + "the charts could not be looked up. " + unreadable},
        {"the cycle is known, the results are a sign-in page",
         FakeServices::Reply(200, R"(<option value="2611" selected>2611</option>)"), FakeServices::Reply(200, signInPage),
         "The airport diagram could not be looked up. " + unreadable,
         "The charts could not be looked up. " + unreadable},
    };
    for (const Case& c : cases) {
        services.Route(search, {c.cycle});
        services.Route(diagramSearch, {c.results});
        services.Route(chartSearch, {c.results});
        for (const char* option : {"--diagram", "--plates"}) {
            // Reset for each option, so the --plates run meets the same cycle page as the
            // --diagram run and prints the same lead-in.
            DiagramLookup::cycle = {};
            ParsedCommand command = CommandParser::Parse("airport KTRI " + std::string(option));
            // Wrapped lines of the long messages are joined again so the expected text can be one
            // sentence.
            const std::string printed =
                Strings::ReplaceAll(Plain(ShellTest::Printed([&] { infoCommand::ShowCharts("KTRI", command); })),
                                    "\n  ", " ");
            // The diagram message follows a blank line; the plates message does not.
            const std::string expected = std::string(option) == "--diagram" ? "\n" + c.diagram : c.plates;
            EXPECT_EQ(printed, expected + "\n") << c.name << ", " << option;
        }
    }
}

TEST_F(ChartDownloads, AWriteProtectedChartIsLeftAndTheOthersAreSaved) {
    const std::string kept = out + "/KTRI/KTRI IAP ILS OR LOC RWY 05.pdf";
    home.Home().WriteFile("out/KTRI/KTRI IAP ILS OR LOC RWY 05.pdf", "the user's own");
    // A read-only file that exists already must be left as it is, with its text kept.
    ASSERT_EQ(chmod(kept.c_str(), 0444), 0);
    const std::string printed = Download("KTRI", "--plates -o " + out);
    // Long warnings wrap at the console width; joined again here.
    EXPECT_EQ(Strings::ReplaceAll(printed, "\n  ", " "),
              "FAA chart cycle 2611 (effective 2026-10-29, next cycle 2026-11-26)\n"
              "\nDownloading 5 FAA chart(s) for KTRI ...\n"
              "ILS OR LOC RWY 05 was not saved: '" + kept + "' is write-protected.\n"
              "4 of 5 chart(s) saved in " + out + "/KTRI\n");
    EXPECT_EQ(ProgramRun::ReadFile(kept), "the user's own");
    // The write protection is seen before any request, so nothing is fetched for that file.
    EXPECT_EQ(services.CountOf(chartServer + "00426il5.pdf"), 0) << "nothing is fetched for it";
    // Five files: the user's own plus the four plates saved beside it.
    EXPECT_EQ(Files(out + "/KTRI").size(), 5u);
}

TEST_F(ChartDownloads, RefusalsMakeNoFolder) {
    // The Documents folder points at out, so the relative "-o trips" below resolves to out/trips,
    // as its message shows.
    EnvironmentScope documents{{"XDG_DOCUMENTS_DIR", out.c_str()}};
    struct Case { const char* identifier; std::string options; std::string printed; };
    const Case cases[] = {
        {"KTRI", "--arrivals -o " + out,
         "KTRI has no charts of the kind asked for. Use 'info KTRI --charts' to see what is available.\n"},
        {"KTRI", "--plates -o " + out + "/missing",
         "FAA chart cycle 2611 (effective 2026-10-29, next cycle 2026-11-26)\nThe folder '" + out +
             "/missing' does not exist. Nothing was saved.\n"},
        {"KTRI", "--plates -o trips",
         "FAA chart cycle 2611 (effective 2026-10-29, next cycle 2026-11-26)\nThe folder '" + out +
             "/trips' does not exist. Nothing was saved.\n"},
        {"..", "--plates -o " + out,
         "FAA chart cycle 2611 (effective 2026-10-29, next cycle 2026-11-26)\nThe folder for the charts could not "
         "be made: '..' cannot name a folder.\n"},
    };
    for (const auto& c : cases) {
        // Long warnings wrap at the console width; joined again here.
        EXPECT_EQ(Strings::ReplaceAll(Download(c.identifier, c.options), "\n  ", " "), c.printed) << c.options;
        // After each refusal out must still be empty, with no airport folder left behind.
        EXPECT_TRUE(Files(out).empty()) << c.options;
    }
}

// A folder of the airport that cannot be made is named, with the system's reason.
TEST_F(ChartDownloads, AFolderOfTheAirportThatCannotBeMadeIsNamed) {
    // mkdir is tried once here, under the same refusing folder, to get the system's reason text
    // that the download's message must quote.
    const std::string locked = FailingFiles::RefusingFolder(out + "/locked");
    const std::string folder = locked + "/KTRI";
    ASSERT_NE(::mkdir(folder.c_str(), 0755), 0);
    const std::string reason = std::strerror(errno);
    // Long warnings wrap at the console width; joined again here.
    EXPECT_EQ(Strings::ReplaceAll(Download("KTRI", "--plates -o " + locked), "\n  ", " "),
              "FAA chart cycle 2611 (effective 2026-10-29, next cycle 2026-11-26)\nCould not make the folder for the "
              "charts '" + folder + "': " + reason + ". Nothing was saved.\n");
    // The folder fails before any chart is fetched.
    EXPECT_EQ(services.CountOf(chartServer + "00426il5.pdf"), 0);
}

TEST_F(ChartDownloads, ACancelRemovesWhatTheDownloadMade) {
    // Ctrl+C arrives while the third of five plates is on its way: the
    // server's thread stands in for the key press, which the download's
    // cancellation checks then see.
    services.Route(chartServer + "00426r23b.pdf", {FakeServices::Reply(200, pdf("third"), 500)});
    // The hook runs when the third plate is requested and sets the flag that the download's
    // cancellation checks then see.
    services.OnRequest([](const std::string& target) {
        if (target.find("00426r23b.pdf") != std::string::npos) Cancel::Requested = true;
    });
    ParsedCommand command = CommandParser::Parse("airport KTRI --plates -o " + out);
    bool cancelled = false;
    const std::string printed = Plain(ShellTest::Printed([&] {
        try {
            infoCommand::DownloadCharts("KTRI", command);
        } catch (const CancelledException&) {
            cancelled = true;
        }
    }));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(printed.find("chart(s) saved in"), std::string::npos) << printed;
    // il5 and r23, the first two plates, are on disk before the cancel. This proves that Undo
    // below has something to remove.
    EXPECT_EQ(Files(out + "/KTRI").size(), 2u) << "the first two plates were saved before the cancel";
    // Undo removes what the download made: both files and the airport folder that the download
    // created.
    Cancel::Undo();
    EXPECT_FALSE(fs::exists(out + "/KTRI")) << "the new files and the new folder are removed";
}

TEST_F(ChartDownloads, ADocumentsFolderThatIsMissingIsMadeForTheCharts) {
    const std::string documents = home.Home().Path() + "/papers/new";
    EnvironmentScope scope{{"XDG_DOCUMENTS_DIR", documents.c_str()}};
    const std::string printed = Download("KTRI", "--plates");
    EXPECT_NE(printed.find("5 of 5 chart(s) saved in " + documents + "/KTRI\n"), std::string::npos) << printed;
    EXPECT_EQ(Files(documents + "/KTRI").size(), 5u);
}

TEST_F(ChartDownloads, DownloadsThatSaveNothingLeaveNoEmptyFolder) {
    const std::string documents = home.Home().Path() + "/papers";
    EnvironmentScope scope{{"XDG_DOCUMENTS_DIR", documents.c_str()}};
    for (const Chart& chart : ktriCharts) services.Route(chartServer + chart.file, {FakeServices::Reply(404, "gone")});
    const std::string printed = Download("KTRI", "--plates");
    EXPECT_NE(printed.find("0 of 5 chart(s) saved in " + documents + "/KTRI\n"), std::string::npos) << printed;
    // When nothing is saved, neither the airport folder nor the Documents folder made on the way
    // is left.
    EXPECT_FALSE(fs::exists(documents)) << "neither the airport's folder nor the Documents folder made for it";
    // A folder that was there before stays, even empty.
    fs::create_directories(out + "/KTRI");
    Download("KTRI", "--plates -o " + out);
    // out/KTRI existed before the download, so it is kept even though nothing was saved into it.
    EXPECT_TRUE(fs::is_directory(out + "/KTRI"));
}

TEST_F(ChartDownloads, ACancelRemovesTheDocumentsFolderItMade) {
    const std::string documents = home.Home().Path() + "/papers";
    EnvironmentScope scope{{"XDG_DOCUMENTS_DIR", documents.c_str()}};
    // Same cancel point as above, but here the Documents folder was also made by the download and
    // must go too.
    services.OnRequest([](const std::string& target) {
        if (target.find("00426r23b.pdf") != std::string::npos) Cancel::Requested = true;
    });
    ParsedCommand command = CommandParser::Parse("airport KTRI --plates");
    bool cancelled = false;
    ShellTest::Printed([&] {
        try {
            infoCommand::DownloadCharts("KTRI", command);
        } catch (const CancelledException&) {
            cancelled = true;
        }
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Files(documents + "/KTRI").size(), 2u) << "the first two plates were saved before the cancel";
    Cancel::Undo();
    EXPECT_FALSE(fs::exists(documents)) << "the plates, their folder and Documents are removed";
}

TEST_F(ChartDownloads, WhileAPdfIsMadeTheChartsAreQueuedForIt) {
    services.Route(chartServer + "00426r27.pdf", {FakeServices::Reply(404, "gone")});
    ChartAttachments::Queue queued;
    ChartAttachments::Collecting collecting(queued);
    // This mode queues charts for the PDF; nothing is written to out.
    RunFlags::CollectAttachments = true;
    const std::string printed = Download("KTRI", "--plates --minimums -o " + out);
    EXPECT_EQ(printed, "FAA chart cycle 2611 (effective 2026-10-29, next cycle 2026-11-26)\n"
                       "\nAdding 6 FAA chart(s) for KTRI to the PDF ...\n"
                       "RNAV (GPS) RWY 27 was not added: The FAA server answered with status 404.\n"
                       "5 of 6 chart(s) added at the end of the PDF.\n");
    // Six charts are asked for: the five plates and the takeoff minimums. With r27 failing, the
    // queue holds the other five in order.
    EXPECT_EQ(QueuedCharts::Titles(queued), (std::vector<std::string>{"TAKEOFF MINIMUMS", "ILS OR LOC RWY 05",
                                                                      "RNAV (GPS) RWY 23", "rnav (gps) rwy 23",
                                                                      "VOR/DME: A|B*?\\"}));
    EXPECT_EQ(QueuedCharts::Groups(queued),
              (std::vector<std::string>{"Minimums", "Approach", "Approach", "Approach", "Approach"}));
    // Only the takeoff minimums entry carries "TRI"; every approach carries an empty value.
    EXPECT_EQ(QueuedCharts::OnlyFor(queued), (std::vector<std::string>{"TRI", "", "", "", ""}));
    // The catalog holds all seven charts of the results page, not just the queued ones.
    EXPECT_EQ(queued.catalogItems.size(), std::size(ktriCharts)) << "the whole list goes along";
    EXPECT_FALSE(fs::exists(out + "/KTRI")) << "no folder is made in this mode";
}

// Every chart would fail alike for want of a place for its file: said once,
// and no chart is fetched in vain.
TEST_F(ChartDownloads, WithoutATemporaryFolderThePdfsChartsAreRefusedOnce) {
    const std::string missing = home.Home().Path() + "/no such folder";
    // TMPDIR names a folder that does not exist, so there is no place for any chart file.
    EnvironmentScope scope{{"TMPDIR", missing.c_str()}};
    ChartAttachments::Queue queued;
    ChartAttachments::Collecting collecting(queued);
    RunFlags::CollectAttachments = true;
    const std::string printed = Download("KTRI", "--plates --minimums");
    EXPECT_EQ(printed, "FAA chart cycle 2611 (effective 2026-10-29, next cycle 2026-11-26)\n"
                       "\nAdding 6 FAA chart(s) for KTRI to the PDF ...\n"
                       "The charts were not added: No temporary folder is available.\n"
                       "0 of 6 chart(s) added at the end of the PDF.\n");
    EXPECT_TRUE(queued.charts.empty());
    // The refusal comes before any fetch: no chart URL is requested even once.
    for (const Chart& chart : ktriCharts) EXPECT_EQ(services.CountOf(chartServer + chart.file), 0) << chart.file;
    EXPECT_FALSE(fs::exists(missing));
}
