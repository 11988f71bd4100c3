/*
 * Unit tests of chart --sectional, run through chartCommand::InterpretChartCommand against fake
 * services. SetUp routes the FAA's VFR page fixture, so each test starts from the real list of
 * sectionals and then routes chart files or other pages itself. Console runs a line as at the
 * prompt, where a chart is downloaded, saved and remembered. Captured runs it inside a capture,
 * where the chart is only named with its address. A later Route for the same address takes the
 * place of the earlier answer, so a test can swap the page it is served part-way through.
 */
#include <gtest/gtest.h>

#include "faa/ChartTestSupport.h"
#include "faa/chartCommand.h"
#include "support/BrokenOpeners.h"

namespace {

using ChartTest::ChartCommandTest;

const std::string vfrFixture = std::string(QUILLWING_TESTS_DIR) + "/fixtures/faa/vfr_charts.html";
const std::string atlantaPdf = "https://aeronav.faa.gov/visual/11-27-2026/PDFs/Atlanta.pdf";
const std::string atlantaZip = "https://aeronav.faa.gov/visual/11-27-2026/sectional-files/Atlanta.zip";

// Runs the base fixture's SetUp first, then answers the VFR page with the fixture; every test here
// relies on that page's six sectionals and their editions.
class SectionalDownload : public ChartCommandTest {
protected:
    void SetUp() override {
        ChartCommandTest::SetUp();
        services.Route(ChartTest::vfrPage, {FakeServices::Reply(200, ProgramRun::ReadFile(vfrFixture))});
    }
    std::string Console(const std::string& line) { return RunAtConsole(line, chartCommand::InterpretChartCommand); }
    std::string Captured(const std::string& line) { return RunCaptured(line, chartCommand::InterpretChartCommand); }
    // The current Atlanta edition's file: its edition 11-27-2026 is written as 2026-11-27 in the
    // name, in the Sectionals folder.
    std::string AtlantaFile() const { return Sectionals() + "/Atlanta sectional 2026-11-27.pdf"; }
};

TEST_F(SectionalDownload, WithoutATextTheChartsAreListed) {
    // A name made only of blanks counts as no name, so the whole list is printed; only its first
    // row and its last lines are checked.
    const std::string printed = Captured("chart --sectional \"  \"");
    EXPECT_TRUE(printed.starts_with("SECTIONAL        EDITION     NEXT EDITION\nAtlanta          11-27-2026  Jan 22 2027\n"))
        << printed;
    EXPECT_TRUE(printed.ends_with("Washington       11-27-2026\nGet one with chart --sectional NAME, or the one that "
                                  "covers a place with chart --sectional KTRI.\n"))
        << printed;
    // A page from the FAA's site that holds no chart table is an empty list, not a failed look-up.
    services.Route(ChartTest::vfrPage,
                   {FakeServices::Reply(200, "<html><title>Federal Aviation Administration</title></html>")});
    EXPECT_EQ(Captured("chart --sectional"), "No sectional charts were found on the FAA's VFR charts page.\n");
}

TEST_F(SectionalDownload, NamesAndPlacesChooseOneChart) {
    // The weather service knows no place 'zz': it answers an empty list.
    for (const char* product : {"airport", "stationinfo"})
        services.Route(std::string("https://aviationweather.gov/api/data/") + product + "?format=json&ids=ZZ",
                       {FakeServices::Reply(200, "[]")});
    struct Case { const char* line; std::string printed; };
    // Each line carries --print, so only the chosen chart's address is printed; a name is matched
    // without regard to case or underscores, a shared beginning asks for more, and a point near an
    // edge names the neighbouring chart too.
    const Case cases[] = {
        {"chart --sectional kansas_CITY --print",
         "Kansas City sectional, edition 11-27-2026, next edition Jan 22 2027 (FAA, PDF):\n"
         "  https://aeronav.faa.gov/visual/11-27-2026/PDFs/Kansas_City.pdf\n"},
        {"chart -s Kansas City --geotiff --print",
         "Kansas City sectional, edition 11-27-2026, next edition Jan 22 2027 (FAA, GeoTIFF zip):\n"
         "  https://aeronav.faa.gov/visual/11-27-2026/sectional-files/Kansas_City.zip\n"},
        {"chart --sectional C --print", "'C' could be Charlotte, Cincinnati. Type more of the name.\n"},
        {"chart --sectional zz --print",
         "'zz' is neither the name of a sectional chart nor a place that was found. See chart --sectional for the "
         "names.\n"},
        {"chart --sectional 61.17,-150.0 --print",
         "61.17,-150.0 is outside the sectional charts of the lower 48 states that this program knows the areas of. "
         "Name the chart instead (chart --sectional lists them).\n"},
        {"chart --sectional 35.0,-81.99 --print",
         "35.0,-81.99 is on the Atlanta sectional. It is near the edge, so the Charlotte sectional covers it too.\n"
         "Atlanta sectional, edition 11-27-2026, next edition Jan 22 2027 (FAA, PDF):\n  " + atlantaPdf + "\n"},
        {"chart --sectional 44.0,-89.0 --print", "The FAA does not list the Chicago sectional now.\n"},
    };
    // Both sides are unwrapped, so the comparison does not depend on where the console breaks long
    // lines.
    for (const Case& c : cases)
        EXPECT_EQ(ChartTest::Unwrapped(Console(c.line)), ChartTest::Unwrapped(c.printed)) << c.line;
    // Inside an export nothing is made or downloaded.
    EXPECT_EQ(Captured("chart --sectional 33.64,-84.43"),
              "33.64,-84.43 is on the Atlanta sectional.\n"
              "Atlanta sectional, edition 11-27-2026, next edition Jan 22 2027 (FAA, PDF):\n  " + atlantaPdf + "\n"
              "Run 'chart --sectional 33.64,-84.43' at the prompt to download it.\n");
    // Opened staying empty shows that the capture did not open the chart either.
    EXPECT_FALSE(std::filesystem::exists(Sectionals()));
    EXPECT_TRUE(Opened().empty());
}

TEST_F(SectionalDownload, AChartIsSavedOnceAndRemembered) {
    const std::string pdf = ChartTest::SamplePdf(4000);
    services.Route(atlantaPdf, {FakeServices::Reply(200, pdf)});
    // This first run downloads and saves the PDF and records the saved path as the last chart.
    EXPECT_EQ(Console("chart --sectional 33.64,-84.43"),
              "33.64,-84.43 is on the Atlanta sectional.\n"
              "Downloading the Atlanta sectional (PDF, about 170 MB); this takes a few minutes ...\n"
              "Saved to " + AtlantaFile() + "\n");
    EXPECT_EQ(ProgramRun::ReadFile(AtlantaFile()), pdf);
    EXPECT_EQ(LastChartRecord(), AtlantaFile());

    // An older dated file of the same chart is reported as expired, and the current one is not
    // fetched again: CountOf stays at 1.
    home.WriteFile("Documents/Sectionals/Atlanta sectional 2026-10-01.pdf", "old");
    EXPECT_EQ(ChartTest::Unwrapped(Console("chart --sectional atlanta --open")),
              "Already downloaded: " + AtlantaFile() +
                  " (the current edition 11-27-2026, next edition Jan 22 2027)\n"
                  "Earlier edition(s) of this chart are still in the folder and have expired: Atlanta sectional "
                  "2026-10-01.pdf\n");
    EXPECT_EQ(services.CountOf(atlantaPdf), 1);
    Console("chart --sectional atlanta --folder --open");
    // Across both --open runs, the file and then its folder are what reached the opener.
    EXPECT_EQ(Opened(), (std::vector<std::string>{AtlantaFile(), Sectionals()}));
}

TEST_F(SectionalDownload, AChartThatNothingOpensIsSaidNotToBeOpened) {
    services.Route(atlantaPdf, {FakeServices::Reply(200, ChartTest::SamplePdf(4000))});
    Console("chart --sectional atlanta");
    // Each broken opener is installed in the home's bin folder in turn, and both --open and
    // --folder must give that opener's reason instead of claiming success.
    for (const BrokenOpeners::Opener& opener : BrokenOpeners::Each) {
        BrokenOpeners::Install(opener, home.Path() + "/bin");
        for (const char* option : {"--open", "--folder"})
            EXPECT_EQ(ChartTest::Unwrapped(Console(std::string("chart --sectional atlanta ") + option)),
                      "Already downloaded: " + AtlantaFile() +
                          " (the current edition 11-27-2026, next edition Jan 22 2027)\n"
                          "The file could not be opened (OSError): " + opener.reason + "\n")
                << option;
    }
}

TEST_F(SectionalDownload, AFailedDownloadLeavesNoFileNorFolderAndIsNotRemembered) {
    struct Case { FakeServices::Answer answer; const char* error; };
    const Case cases[] = {
        {FakeServices::Reply(404, "Not found"), "The FAA server answered with status 404."},
        {FakeServices::Reply(200, ChartTest::FileBody("%PDF", 999)), "The answer was not the chart file."},
        {FakeServices::Reply(200, ChartTest::SamplePdf(3000).substr(0, 2000)), "The answer was not the chart file."},
        {FakeServices::Reply(200, ChartTest::FileBody("PK", 4000)), "The answer was not the chart file."},
    };
    // Every bad answer, whether a 404 or a body that is not a whole chart file, must leave neither
    // the file nor an empty Sectionals folder.
    for (const Case& c : cases) {
        services.Route(atlantaPdf, {c.answer});
        const std::string printed = Console("chart --sectional Atlanta");
        EXPECT_TRUE(printed.ends_with(std::string("The sectional was not saved: ") + c.error + "\n")) << printed;
        EXPECT_FALSE(std::filesystem::exists(Sectionals())) << c.error << ": no file, and no empty folder made for it";
    }
    // None of the failed downloads is remembered as the last chart.
    EXPECT_EQ(LastChartRecord(), "");

    // --geotiff fetches the zip address instead and saves the zip under the same dated name with
    // .zip.
    const std::string zip = ChartTest::SampleZip("Atlanta SEC.tif", 4000);
    services.Route(atlantaZip, {FakeServices::Reply(200, zip)});
    EXPECT_TRUE(Console("chart --sectional Atlanta --geotiff").find("(GeoTIFF zip, about 80 MB)") != std::string::npos);
    EXPECT_EQ(ProgramRun::ReadFile(Sectionals() + "/Atlanta sectional 2026-11-27.zip"), zip);
}

// A Documents folder that cannot hold the Sectionals folder is named with the
// system's reason, in the program's words rather than the library's.
TEST_F(SectionalDownload, ASectionalsFolderThatCannotBeMadeIsNamed) {
    services.Route(atlantaPdf, {FakeServices::Reply(200, ChartTest::SamplePdf(4000))});
    // A plain file named Documents makes the folder impossible to create, and the chart is never
    // requested: CountOf stays at 0.
    home.WriteFile("Documents", "a file where the Documents folder would be");
    EXPECT_EQ(ChartTest::Unwrapped(Console("chart --sectional atlanta")),
              "Could not make the Sectionals folder '" + Sectionals() + "': Not a directory. Nothing was saved.\n");
    EXPECT_EQ(services.CountOf(atlantaPdf), 0);
    EXPECT_EQ(LastChartRecord(), "");
}

}  // namespace
