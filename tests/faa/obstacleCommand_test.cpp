/*
 * Checks the obstacle command end to end against scripted fake-service replies, along with two of
 * its helpers called directly. SortColumnFor is fed the words a user may type for --sort, and
 * FromCentre is handed a distance outright so its rounding is tested apart from any geometry. The
 * command runs cover refusals that must come before any request, the default, reversed, limited
 * and filtered tables, JSON output, the ratio column for --near, and figures no obstacle can have.
 * Routes are keyed on the bbox text, so each test scripts the exact box the command will ask for.
 */
#include "faa/obstacleCommand.h"

#include <gtest/gtest.h>

#include "faa/AreaSearch.h"
#include "faa/obstacleCommandParts.h"
#include "faa/ChartTestSupport.h"
#include "support/ExtremeValues.h"

namespace {

// Case and surrounding spaces are ignored, and several words and prefixes lead to one column. "e",
// "h", unknown words and the empty word give the empty string, meaning no column.
TEST(ObstacleSortColumn, WordsNameOneColumnOrNone) {
    struct Case { const char* word; const char* column; };
    const Case cases[] = {
        {"Height", "agl"}, {"a", "agl"},         {"AG", "agl"},      {" agl ", "agl"},       {"ratio", "agl/nm"},
        {"aglnm", "agl/nm"}, {"agl/", "agl/nm"}, {"elev", "msl"},    {"elevation", "msl"},   {"m", "msl"},
        {"centre", "distance"}, {"center", "distance"}, {"d", "distance"}, {"n", "name"},   {"t", "type"},
        {"p", "position"}, {"r", "route"},        {"e", ""},          {"h", ""},              {"x", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(obstacleCommand::SortColumnFor(c.word), c.column) << c.word;
}

class Obstacles : public ChartTest::ChartCommandTest {
protected:
    std::string Run(const std::string& line) { return RunCaptured(line, obstacleCommand::InterpretObstacleCommand); }
    void Answer(const std::string& box, const std::string& body) {
        services.Route("https://aviationweather.gov/api/data/obstacle?format=json&bbox=" + box,
                       {FakeServices::Reply(200, body)});
    }
};

// Each line breaks one rule, some more than one, and the expected message is the one the command
// reaches first; the request log checked at the end must stay empty for all seven.
TEST_F(Obstacles, RefusalsComeInTheirOrderBeforeAnyRequest) {
    struct Case { const char* line; const char* message; };
    const Case cases[] = {
        {"obstacle", "Specify an area with --near or --bbox. See 'man obstacle'.\n"},
        {"obstacle --sort route", "--sort route needs --route, which gives the distance from a route. See 'man obstacle'.\n"},
        {"obstacle --sort xyz",
         "'xyz' is not a column to sort by. Use name, type, position, msl, agl, agl/nm (with --near or --route), "
         "distance (with --near) or route (with --route). See 'man obstacle'.\n"},
        {"obstacle --near 36.48,-82.4 --bbox 36,-83,37,-82 --sort distance",
         "--sort distance needs --near, which gives the distance from a place. See 'man obstacle'.\n"},
        {"obstacle --bbox 36,-83,37,-82 --sort ratio",
         "--sort agl/nm needs --near or --route, which give the distance. See 'man obstacle'.\n"},
        {"obstacle --route home --near 36.48,-82.4",
         "Use --route by itself, without --near, --bbox or identifiers. See 'man obstacle'.\n"},
        {"obstacle --bbox 36,-83,37,-82 --minheight tall", "Option --minheight requires a number, but 'tall' was given.\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChartTest::Unwrapped(Run(c.line)), c.message) << c.line;
    EXPECT_TRUE(services.Requests().empty());
}

// All three obstacles sit in one box. Unsorted output keeps the service's order B, A, C, and
// --minheight 200 drops C at 199 ft. --type ignores case, and tank,twr takes in both TANK and
// TWRL.
TEST_F(Obstacles, HeightTypeAndOrderFollowTheOptions) {
    Answer("36,-83,37,-82",
           R"([{"name":"B","type":"TWRL","lat":36.5,"lon":-82.5,"elev":500,"height":200},
               {"name":"A","type":"TWRL","lat":36.6,"lon":-82.6,"elev":700,"height":200},
               {"name":"C","type":"TANK","lat":36.4,"lon":-82.4,"elev":1500,"height":199}])");
    EXPECT_EQ(Run("obstacle --bbox 36,-83,37,-82"),
              "NAME  TYPE  POSITION            MSL(ft)  AGL(ft)\n"
              "B     TWRL  36.5000N 082.5000W      500      200\n"
              "A     TWRL  36.6000N 082.6000W      700      200\n"
              "C     TANK  36.4000N 082.4000W    1,500      199\n"
              "3 obstacles found.\n");
    EXPECT_EQ(Run("obstacle --bbox 36,-83,37,-82 --reverse --limit 1"),
              "NAME  TYPE  POSITION            MSL(ft)  AGL(ft)\n"
              "C     TANK  36.4000N 082.4000W    1,500      199\n"
              "3 obstacles found.\n"
              "Showing the first 1. Use --limit to show more.\n");
    // With a minimum height the note speaks of the tallest rather than the first; B and A tie at
    // 200 ft, and B, listed first, is the one kept.
    EXPECT_EQ(Run("obstacle --bbox 36,-83,37,-82 -m 200 --limit 1"),
              "NAME  TYPE  POSITION            MSL(ft)  AGL(ft)\n"
              "B     TWRL  36.5000N 082.5000W      500      200\n"
              "2 obstacles found.\n"
              "Showing the tallest 1. Use --limit to show more.\n");
    EXPECT_EQ(Run("obstacle --bbox 36,-83,37,-82 --minheight 200 --type tank"),
              "No obstacles of the type tank found in that area. Types found there: TWRL.\n");
    EXPECT_EQ(Run("obstacle --bbox 36,-83,37,-82 --sort elev --type tank,twr --json"),
              R"([{"elev":500,"height":200,"lat":36.5,"lon":-82.5,"name":"B","type":"TWRL"},)"
              R"({"elev":700,"height":200,"lat":36.6,"lon":-82.6,"name":"A","type":"TWRL"},)"
              R"({"elev":1500,"height":199,"lat":36.4,"lon":-82.4,"name":"C","type":"TANK"}])"
              "\n");
    // An empty body counts as no obstacles, and the sentence is printed even though --json was
    // asked for.
    Answer("35,-83,36,-82", "");
    EXPECT_EQ(Run("obstacle --bbox 35,-83,36,-82 --json"), "No obstacles found in that area.\n");
}

// NEAR lies 0.01 degree of latitude north, about 0.6 nm, so its 30 ft gives 30 / 0.6 = 50.0 ft per
// nm. AT, at distance zero, has no ratio, shown as -, and sorts after NEAR despite its greater
// height.
TEST_F(Obstacles, AnObstacleAtTheCentreHasNoRatioAndComesLast) {
    Answer(GeoTools::BoundingBox(36.5, -82.5, 5),
           R"([{"name":"AT","type":"TWRL","lat":36.5,"lon":-82.5,"elev":500,"height":300},
               {"name":"NEAR","type":"TWRL","lat":36.51,"lon":-82.5,"elev":500,"height":30}])");
    EXPECT_EQ(Run("obstacle --near 36.5,-82.5 -r 5 --sort ratio"),
              "NAME  TYPE  POSITION            MSL(ft)  AGL(ft)  FROM CENTER  AGL/NM\n"
              "NEAR  TWRL  36.5100N 082.5000W      500       30  0.6 nm N       50.0\n"
              "AT    TWRL  36.5000N 082.5000W      500      300  0.0 nm N          -\n"
              "2 obstacles found.\n");
}

// Heights 200.5 and 201.5 round to the even 200 and 202.
TEST_F(Obstacles, HeightsAndDistancesRoundHalvesToTheEvenDigit) {
    Answer("36,-83,37,-82",
           R"([{"name":"A","type":"TWRL","lat":36.5,"lon":-82.5,"elev":500.5,"height":200.5},
               {"name":"B","type":"TWRL","lat":36.6,"lon":-82.6,"elev":700,"height":201.5}])");
    EXPECT_EQ(Run("obstacle --bbox 36,-83,37,-82 --sort name"),
              "NAME  TYPE  POSITION            MSL(ft)  AGL(ft)\n"
              "A     TWRL  36.5000N 082.5000W      501      200\n"
              "B     TWRL  36.6000N 082.6000W      700      202\n"
              "2 obstacles found.\n");
    AreaSearch::Search search;
    search.area.lat = 36.5, search.area.lon = -82.5;
    struct Case { double distance; const char* text; };
    const Case cases[] = {{0.25, "0.2 nm N"}, {0.75, "0.8 nm N"}, {2.25, "2.2 nm N"}, {0.05, "0.0 nm N"}};
    // FromCentre prints the distance it is handed, with N for a point due north: 0.25 becomes 0.2,
    // 0.75 becomes 0.8 and 2.25 becomes 2.2.
    for (const auto& c : cases)
        EXPECT_EQ(AreaSearch::FromCentre(search, 36.6, -82.5, c.distance), c.text) << c.distance;
}

// The same check as for features. AGL is the last column, so a height cell ends its line, while an
// MSL cell is followed by padding; lat -91 and lon -180.5 lie just past the valid range.
TEST_F(Obstacles, FiguresNoObstacleCanHaveCountAsMissing) {
    struct Case { const char* member; const char* value; const char* cell; };
    const Case cases[] = {
        {"height", "1e300", "  0\n"},   {"height", "-1e300", "  0\n"}, {"height", "3e15", "  0\n"},
        {"height", "\"nan\"", "  0\n"}, {"height", "1e-300", "  0\n"}, {"height", "-0", "  0\n"},
        {"elev", "1e300", "  0    "},    {"elev", "-1e300", "  0    "},  {"elev", "\"inf\"", "  0    "},
        {"lat", "1e300", "00.0000N"},    {"lat", "-91", "00.0000N"},     {"lat", "\"nan\"", "00.0000N"},
        {"lon", "3e15", "000.0000E"},    {"lon", "-180.5", "000.0000E"},
    };
    for (const auto& c : cases) {
        // Every case asks for the same address, so the cache is cleared before each one is
        // answered.
        WebData::ClearCache();
        nlohmann::json item = nlohmann::json::parse(R"({"name":"A","type":"TWRL","lat":36.5,"lon":-82.5,"elev":500,"height":200})");
        item[c.member] = nlohmann::json::parse(c.value);
        Answer("-90,-180,90,180", "[" + item.dump() + "]");
        const std::string printed = Run("obstacle --bbox -90,-180,90,180");
        EXPECT_NE(printed.find(c.cell), std::string::npos) << c.member << " " << c.value << ":\n" << printed;
        EXPECT_NE(printed.find("1 obstacles found."), std::string::npos) << c.member << " " << c.value;
        EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << c.member << " " << c.value;
    }
}

}  // namespace
