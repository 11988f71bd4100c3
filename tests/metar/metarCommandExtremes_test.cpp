// The metar command with extreme numbers in the service's answer and on the
// command line: a value no instrument can give is missing, never shown and
// never used; a typed figure that cannot be meant is refused.
#include <gtest/gtest.h>

#include "common/Strings.h"
#include "metar/MetarTestSupport.h"
#include "metar/metarCommand.h"
#include "metar/metarCommandParts.h"
#include "net/NetTest.h"
#include "stations/StationTestSupport.h"
#include "support/ExtremeValues.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

// True when part occurs anywhere in text; callers put a newline in front of part when only the
// start of a line may match.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The request the KATL cases send; decodedWith routes each altered reply under it, so every case
// is answered from this one route.
const std::string katlAddress = "https://aviationweather.gov/api/data/metar?ids=KATL&format=xml&taf=true&hours=0";

// KATL's report of the fixtures with one element's text replaced.
std::string katlWith(const std::string& element, const std::string& text) {
    // The fixture is read afresh on every call, so each case alters one element of the unchanged
    // report and never a copy altered by an earlier case.
    return ExtremeValues::WithElementText(
        ProgramRun::ReadFile(FakeServices::TestFixtures() +
                             "/aviationweather.gov/api/data/metar?format=xml&hours=0&ids=KATL&taf=true"),
        element, text);
}

// Each test runs against KATL in the home station list, with a clock fixed at 15:40Z and US units;
// together these make the printed lines below predictable.
class MetarExtremes : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // These coordinates are the station list's position. When the report's own position cannot
        // be used, the magnetic variation is reckoned from them.
        StationTest::Home::Add({"KATL", "ATL", "ATL", 33.63, -84.44, 309, "Atlanta", "GA", "US", true, true});
    }

    std::string run(const std::string& line) {
        // Each run is a command line of its own, which says its own failures.
        WebData::ResetConnectionState();
        ParsedCommand command = MetarTest::Parse(line);
        // Everything the command prints, its messages included, is captured and returned as one
        // string.
        return Printed([&] { metarCommand::InterpretMETARCommand(command); });
    }

    std::string decodedWith(const std::string& element, const std::string& text) {
        // Clearing the cache after routing makes the command fetch the new reply, not a report
        // kept from an earlier case at the same address.
        services.Route(katlAddress, {FakeServices::Reply(200, katlWith(element, text))});
        WebData::ClearCache();
        // --notaf leaves out the forecast request, and --runway 8L gives the decoded view a runway
        // to reckon a crosswind for.
        return run("metar -d --notaf --runway 8L KATL");
    }

    StationTest::Home home;
    DecodeTest::NowScope now{2026, 11, 9, 15, 40};
    // false selects US units, so temperatures print in both C and F.
    DecodeTest::UnitsScope units{false};
};

// A line stays only when its value is one of the few listed. altim_in_hg is listed twice because
// the Altitude line needs a usable altimeter as well as a usable elevation, so an extreme
// altimeter removes both lines.
TEST_F(MetarExtremes, ValuesNoInstrumentGivesAreLeftOut) {
    struct Case {
        const char* element;
        const char* line;  // the start of the line the value makes
        std::vector<std::string> shown;  // the values that still make it
    };
    const Case cases[] = {
        {"temp_c", "  Temp:", {"0", "-0"}},
        {"dewpoint_c", "  Dewpoint:", {"0", "-0"}},
        {"visibility_statute_mi", "  Vis:", {"0", "-0"}},
        {"altim_in_hg", "  Altimeter:", {}},
        {"altim_in_hg", "  Altitude:", {}},
        {"wind_speed_kt", "  Winds:", {"0", "-0"}},
        {"wind_speed_kt", "  Crosswind:", {"0", "-0"}},
        {"sea_level_pressure_mb", "  Pressure:", {}},
        {"elevation_m", "  Altitude:", {"0", "-0"}},
    };
    for (const Case& c : cases)
        for (const std::string& value : ExtremeValues::Texts) {
            const std::string printed = decodedWith(c.element, value);
            const bool shown = std::find(c.shown.begin(), c.shown.end(), value) != c.shown.end();
            // The leading newline makes the test match only the start of a line, so a label that
            // appears inside another line does not count.
            EXPECT_EQ(has(printed, "\n" + std::string(c.line)), shown)
                << c.element << " " << value << "\n" << printed;
            // Whatever else is printed, AbsurdLine must find no line to return.
            EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << c.element << " " << value;
        }
}

TEST_F(MetarExtremes, MissingValuesMakeNoCategoryNorFogWarning) {
    // A visibility of -5 once made LIFR, and "nan" temperatures read as 0 C made fog likely.
    for (const char* value : {"-5", "nan", "1e300"}) {
        // With the visibility unusable, the category line still reads VFR; no category is reckoned
        // from the bad number.
        std::string printed = decodedWith("visibility_statute_mi", value);
        EXPECT_TRUE(has(printed, "  Category:  VFR")) << value << "\n" << printed;
        // The temperature gets the extreme value and the dewpoint is forced to nan by a literal
        // replace. That replace only works while the fixture holds exactly <dewpoint_c>2.8;
        // otherwise the dewpoint is left as sent.
        services.Route(katlAddress, {FakeServices::Reply(200, Strings::ReplaceAll(katlWith("temp_c", value),
                                                                                   "<dewpoint_c>2.8", "<dewpoint_c>nan"))});
        WebData::ClearCache();
        printed = run("metar -d --notaf KATL");
        EXPECT_FALSE(has(printed, "fog")) << value << "\n" << printed;
        // A missing temperature taken as zero would print as 0.0 C.
        EXPECT_FALSE(has(printed, "0.0 C")) << value << "\n" << printed;
    }
}

TEST_F(MetarExtremes, PositionOffTheGlobeGivesWayToTheStationList) {
    // 33.63 N 84.44 W has a variation of 5.6 W; at the clamped pole it was 108.8 E.
    for (const char* value : {"91", "-91", "1e300", "nan", "inf", "3e15", "1e-300", "0x10"}) {
        // Every text here must give way to the station list's latitude, and the 5.6 W variation in
        // the runway line is what proves it did.
        const std::string printed = decodedWith("latitude", value);
        EXPECT_TRUE(has(printed, "(runway 8L; magnetic variation 5.6 W applied)"))
            << value << "\n" << printed;
        EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << value;
    }
    // -184.44 lies past -180; the station list's -84.44 gives the same 5.6 W.
    const std::string printed = decodedWith("longitude", "-184.44");
    EXPECT_TRUE(has(printed, "magnetic variation 5.6 W applied")) << printed;
}

TEST_F(MetarExtremes, ObservationTimeThatIsNoRealDateIsNotGiven) {
    // Impossible months, days and clock times, years two centuries either side of the clock, bare
    // numbers, and an empty text.
    const char* times[] = {"0000-00-00T00:00:00Z", "2026-13-45T99:99:00Z", "2026-02-30T12:00:00Z", "1e300",
                           "nan",                  "1826-11-09T14:52:00Z", "2226-11-09T14:52:00Z", ""};
    for (const char* time : times) {
        const std::string printed = decodedWith("observation_time", time);
        EXPECT_TRUE(has(printed, "  Observed:  time not given\n")) << time << "\n" << printed;
        // A time read as zero seconds would print in this format as 01-01 00:00Z; its absence
        // shows the bad text was not turned into zero.
        EXPECT_FALSE(has(printed, "01-01 00:00Z")) << time;
        EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << time;
    }
}

TEST_F(MetarExtremes, ObservationAheadOfTheClockSaysSo) {
    struct Case {
        const char* time;
        const char* observed;
    };
    // The clock reads 15:40Z and local time is five hours behind. 16:52 is 72 minutes ahead,
    // printed as 1 h 12 min; 15:51 is 11 minutes ahead; 15:50, at 10 minutes ahead, keeps the ago
    // wording; 14:52 is 48 minutes ago.
    const Case cases[] = {
        {"2026-11-09T16:52:00Z",
         "  Observed:  11-09 16:52Z, 1 h 12 min ahead of the computer's clock  (local 11:52 EST)\n"},
        {"2026-11-09T15:51:00Z",
         "  Observed:  11-09 15:51Z, 11 min ahead of the computer's clock  (local 10:51 EST)\n"},
        {"2026-11-09T15:50:00Z", "  Observed:  11-09 15:50Z, 10 min ago  (local 10:50 EST)\n"},
        {"2026-11-09T14:52:00Z", "  Observed:  11-09 14:52Z, 48 min ago  (local 09:52 EST)\n"},
    };
    for (const Case& c : cases) {
        const std::string printed = decodedWith("observation_time", c.time);
        EXPECT_TRUE(has(printed, c.observed)) << c.time << "\n" << printed;
    }
}

TEST_F(MetarExtremes, TypedFiguresThatCannotBeMeant) {
    // Only the lower bound is checked: a limit beyond any wind is never reached.
    for (const std::string& value : ExtremeValues::Texts) {
        if (value == "1e300" || value == "3e15") continue;
        // Requests are cleared for each value, so the emptiness check below covers only this run.
        services.ClearRequests();
        const std::string printed = run("metar --runway 8L --limit " + value + " KATL");
        // Either wording is accepted; the second repeats the text exactly as it was typed.
        EXPECT_TRUE(Strings::StartsWithNoCase(printed, "--limit needs a crosswind in knots greater than zero") ||
                    Strings::StartsWithNoCase(printed, "--limit needs a crosswind of at least 1 kt, but " + value +
                                                           " was given."))
            << value << "\n" << printed;
        // A refused limit must stop the command before anything is fetched.
        EXPECT_TRUE(services.Requests().empty()) << value;
        EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << value;
    }
}

TEST_F(MetarExtremes, ExtremeHoursGoToTheServiceInPlainDigits) {
    struct Case {
        std::string typed;
        std::string sent;
    };
    // 1e-300 written out needs 299 zeros after the point before the 1. Huge values become 96.
    // Negatives, nan, inf, hex, a comma and zero all become 0. Leading zeros are dropped, and many
    // decimals are kept as typed.
    const Case cases[] = {{"1e-300", "0." + std::string(299, '0') + "1"},
                          {"-0", "0"},    {"0", "0"},       {"2.5", "2.5"},  {"2.4", "2.4"},
                          {"1,0", "0"},   {"3e15", "96"},   {"1e300", "96"}, {"-1e300", "0"},
                          {"nan", "0"},   {"inf", "0"},     {"0x10", "0"},   {"1.0000000000001", "1.0000000000001"},
                          {std::string(300, '0') + "6", "6"}};
    for (const Case& c : cases) {
        ParsedCommand command = MetarTest::Parse("metar -h " + c.typed + " KATL");
        metarCommand::CommandState state;
        // Only the flag parsing runs, so numberOfHours is checked without any request being made.
        const std::string printed = Printed([&] { metarCommand::IdentifyFlagsAndArguments(state, command); });
        EXPECT_EQ(state.numberOfHours, c.sent) << c.typed;
        EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << c.typed;
    }
}

TEST_F(MetarExtremes, SummaryLeavesOutWhatNoInstrumentGives) {
    const std::string address = "https://aviationweather.gov/api/data/metar?format=json&ids=KATL";
    const char* members[] = {"temp", "altim", "wspd", "visib", "obsTime", "wdir"};
    for (const char* member : members)
        for (const std::string& value : ExtremeValues::Texts) {
            // AsJson gives the value in JSON form. The member is appended after the defaults, so
            // the object names it twice, with the default first.
            const std::string sent = ExtremeValues::AsJson(value);
            services.Route(address, {FakeServices::Reply(200, "[{\"icaoId\":\"KATL\",\"fltCat\":\"VFR\","
                                                              "\"obsTime\":1794239520,\"temp\":14.4,\"dewp\":2.8,"
                                                              "\"wdir\":310,\"wspd\":6,\"visib\":\"10+\",\"altim\":1021.6,"
                                                              "\"" + std::string(member) + "\":" + sent + "}]")});
            WebData::ClearCache();
            const std::string printed = run("metar --summary KATL");
            // A time no clock gives leaves the answer without a report, which is said.
            const bool noReport = std::string(member) == "obsTime" && ExtremeValues::IsAbsurd(value);
            // Otherwise the station identifier must appear, showing that the summary was printed.
            EXPECT_TRUE(has(printed, noReport ? "could not be read" : "KATL"))
                << member << " " << value << "\n" << printed;
            EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << member << " " << value << "\n" << printed;
        }
}

}  // namespace
