/*
 * Tests the facility lookups behind info, airport, station and wx. It covers the word and code
 * tables, topic selection, which service requests each identifier shape causes, and the messages,
 * tables and reports printed. The InfoLookup and AirportReport fixtures build on InfoTest::Frame:
 * Answer gives a canned service reply for a path, and Run executes one command line and returns
 * what it printed. Web answers are cached, so a test that changes an answer for a path it has
 * already fetched calls WebData::ClearCache first. services.ClearRequests empties the request log
 * so that each case counts only its own requests.
 */
#include "airports/infoCommandParts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "airports/InfoTestSupport.h"
#include "command/CommandParser.h"
#include "console/ConsoleOut.h"
#include "support/ProgramRun.h"
#include "support/UnreadablePages.h"

namespace {

using InfoTest::api;

// The elevation 463 appears in the brief table as 1,519 ft (463 × 3.28084 ≈ 1,519). The tower "T"
// and the three runway ids become the detail "tower, 3 runways". The trailing blank in the name is
// kept in --json output.
const std::string ktriAirport =
    R"([{"icaoId":"KTRI","iataId":"TRI","faaId":"TRI","name":"TRI-CITIES ","type":"ARP","lat":36.4752,)"
    R"("lon":-82.4074,"elev":463,"tower":"T","runways":[{"id":"05/23"},{"id":"09/27"},{"id":"H1"}]}])";
// The siteType list prints as the detail "METAR, TAF", and the elevation 456 as 1,496 ft.
const std::string ktriStation =
    R"([{"id":"KTRI","icaoId":"KTRI","site":"Bristol/Tri-Cities Arpt","lat":36.4797,"lon":-82.3989,)"
    R"("elev":456,"siteType":["METAR","TAF"]}])";
// The frequency 114.6 prints as "114.6" in the brief row and as "114.60 MHz" in a full report, and
// the elevation 1317 as 4,321 ft.
const std::string hmvNavaid =
    R"([{"id":"HMV","type":"VORTAC","name":"Holston Mountain","lat":36.4371,"lon":-82.1296,"elev":1317,"freq":114.6}])";
// The leading null is not a record and is passed over, so ACABE is still found from the second
// element.
const std::string acabeFix = R"([null, {"id":"ACABE","type":"I","lat":36.2937,"lon":-82.3241}])";

// Shared fixture for lookups whose incidental requests for KHMV and XYZW must be answered with
// empty lists.
class InfoLookup : public InfoTest::Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        // Three letters are also asked for as a K airport and weather station.
        for (const char* id : {"KHMV", "XYZW"}) {
            // An empty list means not found, so HMV resolves only as a navaid and XYZW as nothing
            // at all.
            Answer(std::string("airport?format=json&ids=") + id, "[]");
            Answer(std::string("stationinfo?format=json&ids=") + id, "[]");
        }
    }
};

}  // namespace

// An empty or unknown kind falls back to the generic wording, which names all four kinds and uses
// KTRI as its example.
TEST(InfoWords, KindsOfFacility) {
    struct Case { const char* kind; const char* name; const char* plural; const char* example; };
    const Case cases[] = {
        {"airport", "an airport", "airports", "KTRI"},
        {"station", "a weather station", "weather stations", "KTRI"},
        {"navaid", "a navaid", "navaids", "HMV"},
        {"fix", "a fix", "fixes", "ACABE"},
        {"", "an airport, weather station, navaid or fix", "facilities", "KTRI"},
        {"other", "an airport, weather station, navaid or fix", "facilities", "KTRI"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(infoCommand::KindName(c.kind), c.name) << c.kind;
        EXPECT_EQ(infoCommand::KindPlural(c.kind), c.plural) << c.kind;
        EXPECT_EQ(infoCommand::KindExample(c.kind), c.example) << c.kind;
    }
}

// Accepted identifiers here are one to five upper-case letters or digits. The rejected cases are
// empty, six characters long, lower-case, containing a hyphen or a blank, or starting with a
// non-ASCII letter.
TEST(InfoWords, PlausibleIdentifiers) {
    struct Case { const char* text; bool plausible; };
    const Case cases[] = {{"KTRI", true}, {"A", true},      {"ACABE", true}, {"0A9", true}, {"", false},
                          {"KTRIX1", false}, {"ktri", false}, {"K-TR", false}, {"K TR", false},
                          {"\xC3\x85SE", false}};
    for (const auto& c : cases) EXPECT_EQ(infoCommand::PlausibleIdentifier(c.text), c.plausible) << c.text;
}

// Each table matches codes regardless of case ("hel", "r", "c"). A code it does not know is
// returned unchanged, except that OwnerName prefixes it with "Code ". An empty code gives empty
// text from all three.
TEST(InfoWords, CodeTables) {
    struct Case { const char* code; const char* kind; const char* owner; const char* surface; };
    const Case cases[] = {
        {"ARP", "Airport", "Code ARP", "ARP"}, {"hel", "Heliport", "Code hel", "hel"},
        {"P", "P", "Public", "P"},             {"r", "r", "Private", "r"},
        {"A", "A", "Code A", "Asphalt"},       {"c", "c", "Code c", "Concrete"},
        {"H", "H", "Code H", "H"},             {"", "", "", ""},
        {"SPB", "Seaplane base", "Code SPB", "SPB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(infoCommand::AirportKind(c.code), c.kind) << c.code;
        EXPECT_EQ(infoCommand::OwnerName(c.code), c.owner) << c.code;
        EXPECT_EQ(infoCommand::SurfaceName(c.code), c.surface) << c.code;
    }
}

// NDB types, in any case, print in kHz with thousands separators and only the decimals needed
// (1710 → "1,710 kHz", 272.5 → "272.5 kHz"). Other types print in MHz with two decimals. A
// frequency of zero or below prints nothing.
TEST(InfoWords, NavaidFrequencies) {
    struct Case { const char* type; double frequency; const char* text; };
    const Case cases[] = {{"NDB", 365, "365 kHz"},       {"ndb", 350, "350 kHz"},      {"NDB/DME", 272.5, "272.5 kHz"},
                          {"NDB", 1710, "1,710 kHz"},    {"VORTAC", 114.6, "114.60 MHz"}, {"VOR/DME", 113.25, "113.25 MHz"},
                          {"VOR", 0, ""},                {"VOR", -1, ""}};
    for (const auto& c : cases) EXPECT_EQ(infoCommand::NavaidFrequency(c.type, c.frequency), c.text) << c.type;
}

// --charts alone selects no particular code, --all gives "*" whatever else is asked, and the codes
// come in a fixed order rather than the order of the options.
TEST(InfoWords, ChartSelections) {
    struct Case { const char* line; const char* codes; };
    const Case cases[] = {{"info KTRI --charts", ""},
                          {"info KTRI --plates", "IAP"},
                          {"info KTRI --minimums --departures", "DP ODP MIN"},
                          {"info KTRI --arrivals --plates", "IAP STAR"},
                          {"info KTRI --all --plates", "*"}};
    for (const auto& c : cases) EXPECT_EQ(infoCommand::ChartCodes(CommandParser::Parse(c.line)), c.codes) << c.line;
    EXPECT_EQ(infoCommand::ChartKind("odp"), "Obstacle departure");
    EXPECT_EQ(infoCommand::ChartKind("XYZ"), "XYZ");
    // PrintedCode trims blanks and upper-cases the code. It drops the K only from a four-letter
    // code made entirely of letters, so KTRIX, K12 and PANC stay as given.
    EXPECT_EQ(infoCommand::PrintedCode(" ktri "), "TRI");
    EXPECT_EQ(infoCommand::PrintedCode("KTRIX"), "KTRIX");
    EXPECT_EQ(infoCommand::PrintedCode("K12"), "K12");
    EXPECT_EQ(infoCommand::PrintedCode("PANC"), "PANC");
}

// Without topic options every topic is wanted and topicApplied stays false. With one, Wants is
// true only for topics that were asked for, and a true answer sets topicApplied.
TEST(InfoTopics, WantsAndHasTopic) {
    infoCommand::CommandState plain;
    infoCommand::SetTopics(plain, CommandParser::Parse("info KTRI"));
    EXPECT_TRUE(infoCommand::Wants(plain, "freq"));
    EXPECT_FALSE(infoCommand::HasTopic(plain, "nearest"));
    EXPECT_FALSE(plain.topicApplied);

    infoCommand::CommandState run;
    infoCommand::SetTopics(run, CommandParser::Parse("info KTRI --freq --from KATL"));
    // Asking about a topic the line did not name leaves topicApplied unset.
    EXPECT_FALSE(infoCommand::Wants(run, "runways"));
    EXPECT_FALSE(run.topicApplied);
    EXPECT_TRUE(infoCommand::Wants(run, "freq"));
    EXPECT_TRUE(run.topicApplied);
    EXPECT_TRUE(infoCommand::HasTopic(run, "from"));
    // --from is a topic that also keeps its value in fromPoint.
    EXPECT_EQ(run.fromPoint, "KATL");
}

// The identifier's shape alone picks the services, whatever the command word. Four letters
// starting with K ask airport and station. Three letters also ask as a K code plus navaid. Two
// letters ask navaid only, five ask fix only, and one letter asks nothing.
TEST_F(InfoLookup, RequestsDependOnTheIdentifierOnly) {
    Answer("airport?format=json&ids=KTRI", "[]");
    Answer("stationinfo?format=json&ids=KTRI", "[]");
    Answer("navaid?format=json&ids=TRI", "[]");
    Answer("navaid?format=json&ids=AB", "[]");
    Answer("fix?format=json&ids=ACABE", "[]");
    struct Case { const char* line; std::vector<std::string> asked; };
    const Case cases[] = {
        {"info KTRI", {"airport?format=json&ids=KTRI", "stationinfo?format=json&ids=KTRI"}},
        {"airport TRI",
         {"airport?format=json&ids=KTRI", "stationinfo?format=json&ids=KTRI", "navaid?format=json&ids=TRI"}},
        {"info AB", {"navaid?format=json&ids=AB"}},
        {"info ACABE", {"fix?format=json&ids=ACABE"}},
        {"info A", {}},
    };
    for (const auto& c : cases) {
        services.ClearRequests();
        WebData::ClearCache();
        Run(c.line);
        std::vector<std::string> asked;
        for (const auto& request : services.Requests()) asked.push_back(request.Target);
        // The total is checked as well, so an extra request beyond the expected ones fails the
        // case.
        ASSERT_EQ(asked.size(), c.asked.size()) << c.line;
        for (const std::string& path : c.asked)
            EXPECT_EQ(services.CountOf(api + path), 1) << c.line << ": " << path;
    }
}

TEST_F(InfoLookup, MessagesAboutEntries) {
    Answer("airport?format=json&ids=KXYZ", "[]");
    Answer("stationinfo?format=json&ids=KXYZ", "[]");
    struct Case { const char* line; const char* printed; };
    const Case cases[] = {
        // Long warnings wrap at the console width of 100.
        {"info", "Specify one or more airports, navaids, fixes, stations or a lat,lon, for example: info KTRI. "
                 "See\n  'man info'.\n"},
        {"airport", "Specify one or more airports, for example: airport KTRI. See 'man airport'.\n"},
        {"wx KXYZ", "'KXYZ' was not found as a weather station.\n  'info KXYZ' looks it up as any kind of facility.\n\n"},
        {"info KXYZ", "'KXYZ' was not found as an airport, weather station, navaid or fix.\n\n"},
        {"info TOOLONG", "'TOOLONG' is not an airport, navaid, fix or station identifier.\n\n"},
        {"airport 36.48,-82.40", "'36.48,-82.40' is a position, not an airport. Use 'info' to look up a position.\n\n"},
        {"info 91 -82.40", "'91,-82.40' is not a valid position. Use lat,lon, for example 36.48,-82.40.\n\n"},
        {"airport KTRI --runway 45",
         "--runway needs a runway number from 1 to 36, for example --runway 27 or --runway 09L. See 'man\n  "
         "airport'.\n"},
        {"wx KTRI --near TRI", "Use --near by itself, without identifiers. See 'man wx'.\n"},
    };
    for (const auto& c : cases) {
        services.ClearRequests();
        EXPECT_EQ(Run(c.line), c.printed) << c.line;
    }
}

// The station request fails with HTTP 500 although the airport answered. All of KTRI is then
// dropped, while ACABE on the same line is still reported.
TEST_F(InfoLookup, AFailedRequestEndsTheEntryOnly) {
    Answer("airport?format=json&ids=KTRI", ktriAirport);
    Answer("stationinfo?format=json&ids=KTRI", "busy", 500);
    Answer("fix?format=json&ids=ACABE", acabeFix);
    const std::string printed = Run("info KTRI ACABE --brief");
    EXPECT_NE(printed.find("No information was obtained, so this says nothing about actual conditions.\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("KTRI  "), std::string::npos) << "nothing of KTRI is reported: " << printed;
    EXPECT_NE(printed.find("fix   ACABE"), std::string::npos) << printed;
}

TEST_F(InfoLookup, TheLatestMetarHasTheCategoryEveryViewShows) {
    // The service's category; else the one visibility and sky make; none for
    // half a report; an answer that cannot be read is a failure, not "no METAR".
    const std::string at = R"("icaoId":"KTRI","obsTime":1794238000,"rawOb":"KTRI 091453Z 10SM")";
    const std::string unreadable = "The weather service sent an answer that could not be read.\n"
                                   "No information was obtained, so this says nothing about actual conditions.\n";
    struct Case { std::string answer; std::string expected; };
    // With visibility 10+ and an empty cloud list the category comes out VFR. Two miles under an
    // overcast at 800 ft gives IFR. Visibility alone, or clouds alone, leaves the category
    // unknown.
    const Case cases[] = {
        {"[{" + at + R"(,"fltCat":"IFR","visib":"10+","cover":"CLR"}])", "  Latest METAR: IFR, observed 12 min ago\n"},
        {"[{" + at + R"(,"visib":"10+","cover":"CLR","clouds":[]}])", "  Latest METAR: VFR, observed 12 min ago\n"},
        {"[{" + at + R"(,"visib":"2","clouds":[{"cover":"OVC","base":800}]}])",
         "  Latest METAR: IFR, observed 12 min ago\n"},
        {"[{" + at + R"(,"visib":"10+"}])", "  Latest METAR: flight category unknown, observed 12 min ago\n"},
        {"[{" + at + R"(,"clouds":[{"cover":"BKN","base":6000}]}])",
         "  Latest METAR: flight category unknown, observed 12 min ago\n"},
        {"<html>busy</html>", unreadable},
        // A value that is no report is passed over; a list of nothing else cannot be read.
        {"[[],{" + at + R"(,"fltCat":"IFR"}])", "  Latest METAR: IFR, observed 12 min ago\n"},
        {R"(["x",1])", unreadable},
        {"[]", "  No METAR has been reported by KTRI in the last 3 hours.\n"},
        // Time 0 is no time: the report is shown without an age, and not called old.
        {R"([{"icaoId":"KTRI","obsTime":0,"rawOb":"KTRI 091453Z 10SM","fltCat":"VFR"}])",
         "  Latest METAR: VFR, observation time not given\n    KTRI 091453Z 10SM"},
    };
    // An empty airport answer leaves the station record as the only source for KTRI.
    Answer("airport?format=json&ids=KTRI", "[]");
    Answer("stationinfo?format=json&ids=KTRI", ktriStation);
    for (const auto& c : cases) {
        WebData::ClearCache();
        Answer("metar?format=json&hours=3&ids=KTRI", c.answer);
        const std::string printed = Run("station KTRI --metar");
        EXPECT_NE(printed.find(c.expected), std::string::npos) << c.answer << "\n" << printed;
        // Only the empty list may produce the "no METAR" line. An unreadable answer must not be
        // reported as an absence of reports.
        if (c.answer != "[]") {
            EXPECT_EQ(printed.find("No METAR has been reported"), std::string::npos) << printed;
        }
        // A double blank here would mean an empty age was printed between "observed" and "ago".
        EXPECT_EQ(printed.find("observed  ago"), std::string::npos) << printed;
        if (c.answer.find(R"("obsTime":0)") != std::string::npos) {
            EXPECT_EQ(printed.find("This observation is old"), std::string::npos) << printed;
        }
    }
}

TEST_F(InfoLookup, BriefRowsOfEveryKind) {
    Answer("airport?format=json&ids=KTRI", ktriAirport);
    Answer("stationinfo?format=json&ids=KTRI", ktriStation);
    Answer("navaid?format=json&ids=HMV", hmvNavaid);
    Answer("fix?format=json&ids=ACABE", acabeFix);
    // Positions print with four decimals and a hemisphere letter, and longitude is padded to three
    // degree digits (-82.40 → 082.4000W). Fixes and positions leave the elevation column blank.
    EXPECT_EQ(Run("info KTRI HMV ACABE 36.48,-82.40 --brief"),
              "\n"
              "KIND      ID            NAME              DETAIL            POSITION            ELEV(ft)\n"
              "airport   KTRI          TRI-CITIES        tower, 3 runways  36.4752N 082.4074W     1,519\n"
              "navaid    HMV           Holston Mountain  VORTAC 114.6      36.4371N 082.1296W     4,321\n"
              "fix       ACABE                           I                 36.2937N 082.3241W          \n"
              "position  36.48,-82.40                                      36.4800N 082.4000W          \n"
              "\n");
    EXPECT_EQ(Run("wx KTRI --brief"),
              "\n"
              "KIND             ID    NAME                     DETAIL      POSITION            ELEV(ft)\n"
              "weather station  KTRI  Bristol/Tri-Cities Arpt  METAR, TAF  36.4797N 082.3989W     1,496\n"
              "\n");
    // When no identifier yields a row, only the not-found line is printed and no table heading
    // appears.
    EXPECT_EQ(Run("info XYZW --brief"), "'XYZW' was not found as an airport, weather station, navaid or fix.\n\n")
        << "no table without rows";
}

TEST_F(InfoLookup, RawRecords) {
    Answer("airport?format=json&ids=KTRI", ktriAirport);
    Answer("stationinfo?format=json&ids=KTRI", ktriStation);
    Answer("navaid?format=json&ids=HMV", hmvNavaid);
    Answer("fix?format=json&ids=ACABE", acabeFix);
    // For KTRI, --json prints the airport record before the station record, with keys and values
    // as the service sent them.
    const std::string ktri = Run("info KTRI --json");
    EXPECT_NE(ktri.find("\"icaoId\": \"KTRI\""), std::string::npos) << ktri;
    EXPECT_NE(ktri.find("\"site\": \"Bristol/Tri-Cities Arpt\""), std::string::npos) << ktri;
    EXPECT_LT(ktri.find("\"name\": \"TRI-CITIES \""), ktri.find("\"site\""));
    EXPECT_EQ(Run("info HMV --json"), "HMV VORTAC Holston Mountain\n\n");
    // The fix prints nothing, yet it is not reported as missing.
    EXPECT_EQ(Run("info ACABE --json"), "\n") << "a fix prints nothing and counts as found";
}

TEST_F(InfoLookup, TopicsThatApplyToNoFacility) {
    Answer("fix?format=json&ids=ACABE", acabeFix);
    Answer("navaid?format=json&ids=HMV", hmvNavaid);
    // The fix is headed and then told that --freq fits no fix. For the navaid below, --navfreq
    // applies but --charts does not.
    EXPECT_EQ(Run("info ACABE --freq"),
              "\nACABE   (navigational fix)\n'ACABE': none of the options asked for applies to this kind of "
              "facility. See 'man info'.\n\n");
    const std::string charts = Run("info HMV --charts --navfreq");
    EXPECT_NE(charts.find("  Frequency  114.60 MHz\n'HMV' is not an airport, so it has no FAA charts.\n"),
              std::string::npos)
        << charts;
}

TEST_F(InfoLookup, GroupsCollectEachKindInTheOrderOfTheLine) {
    Answer("fix?format=json&ids=ACABE", acabeFix);
    Answer("navaid?format=json&ids=HMV", hmvNavaid);
    Answer("fix?format=json&ids=NOONE", "[]");
    // The not-found message for NOONE comes before the groups. Navaids come before fixes even
    // though ACABE is first on the line. The repeated ACABE is printed twice and counted as 2.
    EXPECT_EQ(Run("info ACABE HMV NOONE ACABE --navfreq --ident"),
              "'NOONE' was not found as an airport, weather station, navaid or fix.\n"
              "\nNAVAIDS (1)\n"
              "HMV - Holston Mountain   (navigational aid)\n"
              "  Type       VORTAC\n  Frequency  114.60 MHz\n"
              "\nFIXES (2)\n"
              "ACABE   (navigational fix)\n  Type code  I (as coded by the service)\n"
              "\nACABE   (navigational fix)\n  Type code  I (as coded by the service)\n"
              "\n");
}

namespace {

// Fixture that runs one airport line against a single KXYZ record, with no station and a failing
// community frequency file.
class AirportReport : public InfoTest::Frame {
protected:
    // The report of the record, which is placed where the service places every airport it answers.
    std::string Report(const std::string& record, const std::string& line) {
        // substr(1) drops the record's opening brace so that lat and lon can be put in front, so
        // the record text must start with "{".
        Answer("airport?format=json&ids=KXYZ", R"([{"lat":36.4752,"lon":-82.4074,)" + record.substr(1) + "]");
        Answer("stationinfo?format=json&ids=KXYZ", "[]");
        // A 404 for the community file makes every report here carry that download failure.
        services.Route("https://davidmegginson.github.io/ourairports-data/airport-frequencies.csv",
                       {FakeServices::Reply(404, "")});
        WebData::ClearCache();
        return Run(line);
    }
};

}  // namespace

TEST_F(AirportReport, FrequenciesFillColumnsTopToBottom) {
    // The FAA's frequency list serves, without rows of the airport.
    home.Home().WriteFile(".local/share/Quillwing/faa_frq_frq_20261029.csv",
                          ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/faa/FRQ.csv"));
    // Five entries of at most 17 characters: cells of 21, four columns, two lines.
    const std::string printed = Report(
        R"({"icaoId":"KXYZ","name":"X","type":"ARP","freqs":"LCL/P,118.3;GND,121.7;CTAF,122.8;UNIC,122.95;APP,125.0"})",
        "airport KXYZ --freq");
    // The codes are named (LCL/P → Tower, GND → Ground, UNIC → UNICOM, APP → Approach) and each
    // column is read downwards. Two lines thus hold Ground/Tower, CTAF/UNICOM and Approach, using
    // three of the four columns.
    EXPECT_EQ(printed, "\nKXYZ - X   (airport)\n"
                       "  Frequencies (MHz):\n"
                       "    121.700  Ground      122.800  CTAF        125.000  Approach\n"
                       "    118.300  Tower       122.950  UNICOM\n"
                       "  The airport frequency list could not be downloaded. The community frequency file's site "
                       "returned\n  an error (HTTP 404).\n\n");
}

// The FAA's lists (contacts and frequencies) and the community file all fail:
// the frequencies' line names both failures, the FAA's only where the
// contacts' line above has not said it.
TEST_F(AirportReport, WhenNeitherFrequencyListServesBothFailuresAreNamed) {
    // Removing the stored FAA files forces downloads, and every download below then fails.
    for (const char* name : {"faa_frq_frq_20261029.csv", "faa_apt_apt_con_20261029.csv", "faa_awos_awos_20261029.csv"})
        std::filesystem::remove(home.Folder() + "/" + name);
    // Both cycle names answer 404, so neither the current cycle nor the earlier one can supply a
    // list.
    for (const char* cycle : {"29_Oct_2026", "01_Oct_2026"})
        for (const char* list : {"APT", "AWOS", "FRQ"})
            services.Route(std::string("https://nfdc.faa.gov/webContent/28DaySub/extra/") + cycle + "_" + list +
                               "_CSV.zip",
                           {FakeServices::Reply(404, "")});
    const std::string faaCause = "The FAA's site returned an error (HTTP 404).";
    const std::string community = "The airport frequency list could not be downloaded. The community frequency "
                                  "file's site returned an error (HTTP 404).";
    struct Case { const char* options; std::string said; };
    // With --contacts asked as well, the contacts line states the FAA cause once, and the
    // frequency line refers back to it instead of repeating it.
    const Case cases[] = {
        {"--freq", "  The FAA frequency list could not be retrieved. " + faaCause + " " + community + "\n"},
        {"--contacts --freq", "  The FAA contact data could not be retrieved. " + faaCause +
                                  "\n  The FAA frequency list could not be retrieved, for the reason said above. " +
                                  community + "\n"},
    };
    for (const Case& c : cases) {
        const std::string printed = Report(R"({"icaoId":"KXYZ","faaId":"XYZ","name":"X","type":"ARP","freqs":"-"})",
                                           std::string("airport KXYZ ") + c.options);
        // Long lines are wrapped, each piece after the first indented by two blanks.
        EXPECT_EQ(Strings::ReplaceAll(printed, "\n  ", " "),
                  Strings::ReplaceAll("\nKXYZ - X   (airport)\n" + c.said + "\n", "\n  ", " "))
            << c.options << "\n" << printed;
    }
}

TEST_F(AirportReport, IdentityRowsAndRunways) {
    const std::string printed = Report(
        R"({"icaoId":"KXYZ","iataId":"","name":" SOMEWHERE ","type":"hel","owner":"X","passengers":"1234",)"
        R"("state":"","country":"US","beacon":"B","runways":[{"id":"18/36","dimension":"4741x98","surface":"t",)"
        R"("alignment":360},{"id":"H1","dimension":"60","surface":"C"}]})",
        "airport KXYZ --ident --runways");
    // The name is trimmed, the empty IATA id stays blank and the missing FAA id shows "-". The
    // empty state leaves only the country, and 1234 passengers reads 1,234 thousand. Dimensions
    // "4741x98" become "4,741 x 98 ft", surface t reads Turf, and alignment 360 gives headings
    // 000° and 180°. The helipad dimension "60" is printed as given.
    EXPECT_EQ(printed, "\nKXYZ - SOMEWHERE   (heliport)\n"
                       "  Identifiers  ICAO KXYZ   IATA    FAA -\n"
                       "  Region       US\n"
                       "  Ownership    Code X\n"
                       "  Tower        No\n"
                       "  Beacon       Yes\n"
                       "  Passengers   1,234 thousand (traffic figure supplied with the airport data)\n"
                       "  Runways:\n"
                       "    18/36  4,741 x 98 ft  Turf      true heading 000° / 180°\n"
                       "    H1     60             Concrete\n\n");
}

TEST_F(InfoLookup, AValueThatIsNoRecordIsPassedOverAndAListOfNothingElseCannotBeRead) {
    // Neither list holds a single record, so the answers cannot be read and the line fails rather
    // than reporting KTRI not found.
    Answer("airport?format=json&ids=KTRI", "[null, 5]");
    Answer("stationinfo?format=json&ids=KTRI", "[7]");
    EXPECT_EQ(Run("info KTRI --brief"),
              "The weather service sent an answer that could not be read.\n"
              "No information was obtained, so this says nothing about actual conditions.\n\n");
    Answer("airport?format=json&ids=KTRI", "[]");
    // A list holding 7 and then the station record: the 7 is skipped and the station is still
    // shown.
    Answer("stationinfo?format=json&ids=KTRI", "[7, " + ktriStation.substr(1));
    WebData::ClearCache();
    EXPECT_EQ(Run("info KTRI --brief"),
              "\nKIND             ID    NAME                     DETAIL      POSITION            ELEV(ft)\n"
              "weather station  KTRI  Bristol/Tri-Cities Arpt  METAR, TAF  36.4797N 082.3989W     1,496\n\n");
}

// A facility whose report is cut short (a fault, a cancel) must not leave its
// group's capture open: inside a dataset run the next step's output would vanish.
TEST(InfoGroups, AFacilityCutShortLeavesNoCaptureOpen) {
    infoCommand::CommandState run;
    run.grouping = true;
    {
        // Close ends the capture. The printed text is kept under group 3 and counts as one entry.
        infoCommand::GroupCapture group(run, 3);
        ConsoleOut::WriteLine("HMV VORTAC");
        group.Close();
    }
    EXPECT_NE(run.groupTexts[3].find("HMV VORTAC"), std::string::npos);
    EXPECT_EQ(run.groupCounts[3], 1);
    // The throw leaves the capture mid-entry. Leaving scope must end the console capture and
    // discard the partial text and count for group 1.
    EXPECT_THROW(
        {
            infoCommand::GroupCapture group(run, 1);
            ConsoleOut::WriteLine("KTRI");
            throw std::runtime_error("cut short");
        },
        std::runtime_error);
    EXPECT_FALSE(ConsoleOut::IsCapturing());
    EXPECT_EQ(run.groupCounts[1], 0);
    EXPECT_TRUE(run.groupTexts[1].empty());
}

TEST_F(InfoLookup, NearbyStationsComeFromTheStationListOrItsFailureIsSaid) {
    ASSERT_TRUE(ShellTest::OpenDatabase());
    Sqlite::Database& database = AppDatabase::Connection();
    // One METAR station about 0.0003° north and 0.0011° east of the looked-up position, which
    // rounds to 0 NM in direction ESE.
    database.Exec("INSERT INTO Stations(station_id, latitude, longitude, site, METAR) VALUES "
                  "('KTRI', 36.4797, -82.3989, 'Bristol/Tri-Cities Arpt', '1')");
    const std::string heading = "\n36.48,-82.40   (position)\n";
    struct Case { const char* name; const char* change; std::string printed; };
    // The cases run in order and each change builds on the last: the table is first emptied, then
    // replaced by one lacking the site column.
    const Case cases[] = {
        {"a station near", "", heading + "  Nearby weather stations (METAR):\n    KTRI  Bristol/Tri-Cities Arpt  0 NM  ESE\n"},
        {"none near", "DELETE FROM Stations", heading},
        // A station list the database cannot read is no place without stations.
        {"a station list the database cannot read", "DROP TABLE Stations; CREATE TABLE Stations(station_id TEXT)",
         heading + "  The nearby weather stations could not be looked up: the database '" +
             Folders::Join(Folders::QuillwingFolder(), "QWG_Data.sqlite") +
             "' could not be used (no such column: site).\n"},
    };
    // A long warning wraps at the console's width.
    const auto unwrapped = [](const std::string& text) { return Strings::ReplaceAll(text, "\n  ", " "); };
    for (const Case& c : cases) {
        // An empty change runs no SQL, so the first case uses the inserted row as it is.
        if (*c.change) database.Exec(c.change);
        EXPECT_EQ(unwrapped(Run("info 36.48,-82.40 --nearby")), unwrapped(c.printed + "\n")) << c.name;
    }
    database.Close();
}

// Every unreadable page shape, plus an object where a list was expected, is served for all four
// record services. Each lookup line must print the read failure, never a not-found message.
TEST_F(InfoLookup, AWebPageInPlaceOfTheRecordsIsAFailureNeverAFacilityNotFound) {
    std::vector<UnreadablePages::Shape> shapes = UnreadablePages::Shapes();
    shapes.push_back({"an object where a list was asked", FakeServices::Reply(200, R"({"icaoId":"KTRI"})")});
    const std::string failed = "The weather service sent an answer that could not be read.\n"
                               "No information was obtained, so this says nothing about actual conditions.\n\n";
    for (const UnreadablePages::Shape& shape : shapes) {
        for (const char* records : {"airport?format=json&ids=KTRI", "stationinfo?format=json&ids=KTRI",
                                    "navaid?format=json&ids=HMV", "fix?format=json&ids=ACABE"})
            services.Route(api + records, {shape.answer});
        for (const char* line : {"info KTRI", "airport KTRI", "wx KTRI", "info HMV", "info ACABE", "info KTRI --brief"}) {
            WebData::ClearCache();
            EXPECT_EQ(Run(line), failed) << line << " given " << shape.name;
        }
    }
}
