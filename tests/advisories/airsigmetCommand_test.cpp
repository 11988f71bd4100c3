/*
 * Tests the airsigmet command by running command lines through AdvisoryTest against the fake
 * services, then checking both what was printed and which requests were received. Bad options must
 * be refused before anything is sent. Requests must keep format, hazard and level in a fixed key
 * order. The raw answer is split into blocks at the dashed separator, repeated blocks are dropped,
 * and the blocks are filtered by type. The header line is coloured, and service failures are
 * reported; a failing first reply followed by a good one ends in the good text.
 */
#include "advisories/airsigmetCommand.h"

#include <gtest/gtest.h>

#include "advisories/AdvisoryTestSupport.h"
#include "common/Strings.h"

namespace {

// Every test here sends its line through the airsigmet entry, so Run needs only the command line.
class Airsigmet : public AdvisoryTest {
protected:
    std::string Run(const std::string& line) {
        return AdvisoryTest::Run(line, airsigmetCommand::InterpretAirsigmetCommand);
    }
};

// The first line of this block, "Type: SIGMET Hazard: CONVECTIVE", is the header that
// HeaderLinesAreCyan expects in cyan.
const std::string convective =
    "Type: SIGMET Hazard: CONVECTIVE\n"
    "WSUS31 KKCI 162355\n"
    "SIGE\n"
    "CONVECTIVE SIGMET 39E\n"
    "VALID UNTIL 0155Z\n"
    "ME MA NH AND CSTL WTRS\n"
    "FROM 60ENE ENE-70ESE ENE-30WNW BOS-10W CON-60ENE ENE\n"
    "AREA TS MOV FROM 25040KT. TOPS TO FL410.\n";
// A second SIGMET of another hazard, so the raw-road test can check that distinct blocks are each
// kept.
const std::string turbulence =
    "Type: SIGMET Hazard: TURB\n"
    "WSUS03 KKCI 070250\n"
    "SIGMET UNIFORM 4 VALID UNTIL 070650\n"
    "OCNL SEV TURB BTN FL280 AND FL380.\n";
// This line divides blocks in the fake raw answer, and it also follows each block in the printed
// output.
const std::string separator = "----------------------";

// Each refusal must leave Targets() empty, which shows the checks run before any request. Latitude
// 95 fails as a place, and the hazard is checked even when AIRMET is chosen.
TEST_F(Airsigmet, RefusalsComeBeforeAnyRequest) {
    struct Case { const char* line; const char* message; };
    const Case cases[] = {
        {"airsigmet -t pirep", "Invalid value 'pirep' for --type. Valid values: sigmet, airmet.\n"},
        {"airsigmet -z wind", "Invalid value 'wind' for --hazard. Valid values: conv, turb, ice, ifr.\n"},
        {"airsigmet -l high", "Option --level requires a number, but 'high' was given.\n"},
        {"airsigmet -l 12,00", "Option --level requires a number, but '12,00' was given.\n"},
        {"airsigmet --limit 0", "Option --limit must be greater than zero, but '0' was given.\n"},
        {"airsigmet --limit three", "Option --limit requires a number, but 'three' was given.\n"},
        {"airsigmet -t airmet -z wind --near 36,-82", "Invalid value 'wind' for --hazard. Valid values: conv, turb, ice, ifr.\n"},
        {"airsigmet --radius 30", "--radius is used together with --near or --route. See 'man airsigmet'.\n"},
        {"airsigmet --near 36,-82 --state TN", "Use only one of --near, --route and --state. See 'man airsigmet'.\n"},
        {"airsigmet --near 95,0", "Could not locate '95,0'.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.message) << c.line;
        EXPECT_TRUE(Targets().empty()) << c.line;
    }
}

// Only hazard and level reach the query, in that order whatever order they were typed in. A
// station such as KATL and the type never do, and --limit switches the format from raw to json.
TEST_F(Airsigmet, RequestsKeepTheirKeysInOneOrder) {
    struct Case { const char* line; const char* query; };
    const Case cases[] = {
        {"airsigmet", "format=raw"},
        {"airsigmet KATL", "format=raw"},
        {"airsigmet --hazard=ice --level 12000", "format=raw&hazard=ice&level=12000"},
        {"airsigmet -l 12000 -z ICE", "format=raw&hazard=ice&level=12000"},
        {"airsigmet -z CONV", "format=raw&hazard=conv"},
        {"airsigmet -t sigmet -z conv", "format=raw&hazard=conv"},
        {"airsigmet --limit 3", "format=json"},
        {"airsigmet --json -l 9000 -z turb", "format=json&hazard=turb&level=9000"},
        {"airsigmet -l \" 12000 \"", "format=raw&level=12000"},
        // The level goes as the number read, in plain digits, on both roads.
        {"airsigmet -l \"12,000\"", "format=raw&level=12000"},
        {"airsigmet -l 1.2E4", "format=raw&level=12000"},
        {"airsigmet --json -l 9e3", "format=json&level=9000"},
    };
    for (const Case& c : cases) {
        Run(c.line);
        const std::vector<std::string> targets = Targets();
        // ASSERT stops this case here, because calling front() on an empty vector would be
        // undefined.
        ASSERT_FALSE(targets.empty()) << c.line;
        EXPECT_EQ(targets.front(), std::string("aviationweather.gov/api/data/airsigmet?") + c.query) << c.line;
    }
}

TEST_F(Airsigmet, RawRoadPrintsEachBlockOnceOfTheWantedType) {
    // The answer holds the convective block twice, the second time after a blank line, so the
    // expected output proves that the repeat is dropped.
    Answer("airsigmet?format=raw", convective + separator + "\n" + turbulence + separator + "\n\n" + convective);
    const std::string both = convective + separator + "\n" + turbulence + separator + "\n";
    EXPECT_EQ(Run("airsigmet"), both);
    EXPECT_EQ(Run("airsigmet -t SIGMET"), both);
    // Asking only for AIRMETs prints this notice instead of blocks, even though the answer holds
    // SIGMETs.
    EXPECT_EQ(Run("airsigmet -t airmet"),
              "No AIRMETs are currently in effect. The weather service now carries only SIGMETs here; AIRMETs are\n"
              "  issued as G-AIRMETs (see 'gairmet').\n");

    // This block has a Hazard line but no "Type: SIGMET" header, and -t sigmet does not print it,
    // so the reply counts as empty.
    Answer("airsigmet?format=raw", "Hazard: TURB\nSIGMET UNIFORM 4 VALID UNTIL 070650\n");
    EXPECT_EQ(Run("airsigmet -t sigmet"), "No AIRMETs or SIGMETs are currently in effect.\n");
    // An answer holding only a line break is treated as no advisories at all.
    Answer("airsigmet?format=raw", "\r\n");
    EXPECT_EQ(Run("airsigmet"), "No AIRMETs or SIGMETs are currently in effect.\n");
}

// RunRaw keeps the escape codes and the console line ends. rfind(text, 0) == 0 is a starts-with
// test on the printed text.
TEST_F(Airsigmet, HeaderLinesAreCyan) {
    Answer("airsigmet?format=raw", convective);
    const std::string printed = RunRaw("airsigmet", airsigmetCommand::InterpretAirsigmetCommand);
    // The colour ends before the line end, so the next line starts plain.
    const std::string lineEnd = ConsoleOut::LineEnd;
    EXPECT_EQ(printed.rfind("\x1b[36;40;22;24mType: SIGMET Hazard: CONVECTIVE\x1b[0m" + lineEnd + "WSUS31 KKCI 162355" +
                                lineEnd,
                            0),
              0u)
        << printed;
}

TEST_F(Airsigmet, FailuresOfTheService) {
    // The body of the 404 reply appears in the message, followed by a caution that nothing is
    // known.
    Answer("airsigmet?format=raw", "Not Found", 404);
    EXPECT_EQ(Run("airsigmet"),
              "The weather service returned an error (HTTP 404): Not Found.\n"
              "No information was obtained, so this says nothing about actual conditions.\n");
    // The route answers 503 first and then 200, and the printed turbulence block shows that the
    // command asks again after the 503.
    services.Route(Address("airsigmet?format=raw"),
                   {FakeServices::Reply(503, "busy"), FakeServices::Reply(200, turbulence)});
    EXPECT_EQ(Run("airsigmet"), turbulence + separator + "\n");
}

}  // namespace
