/*
 * Tests the metar command's option reading, its request address and whole runs against fake
 * service replies. The option tests parse a line with MetarTest::Parse, call
 * IdentifyFlagsAndArguments or ReadDecodeOptions on a fresh CommandState, and check the fields set
 * and any notice printed. BuildURL is checked for how typed text is encoded into the query. The
 * MetarCommand fixture runs InterpretMETARCommand under a fixed clock and non-metric units,
 * checking the printed text and the requests made. Several cases check that a refusal stops the
 * command before any request.
 */
#include <gtest/gtest.h>

#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "metar/metarCommand.h"
#include "metar/metarCommandParts.h"
#include "metar/MetarTestSupport.h"
#include "net/NetTest.h"
#include "support/ShellTestSupport.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

// Base of every request; expected addresses append ids, format, taf and hours in that order.
const std::string metarAddress = "https://aviationweather.gov/api/data/metar";

// Printed text with wrapped lines joined again.
std::string unwrapped(const std::string& text) { return Strings::ReplaceAll(text, "\n  ", " "); }

// Captures what the action prints and joins wrapped lines, so expected notices can be written as
// one line.
std::string printedBy(const std::function<void()>& action) {
    ConsoleOut::BeginCapture(true);
    action();
    return unwrapped(ConsoleOut::EndCapture());
}

TEST(MetarOptions, HoursValueAndItsNotices) {
    struct Case {
        const char* line;
        const char* hours;
        const char* notice;
    };
    // The hours value is kept as text in plain form: 2.50 becomes 2.5 and 1e1 becomes 10. Values
    // above 96 are capped at 96 with a notice, and negative or unreadable ones fall back to 0 with
    // a notice of their own; 1,000 is read as a thousand but 1,0 as no number.
    const Case cases[] = {
        {"metar KTRI", "0", ""},
        {"metar -h 6 KTRI", "6", ""},
        {"metar -h 2.5 KTRI", "2.5", ""},
        // The number read goes to the service, in plain digits.
        {"metar -h 2.50 KTRI", "2.5", ""},
        {"metar -h +6 KTRI", "6", ""},
        {"metar -h \" 6 \" KTRI", "6", ""},
        {"metar -h -0 KTRI", "0", ""},
        // An exponent is read as it is below the limit and above it alike.
        {"metar -h 1e1 KTRI", "10", ""},
        {"metar -h 1E1 KTRI", "10", ""},
        {"metar -h 1.5e1 KTRI", "15", ""},
        {"metar -h 2.5e-1 KTRI", "0.25", ""},
        {"metar -h 1e2 KTRI", "96", "The weather service keeps 96 hours of reports; showing the last 96 hours.\n"},
        {"metar -h -1e1 KTRI", "0", "Option --hours cannot be negative; showing the latest observation only.\n"},
        {"metar -h 0x10 KTRI", "0", "Option --hours requires a number; showing the latest observation only.\n"},
        {"metar -h 1,0 KTRI", "0", "Option --hours requires a number; showing the latest observation only.\n"},
        {"metar -h 1,000 KTRI", "96", "The weather service keeps 96 hours of reports; showing the last 96 hours.\n"},
        {"metar -h 96 KTRI", "96", ""},
        {"metar -h 200 KTRI", "96", "The weather service keeps 96 hours of reports; showing the last 96 hours.\n"},
        {"metar --hours 96.5 KTRI", "96", "The weather service keeps 96 hours of reports; showing the last 96 hours.\n"},
        {"metar --hours=-3 KTRI", "0", "Option --hours cannot be negative; showing the latest observation only.\n"},
        {"metar -h abc KTRI", "0", "Option --hours requires a number; showing the latest observation only.\n"},
    };
    for (const Case& c : cases) {
        metarCommand::CommandState run;
        ParsedCommand command = MetarTest::Parse(c.line);
        // ASSERT ends the whole test if the parser itself reports errors, since the option reader
        // would then not be what is tested.
        ASSERT_TRUE(command.Errors.empty()) << c.line;
        std::string printed = printedBy([&] { metarCommand::IdentifyFlagsAndArguments(run, command); });
        EXPECT_EQ(run.numberOfHours, c.hours) << c.line;
        EXPECT_EQ(printed, c.notice) << c.line;
    }
}

TEST(MetarOptions, ViewsChosenByTheOptions) {
    struct Case {
        const char* line;
        bool decoded, xml, notaf;
    };
    // --runway alone turns on the decoded view, --notaf sets skipForecast, and -x and -d combine.
    const Case cases[] = {
        {"metar KTRI", false, false, false},       {"metar -d KTRI", true, false, false},
        {"metar --xml KTRI", false, true, false},  {"metar -x -d KTRI", true, true, false},
        {"metar --runway 27 KTRI", true, false, false}, {"metar -d --notaf KTRI", true, false, true},
    };
    for (const Case& c : cases) {
        metarCommand::CommandState run;
        ParsedCommand command = MetarTest::Parse(c.line);
        printedBy([&] {
            metarCommand::IdentifyFlagsAndArguments(run, command);
            EXPECT_TRUE(metarCommand::ReadDecodeOptions(run, command)) << c.line;
        });
        EXPECT_EQ(run.showDecoded, c.decoded) << c.line;
        EXPECT_EQ(run.showXML, c.xml) << c.line;
        EXPECT_EQ(run.skipForecast, c.notaf) << c.line;
    }
}

TEST(MetarOptions, RunwayAndLimitAreCheckedAndSet) {
    const std::string runwayRefusal =
        "--runway needs a runway number from 1 to 36, for example --runway 27 or --runway 09L. See 'man metar'.\n";
    const std::string limitRefusal =
        "--limit needs a crosswind in knots greater than zero, for example --limit 15. See 'man metar'.\n";
    const std::string underAKnot = "--limit needs a crosswind of at least 1 kt, but ";
    struct Case {
        const char* line;
        bool accepted;
        double heading;
        const char* name;
        bool all;
        double limit;
        std::string message;
    };
    // --runway without a number, or followed by a station, selects all runways and leaves the
    // heading at -1; a runway name gives ten times its number, as 8L gives 80. --limit needs
    // --runway and accepts 1 kt or more with no upper bound; values under a knot get their own
    // message, apart from zero, text and negatives.
    const Case cases[] = {
        {"metar KATL --runway 8L", true, 80, "8L", false, 0, ""},
        {"metar KATL -r 27", true, 270, "27", false, 0, ""},
        {"metar KATL --runway", true, -1, "", true, 0, ""},
        {"metar --runway KATL", true, -1, "", true, 0, ""},
        {"metar KATL --runway --limit 15", true, -1, "", true, 15, ""},
        {"metar KATL --runway 09L --limit 12.5", true, 90, "09L", false, 12.5, ""},
        {"metar KATL --runway 37", false, -1, "", false, 0, runwayRefusal},
        {"metar KATL --runway 0", false, -1, "", false, 0, runwayRefusal},
        {"metar KATL --limit 15", false, -1, "", false, 0, "--limit is used with --runway. See 'man metar'.\n"},
        {"metar KATL --runway --limit 1", true, -1, "", true, 1, ""},
        {"metar KATL --runway --limit 300.5", true, -1, "", true, 300.5, ""},
        {"metar KATL --runway --limit 1e300", true, -1, "", true, 1e300, ""},
        {"metar KATL --runway --limit 0.999", false, -1, "", true, 0, underAKnot + "0.999 was given. See 'man metar'.\n"},
        {"metar KATL --runway --limit 1e-300", false, -1, "", true, 0, underAKnot + "1e-300 was given. See 'man metar'.\n"},
        {"metar KATL --runway --limit 0", false, -1, "", true, 0, limitRefusal},
        {"metar KATL --runway --limit abc", false, -1, "", true, 0, limitRefusal},
        {"metar KATL --runway --limit=-5", false, -1, "", true, 0, limitRefusal},
    };
    for (const Case& c : cases) {
        metarCommand::CommandState run;
        ParsedCommand command = MetarTest::Parse(c.line);
        ASSERT_TRUE(command.Errors.empty()) << c.line;
        bool accepted = false;
        std::string printed = printedBy([&] { accepted = metarCommand::ReadDecodeOptions(run, command); });
        EXPECT_EQ(accepted, c.accepted) << c.line;
        EXPECT_EQ(printed, c.message) << c.line;
        EXPECT_EQ(run.METARRunwayHeading, c.heading) << c.line;
        EXPECT_EQ(run.METARRunwayText, c.name) << c.line;
        EXPECT_EQ(run.METARAllRunways, c.all) << c.line;
        EXPECT_EQ(run.METARLimit, c.limit) << c.line;
        // Only an accepted line is required to have turned on the decoded view.
        if (c.accepted) {
            EXPECT_TRUE(run.showDecoded) << c.line;
        }
    }
}

TEST(MetarOptions, RequestAddressKeepsTypedTextInsideItsValues) {
    struct Case {
        const char* ids;
        const char* hours;
        const char* query;
    };
    // ids and hours are inserted as typed, with &, = and blanks percent-encoded but commas kept;
    // hours is not reformatted here, so 1e1 and a leading blank go through unchanged.
    const Case cases[] = {
        {"KTRI", "0", "ids=KTRI&format=xml&taf=true&hours=0"},
        {"KTRI,KATL,KTRI", "6", "ids=KTRI,KATL,KTRI&format=xml&taf=true&hours=6"},
        {"KTRI", "2.5", "ids=KTRI&format=xml&taf=true&hours=2.5"},
        {"KTRI&HOURS=96", "0", "ids=KTRI%26HOURS%3D96&format=xml&taf=true&hours=0"},
        {"K TRI,KATL", "0", "ids=K%20TRI,KATL&format=xml&taf=true&hours=0"},
        {"KTRI", " 6", "ids=KTRI&format=xml&taf=true&hours=%206"},
        {"KTRI", "1e1", "ids=KTRI&format=xml&taf=true&hours=1e1"},
    };
    for (const Case& c : cases) {
        metarCommand::CommandState run;
        run.numberOfHours = c.hours;
        metarCommand::BuildURL(run, c.ids);
        EXPECT_EQ(run.theURL, metarAddress + "?" + c.query) << c.ids << " / " << c.hours;
    }
}

class MetarCommand : public NetTest {
protected:
    // What the command printed, wrapped lines as printed.
    std::string run(const std::string& line) {
        // Runs one full command line and returns the captured output with its wrapped lines still
        // indented.
        ParsedCommand command = MetarTest::Parse(line);
        ConsoleOut::BeginCapture(true);
        metarCommand::InterpretMETARCommand(command);
        return ConsoleOut::EndCapture();
    }

    // With the clock fixed, a report stamped 091453Z on the same day shows as observed 47 min ago.
    DecodeTest::NowScope now{2026, 11, 9, 15, 40};
    DecodeTest::UnitsScope units{false};
};

TEST_F(MetarCommand, RefusalsStopBeforeAnyRequest) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"metar", "Specify one or more stations, for example: metar KTRI. See 'man metar'.\n"},
        {"metar ,", "Specify one or more stations, for example: metar KTRI. See 'man metar'.\n"},
        {"metar KTRI --near KATL", "Give stations, or --route, or --near, not a mixture. See 'man metar'.\n"},
        {"metar KTRI --route home", "Give stations, or --route, or --near, not a mixture. See 'man metar'.\n"},
        {"metar KTRI --runway 40", "--runway needs a runway number from 1 to 36, for example --runway 27 or --runway "
                                   "09L. See 'man metar'.\n"},
        {"metar --summary KTRI --limit 10", "--limit is used with --runway. See 'man metar'.\n"},
    };
    for (const Case& c : cases) {
        // The request log is cleared before each case, so an empty log proves the refusal came
        // before the service was asked.
        services.ClearRequests();
        EXPECT_EQ(unwrapped(run(c.line)), c.message) << c.line;
        EXPECT_TRUE(services.Requests().empty()) << c.line;
    }
}

TEST_F(MetarCommand, StationWithoutReportIsNamedAfterTheReportsThatCame) {
    // KXYZ is absent from the answer; its line after KTRI's report says the service answered
    // normally, telling silence apart from a failure.
    std::string printed = run("metar KTRI KXYZ");
    EXPECT_EQ(printed,
              "KTRI 091453Z 00000KT 10SM CLR 11/04 A3020 RMK AO2 SLP221 T01110039 51014\n"
              "  Observed 47 min ago.\n"
              "No recent METAR has been reported by KXYZ. The weather service answered normally; the station has\n"
              "  not reported lately.\n");
    // Exactly one request carried both ids, comma-joined in the order typed.
    EXPECT_EQ(services.CountOf(metarAddress + "?ids=KTRI,KXYZ&format=xml&taf=true&hours=0"), 1);
}

TEST_F(MetarCommand, HoursAboveTheLimitAskForNinetySixAndSaySo) {
    // The capped value is announced before the report and is also what is sent, as hours=96.
    std::string printed = run("metar -h 200 KTRI");
    EXPECT_TRUE(Strings::StartsWithNoCase(
        printed, "The weather service keeps 96 hours of reports; showing the last 96 hours.\nKTRI 091453Z"))
        << printed;
    EXPECT_EQ(services.CountOf(metarAddress + "?ids=KTRI&format=xml&taf=true&hours=96"), 1);
}

TEST_F(MetarCommand, HoursGoToTheServiceAsTheNumberRead) {
    // The blanks, plus sign, leading zero and trailing .0 are all dropped before the value is sent
    // as hours=6.
    run("metar -h \" +06.0\" KTRI");
    EXPECT_EQ(services.CountOf(metarAddress + "?ids=KTRI&format=xml&taf=true&hours=6"), 1);
}

TEST_F(MetarCommand, FailedServiceGivesTheTwoFailureLinesOnly) {
    services.Route(metarAddress + "?ids=KBAD&format=xml&taf=true&hours=0",
                   {FakeServices::Reply(500, "Internal Server Error")});
    // No report lines appear, only the error and the note that nothing was learned.
    EXPECT_EQ(run("metar KBAD"),
              "The weather service returned an error (HTTP 500): Internal Server Error.\n"
              "No information was obtained, so this says nothing about actual conditions.\n");
}

TEST_F(MetarCommand, EmptyAnswerNamesEveryStationAskedFor) {
    services.Route(metarAddress + "?ids=KAAA,KBBB&format=xml&taf=true&hours=0", {FakeServices::Reply(200, " \n ")});
    // Lower-case ids are upper-cased in both the request and the message, and a body of only
    // blanks and newlines counts as empty.
    EXPECT_EQ(unwrapped(run("metar kaaa,kbbb")),
              "No recent METAR has been reported by KAAA, KBBB. The weather service answered normally; the station "
              "has not reported lately.\n");
    // An empty answer is not kept as the answer of the command.
    metarCommand::CommandState earlier;
    earlier.METAR_XML = "earlier answer";
    // Retrieve_METAR_XML is called directly on a state that already holds text, and the blank
    // reply must leave that text in place.
    printedBy([&] { metarCommand::Retrieve_METAR_XML(earlier, "KAAA,KBBB"); });
    EXPECT_EQ(earlier.METAR_XML, "earlier answer");
}

// Duplicates are not removed: the request names KTRI twice, and the single record in the answer is
// printed once for each time it was typed.
TEST_F(MetarCommand, StationTypedTwiceIsAskedForAndShownTwice) {
    services.Route(metarAddress + "?ids=KTRI,KTRI&format=xml&taf=true&hours=0",
                   {FakeServices::Reply(200, MetarTest::Answer({"<raw_text>KTRI 091453Z 00000KT 10SM CLR 11/04 A3020"
                                                                "</raw_text><station_id>KTRI</station_id>"}))});
    EXPECT_EQ(run("metar KTRI KTRI"),
              "KTRI 091453Z 00000KT 10SM CLR 11/04 A3020\n  Observed 47 min ago.\n"
              "KTRI 091453Z 00000KT 10SM CLR 11/04 A3020\n  Observed 47 min ago.\n");
}

TEST_F(MetarCommand, StationsNotInTheListAreRefusedAndTheOthersShown) {
    ShellTest::DataHome home;
    // A fresh data home and database hold a station list containing only KTRI, so KXYZ is refused
    // by that list.
    ASSERT_TRUE(ShellTest::OpenDatabase());
    AppDatabase::Connection().Exec(
        "INSERT INTO Stations(station_id, latitude, longitude, site, METAR, TAF) VALUES('KTRI', 36.48, -82.41, "
        "'Bristol/Tri-Cities Arpt', 1, 1)");
    std::string printed = run("metar KXYZ KTRI");
    EXPECT_TRUE(Strings::StartsWithNoCase(
        printed, "Station 'KXYZ' not found in the station list. Check the identifier.\nKTRI 091453Z"))
        << printed;
    // Only KTRI is sent, after KXYZ's refusal is printed.
    EXPECT_EQ(services.CountOf(metarAddress + "?ids=KTRI&format=xml&taf=true&hours=0"), 1);
    // The refused station is not among those asked for: no line says it sent no report.
    EXPECT_EQ(printed.find("No recent METAR"), std::string::npos) << printed;

    services.ClearRequests();
    // When every station is refused, the command makes no request at all.
    EXPECT_EQ(run("metar KXYZ"), "Station 'KXYZ' not found in the station list. Check the identifier.\n");
    EXPECT_TRUE(services.Requests().empty());
}

}  // namespace
