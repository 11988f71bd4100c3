/*
 * Checks the runway-winds block of the airport view. Winds routes a fake METAR answer for KXYZ,
 * clears the web cache so that answer is the one fetched, and prints the block for an airport
 * built from a runway list, with an optional runway filter. Metar puts a null element ahead of the
 * report, so every case also shows that a non-object element of the answer is passed over. The
 * cases cover the filter, head, tail and cross parts of the wind, calm and variable winds, numbers
 * sent as text, runways without an alignment, and answers that are failures rather than no report.
 */
#include "airports/RunwayWinds.h"

#include <gtest/gtest.h>

#include "airports/InfoTestSupport.h"
#include "airports/infoCommandParts.h"
#include "net/JsonUtil.h"
#include "support/UnreadablePages.h"

namespace {

class AirportRunwayWinds : public InfoTest::Frame {
protected:
    // The block for the airport's runways under the METAR answer and the filter.
    std::string Winds(const std::string& runways, const std::string& metar, const std::string& filter = "") {
        Answer("metar?format=json&ids=KXYZ", metar);
        // Without this, a cached answer from an earlier call in the same test would be reused in
        // place of the route just set.
        WebData::ClearCache();
        infoCommand::CommandState run;
        run.runwayFilter = filter;
        const nlohmann::json airport = JsonUtil::Parse(R"({"icaoId":"KXYZ","lat":36.4752,"lon":-82.4074,"elev":463,)"
                                                       R"("runways":)" + runways + "}");
        return Plain(ShellTest::Printed([&] { infoCommand::PrintRunwayOnly(run, airport); }));
    }
    // obsTime 1794236000 is 2740 s before the frame's clock of 1794238740, which the header prints
    // as "46 min ago".
    static std::string Metar(const std::string& direction, const std::string& speed, const std::string& gust = "") {
        return R"([null, {"icaoId":"KXYZ","obsTime":1794236000,"wdir":)" + direction + R"(,"wspd":)" + speed +
               (gust.empty() ? "" : R"(,"wgst":)" + gust) + "}]";
    }
};

// The first runway has a numeric alignment, the second has it as text, and H1 has no second end
// and no alignment. The expected output lists only the four ends of the first two, so the text
// "90" is read as a number and H1 gets no line.
const std::string aligned = R"([{"id":"09/27","alignment":90},{"id":"09R/27L","alignment":"90"},{"id":"H1"}])";

}  // namespace

TEST_F(AirportRunwayWinds, EveryEndOrTheOneAskedFor) {
    const std::string header = "  Runway winds (KXYZ METAR, 46 min ago: 270 deg at 10 kt):\n";
    EXPECT_EQ(Winds(aligned, Metar("270", "10")),
              header + "    Rwy 09: no xwind, tail 10 kt\n    Rwy 27: no xwind, head 10 kt\n"
                       "    Rwy 09R: no xwind, tail 10 kt\n    Rwy 27L: no xwind, head 10 kt\n");
    EXPECT_EQ(Winds(aligned, Metar("270", "10"), "27"),
              header + "    Rwy 27: no xwind, head 10 kt\n    Rwy 27L: no xwind, head 10 kt\n");
    EXPECT_EQ(Winds(aligned, Metar("270", "10"), "27L"), header + "    Rwy 27L: no xwind, head 10 kt\n");
    // A filter that matches no end prints the ends that do exist, not a wind line. "9" does not
    // match "09".
    EXPECT_EQ(Winds(aligned, Metar("270", "10"), "9"),
              header + "    Runway 9 is not a runway of KXYZ (its runways: 09, 27, 09R, 27L).\n");
}

TEST_F(AirportRunwayWinds, ComponentsOfTheWind) {
    struct Case { const char* runways; std::string metar; const char* line; };
    // Worked case: runway 09 lies at 90 deg and the wind is from 120 at 10 kt, 30 deg off. That
    // gives 10 sin 30 = 5 kt across from the right and 10 cos 30 = 8.66 kt, printed as 9, ahead.
    // The 20 kt gust gives 10 and 17.3, printed as 17. The first case is 90 deg off, so all
    // across; the second is 180 deg off, so all tail.
    const Case cases[] = {
        {R"([{"id":"18/36","alignment":179}])", Metar("269", "10"), "    Rwy 18: 10 kt fm R, no head/tail"},
        {R"([{"id":"36/18","alignment":359}])", Metar("179", "10"), "    Rwy 36: no xwind, tail 10 kt"},
        {R"([{"id":"09/27","alignment":90}])", Metar("\"VRB\"", "4"), "    Rwy 09: VRB, up to 4 kt"},
        {R"([{"id":"09/27","alignment":90}])", Metar("120", "10", "20"),
         "    Rwy 09: 5 kt fm R, head 9 kt; gusts: 10 kt fm R, head 17 kt"},
    };
    for (const auto& c : cases) {
        const std::string printed = Winds(c.runways, c.metar);
        EXPECT_NE(printed.find(std::string(c.line) + "\n"), std::string::npos) << printed;
    }
}

TEST_F(AirportRunwayWinds, CalmOrNoReport) {
    // With a calm wind, the filter "45", which names no runway, still yields only the calm line
    // and not the list of ends.
    EXPECT_EQ(Winds(aligned, Metar("0", "0"), "45"),
              "  Runway winds (KXYZ METAR, 46 min ago: Calm):\n    None (calm)\n");
    // Time 0 is no time: the wind is shown, without an age.
    EXPECT_EQ(Winds(aligned, R"([{"icaoId":"KXYZ","obsTime":0,"wdir":0,"wspd":0}])"),
              "  Runway winds (KXYZ METAR, time not given: Calm):\n    None (calm)\n");
    EXPECT_EQ(Winds(aligned, "[]"), "  Runway winds: there is no current wind report for KXYZ.\n");
    EXPECT_EQ(Winds(aligned, R"([{"icaoId":"KXYZ","obsTime":1794236000}])"),
              "  Runway winds: there is no current wind report for KXYZ.\n");
    // A failure is said as such, never as no wind report.
    Answer("metar?format=json&ids=KXYZ", "down", 500);
    const std::string failed = Winds(aligned, "oops", "");
    EXPECT_NE(failed.find("No information was obtained, so this says nothing about actual conditions.\n"),
              std::string::npos)
        << failed;
    EXPECT_EQ(failed.find("no current wind report"), std::string::npos) << failed;
}

TEST_F(AirportRunwayWinds, WindsSentAsTextAreReadAsTheirNumbers) {
    // Text values are read as numbers: "-0" is zero and so calm, while "010" and "+020" become 10
    // and 20 kt.
    EXPECT_EQ(Winds(aligned, Metar("\"-0\"", "\"-0\"")),
              "  Runway winds (KXYZ METAR, 46 min ago: Calm):\n    None (calm)\n");
    const std::string printed = Winds(aligned, Metar("\"270\"", "\"010\"", "\"+020\""), "27");
    EXPECT_NE(printed.find("ago: 270 deg at 10 kt with gusts to 20 kt):\n    Rwy 27: no xwind, head 10 kt; gusts: "
                           "no xwind, head 20 kt\n"),
              std::string::npos)
        << printed;
    // A speed without a direction is no wind to lay on a runway.
    EXPECT_EQ(Winds(aligned, R"([{"icaoId":"KXYZ","obsTime":1794236000,"wspd":12}])"),
              "  Runway winds: there is no current wind report for KXYZ.\n");
}

TEST_F(AirportRunwayWinds, WithoutAlignmentTheNumberAndTheVariation) {
    // The variation at KTRI is about 7 degrees west: runway 27 lies at about 263 true.
    const std::string printed = Winds(R"([{"id":"09/27"}])", Metar("263", "10"), "27");
    EXPECT_NE(printed.find("    Rwy 27: no xwind, head 10 kt\n"), std::string::npos) << printed;
}

TEST_F(AirportRunwayWinds, AWebPageInPlaceOfTheMetarIsAFailureNeverNoWindReport) {
    const nlohmann::json airport = JsonUtil::Parse(R"({"icaoId":"KXYZ","lat":36.4752,"lon":-82.4074,"elev":463})");
    for (const UnreadablePages::Shape& shape : UnreadablePages::Shapes()) {
        services.Route(InfoTest::api + "metar?format=json&ids=KXYZ", {shape.answer});
        // Both are cleared for every shape, so each shape is fetched afresh and its own failure is
        // printed, not one remembered from the previous shape.
        WebData::ClearCache();
        WebData::ResetConnectionState();
        infoCommand::CommandState run;
        EXPECT_EQ(Plain(ShellTest::Printed([&] { infoCommand::PrintRunwayOnly(run, airport); })),
                  "The weather service sent an answer that could not be read.\n"
                  "No information was obtained, so this says nothing about actual conditions.\n")
            << shape.name;
    }
}
