/*
 * Unit tests of the other paths of the chart command through chartCommand::InterpretChartCommand:
 * the ChartPages catalogue and name matching, opening pages at the console, printing only, the
 * last-chart record read by --openlast, search, airport diagrams, and diagrams queued for a PDF.
 * Console runs a line at the prompt and Captured runs it inside a capture. Opened lists what the
 * fake opener was handed and LastChartRecord reads what the command remembered. RememberByHand
 * writes the record directly, without the command, so that --openlast can be tried on any text.
 */
#include "faa/chartCommand.h"

#include <gtest/gtest.h>

#include "console/ScopedValue.h"
#include "console/RunFlags.h"
#include "faa/ChartAttachments.h"
#include "faa/ChartTestSupport.h"
#include "faa/QueuedCharts.h"
#include "net/ChartPages.h"
#include "support/BrokenOpeners.h"

namespace {

using ChartTest::ChartCommandTest;

class Chart : public ChartCommandTest {
protected:
    std::string Console(const std::string& line) { return RunAtConsole(line, chartCommand::InterpretChartCommand); }
    std::string Captured(const std::string& line) { return RunCaptured(line, chartCommand::InterpretChartCommand); }
    void RememberByHand(const std::string& text) { home.WriteFile("data/Quillwing/last_chart.txt", text); }
};

TEST_F(Chart, TheCatalogueHasTwentyUniqueNamesNoneTheBeginningOfAnother) {
    const std::vector<std::string> rows = ChartPages::Catalog();
    // Each row splits on '|' into five fields: the name comes first and the address fourth, and
    // the address must be https.
    ASSERT_EQ(rows.size(), 20u);
    for (const std::string& row : rows) {
        const std::vector<std::string> fields = Strings::Split(row, '|');
        ASSERT_EQ(fields.size(), 5u) << row;
        EXPECT_TRUE(fields[3].starts_with("https://")) << row;
        // No name may begin another, since a typed beginning must pick one name; a row is skipped
        // by its address in the vector, not by its text, so the check also holds against duplicate
        // rows.
        for (const std::string& other : rows) {
            if (&other == &row) continue;
            EXPECT_FALSE(Strings::Split(other, '|')[0].starts_with(fields[0])) << row;
        }
    }
    // Rows 9 and 13 share one page and differ only by the fragment, which must be kept.
    EXPECT_EQ(Strings::Split(rows[9], '|')[3], "https://aviationweather.gov/gfa/#pcpn");
    EXPECT_EQ(Strings::Split(rows[13], '|')[3], "https://aviationweather.gov/gfa/#progchart");
}

TEST_F(Chart, NamesAndBeginningsFindTheirRow) {
    struct Case { const char* text; const char* name; };
    // 't' fits several names and 'xyz' none, so both give an empty row, as does the empty text;
    // blanks around the text and letter case do not matter.
    const Case cases[] = {{"g", "gairmet"}, {"GAIRMET", "gairmet"}, {" ta ", "taf"}, {"te", "temps"},
                          {"t", ""},        {"xyz", ""},            {"", ""},       {"precip", "precip"}};
    const std::vector<std::string> rows = ChartPages::Catalog();
    for (const Case& c : cases) {
        const std::string row = ChartPages::FindByName(rows, c.text);
        EXPECT_EQ(row.empty() ? "" : Strings::Split(row, '|')[0], c.name) << c.text;
    }
}

TEST_F(Chart, AtTheConsoleAPageIsOpenedAndRemembered) {
    EXPECT_EQ(Console("chart gairmet"),
              "Opening G-AIRMET map (Sierra, Tango and Zulu) (Aviation Weather Center) in your web browser:\n"
              "  https://aviationweather.gov/gfa/#gairmet\n");
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://aviationweather.gov/gfa/#gairmet"});
    EXPECT_EQ(LastChartRecord(), "https://aviationweather.gov/gfa/#gairmet");

    // Two names open two pages from one line, and the record keeps only the later one, making
    // three opens in all.
    Console("chart turb ice");
    EXPECT_EQ(LastChartRecord(), "https://aviationweather.gov/gfa/#ice");
    EXPECT_EQ(Opened().size(), 3u);
}

TEST_F(Chart, PrintOnlyRunsNeitherOpenNorRemember) {
    Console("chart cams");
    const std::string before = LastChartRecord();
    EXPECT_EQ(Console("chart gairmet --print"), "G-AIRMET map (Sierra, Tango and Zulu) (Aviation Weather Center):\n"
                                                "  https://aviationweather.gov/gfa/#gairmet\n");
    EXPECT_EQ(Captured("chart radar"), "Weather radar (National Weather Service):\n  https://radar.weather.gov/\n");
    {
        // While RunningDataset is true, even --open neither opens nor changes the record.
        ScopedValue running(RunFlags::RunningDataset, true);
        Console("chart sigmet");
        Console("chart sigmet --open --print");
    }
    // Of all the runs above, only 'chart cams' opened anything.
    EXPECT_EQ(Opened().size(), 1u);
    EXPECT_EQ(LastChartRecord(), before);

    // --open opens even inside a capture.
    Captured("chart radar --open");
    EXPECT_EQ(Opened().back(), "https://radar.weather.gov/");
}

// Every name is checked before any is opened, so one unknown or ambiguous name, or more than four
// names, opens none of them.
TEST_F(Chart, AnUnknownNameOpensNothingNotEvenTheNamesBeforeIt) {
    EXPECT_EQ(Console("chart turb xyz"),
              "'xyz' is not a chart name. Use 'chart --list' to see them, or 'chart --find xyz' to search.\n");
    EXPECT_EQ(Console("chart a"), "'a' could be afd, aviation. Type more of the name.\n");
    EXPECT_EQ(Console("chart ice ice turb cams sigmet"), "At most 4 charts can be opened at once.\n");
    EXPECT_TRUE(Opened().empty());
}

TEST_F(Chart, OpenLastReadsTheRecordAnew) {
    struct Case { const char* record; const char* printed; };
    const Case cases[] = {
        {"", "No chart has been opened yet.\n"},
        {" \r\n\n", "No chart has been opened yet.\n"},
        {"HTTPS://aviationweather.gov/gfa/#obs\n", "Opening HTTPS://aviationweather.gov/gfa/#obs\n"},
        {"Http://example.org/chart", "Opening Http://example.org/chart\n"},
        // A text that only counts as a web address is shown, never handed to the opener.
        {"httpfoo --help", "The last chart is not a web address, so it is not opened: httpfoo --help\n"},
        {"/nowhere/Atlanta sectional 2026-11-27.pdf",
         "The last chart is not there any more: /nowhere/Atlanta sectional 2026-11-27.pdf\n"},
    };
    for (const Case& c : cases) {
        // The record is read afresh on each run; the extra name 'gairmet' is never opened, since
        // only the two web addresses reach the opener.
        RememberByHand(c.record);
        EXPECT_EQ(Console("chart --openlast gairmet"), c.printed) << c.record;
    }
    EXPECT_EQ(Opened(), (std::vector<std::string>{"HTTPS://aviationweather.gov/gfa/#obs", "Http://example.org/chart"}));

    RememberByHand("https://aviationweather.gov/gfa/#obs");
    // A web address has no folder, so --folder refuses it and names the address.
    EXPECT_EQ(Console("chart --openlast --folder"),
              "The last chart was opened in the browser, so it has no folder: https://aviationweather.gov/gfa/#obs\n");

    // A record that is there but cannot be read tells nothing of the charts opened.
    const std::string record = home.Path() + "/data/Quillwing/last_chart.txt";
    // A folder in the record's place makes it unreadable, which is reported rather than taken for
    // no record; removing it again gives the empty state.
    std::filesystem::remove(record);
    std::filesystem::create_directory(record);
    EXPECT_EQ(ChartTest::Unwrapped(Console("chart --openlast")),
              "The record of the last chart, '" + record + "', could not be read.\n");
    std::filesystem::remove(record);
    EXPECT_EQ(Console("chart --openlast"), "No chart has been opened yet.\n");
}

TEST_F(Chart, OpenLastOpensARememberedFileOrItsFolder) {
    home.WriteFile("Documents/Sectionals/Atlanta sectional 2026-11-27.pdf", "%PDF");
    const std::string file = Sectionals() + "/Atlanta sectional 2026-11-27.pdf";
    RememberByHand(file);
    EXPECT_EQ(Console("chart --openlast"), "Opening " + file + "\n");
    EXPECT_EQ(Console("chart --openlast --folder"), "Showing " + file + "\n");
    EXPECT_EQ(Opened(), (std::vector<std::string>{file, Sectionals()}));
    // Once the file is gone, even --folder reports it missing instead of showing the folder that
    // is still there.
    std::filesystem::remove(file);
    EXPECT_EQ(ChartTest::Unwrapped(Console("chart --openlast --folder")), "The last chart is not there any more: " + file + "\n");
}

TEST_F(Chart, WhereNothingOpensTheTargetTheReasonFollowsIt) {
    home.WriteFile("Documents/Sectionals/Atlanta sectional 2026-11-27.pdf", "%PDF");
    const std::string file = Sectionals() + "/Atlanta sectional 2026-11-27.pdf";
    // For each broken opener, the message first says what was tried and then gives the reason: a
    // web page adds the address to copy, and a file says whether it was opened or shown.
    for (const BrokenOpeners::Opener& opener : BrokenOpeners::Each) {
        BrokenOpeners::Install(opener, home.Path() + "/bin");
        EXPECT_EQ(ChartTest::Unwrapped(Console("chart gairmet")),
                  ChartTest::Unwrapped(
                      "Opening G-AIRMET map (Sierra, Tango and Zulu) (Aviation Weather Center) in your web browser:\n"
                      "  https://aviationweather.gov/gfa/#gairmet\nThe web browser could not be opened: " +
                      std::string(opener.reason) + " Copy the address above instead.\n"));
        RememberByHand(file);
        EXPECT_EQ(Console("chart --openlast"), "Opening " + file + "\nIt could not be opened: " + opener.reason + "\n");
        EXPECT_EQ(Console("chart --openlast --folder"), "Showing " + file + "\nIt could not be shown: " + opener.reason + "\n");
    }
}

TEST_F(Chart, SearchMatchesTheBeginningsOfWholeWords) {
    struct Case { const char* line; const char* names; };
    const Case cases[] = {
        {"chart --find ice", "ice"},
        {"chart --find icing", "gairmet sigmet ice"},
        {"chart --find \"freezing level\"", "gairmet ice"},
        {"chart --find prediction", "surface"},
        {"chart --find rain", "precip radar"},
        {"chart --find \"  RAIN   snow \"", "precip radar"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = Strings::Split(Captured(c.line), '\n');
        std::vector<std::string> names;
        // The first two and the last three pieces of the split are not rows; the first word of
        // each row is the chart's name.
        for (std::size_t i = 2; i + 3 < lines.size(); ++i) names.push_back(Strings::Split(lines[i], ' ')[0]);
        EXPECT_EQ(Strings::Join(names, " "), c.names) << c.line;
    }
    // The search text appears trimmed in the message.
    EXPECT_EQ(Captured("chart --find \"  Volcano \""), "No charts match 'Volcano'. Use 'chart --list' to see them all.\n");
}

TEST_F(Chart, TheDiagramIsOpenedWithItsFragment) {
    // The diagram is found in two steps: the search page gives the current cycle, and the results
    // for that cycle give the link, whose #nameddest fragment must reach both the opener and the
    // record.
    services.Route(ChartTest::searchPage, {FakeServices::Reply(200, ChartTest::SearchPage("2611"))});
    services.Route(ChartTest::searchPage + "results/?ident=KTRI&diagrams=1&cycle=2611",
                   {FakeServices::Reply(200, "<td><a href=\"https://aeronav.faa.gov/d-tpp/2611/00426ad.pdf#nameddest=(TRI)\">"
                                             "AIRPORT DIAGRAM</a></td>")});
    Clock::SetNowForTests(std::chrono::system_clock::from_time_t(1794238740));  // 2026-11-09 15:39Z
    EXPECT_EQ(Console("chart --diagram ktri"),
              "FAA chart cycle 2611 (effective 2026-10-29, next cycle 2026-11-26)\n"
              "Opening KTRI airport diagram (FAA) in your web browser:\n"
              "  https://aeronav.faa.gov/d-tpp/2611/00426ad.pdf#nameddest=(TRI)\n");
    Clock::ResetNowForTests();
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://aeronav.faa.gov/d-tpp/2611/00426ad.pdf#nameddest=(TRI)"});
    EXPECT_EQ(LastChartRecord(), "https://aeronav.faa.gov/d-tpp/2611/00426ad.pdf#nameddest=(TRI)");
    // A blank airport is refused before any look-up.
    EXPECT_EQ(Console("chart --diagram \" \""), "No airport was given.\n");
}

TEST_F(Chart, WhileAPdfIsMadeTheDiagramIsQueuedForIt) {
    // TMPDIR points into the home, so temporary files made while queueing stay in the test's home.
    EnvironmentScope temporary{{"TMPDIR", (home.Path()).c_str()}};
    const std::string link = "https://aeronav.faa.gov/d-tpp/2611/00426ad.pdf#nameddest=(TRI)";
    services.Route(ChartTest::searchPage, {FakeServices::Reply(200, ChartTest::SearchPage("2611"))});
    services.Route(ChartTest::searchPage + "results/?ident=KTRI&diagrams=1&cycle=2611",
                   {FakeServices::Reply(200, "<td><a href=\"" + link + "\">AIRPORT DIAGRAM</a></td>")});
    // The PDF address, without the fragment, answers once with a sample and then with 404, so the
    // second request for the diagram fails.
    services.Route("https://aeronav.faa.gov/d-tpp/2611/00426ad.pdf",
                   {FakeServices::Reply(200, ChartTest::SamplePdf()), FakeServices::Reply(404, "gone")});
    Clock::SetNowForTests(std::chrono::system_clock::from_time_t(1794238740));
    ChartAttachments::Queue queue;
    ChartAttachments::Collecting collecting(queue);
    // With a Collecting scope over the queue and CollectAttachments set, the diagram is downloaded
    // and queued instead of opened.
    RunFlags::CollectAttachments = true;
    const std::string cycle = "FAA chart cycle 2611 (effective 2026-10-29, next cycle 2026-11-26)\n";
    EXPECT_EQ(Captured("chart --diagram ktri"), cycle + "KTRI airport diagram (FAA): added at the end of the PDF.\n  " + link + "\n");
    EXPECT_EQ(QueuedCharts::Titles(queue), std::vector<std::string>{"KTRI airport diagram"});
    // A diagram asked for on its own has empty Groups and OnlyFor entries.
    EXPECT_EQ(QueuedCharts::Groups(queue), std::vector<std::string>{""});
    EXPECT_EQ(QueuedCharts::OnlyFor(queue), std::vector<std::string>{""});

    // A chart that cannot be queued is still shown by its address.
    EXPECT_EQ(ChartTest::Unwrapped(Captured("chart --diagram KTRI")),
              cycle + "The KTRI airport diagram could not be added to the PDF: The FAA server answered with status 404.\n"
                      "KTRI airport diagram (FAA): " + link + "\n");  // the address's own line joined by Unwrapped
    // The failed second try adds nothing, so the queue still holds one chart.
    EXPECT_EQ(queue.charts.size(), 1u);
    Clock::ResetNowForTests();
    // Queueing never hands anything to the opener.
    EXPECT_TRUE(Opened().empty());
}

}  // namespace
