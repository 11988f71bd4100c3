/*
 * Checks flight categories and the sky and ceiling readings of the service's JSON and XML shapes.
 * It also covers wind and visibility text, ISO time parsing and XML node text. Categories are
 * checked at their boundaries, first from a plain visibility and ceiling. They are then checked
 * for reports that may lack one of the two, which settle a category only when the missing member
 * could not change it. Capture is held where expected text contains Paint colours, UnitsScope
 * fixes the preferred unit system, and NowScope fixes the current time.
 */
#include "wxdecode/WeatherDecode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <nlohmann/json.hpp>

#include "common/Xml.h"
#include "prefs/TimeTools.h"
#include "prefs/Units.h"
#include "wxdecode/DecodeTestSupport.h"

using namespace DecodeTest;

TEST(FlightCategory, BoundariesOfEachCategory) {
    struct Case { double visibility; int ceiling; const char* expected; };
    // Ceiling bands are: below 500 LIFR, 500 to 999 IFR, 1000 to 3000 MVFR, above 3000 VFR.
    // Visibility bands are: below 1 LIFR, 1 to below 3 IFR, 3 to 5 MVFR, above 5 VFR. The worse of
    // the two wins, so 4 sm with 200 ft is LIFR.
    const Case cases[] = {
        {10, 499, "LIFR"},   {10, 500, "IFR"},     {10, 999, "IFR"},    {10, 1000, "MVFR"},
        {10, 3000, "MVFR"},  {6, 3001, "VFR"},     {0.99, 99999, "LIFR"}, {1, 99999, "IFR"},
        {2.99, 99999, "IFR"}, {3, 99999, "MVFR"},  {5, 99999, "MVFR"},  {5.01, 99999, "VFR"},
        {99, 99999, "VFR"},  {0, 0, "LIFR"},       {5.01, 3001, "VFR"}, {0.5, 3001, "LIFR"},
        {4, 200, "LIFR"},    {2, 2500, "IFR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeatherDecode::FlightCategoryOf(c.visibility, c.ceiling), c.expected)
            << c.visibility << " sm, " << c.ceiling << " ft";
}

TEST(FlightCategory, OfAReportAsEveryViewShowsIt) {
    struct Case {
        const char* name;
        const char* sent;
        std::optional<double> visibility;
        std::optional<int> ceiling;
        const char* expected;
    };
    // A category the service sent wins even when the figures say otherwise, as with 0.5 sm and 300
    // ft. Without one, the category comes from SettledCategory.
    const Case cases[] = {
        {"the service's wins", "VFR", 0.5, 300, "VFR"},
        {"the service's for half a report", "MVFR", 4, std::nullopt, "MVFR"},
        {"visibility and a clear sky", "", 10, WeatherDecode::NoCeiling, "VFR"},
        {"visibility and a ceiling", "", 10, 700, "IFR"},
        {"visibility alone", "", 10, std::nullopt, ""},
        {"a low visibility alone", "", 0.5, std::nullopt, "LIFR"},
        {"sky alone", "", std::nullopt, 6000, ""},
        {"a low ceiling alone", "", std::nullopt, 200, "LIFR"},
        {"neither", "", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeatherDecode::ReportCategory(c.sent, c.visibility, c.ceiling), c.expected) << c.name;
}

// A report's or forecast period's members settle a category where the one
// missing could not change it: only a member that makes LIFR by itself does so alone.
TEST(FlightCategory, SettledByTheMembersGiven) {
    struct Case {
        std::optional<double> visibility;
        std::optional<int> ceiling;
        const char* expected;
    };
    // An empty optional is a member the report did not give. NoCeiling is a clear sky that was
    // given, so it does not settle a category without a visibility.
    const std::optional<double> noVisibility;
    const std::optional<int> noSky;
    const Case cases[] = {
        // Both given: the category they make.
        {10, WeatherDecode::NoCeiling, "VFR"}, {1, 200, "LIFR"}, {0.25, 3000, "LIFR"}, {4, 700, "IFR"},
        // One alone that makes LIFR, whatever the other would say.
        {0.25, noSky, "LIFR"}, {0.99, noSky, "LIFR"}, {0, noSky, "LIFR"},
        {noVisibility, 200, "LIFR"}, {noVisibility, 499, "LIFR"}, {noVisibility, 0, "LIFR"},
        // One alone that the other could still lower.
        {1, noSky, ""}, {2, noSky, ""}, {6, noSky, ""},
        {noVisibility, 500, ""}, {noVisibility, 900, ""}, {noVisibility, WeatherDecode::NoCeiling, ""},
        {noVisibility, noSky, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeatherDecode::SettledCategory(c.visibility, c.ceiling), c.expected)
            << (c.visibility ? std::to_string(*c.visibility) + " sm" : "no visibility") << ", "
            << (c.ceiling ? std::to_string(*c.ceiling) + " ft" : "no sky");
    }
}

TEST(Ceiling, ASkyGroupInTheJsonShape) {
    struct Case {
        const char* report;
        bool expected;
    };
    // A sky group exists when the top-level cover or a layer's cover is a non-empty string. An
    // empty cover, nulls, an empty layer list, or layers given as a string do not count.
    const Case cases[] = {
        {R"({"cover":"CLR","clouds":[]})", true},
        {R"({"cover":"SKC","clouds":[]})", true},
        {R"({"cover":"CAVOK","clouds":[]})", true},
        {R"({"cover":"NSC"})", true},
        {R"({"cover":"NCD","clouds":[]})", true},
        {R"({"clouds":[{"cover":"CLR"}]})", true},
        {R"({"cover":"BKN","clouds":[{"cover":"BKN","base":7000}]})", true},
        {R"({"clouds":[{"cover":"OVX","base":300}],"vertVis":3})", true},
        {R"({"clouds":[]})", false},
        {R"({"cover":"","clouds":[]})", false},
        {R"({"cover":null,"clouds":null})", false},
        {R"({"clouds":"BKN070"})", false},
        {R"({})", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeatherDecode::HasSkyGroup(nlohmann::json::parse(c.report)), c.expected) << c.report;
}

// The services have sent a vertical visibility in feet and in hundreds of
// feet, in the XML (vert_vis_ft) and the JSON (vertVis) alike: an obscured
// layer at 0 ft takes one height from either unit in either shape.
TEST(Ceiling, AVerticalVisibilityInFeetOrHundredsIsOneHeightInEitherShape) {
    struct Case {
        const char* text;    // vert_vis_ft as the XML writes it
        const char* member;  // vertVis as the JSON writes it
        const char* feet;    // "" for no height
    };
    // 4 and 12 read as hundreds (400 and 1200 ft), while 400 and 1200 are already feet. Quoted
    // text is trimmed. 1001, negatives, non-numbers and an empty value give no height.
    const Case cases[] = {
        {"400", "400", "400"},     {"4", "4", "400"},          {"1200", "1200", "1200"}, {"12", "12", "1200"},
        {"0", "0", "0"},           {"004", R"("004")", "400"}, {" 2 ", R"(" 2 ")", "200"},
        {"x", R"("x")", ""},       {"-100", "-100", ""},       {"1001", "1001", ""},     {"", "null", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeatherDecode::VerticalVisibilityFeet(c.text), c.feet) << c.text;
        // No height leaves the layer at its own base, 0 ft.
        const std::string base = *c.feet ? c.feet : "0";
        EXPECT_EQ(WeatherDecode::LayerBase("OVX", "0", c.text), base) << c.text;
        // CloudLayers gives the OVX layer the vertical visibility as its base, whether vertVis is
        // a number or quoted text.
        const nlohmann::json layers = WeatherDecode::CloudLayers(nlohmann::json::parse(
            std::string(R"({"clouds":[{"cover":"OVX","base":0}],"vertVis":)") + c.member + "}"));
        EXPECT_DOUBLE_EQ(layers.at(0).at("base").get<double>(), std::stod(base)) << c.member;
    }
}

TEST(FlightCategory, ColoursAndRanks) {
    Capture capture;
    struct Case { const char* category; std::string coloured; int rank; };
    // Colour and rank fold case but keep the spelling. An unknown or empty category gets no colour
    // and rank 0, the same rank as VFR.
    const Case cases[] = {
        {"VFR", Paint("VFR", Green, true), 0},   {"MVFR", Paint("MVFR", Blue, true), 1},
        {"IFR", Paint("IFR", Red, true), 2},     {"LIFR", Paint("LIFR", Magenta, true), 3},
        {"", "", 0},                             {"XYZ", "XYZ", 0},
        {"mvfr", Paint("mvfr", Blue, true), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeatherDecode::CategoryColored(c.category), c.coloured) << c.category;
        EXPECT_EQ(WeatherDecode::CategoryRank(c.category), c.rank) << c.category;
    }
}

TEST(WindText, SpeedColours) {
    struct Case { const char* speed; ShellColor expected; };
    // Below 10 is green, 10 to 19 yellow, and 20 and up red. An empty speed is green.
    const Case cases[] = {{"0", ShellColor::Green},  {"9", ShellColor::Green},  {"10", ShellColor::Yellow},
                          {"19", ShellColor::Yellow}, {"20", ShellColor::Red},   {"45", ShellColor::Red},
                          {"", ShellColor::Green}};
    for (const auto& c : cases) EXPECT_EQ(WeatherDecode::WindSpeedColor(c.speed), c.expected) << c.speed;
}

TEST(WindText, ComposesDirectionSpeedAndGust) {
    Capture capture;
    struct Case { const char* direction; const char* speed; const char* gust; bool colour; std::string expected; };
    // A zero speed is calm whatever the direction or gust, and a gust with no speed gives empty
    // text. The colour flag paints only the speed: the gust is always painted. A direction of 0 or
    // 000 reads as variable.
    const Case cases[] = {
        {"270", "12", "", false, "270 deg at 12 kt"},
        {"VRB", "4", "", true, "Variable at " + Paint("4 kt", Green)},
        {"200", "15", "25", false, "200 deg at 15 kt with gusts to " + Paint("25 kt", Red)},
        {"200", "15", "25", true, "200 deg at " + Paint("15 kt", Yellow) + " with gusts to " + Paint("25 kt", Red)},
        {"0", "0", "", true, "Calm"},
        {"", "", "30", true, ""},
        {"240", "0", "15", true, "Calm"},
        {"vrb", "3", "", false, "Variable at 3 kt"},
        // The service writes VRB06KT as direction 0 with its speed; a north wind is 360.
        {"0", "6", "", false, "Variable at 6 kt"},
        {"000", "6", "12", false, "Variable at 6 kt with gusts to " + Paint("12 kt", Yellow)},
        {"360", "6", "", false, "360 deg at 6 kt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeatherDecode::ComposeWind(c.direction, c.speed, c.gust, c.colour), c.expected)
            << c.direction << "/" << c.speed << "/" << c.gust;
}

TEST(WindText, FiguresSentAsTextAreReadAsTheirNumbers) {
    struct Case { const char* sent; const char* speed; const char* direction; };
    // Signs, leading zeros, a trailing .0 and leading blanks are dropped. 301 is out of range for
    // a speed but not for a direction; 361, negatives and letters fail both. DirectionText keeps
    // VRB.
    const Case cases[] = {
        {"-0", "0", "0"},    {"+0", "0", "0"},     {"007", "7", "7"},     {"+5", "5", "5"},  {"12.0", "12", "12"},
        {"5.5", "5.5", "5.5"}, {"301", "", "301"}, {"361", "", ""},       {"-5", "", ""},    {"abc", "", ""},
        {"", "", ""},        {"VRB", "", "VRB"},   {" 12", "12", "12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeatherDecode::MeasuredText(c.sent, ValueRanges::WindSpeed), c.speed) << c.sent;
        EXPECT_EQ(WeatherDecode::DirectionText(c.sent), c.direction) << c.sent;
    }
    // Read so, a calm wind sent as -0 is calm.
    EXPECT_EQ(WeatherDecode::ComposeWind(WeatherDecode::DirectionText("0"),
                                         WeatherDecode::MeasuredText("-0", ValueRanges::WindSpeed), "", false),
              "Calm");
}

TEST(Visibility, MilesOfReportedTexts) {
    struct Case { const char* text; double miles; };
    // Empty text and a bare + give 99. NIL, a zero denominator, malformed fractions and M-prefixed
    // values give 0. P and a trailing + give their number.
    const Case cases[] = {
        {"10+", 10},  {"P6SM", 6}, {"1 1/2SM", 1.5}, {"1/4SM", 0.25}, {"", 99},   {"NIL", 0},
        {"1/0", 0},   {"1/2/3", 0}, {"  3  ", 3},    {"M1/4SM", 0},   {"2  1/2", 2.5}, {"/2", 0},
        {"0.25", 0.25}, {"6+", 6},  {"p6sm", 6},     {"+", 99},       {"10", 10},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Units::VisibilityMiles(c.text), c.miles) << c.text;
}

TEST(Visibility, DisplayTextInBothUnitSystems) {
    struct Case { const char* text; double miles; const char* us; const char* metric; };
    // Metric rounds metres to the hundred (0.3 sm is 483 m, shown as 500 m) and keeps a trailing +
    // (6+ sm gives 10+ km). US rounds 0.999 and 1.04 to 1 sm and 1.25 to 1.3 sm.
    const Case cases[] = {
        {"10+", 10, "10+ sm", "16+ km"}, {"2", 2, "2 sm", "3.2 km"},       {"0.3", 0.3, "0.3 sm", "500 m"},
        {"1.5", 1.5, "1.5 sm", "2.4 km"}, {"3", 3, "3 sm", "4.8 km"},       {"0.25", 0.25, "0.25 sm", "400 m"},
        {"0.5", 0.5, "0.5 sm", "800 m"}, {"10", 10, "10 sm", "16 km"},      {"6+", 6, "6+ sm", "10+ km"},
        {"1.25", 1.25, "1.3 sm", "2.0 km"}, {"0.999", 0.999, "1 sm", "1.6 km"}, {"1.04", 1.04, "1 sm", "1.7 km"},
        {"0.75", 0.75, "0.75 sm", "1.2 km"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeatherDecode::VisibilityText(c.text, c.miles, UnitSystem::Us), c.us) << c.text;
        EXPECT_EQ(WeatherDecode::VisibilityText(c.text, c.miles, UnitSystem::Metric), c.metric) << c.text;
    }
}

TEST(Visibility, FormsWithoutUnitsFollowThePreference) {
    const std::string raw = "KXYZ 101153Z 00000KT 10SM CLR 10/05 A3000 RMK VIS 1/2V2";
    const struct { bool metric; const char* visibility; const char* remark; } cases[] = {
        {false, "1.5 sm", "Visibility variable 1/2 to 2 sm"},
        {true, "2.4 km", "Visibility variable 800 m to 3.2 km"},
    };
    for (const auto& c : cases) {
        // For its lifetime, the scope sets the system that both the two-argument VisibilityText
        // and Units::Preferred follow.
        UnitsScope units(c.metric);
        std::string unrecognised;
        EXPECT_EQ(WeatherDecode::VisibilityText("1.5", 1.5), c.visibility);
        EXPECT_EQ(WeatherDecode::DecodeRemarks(raw, unrecognised, Units::Preferred()),
                  std::vector<std::string>{c.remark});
    }
}

TEST(Ceiling, LowestBrokenOrOvercastLayer) {
    struct Case { const char* clouds; int expected; };
    // The ceiling is the lowest BKN, OVC or OVX base. Keys and cover values fold case. A base may
    // be a number or numeric text and is cut to whole feet (1250.9 gives 1250). Non-object entries
    // are skipped, and 99999 means no ceiling.
    const Case cases[] = {
        {R"([{"cover":"FEW","base":1500},{"cover":"BKN","base":4000},{"cover":"OVC","base":2500}])", 2500},
        {R"([{"cover":"SCT","base":800}])", 99999},
        {R"([{"cover":"BKN"}])", 99999},
        {R"([{"cover":"bkn","base":1200}])", 1200},
        {R"([{"cover":"OVX","base":0}])", 0},
        {R"([{"cover":"BKN","base":"700"}])", 700},
        {R"([{"Cover":"ovc","BASE":"1.2E3"}])", 1200},
        {R"([{"cover":"BKN","base":"low"}])", 99999},
        {R"([{"cover":"OVC","base":1250.9}])", 1250},
        {R"([null,5,"x",{"cover":"OVC","base":900}])", 900},
        {R"([{"cover":"CLR","base":100}])", 99999},
        {R"([{"cover":null,"base":100}])", 99999},
        {"[]", 99999},
        {"null", 99999},
        {R"({"cover":"BKN","base":100})", 99999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeatherDecode::CeilingOf(nlohmann::json::parse(c.clouds)), c.expected) << c.clouds;
}

TEST(IsoTime, FixedPositionsTakenAsUtc) {
    const double may1 = TimeTools::CivilToUnix(2024, 5, 1, 12, 53, 0);
    struct Case { const char* text; double expected; };
    // Fields come from fixed positions. Seconds, fractions and any offset are ignored, so +05:00
    // still reads as UTC. Text too short to hold the minutes gives 0.
    const Case cases[] = {
        {"2024-05-01T12:53:00Z", may1},   {"2024-05-01T12:53", may1},   {"2024-05-01T12:53:59Z", may1},
        {"2024-05-01 12:53:00", may1},    {"2024-05-01T12:5", 0},       {"", 0},
        {"2024-05-01T12:53:00+05:00", may1}, {"2025-01-27T22:25:00.000Z", TimeTools::CivilToUnix(2025, 1, 27, 22, 25, 0)},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TimeTools::IsoToUnix(c.text), c.expected) << c.text;
    // Ties CivilToUnix to a fixed epoch-seconds value, so the two sides of the table cannot drift
    // together.
    EXPECT_DOUBLE_EQ(may1, 1714567980);
}

TEST(IsoTime, NoRealDateOrOneBeyondACenturyIsNoTime) {
    // With the clock fixed, impossible fields give 0 rather than carrying over, and so do dates
    // more than a century from now. One minute inside the century still reads.
    DecodeTest::NowScope now{2026, 11, 9, 15, 40};
    // Fields out of range once carried over: 2026-13-45 read as a day in February.
    const char* texts[] = {"0000-00-00T00:00:00Z", "2026-13-45T99:99:00Z", "2026-02-29T12:00:00Z",
                           "2026-11-31T12:00:00Z", "2026-11-09T24:00:00Z", "2026-11-09T12:60:00Z",
                           "2026-00-09T12:00:00Z", "2026-11-00T12:00:00Z", "2026-1X-09T12:00:00Z",
                           "-026-11-09T12:00:00Z", "1926-11-09T15:39:00Z", "2126-11-11T00:00:00Z",
                           "9999-12-31T23:59:00Z", "1e300-11-09T12:0"};
    for (const char* text : texts) EXPECT_EQ(TimeTools::IsoToUnix(text), 0) << text;
    EXPECT_EQ(TimeTools::IsoToUnix("2028-02-29T23:59:00Z"), TimeTools::CivilToUnix(2028, 2, 29, 23, 59, 0));
    EXPECT_EQ(TimeTools::IsoToUnix("1926-11-09T15:41:00Z"), TimeTools::CivilToUnix(1926, 11, 9, 15, 41, 0));
}

TEST(XmlField, TextOfAnElement) {
    const char* xml = "<METAR><raw_text>KTRI 101153Z</raw_text><wx_string/><a><b>x</b></a><c><![CDATA[cd]]></c></METAR>";
    Xml::Document document = Xml::Document::Parse(xml);
    ASSERT_TRUE(document.IsOpen());
    std::vector<std::string> values;
    // NodeValue gathers all the text below an element, nested elements and CDATA included. It
    // gives empty text for an empty element and for a null node.
    for (const _xmlNode* child : Xml::Children(document.Root())) values.push_back(WeatherDecode::NodeValue(child));
    // The whole text of an element, that of the elements inside it too.
    EXPECT_EQ(values, (std::vector<std::string>{"KTRI 101153Z", "", "x", "cd"}));
    EXPECT_EQ(WeatherDecode::NodeValue(nullptr), "");
}
