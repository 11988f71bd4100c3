// The listing road of airsigmet and cwa: selection by the command's own test
// and the area filter, the limit, the output forms and the service's failures.

#include "advisories/AdvisoryListing.h"

#include <gtest/gtest.h>

#include "advisories/AdvisoryTestSupport.h"
#include "console/ConsoleOut.h"
#include "advisories/airsigmetCommand.h"
#include "advisories/cwaCommand.h"
#include "geo/RouteCornerCases.h"

namespace {

// Gives each test two shortcuts that run one command line through the airsigmet or cwa entry and
// return what it printed, with the cache and request log reset first (see Run).
class Listing : public AdvisoryTest {
protected:
    std::string Sigmets(const std::string& line) {
        return Run(line, airsigmetCommand::InterpretAirsigmetCommand);
    }
    std::string Cwas(const std::string& line) { return Run(line, cwaCommand::InterpretCwaCommand); }
};

// A square outline from its south-west corner, closed by repeating the first vertex.
std::string square(double south, double west, double size) {
    // std::to_string writes six decimals, so 34 becomes "34.000000", which the JSON reader still
    // takes as the number 34.
    auto vertex = [](double lat, double lon) {
        return R"({"lat":)" + std::to_string(lat) + R"(,"lon":)" + std::to_string(lon) + "}";
    };
    // Vertices run SW, SE, NE, NW and back to SW, so square(34, -86, 2) covers latitudes 34 to 36
    // and longitudes -86 to -84 and holds 35,-85.
    return "[" + vertex(south, west) + "," + vertex(south, west + size) + "," + vertex(south + size, west + size) +
           "," + vertex(south + size, west) + "," + vertex(south, west) + "]";
}

// The raw text carries JSON escapes, so once parsed it has three real lines (header, name, "AREA
// TS."), and those lines are what a listing prints; coords goes in unquoted, so the caller passes
// a JSON array.
std::string sigmet(const std::string& name, const std::string& type, const std::string& coords) {
    return R"({"airSigmetType":")" + type + R"(","rawAirSigmet":"WSUS32 KKCI 091455\n)" + name +
           R"(\nAREA TS.","coords":)" + coords + "}";
}

// The text is placed inside the JSON string unchanged, so escapes such as \n in the caller's text
// become line breaks once parsed.
std::string cwa(const std::string& unit, const std::string& text, const std::string& coords) {
    return R"({"cwsu":")" + unit + R"(","rawText":")" + text + R"(","coords":)" + coords + "}";
}

// Around 35,-85: one outline holds the place, one lies 60 NM north, one far away, one has no outline.
const std::string aroundPlace = "[" + sigmet("SIGMET INSIDE", "SIGMET", square(34, -86, 2)) + "," +
                                sigmet("SIGMET NORTH", "sigmet", square(36, -86, 1)) + "," +
                                sigmet("SIGMET FAR", "SIGMET", square(45, -100, 1)) + "," +
                                R"({"airSigmetType":"SIGMET","rawAirSigmet":"SIGMET NO OUTLINE"},)" +
                                sigmet("SIGMET INSIDE", "SIGMET", square(10, 10, 1)) + ",null,\"text\"]";

// square(36, -86, 1) starts one degree of latitude north of 35, which is 60 NM and within the
// radius of 100; the far outline, the entry with no outline, null and "text" print nothing.
TEST_F(Listing, NearAPlaceEachAdvisorySaysWhyItApplies) {
    Answer("airsigmet?format=json", aroundPlace);
    EXPECT_EQ(Sigmets("airsigmet --near 35,-85 --radius 100"),
              "ADVISORIES WITHIN 100 NM OF 35,-85\n"
              "WSUS32 KKCI 091455\n"
              "SIGMET INSIDE\n"
              "AREA TS.\n"
              "  35,-85 is inside this area.\n"
              "\n"
              "WSUS32 KKCI 091455\n"
              "SIGMET NORTH\n"
              "AREA TS.\n"
              "  The edge of the area is 60 NM N of 35,-85.\n"
              "\n"
              "2 advisories.\n");
    // The limit keeps advisories in the order the answer lists them, and one advisory makes the
    // count line singular.
    EXPECT_EQ(Sigmets("airsigmet --near 35,-85 --radius 100 --limit 1"),
              "ADVISORIES WITHIN 100 NM OF 35,-85\n"
              "WSUS32 KKCI 091455\n"
              "SIGMET INSIDE\n"
              "AREA TS.\n"
              "  35,-85 is inside this area.\n"
              "\n"
              "1 advisory.\n");
    // Every entry in the answer is a SIGMET, so an airmet filter selects none; without --radius
    // the message shows the 25 NM the command used.
    EXPECT_EQ(Sigmets("airsigmet --near 35,-85 --type airmet"),
              "No AIRMETs or SIGMETs are currently in effect within 25 NM of 35,-85.\n");
}

TEST_F(Listing, WithoutAnAreaTheLimitKeepsTheFirstAndRepeatsAreDropped) {
    Answer("airsigmet?format=json", aroundPlace);
    // With no area filter, advisories print in answer order with no reason line, and the limit of
    // 2 stops after INSIDE and NORTH.
    EXPECT_EQ(Sigmets("airsigmet --limit 2"),
              "WSUS32 KKCI 091455\nSIGMET INSIDE\nAREA TS.\n\n"
              "WSUS32 KKCI 091455\nSIGMET NORTH\nAREA TS.\n\n"
              "2 advisories.\n");
    // Four remain: INSIDE, NORTH (type "sigmet" still matches SIGMET), FAR and NO OUTLINE; the
    // second SIGMET INSIDE repeats the first one's raw text and is dropped, and null and "text"
    // are no advisories.
    const std::string all = Sigmets("airsigmet --limit 10 -t SIGMET");
    EXPECT_NE(all.find("SIGMET NO OUTLINE\n\n4 advisories.\n"), std::string::npos) << all;
    EXPECT_EQ(Sigmets("airsigmet --limit 10 -t airmet"), "No AIRMETs or SIGMETs are currently in effect.\n");
}

TEST_F(Listing, AFractionalLimitCountsWholeAdvisories) {
    Answer("airsigmet?format=json", aroundPlace);
    Answer("cwa?format=json", "[" + cwa("ZAB", "ZAB1 CWA 1", square(34, -86, 2)) + "," +
                                  cwa("ZAB", "ZAB2 CWA 2", square(36, -86, 1)) + "]");
    // Each fractional limit is cut down to the whole number below it: 1.5 keeps 1, 2.9 keeps 2,
    // and 1.99 keeps 1.
    struct Case { const char* line; const char* count; };
    const Case cases[] = {
        {"airsigmet --limit 1.5", "1 advisory."},  {"airsigmet --limit 2.9", "2 advisories."},
        {"airsigmet --limit 2", "2 advisories."},  {"cwa --limit 1.5 ZAB", "1 advisory."},
        {"cwa --limit 1.99 ZAB", "1 advisory."},
    };
    for (const auto& c : cases) {
        // The first letter of the line picks the command, since only the cwa lines start with 'c'.
        const std::string printed = c.line[0] == 'c' ? Cwas(c.line) : Sigmets(c.line);
        // The count line is checked against ConsoleOut::LineEnd, so the test holds whichever line
        // end the console writes.
        EXPECT_TRUE(printed.ends_with(std::string(c.count) + ConsoleOut::LineEnd)) << c.line << ":\n" << printed;
    }
    // Limits that round down to nothing are refused with the same message by both commands,
    // whether --limit comes before or after the unit; "-0" alone gets the greater-than-zero
    // wording.
    for (const char* limit : {"0.5", "0.99", "1e-300", "-0"}) {
        const std::string wanted = std::string(limit) == "-0" ? "must be greater than zero" : "needs a whole number of at least 1";
        const std::string message = "Option --limit " + wanted + ", but '" + limit + "' was given.";
        EXPECT_EQ(Sigmets(std::string("airsigmet --limit ") + limit), message + ConsoleOut::LineEnd) << limit;
        EXPECT_EQ(Cwas(std::string("cwa ZAB --limit ") + limit), message + ConsoleOut::LineEnd) << limit;
    }
}

// Repeats are found by raw text without regard to letter case: the lowercase copy of SIGMET ONE is
// dropped, while SIGMET TWO, with the same outline but other text, is kept.
TEST_F(Listing, ARepeatInOtherLetterCaseIsTheSameAdvisory) {
    Answer("airsigmet?format=json",
           "[" + sigmet("SIGMET ONE", "SIGMET", square(34, -86, 2)) + "," +
               R"({"airSigmetType":"SIGMET","rawAirSigmet":"wsus32 kkci 091455\nsigmet one\narea ts."},)" +
               sigmet("SIGMET TWO", "SIGMET", square(34, -86, 2)) + "]");
    EXPECT_EQ(Sigmets("airsigmet --limit 10"),
              "WSUS32 KKCI 091455\nSIGMET ONE\nAREA TS.\n\n"
              "WSUS32 KKCI 091455\nSIGMET TWO\nAREA TS.\n\n"
              "2 advisories.\n");
}

TEST_F(Listing, JsonListsTheSelectedAdvisoriesOnOneLine) {
    // -z conv adds hazard=conv to the query, so the answer has to be routed at that longer path.
    Answer("airsigmet?format=json&hazard=conv", aroundPlace);
    const std::string printed = Sigmets("airsigmet -z conv --json --near 35,-85 --radius 100 --limit 1");
    const nlohmann::json array = nlohmann::json::parse(printed);
    ASSERT_TRUE(array.is_array());
    ASSERT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0]["rawAirSigmet"], "WSUS32 KKCI 091455\nSIGMET INSIDE\nAREA TS.");
    // The only line break is the final one, so the whole array was printed on one line.
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line";
    // Nothing lies within the default radius of 80,0, so an empty JSON array is printed instead of
    // a sentence.
    EXPECT_EQ(Sigmets("airsigmet -z conv --json --near 80,0"), "[]\n");
}

TEST_F(Listing, AlongARouteAndInAState) {
    // KAAA to KBBB runs along latitude 34.5 across the square 34 to 36 by -86 to -84, so leg 1
    // crosses SIGMET INSIDE; KDDD in TN lies inside that square, while KBBB (GA) and KCCC (KY) lie
    // outside every outline.
    db.Station("KAAA", 34.5, -87, "AL");
    db.Station("KBBB", 34.5, -83, "GA");
    db.Station("KCCC", 38.5, -83, "KY");
    db.Station("KDDD", 35.5, -85.5, "TN");
    db.Route("home", "KAAA KBBB KCCC");
    // A route of one waypoint at 38.5,-83 meets no outline in the answer.
    db.Route("north", "KCCC");
    Answer("airsigmet?format=json", aroundPlace);
    EXPECT_EQ(Sigmets("airsigmet --route home --limit 1"),
              "ADVISORIES ALONG ROUTE HOME\n"
              "WSUS32 KKCI 091455\nSIGMET INSIDE\nAREA TS.\n"
              "  Route leg 1 (KAAA > KBBB)\n"
              "\n"
              "1 advisory.\n");
    EXPECT_EQ(Sigmets("airsigmet --route north"), "No AIRMETs or SIGMETs are currently in effect along route NORTH.\n");
    // State codes are accepted in lower case and with commas, and the heading prints them upper
    // case with spaces.
    EXPECT_EQ(Sigmets("airsigmet --state tn,ga --limit 1"),
              "ADVISORIES IN TN GA\n"
              "WSUS32 KKCI 091455\nSIGMET INSIDE\nAREA TS.\n"
              "  Covers TN (states with a station inside the area: TN)\n"
              "\n"
              "1 advisory.\n");
    EXPECT_EQ(Sigmets("airsigmet --state KY"), "No AIRMETs or SIGMETs are currently in effect in KY.\n");
}

// The reason line of a route case: its legs with the waypoints as typed.
std::string routeReason(const RouteCornerCases::Case& c) {
    const std::vector<std::string> words = Strings::Split(c.route, ' ');
    std::vector<std::string> legs;
    for (int leg : c.legs)
        legs.push_back(std::to_string(leg) + " (" + words[leg - 1] + " > " + words[leg] + ")");
    return std::string("  Route ") + (legs.size() == 1 ? "leg " : "legs ") + Strings::Join(legs, ", ") + "\n";
}

TEST_F(Listing, RoutesThroughCornersAndAlongSides) {
    int number = 0;
    // Each corner case gets its own route, c1, c2 and so on, and both answers are replaced on
    // every pass, so each check sees only that case's outline.
    for (const RouteCornerCases::Case& c : RouteCornerCases::Cases()) {
        const std::string name = "c" + std::to_string(++number);
        db.Route(name, c.route);
        const std::string coords = RouteCornerCases::CoordsJson(c.outline);
        Answer("airsigmet?format=json", "[" + sigmet("SIGMET CORNER", "SIGMET", coords) + "]");
        Answer("cwa?format=json", "[" + cwa("ZKC", "ZKC CWA 101", coords) + "]");
        // Route names print upper case, so route c3 shows as C3 in the heading and in the
        // no-advisory sentence.
        const std::string upper = "C" + std::to_string(number);
        const std::string heading = "ALONG ROUTE " + upper + "\n";
        // A case with no legs is one whose route misses the outline, so both commands must print
        // their no-advisory sentence.
        const bool met = !c.legs.empty();
        EXPECT_EQ(Sigmets("airsigmet --route " + name),
                  met ? "ADVISORIES " + heading + "WSUS32 KKCI 091455\nSIGMET CORNER\nAREA TS.\n" + routeReason(c) +
                            "\n1 advisory.\n"
                      : "No AIRMETs or SIGMETs are currently in effect along route " + upper + ".\n")
            << c.name;
        EXPECT_EQ(Cwas("cwa --route " + name),
                  met ? "CENTER WEATHER ADVISORIES " + heading + "ZKC CWA 101\n" + routeReason(c) + "\n1 advisory.\n"
                      : "No Center Weather Advisories are currently in effect along route " + upper + ".\n")
            << c.name;
    }
}

TEST_F(Listing, CenterWeatherAdvisoriesOfTheGivenUnits) {
    const std::string zab = cwa("ZAB", R"(FAUS21 KZAB 061813\nZAB CWA 102\n=)", square(34, -86, 2));
    const std::string zjx = cwa("zjx", R"(FAUS21 KZJX 061700\nZJX CWA 101\n=)", square(10, 10, 1));
    // Unlike the airsigmet listing, cwa keeps the second identical ZAB entry, so both copies count
    // toward the two advisories.
    Answer("cwa?format=json", "[" + zab + "," + zjx + "," + zab + "]");
    EXPECT_EQ(Cwas("cwa --limit 5 ZAB"),
              "FAUS21 KZAB 061813\nZAB CWA 102\n=\n\n"
              "FAUS21 KZAB 061813\nZAB CWA 102\n=\n\n"
              "2 advisories.\n");
    // The unit is matched without regard to case ("zjx" is selected by ZJX), and the object is
    // printed as nlohmann's compact dump of the input.
    EXPECT_EQ(Cwas("cwa --json ZJX"), "[" + nlohmann::json::parse(zjx).dump() + "]\n");
    // ZJX's outline at 10,10 is far from 35,-85, so nothing matches; the units are printed upper
    // case and separated by spaces.
    EXPECT_EQ(Cwas("cwa --near 35,-85 ZJX,zdv"),
              "No Center Weather Advisories are currently in effect within 25 NM of 35,-85 for ZJX ZDV.\n");
    EXPECT_EQ(Cwas("cwa --near 35,-85 --radius 60"),
              "CENTER WEATHER ADVISORIES WITHIN 60 NM OF 35,-85\n"
              "FAUS21 KZAB 061813\nZAB CWA 102\n=\n"
              "  35,-85 is inside this area.\n\n"
              "FAUS21 KZAB 061813\nZAB CWA 102\n=\n"
              "  35,-85 is inside this area.\n\n"
              "2 advisories.\n");
}

// The CWA answer names the shape "geom": a V-shaped line stays open, so the
// place between its arms, 19 NM from the nearer, is not inside it.
TEST_F(Listing, ACenterWeatherAdvisoryDrawnAsALine) {
    // The three vertices form a V: 39,-95 down to 37.5,-94 and up to 39,-93, with 38.2,-94 above
    // the bottom point between the arms.
    auto answer = [&](const std::string& shape) {
        Answer("cwa?format=json", R"([{"cwsu":"ZKC","rawText":"ZKC CWA 101","hazard":"TS","geom":")" + shape +
                                      R"(","coords":[{"lat":39,"lon":-95},{"lat":37.5,"lon":-94},{"lat":39,"lon":-93}]}])");
    };
    answer("LINE");
    EXPECT_EQ(Cwas("cwa -n 38.2,-94 -r 5"),
              "No Center Weather Advisories are currently in effect within 5 NM of 38.2,-94.\n");
    EXPECT_EQ(Cwas("cwa -n 38.2,-94 -r 25"),
              "CENTER WEATHER ADVISORIES WITHIN 25 NM OF 38.2,-94\nZKC CWA 101\n"
              "  The edge of the area is 19 NM ESE of 38.2,-94.\n\n1 advisory.\n");
    // Read as an area, the same three points enclose 38.2,-94, so even a radius of 5 finds it.
    answer("AREA");
    EXPECT_EQ(Cwas("cwa -n 38.2,-94 -r 5"),
              "CENTER WEATHER ADVISORIES WITHIN 5 NM OF 38.2,-94\nZKC CWA 101\n  38.2,-94 is inside this area.\n\n"
              "1 advisory.\n");
}

// A far outline with one latitude or longitude that is no place on the globe
// reached the distance work as NaN, or as a place inside every area; read as
// missing (0) it stays far from every area below, as it was with a sound point.
TEST_F(Listing, AnOutlinePointOffTheGlobeIsMissing) {
    db.Station("KAAA", 34.5, -87, "AL");
    db.Station("KBBB", 34.5, -83, "GA");
    db.Route("home", "KAAA KBBB");
    // Only the first vertex takes the value under test, inserted as raw JSON text, so quoted
    // strings and null reach the reader as written; the other four vertices stay at 45 to 46 by
    // -99 to -100.
    auto farOutline = [](const std::string& lat, const std::string& lon) {
        return R"([{"lat":)" + lat + R"(,"lon":)" + lon +
               R"(},{"lat":45,"lon":-99},{"lat":46,"lon":-99},{"lat":46,"lon":-100},{"lat":45,"lon":-100}])";
    };
    // Three airsigmet filters and two cwa filters run on every call, and their output is joined,
    // so one comparison covers every area kind.
    auto answers = [&](const std::string& lat, const std::string& lon) {
        Answer("airsigmet?format=json", "[" + sigmet("SIGMET INSIDE", "SIGMET", square(34, -86, 2)) + "," +
                                            sigmet("SIGMET FAR", "SIGMET", farOutline(lat, lon)) + "]");
        Answer("cwa?format=json", "[" + cwa("ZAB", "ZAB CWA 102", square(34, -86, 2)) + "," +
                                      cwa("ZDV", "ZDV CWA 101", farOutline(lat, lon)) + "]");
        std::string printed;
        for (const char* line : {"airsigmet --near 35,-85 --radius 100", "airsigmet --route home", "airsigmet --state TN"})
            printed += Sigmets(line);
        return printed + Cwas("cwa --near 35,-85 --radius 100") + Cwas("cwa --state GA");
    };
    // The baseline uses a sound first vertex, and the asserts confirm that neither far advisory
    // shows in any of the filters.
    const std::string sound = answers("45", "-100");
    ASSERT_EQ(sound.find("FAR"), std::string::npos) << sound;
    ASSERT_EQ(sound.find("ZDV"), std::string::npos) << sound;
    // Each value stands in for the latitude and then for the longitude, and the output must not
    // change from the baseline.
    for (const char* value : {"1e300", "-1e300", "3e15", "\"1e300\"", "\"nan\"", "\"inf\"", "\"x\"", "null"}) {
        EXPECT_EQ(answers(value, "-100"), sound) << "latitude " << value;
        EXPECT_EQ(answers("45", value), sound) << "longitude " << value;
    }
    // Just out of range, 90.5 and -180.5 are treated like the values that are no numbers at all.
    EXPECT_EQ(answers("90.5", "-100"), sound);
    EXPECT_EQ(answers("45", "-180.5"), sound);
}

TEST_F(Listing, AnswersThatAreNoListAreFailures) {
    const std::string unreadable =
        "The weather service sent an answer that could not be read.\n"
        "No information was obtained, so this says nothing about actual conditions.\n";
    // Besides what is no JSON list, a list of values of which not one is an
    // advisory (one carries its raw text) is no answer of advisories.
    for (const char* body : {"<html>Service Unavailable</html>", "{\"features\": [], \"type\": \"FeatureCollection\"}",
                             "[{\"cwsu\":\"ZAB\"", "{\"error\":\"busy\"}", "[null]", "[1,2]", "[\"error\"]",
                             "[{\"cwsu\":\"ZAB\",\"airSigmetType\":\"SIGMET\"}]"}) {
        Answer("cwa?format=json", body);
        Answer("airsigmet?format=json", body);
        EXPECT_EQ(Cwas("cwa --json"), unreadable) << body;
        EXPECT_EQ(Cwas("cwa --near 35,-85 ZJX"), unreadable) << body;
        EXPECT_EQ(Sigmets("airsigmet --limit 2"), unreadable) << body;
        EXPECT_EQ(Sigmets("airsigmet --near 35,-85"), unreadable) << body;
    }
    // An empty list is a real answer: the listings say nothing is in effect, and --json prints
    // "[]".
    Answer("cwa?format=json", "[]");
    Answer("airsigmet?format=json", "[]");
    EXPECT_EQ(Cwas("cwa --limit 2"), "No Center Weather Advisories are currently in effect.\n");
    EXPECT_EQ(Cwas("cwa --json"), "[]\n");
    EXPECT_EQ(Sigmets("airsigmet --limit 2"), "No AIRMETs or SIGMETs are currently in effect.\n");
    // A blank body counts as nothing in effect rather than as an unreadable answer.
    Answer("cwa?format=json", "   ");
    EXPECT_EQ(Cwas("cwa --json"), "No Center Weather Advisories are currently in effect.\n");
    // An HTTP error status is reported with its code and body instead of as an unreadable answer.
    Answer("cwa?format=json", "Not Found", 404);
    EXPECT_EQ(Cwas("cwa --json"),
              "The weather service returned an error (HTTP 404): Not Found.\n"
              "No information was obtained, so this says nothing about actual conditions.\n");
}

}  // namespace
