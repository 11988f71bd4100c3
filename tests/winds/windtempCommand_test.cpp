/*
 * Runs the windtemp command end to end against fake services and compares what it prints:
 * refusals, the table, decoded lines, notes and failures. Each case parses a command line, runs it
 * with output captured and checks the text, often counting the requests sent to the forecast host
 * as well. Before each test the fixture clears the web cache, closes the database connection and
 * routes airport lookups for two unknown identifiers and KTRI. Forecast answers are GfsAnswers
 * items, either with uniform levels or taken from a manual example and edited in place. Separate
 * tests call DecodedText, ParseAtTime and PadRight directly.
 */
#include "winds/windtempCommand.h"
#include "winds/windtempCommandParts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/AppDatabase.h"
#include "common/RunState.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "net/WebData.h"
#include "prefs/TimeTools.h"
#include "support/ExtremeValues.h"
#include "support/GfsAnswers.h"
#include "support/ProgramRun.h"
#include "winds/WindsTest.h"
#include "wxdecode/TempColor.h"

namespace {

using GfsAnswers::Item;

// Wrapped at the width of captured output, 100.
const std::string footnote =
    "Model forecast (NOAA GFS, via Open-Meteo), not an official FD bulletin; those are no longer issued\n"
    "  for the United States.\n";

// Every level the same: 20 kt from the west and -5 C, so that every cell of
// the table that is looked up reads alike.
std::vector<GfsAnswers::Level> uniformLevels() {
    // Starts from the standard level set so that pressures and heights match what the request and
    // answer helpers expect; only wind and temperature are overwritten.
    std::vector<GfsAnswers::Level> levels = GfsAnswers::StandardLevels();
    // Direction 270 and speed 20 give the table group 2720 and the decoded text "270 deg at 20
    // kt"; -5 C adds -05 to the group.
    for (auto& level : levels) {
        level.speed = 20;
        level.direction = 270;
        level.temperature = -5;
    }
    return levels;
}

class WindtempCommand : public WindsTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, so the clock is fixed and the column cache and cancel flag
        // are cleared before the web cache is.
        WindsTest::SetUp();
        // Without this, a reply cached by an earlier test could answer this test's request, and no
        // request would be recorded.
        WebData::ClearCache();
        AppDatabase::Connection().Close();
        // Unknown identifiers: the data service knows no such airport.
        for (const char* id : {"KXYZ", "KQQQ"})
            services.Route(std::string("https://aviationweather.gov/api/data/airport?format=json&ids=") + id,
                           {FakeServices::Reply(200, "[]")});
        // KTRI is the one identifier that resolves; its coordinates are the position that later
        // answers for KTRI are routed by.
        services.Route("https://aviationweather.gov/api/data/airport?format=json&ids=KTRI",
                       {FakeServices::Reply(200, R"([{"icaoId":"KTRI","lat":36.478,"lon":-82.396,"elev":463}])")});
    }

    // What the command line printed.
    std::string Run(const std::string& line) {
        ParsedCommand cmd = CommandParser::Parse(line);
        // Printed strips colours but keeps the console's wrapping, so callers compare wrapped text
        // unless they pass it through Unwrapped.
        return Printed([&] { windtempCommand::InterpretWindtempCommand(cmd); });
    }
    // Counts only requests to the forecast host, so airport lookups are left out and the number is
    // how many forecast fetches the runs made.
    int ForecastRequests() {
        int count = 0;
        for (const auto& request : services.Requests())
            if (request.Target.starts_with("api.open-meteo.com/")) ++count;
        return count;
    }
};

// Every refusal must print exactly its message. A bad --level is reported before a bad --altitude
// on the same line, and --fcst allows 0 to 72, so both 72.5 and -1 are refused.
TEST_F(WindtempCommand, RefusalsEndTheRunBeforeAnythingIsFetched) {
    struct Case { const char* line; const char* message; };
    const Case cases[] = {
        {"windtemp",
         "Specify one or more places (an airport, navaid, fix or lat,lon), for example: windtemp KTRI. The U.S. "
         "winds-aloft table is no longer issued; the winds come from the GFS forecast for the place you name. See "
         "'man windtemp'."},
        {"windtemp 36.4,-82.4 --level medium", "Invalid value 'medium' for --level. Valid values: low, high."},
        {"windtemp 36.4,-82.4 --level medium --altitude 99999",
         "Invalid value 'medium' for --level. Valid values: low, high."},
        {"windtemp 36.4,-82.4 --at 1800 --fcst 0", "Use either --at or --fcst, not both. See 'man windtemp'."},
        {"windtemp 36.4,-82.4 --fcst soon", "Option --fcst requires a number, but 'soon' was given."},
        {"windtemp 36.4,-82.4 --fcst 72.5", "--fcst is the number of hours from now, 0 to 72. See 'man windtemp'."},
        {"windtemp 36.4,-82.4 --fcst=-1", "--fcst is the number of hours from now, 0 to 72. See 'man windtemp'."},
        {"windtemp 36.4,-82.4 --altitude 70000",
         "--altitude needs feet or a flight level, for example --altitude 9000 or --altitude FL240. See 'man "
         "windtemp'."},
        {"windtemp 36.4,-82.4 --altitude high",
         "--altitude needs feet or a flight level, for example --altitude 9000 or --altitude FL240. See 'man "
         "windtemp'."},
        {"windtemp 36.4,-82.4 --at 2400", "--at needs a Zulu time such as 1800 or 18:00. See 'man windtemp'."},
        {"windtemp 36.4,-82.4 --at 1860", "--at needs a Zulu time such as 1800 or 18:00. See 'man windtemp'."},
    };
    // Unwrapped joins the wrapped lines so each message compares as one sentence; the added
    // newline is the message's own line end.
    for (const auto& c : cases) EXPECT_EQ(Unwrapped(Run(c.line)), std::string(c.message) + "\n") << c.line;
    // Checked once after all cases: no request of any kind, airport lookups included, was made for
    // any refused line.
    EXPECT_TRUE(services.Requests().empty());
}

// Unknown places are reported as typed, lower case kept, and skipped, while the coordinate still
// gets its row. The 3000 ft cell has no temperature, and from 30000 ft up the temperature is
// written without its sign.
TEST_F(WindtempCommand, PlacesNotFoundAreNamedAsTypedAndTheRestGoOn) {
    // The routed request holds only the coordinate, so the forecast request must leave out the
    // places that were not found.
    Answer({{36.4, -82.4}}, Item("2026-11-09T14:00", 4, uniformLevels()).dump());
    EXPECT_EQ(Run("windtemp KXYZ 36.4,-82.4 kqqq"),
              "Could not locate 'KXYZ'.\n"
              "Could not locate 'kqqq'.\n"
              "Winds and temperatures aloft: GFS forecast valid 11-09 15:41Z\n"
              "FT              3000    6000    9000   12000   18000   24000   30000   34000   39000\n"
              "36.4,-82.4      2720 2720-05 2720-05 2720-05 2720-05 2720-05  272005  272005  272005\n" +
                  footnote);
    // Starts a new command line so that nothing kept for the previous line applies. With no place
    // found no forecast is requested, which the count of one confirms.
    ++WebData::CommandLine;
    EXPECT_EQ(Run("windtemp kxyz kqqq"), "Could not locate 'kxyz'.\nCould not locate 'kqqq'.\n");
    EXPECT_EQ(ForecastRequests(), 1);
}

// The label column is the longest label plus two spaces, here "10,10  ", followed by nine cells of
// eight characters each.
TEST_F(WindtempCommand, CellsNearTheGroundStayBlank) {
    struct Case { double groundFeet; std::string row; };
    const Case cases[] = {
        {5400, "10,10                   2720-05 2720-05 2720-05 2720-05  272005  272005  272005"},
        {4500, "10,10           2720-05 2720-05 2720-05 2720-05 2720-05  272005  272005  272005"},
        // The highest ground there is leaves the two highest cells; ground higher than any counts as missing.
        {29000, "10,10  " + std::string(7 * 8, ' ') + "  272005  272005"},
        {38000, "10,10      2720 2720-05 2720-05 2720-05 2720-05 2720-05  272005  272005  272005"},
    };
    for (const auto& c : cases) {
        // The same position in every case would otherwise be served from the previous case's
        // cached columns, and this case's ground height would never be read.
        GFSWinds::cachedPoints.clear();
        // Dividing by 3.28084 converts feet to metres, the unit of the item's ground height.
        Answer({{10, 10}}, Item("2026-11-09T14:00", 4, uniformLevels(), c.groundFeet / 3.28084).dump());
        EXPECT_EQ(Run("windtemp 10,10"),
                  "Winds and temperatures aloft: GFS forecast valid 11-09 15:41Z\n"
                  "FT         3000    6000    9000   12000   18000   24000   30000   34000   39000\n" +
                      c.row + "\n" + footnote)
            << c.groundFeet << " ft";
    }
}

// The request lists KTRI at its airport coordinates first and the coordinate second, matching the
// typed order and the order of the two items in the answer.
TEST_F(WindtempCommand, DecodedLinesForEachPlaceInTheOrderTyped) {
    Answer({{36.478, -82.396}, {36.4, -82.4}},
           nlohmann::json::array({Item("2026-11-09T14:00", 4, uniformLevels()), Item("2026-11-09T14:00", 4, uniformLevels())})
               .dump());
    const std::string block = "  24,000 ft   270 deg at 20 kt, -5 C\n"
                              "  30,000 ft   270 deg at 20 kt, -5 C\n"
                              "  34,000 ft   270 deg at 20 kt, -5 C\n"
                              "  39,000 ft   270 deg at 20 kt, -5 C\n"
                              "  45,000 ft   270 deg at 20 kt, -5 C\n"
                              "  53,000 ft   270 deg at 20 kt, -5 C\n";
    // -d asks for the decoded view and -l HIGH for the high levels, 24,000 to 53,000 ft; the
    // capitals show the value is read without regard to case.
    EXPECT_EQ(Run("windtemp ktri 36.4,-82.4 -d -l HIGH"),
              "Winds and temperatures aloft: GFS forecast valid 11-09 15:41Z\n\nKTRI\n" + block +
                  "\n36.4,-82.4\n" + block + "\n" + footnote);
    // --altitude FL240 keeps only the 24,000 ft line of the same place.
    EXPECT_EQ(Run("windtemp 36.4,-82.4 --altitude FL240 --level high"),
              "Winds and temperatures aloft: GFS forecast valid 11-09 15:41Z\n\n36.4,-82.4\n"
              "  24,000 ft   270 deg at 20 kt, -5 C\n\n" + footnote);
    // The second line asks only for 36.4,-82.4, whose columns the first line already cached, so it
    // makes no fetch.
    EXPECT_EQ(ForecastRequests(), 1) << "the second line finds the columns cached";
}

// The item runs for 73 hours from 14:00, so 72 hours past 15:41 still falls inside the forecast.
// --fcst adds hours to now: 6 gives 21:41 and 1.5 gives 17:11. --at 1400 lies too far before now
// and moves to the next day, as does 0000.
TEST_F(WindtempCommand, TheValidTimeComesFromFcstOrAt) {
    Answer({{10, 10}}, Item("2026-11-09T14:00", 73, uniformLevels()).dump());
    struct Case { const char* options; const char* valid; };
    const Case cases[] = {
        {"", "11-09 15:41Z"},           {"--fcst 6", "11-09 21:41Z"},   {"-f 1.5", "11-09 17:11Z"},
        {"--fcst 72", "11-12 15:41Z"},  {"--at 1800", "11-09 18:00Z"},  {"--at 18:00", "11-09 18:00Z"},
        {"--at 1800Z", "11-09 18:00Z"}, {"--at 1400", "11-10 14:00Z"},  {"--at 0000", "11-10 00:00Z"},
    };
    for (const auto& c : cases) {
        // A fixed altitude keeps the output to one decoded line; only the heading line is
        // compared.
        const std::string printed = Run(std::string("windtemp 10,10 --altitude 9000 ") + c.options);
        EXPECT_EQ(printed.substr(0, printed.find("\n")),
                  std::string("Winds and temperatures aloft: GFS forecast valid ") + c.valid)
            << c.options;
    }
}

TEST_F(WindtempCommand, NotesFollowTheFootnote) {
    // The item's four hours from 14:00 end at 17:00. --fcst 12 asks for 03:41 the next day, past
    // that end, so the last hour is used and noted. 60,000 ft lies above the highest level, about
    // 53,100 ft, which adds a second note after the footnote.
    Answer({{10, 10}}, Item("2026-11-09T14:00", 4, uniformLevels()).dump());
    EXPECT_EQ(Run("windtemp 10,10 --fcst 12 --altitude 60000"),
              "Winds and temperatures aloft: GFS forecast valid 11-10 03:41Z\n\n10,10\n"
              "  60,000 ft   270 deg at 20 kt, -5 C\n\n" + footnote +
                  "Note: A time after the forecast ends (11-09 17:00Z) was asked for; the last hour is used.\n"
                  "Note: The altitude is above the highest forecast level (about 53,100 ft); the winds of that level\n"
                  "  are used.\n");
    // The notes stay in GFSWinds after the run ends and are cleared only when the next run starts.
    EXPECT_EQ(GFSWinds::Notes().size(), 2u) << "kept until the next run clears them";
}

TEST_F(WindtempCommand, NothingFoundIsSaidPlainly) {
    // An item with no level series: the decoded view prints the place with an empty block, the
    // nothing-found sentence and a note naming the place.
    nlohmann::json noSeries = Item("2026-11-09T14:00", 4, {});
    Answer({{10, 10}}, noSeries.dump());
    EXPECT_EQ(Run("windtemp 10,10 -d"),
              "Winds and temperatures aloft: GFS forecast valid 11-09 15:41Z\n\n10,10\n\n"
              "No forecast winds could be found for that place and altitude.\n" + footnote +
                  "Note: The forecast service sent no usable winds or temperatures for 10,10.\n");
}

// Each case replaces the speed or temperature series at every pressure with one JSON value
// repeated over the four hours. An unusable temperature leaves only the wind groups, and an
// unusable speed leaves only the temperatures. With both unusable, the row is blank and the note
// is added.
TEST_F(WindtempCommand, AnUnsoundPartIsLeftOutAndARowWithNothingLeftSaysWhy) {
    // Every level alike (20 kt from the west, -5 C), but for the series sent as these JSON values.
    struct Case { const char* speed; const char* temperature; const char* cells; const char* decoded; };
    const std::string fromTheWest = "    2720    2720    2720    2720    2720    2720    2720    2720    2720";
    // The first cell stays blank because the 3000 ft cell never carries a temperature.
    const std::string minusFive = "             -05     -05     -05     -05     -05     -05     -05     -05";
    // Nine blank cells of eight characters each.
    const std::string blank(72, ' ');
    const Case cases[] = {
        {"20", "1e300", fromTheWest.c_str(), "270 deg at 20 kt"},  {"20", "-1e300", fromTheWest.c_str(), "270 deg at 20 kt"},
        {"20", "\"nan\"", fromTheWest.c_str(), "270 deg at 20 kt"}, {"20", "3e15", fromTheWest.c_str(), "270 deg at 20 kt"},
        {"1e300", "-5", minusFive.c_str(), "-5 C"},               {"1e20", "-5", minusFive.c_str(), "-5 C"},
        {"\"nan\"", "-5", minusFive.c_str(), "-5 C"},             {"-1e300", "-5", minusFive.c_str(), "-5 C"},
        {"1e300", "\"nan\"", blank.c_str(), ""},
    };
    const std::string heading = "Winds and temperatures aloft: GFS forecast valid 11-09 15:41Z\n";
    const std::string header = "FT         3000    6000    9000   12000   18000   24000   30000   34000   39000\n";
    const std::string nothingLeft = "Note: The forecast service sent no usable winds or temperatures for 10,10.\n";
    for (const auto& c : cases) {
        nlohmann::json item = Item("2026-11-09T14:00", 4, uniformLevels());
        for (int pressure : GfsAnswers::Pressures()) {
            const std::string suffix = "_" + std::to_string(pressure) + "hPa";
            // Parsing "\"nan\"" gives a JSON string rather than a number, so the series also holds
            // a value of the wrong type.
            item["hourly"]["wind_speed" + suffix] = std::vector<nlohmann::json>(4, nlohmann::json::parse(c.speed));
            item["hourly"]["temperature" + suffix] = std::vector<nlohmann::json>(4, nlohmann::json::parse(c.temperature));
        }
        // Forces a fresh fetch, so this case's answer is read and not the columns cached from the
        // last case.
        GFSWinds::cachedPoints.clear();
        Answer({{10, 10}}, item.dump());
        const bool nothing = std::string(c.decoded).empty();
        const std::string note = nothing ? nothingLeft : "";
        EXPECT_EQ(Run("windtemp 10,10"), heading + header + "10,10  " + c.cells + "\n" + footnote + note)
            << c.speed << " kt, " << c.temperature;
        EXPECT_EQ(Run("windtemp 10,10 --altitude 9000"),
                  heading + "\n10,10\n" + (nothing ? "" : std::string("   9,000 ft   ") + c.decoded + "\n") + "\n" +
                      (nothing ? "No forecast winds could be found for that place and altitude.\n" : "") + footnote + note)
            << c.speed << " kt, " << c.temperature;
        // The decoded view of every case must contain no line that AbsurdLine picks out.
        EXPECT_EQ(ExtremeValues::AbsurdLine(Run("windtemp 10,10 -d")), "") << c.speed << " kt, " << c.temperature;
    }
}

// A status of 500 prints only the reason, with no heading, table or footnote.
TEST_F(WindtempCommand, AFailedFetchPrintsOnlyItsReason) {
    Answer({{10, 10}}, "", 500);
    EXPECT_EQ(Run("windtemp 10,10"),
              "Could not get the GFS forecast: The forecast service answered with status 500.\n");
}

// The answers behind the manual's windtemp examples, read whole.
nlohmann::json exampleAnswer(const std::string& file) {
    return nlohmann::json::parse(
        ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/e2e/cases/windtemp_examples_table/" + file));
}

// A table row's cells, eight characters each after the label's column.
std::vector<std::string> cellsOf(const std::string& row, std::size_t labelWidth) {
    // Cells start after the label column. The at + 8 bound drops a trailing piece shorter than a
    // full cell, and trimming removes each cell's padding.
    std::vector<std::string> cells;
    for (std::size_t at = labelWidth; at + 8 <= row.size(); at += 8) cells.push_back(Strings::Trim(row.substr(at, 8)));
    return cells;
}

TEST_F(WindtempCommand, AnAnswerWithoutItsTopLevelsSaysHowHighItsHighestLevelIs) {
    // KTRI's answer with every value of its two top levels (150 and 100 hPa) null,
    // so that 200 hPa, near 39,000 ft, is the highest level there.
    nlohmann::json answer = exampleAnswer("gfs_KTRI.json");
    // Nulls every value of both top levels, for all four quantities, across every hour.
    for (const char* pressure : {"150", "100"})
        for (const char* quantity : {"temperature", "wind_speed", "wind_direction", "geopotential_height"})
            for (auto& value : answer["hourly"][std::string(quantity) + "_" + pressure + "hPa"]) value = nullptr;
    Answer({{36.478, -82.396}}, answer.dump());
    const std::string note =
        "Note: The altitude is above the highest forecast level (about 39,000 ft); the winds of that level\n"
        "  are used.\n";

    const std::string high = Run("windtemp KTRI --level high");
    const std::vector<std::string> lines = Strings::Split(high, '\n');
    ASSERT_GE(lines.size(), 3u) << high;
    // KTRI is the only label, so the label column is its four characters plus two spaces, which is
    // the 6 passed to cellsOf.
    ASSERT_EQ(lines[1], "FT       24000   30000   34000   39000   45000   53000");
    const std::vector<std::string> cells = cellsOf(lines[2], 6);
    ASSERT_EQ(cells.size(), 6u) << lines[2];
    // Index 3 is the 39,000 ft cell.
    EXPECT_EQ(cells[4], cells[3]) << "45,000 ft takes the group of the highest level";
    EXPECT_EQ(cells[5], cells[3]) << "and so does 53,000 ft";
    EXPECT_TRUE(high.ends_with(footnote + note)) << "one note, however many cells reach past the level: " << high;

    // The level lies a hair above 39,000 ft there, so the low table's top cell is still bracketed.
    const std::string low = Run("windtemp KTRI");
    // The low table's last cell is 39,000 ft; it must match the high table's cell for the same
    // height.
    EXPECT_EQ(cellsOf(Strings::Split(low, '\n')[2], 6).back(), cells[3]) << "39,000 ft alike in both tables";
    // No note follows here, since 39,000 ft lies just below the highest level.
    EXPECT_TRUE(low.ends_with(footnote)) << low;
    // Both runs are on one command line, and the second is served from the cache.
    EXPECT_EQ(ForecastRequests(), 1);
}

TEST_F(WindtempCommand, APlaceTheAnswerLeavesOutIsNotedAndAskedForOnceALine) {
    // KATL and KBNA's answer with KBNA's item sent as null.
    nlohmann::json answer = exampleAnswer("gfs_KATL_KBNA.json");
    // The second item, KBNA's, becomes null while KATL's stays whole.
    answer[1] = nullptr;
    const std::pair<double, double> atl{33.637, -84.428}, bna{36.124, -86.678};
    Answer({atl, bna}, answer.dump());
    // KBNA alone is answered with null, so a later request for it by itself gets a reply.
    Answer({bna}, "null");
    const std::string note = "Note: The forecast service sent no usable winds or temperatures for 36.124,-86.678.\n";

    const std::string table = Run("windtemp 33.637,-84.428 36.124,-86.678");
    const std::vector<std::string> lines = Strings::Split(table, '\n');
    ASSERT_GE(lines.size(), 4u) << table;
    EXPECT_TRUE(lines[2].starts_with("33.637,-84.428  ")) << table;
    // The footnote directly follows the KATL row, so the null item left no row behind.
    EXPECT_TRUE(lines[3].starts_with("Model forecast")) << "no row for the place left out: " << table;
    EXPECT_TRUE(table.ends_with(footnote + note)) << table;

    const std::string decoded = Run("windtemp 33.637,-84.428 36.124,-86.678 -d");
    EXPECT_EQ(decoded.find("\n36.124,-86.678\n"), std::string::npos) << decoded;
    EXPECT_TRUE(decoded.ends_with(footnote + note)) << decoded;
    // Both runs share one command line, and the place left out is not requested again in the
    // decoded run.
    EXPECT_EQ(ForecastRequests(), 1) << "the place left out is not asked for again in the line";

    // Alone, the place's answer holds no forecast at all: a failure, not a place left out.
    ++WebData::CommandLine;
    // The whole answer is null here, so the run fails with the unreadable-answer message rather
    // than a note.
    EXPECT_EQ(Run("windtemp 36.124,-86.678"), "The forecast service sent an answer that could not be read.\n");
    EXPECT_EQ(services.CountOf(GfsAnswers::RequestURL({bna})), 1) << "the next line asks for it alone";
}

TEST_F(WindtempCommand, TheSamePlaceTwiceGivesTwoRows) {
    // The request lists the position twice, and the answer sends one item for each entry.
    Answer({{10, 10}, {10, 10}},
           nlohmann::json::array({Item("2026-11-09T14:00", 4, uniformLevels()), Item("2026-11-09T14:00", 4, uniformLevels())})
               .dump());
    const std::string row = "10,10      2720 2720-05 2720-05 2720-05 2720-05 2720-05  272005  272005  272005\n";
    EXPECT_EQ(Run("windtemp 10,10 10,10"),
              "Winds and temperatures aloft: GFS forecast valid 11-09 15:41Z\n"
              "FT         3000    6000    9000   12000   18000   24000   30000   34000   39000\n" +
                  row + row + footnote);
}

// The clock stands at 19:00Z. 1730 is 90 minutes before now and stays today, while 1729, one
// minute earlier, moves to tomorrow. Spaces around the text and a lower-case z are accepted.
TEST_F(WindtempCommand, AtTimesOfDayAreTodayUntilNinetyMinutesPast) {
    SetClock(1794250800);  // 2026-11-09 19:00:00Z
    const double today = 1794182400;  // 2026-11-09 00:00Z
    struct Case { const char* text; bool valid; double time; };
    const Case cases[] = {
        {"1800", true, today + 18 * 3600},      {"18:00", true, today + 18 * 3600},
        {"1800Z", true, today + 18 * 3600},     {" 18:00z ", true, today + 18 * 3600},
        {"1730", true, today + 17.5 * 3600},    {"1729", true, today + 86400 + 17 * 3600 + 29 * 60},
        {"1700", true, today + 86400 + 17 * 3600}, {"0000", true, today + 86400},
        {"2359", true, today + 86400 - 60},     {"2400", false, 0}, {"1860", false, 0},
        {"180", false, 0},                      {"18000", false, 0}, {"+180", false, 0}, {"", false, 0},
    };
    for (const auto& c : cases) {
        // -1 shows that a refused text leaves the output untouched.
        double time = -1;
        EXPECT_EQ(TimeTools::ParseAtTime(c.text, time), c.valid) << "'" << c.text << "'";
        EXPECT_EQ(time, c.valid ? c.time : -1) << "'" << c.text << "'";
    }
}

TEST(WindtempDecoded, PlainLanguageLines) {
    struct Case { double east, north, temperature; const char* text; };
    // Factor from degrees to radians.
    const double r = 3.141592653589793 / 180;
    const Case cases[] = {
        {15 * std::sin(314 * r) * -1, 15 * std::cos(314 * r) * -1, 8, "314 deg at 15 kt, +8 C"},
        {0, -9, 9, "360 deg at 9 kt, +9 C"},
        {2, -2, -12, "light and variable, -12 C"},
        {-4.6, 0, 0, "090 deg at 5 kt, 0 C"},
        {-4.4, 0, -0.4, "light and variable, 0 C"},
        {250, 0, -60, "270 deg at 250 kt, -60 C"},
    };
    for (const auto& c : cases) {
        const std::string coloured = windtempCommand::DecodedText(c.east, c.north, c.temperature);
        EXPECT_EQ(ConsoleOut::StripColors(coloured), c.text);
    }
    // The colour follows the temperature value passed to Colorize, while the text keeps its sign.
    EXPECT_EQ(windtempCommand::DecodedText(0, -9, 9),
              "360 deg at 9 kt, " + TempColor::Colorize("+9 C", 9));
    // -0.4 rounds to 0, so it takes the colour of 0 rather than that of a negative temperature.
    EXPECT_EQ(windtempCommand::DecodedText(0, -9, -0.4), "360 deg at 9 kt, " + TempColor::Colorize("0 C", 0))
        << "rounded to 0, so blue";
}

TEST(WindtempDecoded, AValueNoAirHasIsLeftOutOfTheLine) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Case { double east, north, temperature; const char* text; };
    // Components giving about 566 kt (-400, -400) are dropped, while 250 kt in the previous test
    // is kept. A temperature of 71 C is dropped, while -60 C is kept. When both parts are dropped
    // the text is empty.
    const Case cases[] = {
        {1e20, 0, -5, "-5 C"},              {0, -1e300, -5, "-5 C"},            {3e15, 3e15, -5, "-5 C"},
        {inf, 0, -5, "-5 C"},               {nan, 0, -5, "-5 C"},               {-400, -400, -5, "-5 C"},
        {10, 0, 1e300, "270 deg at 10 kt"}, {10, 0, -1e300, "270 deg at 10 kt"}, {10, 0, 3e15, "270 deg at 10 kt"},
        {10, 0, -inf, "270 deg at 10 kt"},  {10, 0, nan, "270 deg at 10 kt"},   {10, 0, 71, "270 deg at 10 kt"},
        {nan, nan, nan, ""},                {1e300, 0, 1e300, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsoleOut::StripColors(windtempCommand::DecodedText(c.east, c.north, c.temperature)), c.text)
            << c.east << ", " << c.north << ", " << c.temperature << " C";
}

TEST(WindtempLabels, PadRightFillsTheLabelColumn) {
    // PadRight fills to the width and never shortens a longer label; a width of 0 leaves the text
    // as it is.
    EXPECT_EQ(TextUtil::PadRight("FT", 6), "FT    ");
    EXPECT_EQ(TextUtil::PadRight("36.4,-82.4", 6), "36.4,-82.4");
    EXPECT_EQ(TextUtil::PadRight("KTRI", 0), "KTRI");
}

}  // namespace

namespace {

TEST_F(WindtempCommand, TemperaturesAreColouredInBothForms) {
    Answer({{10, 10}}, Item("2026-11-09T14:00", 4, uniformLevels()).dump());
    // EndCaptureRaw returns the capture with its colour codes, unlike EndCapture in Printed.
    auto raw = [](const std::string& line) {
        ParsedCommand cmd = CommandParser::Parse(line);
        ConsoleOut::BeginCapture(true);
        windtempCommand::InterpretWindtempCommand(cmd);
        return ConsoleOut::EndCaptureRaw();
    };
    const std::string row = "10,10      2720 2720-05 2720-05 2720-05 2720-05 2720-05  272005  272005  272005";
    const std::string table = raw("windtemp 10,10");
    // The table row must appear exactly as ColorizeWindTempRow colours it, followed by its line
    // end.
    EXPECT_NE(table.find(TempColor::ColorizeWindTempRow(row) + "\n"), std::string::npos) << table;
    // Keeps the check above from passing when colouring changes nothing.
    EXPECT_NE(TempColor::ColorizeWindTempRow(row), row) << "the colours are there to be seen";
    const std::string decoded = raw("windtemp 10,10 --altitude 9000");
    // In the decoded line only the temperature is coloured, with the colour for -5.
    EXPECT_NE(decoded.find("   9,000 ft   270 deg at 20 kt, " + TempColor::Colorize("-5 C", -5) + "\n"),
              std::string::npos)
        << decoded;
}

}  // namespace
