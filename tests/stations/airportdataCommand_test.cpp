/*
 * Tests the airportdata command against a station list file and the Stations table of the test
 * database. run parses a line, runs InterpretStationsCommand while capturing what it prints, and
 * drops the import's progress line, so a successful load compares equal to one empty line. Before
 * each test the AirportData fixture writes the fixture list to the test home and adds one GB row,
 * KOLD; whether KOLD survives shows whether a command changed the table. addRows and rowsOf write
 * and count rows straight through AppDatabase::Connection, apart from anything the command
 * reports.
 */
#include "stations/airportdataCommand.h"
#include "stations/airportdataCommandParts.h"

#include <gtest/gtest.h>

#include "command/CommandParser.h"
#include "console/RunFlags.h"
#include "fakes/FakeServices.h"
#include "net/WebData.h"
#include "stations/StationTestSupport.h"
#include "support/ShellTestSupport.h"

using Lines = std::vector<std::string>;
using Ids = std::vector<std::string>;

namespace {

// Read once when the program starts, and shared by SetUp and by the fresh homes of
// RunsOnlyTheFirstActionThatApplies.
const std::string fixtureList =
    ProgramRun::ReadFile(FakeServices::TestFixtures() + "/aviationweather.gov/data/cache/stations.cache.xml");

// What an airportdata line prints, without the import's progress line.
Lines run(const std::string& line) {
    ParsedCommand command = CommandParser::Parse(line);
    // A parse error fails the test, but the command still runs and its output is still compared.
    EXPECT_TRUE(command.Errors.empty()) << line;
    Lines lines;
    for (const std::string& printed :
         StationTest::LinesOf(ShellTest::Printed([&] { airportdataCommand::InterpretStationsCommand(command); })))
        if (printed.find("Importing station data") == std::string::npos) lines.push_back(printed);
    return lines;
}

// The lines as one text with single blanks: yellow messages wrap at the capture width.
std::string unwrapped(const Lines& lines) {
    std::string text;
    // Joining with blanks and skipping the empty pieces of the split collapses any run of blanks:
    // {"a  b", "c"} joins to "a  b c", splits to a, "", b, c and becomes "a b c".
    for (const std::string& word : Strings::Split(Strings::Join(lines, " "), ' '))
        if (!word.empty()) text += (text.empty() ? "" : " ") + word;
    return text;
}

void addRows(const std::string& country, int count) {
    // All rows of one call go into one transaction, committed after the loop.
    Sqlite::Transaction transaction(AppDatabase::Connection());
    for (int i = 0; i < count; ++i)
        StationTest::Home::Add({country + std::to_string(i), "", "", 1, 1, 0, "Site", "", country});
    transaction.Commit();
}

std::int64_t rowsOf(const std::string& country) {
    // Counts straight from the table, so the checks do not rest on what the command printed.
    Sqlite::Statement count(AppDatabase::Connection(), "SELECT COUNT(*) FROM Stations WHERE country = ?");
    count.Bind(1, country);
    count.Step();
    return count.Int(0);
}

class AirportData : public StationTest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        home.WriteList(fixtureList);
        // KOLD is the only GB row: a GB load replaces it, and every refusal must leave it as the
        // only row.
        StationTest::Home::Add({"KOLD", "", "", 1, 1, 0, "Old", "", "GB"});
    }
};

}  // namespace

TEST(AirportDataArguments, CodesAreSplitAtBlanksAndCommasAndUpperCased) {
    // codes is the expected countryList: the upper-cased codes, each followed by one blank.
    struct Case { const char* line; const char* codes; bool load, remove; };
    // Commas and blanks both separate codes and empty pieces are dropped, so "\" us , ,ca\" gb"
    // gives "US CA GB ". A load option without any code sets no flag, while codes without an
    // option are still kept.
    const Case cases[] = {
        {"airportdata -l us,ca", "US CA ", true, false},
        {"airportdata -l US CA", "US CA ", true, false},
        {"airportdata -l \" us , ,ca\" gb", "US CA GB ", true, false},
        {"airportdata -r us", "US ", false, true},
        {"airportdata -l", "", false, false},
        {"airportdata US", "US ", false, false},
        {"airportdata --load ,", "", false, false},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so no flag or code of an earlier case carries over.
        airportdataCommand::CommandState run;
        airportdataCommand::IdentifyFlagsAndArguments(run, CommandParser::Parse(c.line));
        EXPECT_EQ(run.countryList, c.codes) << c.line;
        EXPECT_EQ(run.loadSelectedCountries, c.load) << c.line;
        EXPECT_EQ(run.removeSelectedCountries, c.remove) << c.line;
    }
    airportdataCommand::CommandState run;
    // The command word here is data; the four options are expected to be set from short and long
    // forms alike, with no codes.
    airportdataCommand::IdentifyFlagsAndArguments(run, CommandParser::Parse("data -d -a -c --removeall"));
    EXPECT_TRUE(run.downloadStationData && run.loadStationDataAll && run.showCurrentCountries && run.removeAll);
    EXPECT_EQ(run.countryList, "");
}

TEST_F(AirportData, RefusesBeforeChangingAnything) {
    // Questions are answered no without reading, as while the manual's examples run.
    RunFlags::LiveExamples = true;
    const std::string codesMessage =
        "Specify one or more country codes, for example: airportdata --load US. See 'man airportdata'.";
    const std::string notACode =
        "' is not a country code. Use two letters, for example US or GB; 'airportdata --current' lists the ones in "
        "the database. Nothing was changed.";
    struct Case { const char* line; Lines output; };
    // Codes are checked before anything runs: "--load US USA" is refused at USA although US is
    // valid, and with --removeall and --load the removal question comes first and its no ends the
    // run.
    const Case cases[] = {
        {"airportdata", {"Specify an option. See 'man airportdata'."}},
        {"airportdata US CA", {"Specify an option. See 'man airportdata'."}},
        {"airportdata --load", {codesMessage}},
        {"airportdata --remove", {codesMessage}},
        {"airportdata --load usa", {"'USA" + notACode}},
        {"airportdata --load US USA", {"'USA" + notACode}},
        {"airportdata --remove GB U1", {"'U1" + notACode}},
        {"airportdata --loadall",
         {"Replace the station database with the stations of ALL countries (the current list is replaced)? (y/n): n "
          "(script run: add --yes to confirm)",
          "Nothing was changed."}},
        {"airportdata --removeall",
         {"Remove ALL stations from the database? (y/n): n (script run: add --yes to confirm)",
          "Nothing was changed."}},
        {"airportdata --removeall --load US",
         {"Remove ALL stations from the database? (y/n): n (script run: add --yes to confirm)",
          "Nothing was changed."}},
    };
    for (const Case& c : cases) {
        Lines output = run(c.line);
        EXPECT_EQ(unwrapped(output), unwrapped(c.output)) << c.line;
        // After every case KOLD is still the only row, so nothing was changed.
        EXPECT_EQ(StationTest::Home::Identifiers(), Ids{"KOLD"}) << c.line;
    }
    // The codes of the last line (US) are not left for the next one.
    EXPECT_EQ(unwrapped(run("airportdata --remove")), unwrapped(Lines{codesMessage}));
    // None of the refusals reached the fake services.
    EXPECT_EQ(services.Requests().size(), 0u);
}

TEST_F(AirportData, LoadsTheChosenCountriesFromTheListOnDisk) {
    EXPECT_EQ(run("airportdata -l us,ca gb"), Lines{""});
    // The fixture list is expected to hold 17 US, 2 CA and 1 GB station; 20 rows in all means KOLD
    // is gone.
    EXPECT_EQ(rowsOf("US"), 17);
    EXPECT_EQ(rowsOf("CA"), 2);
    EXPECT_EQ(rowsOf("GB"), 1);
    EXPECT_EQ(StationTest::Home::Identifiers().size(), 20u) << "the earlier GB row was replaced";
}

TEST_F(AirportData, RunsOnlyTheFirstActionThatApplies) {
    struct Case { const char* line; Ids ids; };
    // Only one action runs: --download gives way to --load, --removeall then --load GB ends with
    // just EGGD, --loadall US loads every country, and --current leaves the GB removal undone.
    const Case cases[] = {
        {"airportdata --download --load GB", {"EGGD"}},
        {"airportdata --removeall --load GB --yes", {"EGGD"}},
        {"airportdata --loadall US", {}},
        {"airportdata --current --remove GB", {"KOLD"}},
    };
    for (const Case& c : cases) {
        // Each case writes the list and adds KOLD again, so it starts from the state SetUp leaves.
        StationTest::Home fresh;
        fresh.WriteList(fixtureList);
        StationTest::Home::Add({"KOLD", "", "", 1, 1, 0, "Old", "", "GB"});
        std::string line = c.line;
        // Only the --loadall cases need --yes added; the --removeall case already has it.
        if (line.find("--loadall") != std::string::npos) line += " --yes";
        run(line);
        Ids ids = StationTest::Home::Identifiers();
        // An empty ids stands for all 20 stations of the list, not for an empty table.
        if (c.ids.empty()) EXPECT_EQ(ids.size(), 20u) << c.line;
        else EXPECT_EQ(ids, c.ids) << c.line;
    }
    EXPECT_EQ(services.Requests().size(), 0u) << "--download gave way to --load";
}

TEST_F(AirportData, LoadAllAndRemoveAllAskBothQuestionsThenImportEverything) {
    // --yes answers both questions; GB again holds one row because EGGD takes the place of KOLD.
    EXPECT_EQ(run("airportdata --loadall --removeall --yes"), Lines{""});
    EXPECT_EQ(StationTest::Home::Identifiers().size(), 20u);
    EXPECT_EQ(rowsOf("GB"), 1);
}

TEST_F(AirportData, DownloadsTheList) {
    // Other text is written first, so the comparison below shows the download overwrote the file
    // SetUp wrote.
    home.WriteList("earlier");
    EXPECT_EQ(run("airportdata --download"), Lines{"Current station data downloaded."});
    EXPECT_EQ(ProgramRun::ReadFile(home.ListPath()), fixtureList);
    EXPECT_EQ(StationTest::Home::Identifiers(), Ids{"KOLD"}) << "a download leaves the table alone";
}

TEST_F(AirportData, RemovesCountriesAndSaysHowManyRowsWent) {
    // 1,234 rows make the removal message use a thousands separator.
    addRows("US", 1234);
    addRows("CA", 56);
    addRows("MX", 3);
    EXPECT_EQ(run("airportdata --remove us,ca"), (Lines{"Removed 1,234 stations for US.", "Removed 56 stations for CA."}));
    EXPECT_EQ(rowsOf("US"), 0);
    EXPECT_EQ(rowsOf("CA"), 0);
    EXPECT_EQ(rowsOf("MX"), 3);
    EXPECT_EQ(rowsOf("GB"), 1);
    // GB held only KOLD, and US was emptied by the first removal, so it gets the no-stations line.
    EXPECT_EQ(run("airportdata -r GB US"),
              (Lines{"Removed 1 stations for GB.", "There are no stations for US in the database."}));
    // The removals leave no transaction open.
    EXPECT_TRUE(StationTest::Home::OutsideTransaction());
}

TEST_F(AirportData, RemoveAllDeletesEveryRowSilently) {
    addRows("US", 5);
    // Removing everything prints nothing at all.
    EXPECT_EQ(run("airportdata --removeall --yes"), Lines{});
    EXPECT_TRUE(StationTest::Home::Identifiers().empty());
}

TEST_F(AirportData, ListsTheLoadedCountriesDownTheColumns) {
    // Empties the table first, so --current reports that nothing is loaded.
    run("airportdata --removeall --yes");
    EXPECT_EQ(run("airportdata -c"),
              Lines{"No stations are loaded. Use 'airportdata --download', then 'airportdata --load US'."});

    for (const char* code : {"US", "CA", "GB"}) addRows(code, 1);
    // Countries are sorted by code, and all three fit on one line.
    EXPECT_EQ(run("airportdata -c"),
              (Lines{"CA Canada          GB United Kingdom  US United States", "3 countries."}));

    // The longest item, "AE United Arab Emirates", makes columns 25 wide: four to a line.
    for (const char* code : {"AE", "AF", "ST", "XX"}) addRows(code, 1);
    // With seven items on two lines the entries run down each column: AE and AF, then CA and GB,
    // then ST and US, then XX alone.
    Lines expected = {
        "AE United Arab Emirates  CA Canada                ST São Tomé & Príncipe   XX",
        "AF Afghanistan           GB United Kingdom        US United States",
        "7 countries.",
    };
    EXPECT_EQ(run("airportdata --current"), expected);
}
