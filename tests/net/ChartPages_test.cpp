/*
 * Checks the chart catalog: finding a row by its name or by a start of it that only one name has,
 * printing a chart's address instead of opening it, and recording the last opened address in a
 * per-user data file. ChartHome gives each check its own preferences home and a PATH with no
 * programs, so an attempt to open a page cannot find the browser launcher. Output is read either
 * through a console capture or through ScreenOutput. A capture, --print or a dataset run makes
 * OpenChart only print.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "command/CommandParser.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"
#include "net/ChartPages.h"
#include "prefs/PrefsHome.h"
#include "support/ScreenOutput.h"

namespace {

// The print-only form of the page: its title line, then the address indented by two spaces.
const char* const printedPage =
    "G-AIRMET map (Sierra, Tango and Zulu) (Aviation Weather Center):\n  https://aviationweather.gov/gfa/#gairmet\n";

// A per-user folder of its own and no program on PATH to open pages with, so
// an opened page's address is shown instead of starting a browser.
class ChartHome {
public:
    // home is declared before path, so it is already built when path's initializer reads its
    // folder; PATH points at a folder under that home where no launcher exists.
    ChartHome() : path{{"PATH", (home.Home().Path() + "/no-programs").c_str()}} {}
    // A run that remembered nothing is expected to read as an empty string here.
    std::string LastChart() const { return ProgramRun::ReadFile(home.DataFolder() + "/Quillwing/last_chart.txt"); }
    std::string DataFolder() const { return home.DataFolder(); }

private:
    PrefsHome home;
    EnvironmentScope path;
};

// Runs OpenChart for the gairmet row with the given command line and returns what it printed while
// output was captured.
std::string captured(const std::string& line) {
    ConsoleOut::BeginCapture(true);
    ChartPages::OpenChart("gairmet", CommandParser::Parse(line));
    return ConsoleOut::EndCapture();
}

TEST(ChartPages, NamesAndTheirBeginnings) {
    const std::vector<std::string> rows = ChartPages::Catalog();
    for (const char* text : {"gairmet", "G", " GAIR ", "gAiRmEt"})
        EXPECT_TRUE(ChartPages::FindByName(rows, text).starts_with("gairmet|G-AIRMET map")) << text;
    // Empty or blank text, a longer word and a start that no name has all find nothing.
    for (const char* text : {"", "  ", "gairmets", "x"}) EXPECT_EQ(ChartPages::FindByName(rows, text), "") << text;
    const std::vector<std::string> two{"turb|T|S|A|k", "temps|T|S|A|k"};
    // "t" starts both rows, so neither is chosen; "tu" starts only the first.
    EXPECT_EQ(ChartPages::FindByName(two, "t"), "") << "two beginnings name no row";
    EXPECT_EQ(ChartPages::FindByName(two, "tu"), "turb|T|S|A|k");
}

TEST(ChartPages, PrintOnlyRunsShowTheAddressAndRememberNothing) {
    ChartHome home;
    EXPECT_EQ(captured("gairmet --map"), printedPage) << "while output is captured";
    EXPECT_EQ(captured("gairmet --map --open --print"), printedPage) << "--print wins over --open";
    ScreenOutput screen;
    ChartPages::OpenChart("gairmet", CommandParser::Parse("gairmet --map --print"));
    {
        // RunningDataset makes a plain --map line print instead of open, just as the --print line
        // before it did.
        ScopedValue running(RunFlags::RunningDataset, true);
        ChartPages::OpenChart("gairmet", CommandParser::Parse("gairmet --map"));
    }
    // The --print line and the dataset line each printed the page once, and neither wrote the
    // last-chart file.
    EXPECT_EQ(screen.Take(), std::string(printedPage) + printedPage);
    EXPECT_EQ(home.LastChart(), "");
}

TEST(ChartPages, OpeningRemembersTheAddress) {
    ChartHome home;
    ScreenOutput screen;
    ChartPages::OpenChart("gairmet", CommandParser::Parse("gairmet --map"));
    // With no launcher on PATH the open fails after the announcement, yet the address is still
    // remembered.
    EXPECT_EQ(screen.Take(),
              "Opening G-AIRMET map (Sierra, Tango and Zulu) (Aviation Weather Center) in your web browser:\n"
              "  https://aviationweather.gov/gfa/#gairmet\n"
              "The web browser could not be opened: xdg-open was not found. Copy the address above instead.\n");
    EXPECT_EQ(home.LastChart(), "https://aviationweather.gov/gfa/#gairmet");
    EXPECT_TRUE(captured("gairmet --map --open").starts_with("Opening G-AIRMET map")) << "--open overrides a capture";
}

TEST(ChartPages, LastChartHoldsOnlyTheLatestTarget) {
    ChartHome home;
    // The folder is removed first, so LastChartFile must create it again while giving the path.
    std::filesystem::remove_all(home.DataFolder() + "/Quillwing");
    EXPECT_EQ(ChartPages::LastChartFile(), home.DataFolder() + "/Quillwing/last_chart.txt");
    EXPECT_TRUE(std::filesystem::is_directory(home.DataFolder() + "/Quillwing"));
    ChartPages::RememberChart("https://aviationweather.gov/gfa/#gairmet");
    // The second call replaces the first, and a local file path is kept just like a web address.
    ChartPages::RememberChart("/home/pilot/Documents/Sectionals/Atlanta.zip");
    EXPECT_EQ(home.LastChart(), "/home/pilot/Documents/Sectionals/Atlanta.zip");
}

TEST(ChartPages, AnUnknownNameDoesNothing) {
    ChartHome home;
    ConsoleOut::BeginCapture(true);
    // An unknown name prints nothing, even with a valid command line.
    ChartPages::OpenChart("nowhere", CommandParser::Parse("gairmet --map"));
    EXPECT_EQ(ConsoleOut::EndCapture(), "");
}

}  // namespace
