// The taf command with extreme numbers in the service's answers: a value no
// forecast can hold is missing, and a time no clock can show is no time.
#include <gtest/gtest.h>

#include <map>

#include "command/CommandParser.h"
#include "common/RunState.h"
#include "common/Strings.h"
#include "net/NetTest.h"
#include "stations/StationTestSupport.h"
#include "support/ExtremeValues.h"
#include "taf/tafCommand.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The summary runs fetch from this address, and the decoded and runway runs fetch from the one
// below.
const std::string summaryAddress = "https://aviationweather.gov/api/data/taf?format=json&ids=KATL";
const std::string xmlAddress = "https://aviationweather.gov/api/data/taf?ids=KATL&format=xml";

// KATL's newest forecast of the fixtures (IFR from 16:00Z, VFR from 02:00Z) with one member replaced.
std::string summaryWith(const std::string& member, const std::string& value) {
    // Defaults for the eight members the summary template reads; only these keys are ever looked
    // up.
    std::map<std::string, std::string> members = {
        {"issueTime", "\"2026-11-09T15:40:00.000Z\""}, {"validTimeTo", "1794333600"}, {"timeFrom", "1794240000"},
        {"timeTo", "1794276000"}, {"wdir", "320"}, {"wspd", "8"}, {"visib", "\"6+\""}, {"base", "900"}};
    members[member] = value;
    // Builds two forecast periods: the first takes the replaceable members, and the second is a
    // fixed FEW 25000 period that stays intact whatever the first holds.
    return R"([{"icaoId": "KATL", "issueTime": )" + members["issueTime"] +
           R"(, "validTimeFrom": 1794240000, "validTimeTo": )" + members["validTimeTo"] +
           R"(, "mostRecent": 1, "fcsts": [{"timeFrom": )" + members["timeFrom"] + R"(, "timeTo": )" +
           members["timeTo"] + R"(, "fcstChange": null, "wdir": )" + members["wdir"] + R"(, "wspd": )" +
           members["wspd"] + R"(, "visib": )" + members["visib"] + R"(, "clouds": [{"cover": "OVC", "base": )" +
           members["base"] + R"(}]}, {"timeFrom": 1794276000, "timeTo": 1794333600, "fcstChange": "FM",
           "wdir": 310, "wspd": 5, "visib": "6+", "clouds": [{"cover": "FEW", "base": 25000}]}]}])";
}

// KATL's forecast document of the fixtures with one element's text replaced (the first of that name).
std::string documentWith(const std::string& element, const std::string& text) {
    // The fixture file is stored under the address path, and only the first matching element's
    // text is swapped.
    return ExtremeValues::WithElementText(
        ProgramRun::ReadFile(FakeServices::TestFixtures() + "/aviationweather.gov/api/data/taf?format=xml&ids=KATL"),
        element, text);
}

class TafExtremes : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // KATL's coordinates here are what the runway test falls back on when the document's own
        // latitude is unusable.
        StationTest::Home::Add({"KATL", "ATL", "ATL", 33.63, -84.44, 309, "Atlanta", "GA", "US", true, true});
    }

    std::string run(const std::string& line) {
        ParsedCommand command = CommandParser::Parse(line);
        // Returns everything the command printed while interpreting the parsed line.
        return Printed([&] { tafCommand::InterpretTAFCommand(command); });
    }

    // Registers the body as a 200 reply, then clears cached web data and run state so each loop
    // pass reads its own body rather than an earlier answer.
    std::string answered(const std::string& address, const std::string& body, const std::string& line) {
        services.Route(address, {FakeServices::Reply(200, body)});
        WebData::ClearCache();
        RunState::ResetRunState();
        return run(line);
    }

    StationTest::Home home;
    // Fixes the clock so issue ages and "from now" periods come out the same on every run.
    DecodeTest::NowScope now{2026, 11, 9, 17, 0};
    DecodeTest::UnitsScope units{false};
};

// Every member the summary reads is tried with every extreme text, so any mix that prints a broken
// date or an absurd figure fails with its member, value and output.
TEST_F(TafExtremes, SummaryRowHoldsNoAbsurdFigure) {
    const char* members[] = {"timeFrom", "timeTo", "validTimeTo", "wspd", "wdir", "visib", "base"};
    for (const char* member : members)
        for (const std::string& value : ExtremeValues::Texts) {
            const std::string printed =
                answered(summaryAddress, summaryWith(member, ExtremeValues::AsJson(value)), "taf --summary KATL");
            // Whatever the value, the station row itself must still appear.
            EXPECT_TRUE(has(printed, "KATL")) << member << " " << value << "\n" << printed;
            // A date of a time beyond the calendar once read "02--3 08:29Z".
            EXPECT_FALSE(has(printed, "--")) << member << " " << value << "\n" << printed;
            // AbsurdLine must find no line with an implausible figure; the empty string means
            // none.
            EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << member << " " << value << "\n" << printed;
        }
}

TEST_F(TafExtremes, SummaryPeriodWithoutRealTimesIsLeftOut) {
    // Its overcast 900 ft would be IFR from now; without real times only the VFR period from 02:00Z remains.
    for (const char* value : {"1e300", "9.3e18", "-1e300", "\"nan\"", "0"}) {
        // The values cover huge, negative, not-a-number and zero start times.
        const std::string printed = answered(summaryAddress, summaryWith("timeFrom", value), "taf --summary KATL");
        EXPECT_FALSE(has(printed, "IFR")) << value << "\n" << printed;
        EXPECT_TRUE(has(printed, "VFR from 11-10 02:00Z")) << value << "\n" << printed;
    }
}

TEST_F(TafExtremes, IssueTimeNoClockShowsLeavesTheAgeEmpty) {
    struct Case {
        const char* issued;
        const char* age;
    };
    // The first two are real times, and the rest are impossible fields, a bare number, and a year
    // a thousand later; each of these must leave the age blank.
    const Case cases[] = {
        {"\"2026-11-09T15:40:00.000Z\"", "1 h 20 min"},  {"\"2026-11-09T18:12:00.000Z\"", "1 h 12 min ahead"},
        {"\"0000-00-00T00:00:00Z\"", ""},                 {"\"2026-13-45T99:99:00Z\"", ""},
        {"1e300", ""},                                    {"\"3026-11-09T15:40:00Z\"", ""},
    };
    for (const Case& c : cases) {
        const std::string printed = answered(summaryAddress, summaryWith("issueTime", c.issued), "taf --summary KATL");
        const std::vector<std::string> lines = StationTest::LinesOf(printed);
        const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("KATL", 0) == 0;
        });
        ASSERT_NE(row, lines.end()) << printed;
        // The age is the text between the four-letter station code and "IFR". Issued at 15:40Z
        // with the clock at 17:00, it reads "1 h 20 min". Issued at 18:12Z, it is 1 h 12 min
        // ahead.
        EXPECT_EQ(Strings::Trim(row->substr(4, row->find("IFR") - 4)), c.age) << c.issued << "\n" << printed;
    }
}

TEST_F(TafExtremes, DecodedForecastLeavesOutWhatNoForecastHolds) {
    // These elements are tried in the XML document read by the decoded command.
    const char* elements[] = {"wind_speed_kt", "wind_dir_degrees", "visibility_statute_mi", "elevation_m",
                              "valid_time_from", "fcst_time_from"};
    for (const char* element : elements)
        for (const std::string& value : ExtremeValues::Texts) {
            const std::string printed = answered(xmlAddress, documentWith(element, value), "taf -d KATL");
            EXPECT_TRUE(has(printed, "KATL")) << element << " " << value << "\n" << printed;
            EXPECT_FALSE(has(printed, "--")) << element << " " << value << "\n" << printed;
            // A wind whose speed was dropped must not still print with its direction and an empty
            // speed.
            EXPECT_FALSE(has(printed, " deg at  kt")) << element << " " << value << "\n" << printed;
            EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << element << " " << value << "\n" << printed;
        }
}

TEST_F(TafExtremes, PositionOffTheGlobeGivesWayToTheStationList) {
    // The values include 91, just past the pole, and non-decimal text such as hex and nan.
    for (const char* value : {"91", "1e300", "nan", "inf", "-1e300", "0x10"}) {
        const std::string printed = answered(xmlAddress, documentWith("latitude", value), "taf --runway 8L KATL");
        // The variation line still appears, computed from the station list's KATL position added
        // in SetUp.
        EXPECT_TRUE(has(printed, "the magnetic variation here, 5.6 W, is applied")) << value << "\n" << printed;
    }
}

}  // namespace
