// Whole-program runs on a network that answers every request with its sign-in
// page, or with binary junk, and on one that cannot reach anything: each
// command line says once why nothing was learnt, shows nothing of the answer,
// and nothing after that reads as an empty answer ("not found", "No ...
// found", "is not an airport"). A bulletin with stray control characters is
// shown and saved without them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Sqlite.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "geo/RouteStore.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace {

using FakeServices::Reply;

const std::string unreadable = "The weather service sent an answer that could not be read.\n"
                               "No information was obtained, so this says nothing about actual conditions.\n";

// A home where the terms were agreed to, KTRI and KATL are in the station
// table with reports and forecasts, and the route home runs from one to the other.
class RouteHome : public ProgramSession::Home {
public:
    RouteHome() {
        Sqlite::Database database;
        std::string error;
        if (!database.Open(QuillwingFolder() + "/QWG_Data.sqlite", error)) throw std::runtime_error(error);
        database.Exec("UPDATE Stations SET METAR = '1', TAF = '1'");
        database.Exec(RouteStore::RoutesTable);
        database.Exec("INSERT INTO Routes(name, waypoints, created) VALUES ('home', 'KTRI KATL', '2026-11-01 12:00:00')");
    }
};

// The sign-in page of a hotel's network, sent with status 200 for any address.
std::string signInPage() {
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/unreadable/sign_in_page.html");
}

// The start of an image, NUL and high bytes among them, as a broken proxy may send.
std::string binaryJunk() {
    std::string junk("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20);
    for (int i = 0; i < 512; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
    return junk;
}

// A portal that sends its sign-in page as HTML but opens it with a script, not an html tag.
FakeServices::Answer scriptedSignIn() {
    FakeServices::Answer answer = Reply(200,
                                        "<script>window.location.href = 'http://portal.example/login?next=' + "
                                        "encodeURIComponent(location.href);</script>\n"
                                        "<noscript>Please sign in to the guest network.</noscript>\n");
    answer.Headers.emplace_back("Content-Type", "text/html; charset=iso-8859-1");
    return answer;
}

// The control characters that may reach the screen: tab and line ends alone.
std::string controlsIn(const std::string& text) {
    std::string found;
    for (char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == '\x7f') found += c;
    return found;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

// Words that would take an answer nobody could read for an empty one.
void expectNothingReadsAsEmpty(const std::string& output, const std::string& context) {
    for (const char* words : {"not found", "No pilot reports", "No reports", "No forecasts", "No advisories",
                              "No features", "No obstacles", "is not an airport", "none within"})
        EXPECT_EQ(output.find(words), std::string::npos) << context << " says '" << words << "':\n" << output;
}

TEST(UnreadableAnswersProgram, EveryReaderOfTheServicesSaysSoOnceAndShowsNothingOfTheAnswer) {
    struct Body { const char* name; FakeServices::Answer answer; };
    const Body bodies[] = {{"a sign-in page", Reply(200, signInPage())},
                           {"a sign-in page sent as HTML without its tag", scriptedSignIn()},
                           {"binary junk", Reply(200, binaryJunk())}};
    // The facility commands end with an empty line, whatever they found.
    const std::string facility = unreadable + "\n";
    struct Case {
        const char* line;
        // What the line prints in all; "" for a line that shows more.
        std::string printed;
    };
    const Case cases[] = {
        {"info KTRI", facility},
        {"airport KTRI", facility},
        {"wx KTRI", facility},
        {"airport KTRI --diagram", facility},
        {"info TRI", facility},
        {"info GEGEC", facility},
        {"info --near KTRI", unreadable},
        {"info --route home", unreadable},
        {"feature --near KTRI", unreadable},
        {"obstacle --route home", unreadable},
        {"pirep --route home", unreadable},
        {"metar --route home --summary", "Route HOME: KTRI KATL\n" + unreadable},
        {"route show home --weather", ""},
        // The text products, raw, text and decoded, several on a line, and
        // the options that read the same products as JSON.
        {"fcstdisc KMRX", unreadable},
        {"fcstdisc --full KMRX KOHX", unreadable},
        {"areafcst aknorth", unreadable},
        {"areafcst", unreadable},
        {"airsigmet", unreadable},
        {"airsigmet -t sigmet -z conv", unreadable},
        {"isigmet", unreadable},
        {"isigmet --summary EGTT", unreadable},
        {"cwa", unreadable},
        {"cwa ZJX", unreadable},
        {"mis", unreadable},
        {"mis ZNY ZAB", unreadable},
        {"pirep KTRI", unreadable},
        {"pirep KTRI --decoded", unreadable},
        {"pirep --bbox 36,-83,37,-82", unreadable},
        {"pirep KTRI --type turb", unreadable},
        {"airsigmet --near KTRI", unreadable},
        {"cwa --state TN", unreadable},
        {"mis --json ZNY", unreadable},
        {"pirep KTRI --json", unreadable},
    };
    std::string input;
    for (const Case& c : cases) input += std::string(c.line) + "\n";
    for (const Body& body : bodies) {
        RouteHome home;
        FakeServices::Server services("");
        services.Otherwise(body.answer);
        const ProgramSession::Outputs outputs = ProgramSession::RunLines(home, input, services);
        ASSERT_EQ(outputs.commands.size(), std::size(cases)) << body.name << ":\n" << outputs.all;
        EXPECT_EQ(controlsIn(outputs.all), "") << body.name;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const std::string context = std::string(cases[i].line) + " given " + body.name;
            const std::string& output = outputs.commands[i];
            if (!cases[i].printed.empty()) {
                EXPECT_EQ(output, cases[i].printed) << context;
            }
            EXPECT_EQ(count(output, "could not be read"), 1u) << context << ":\n" << output;
            expectNothingReadsAsEmpty(output, context);
        }
    }
}

TEST(UnreadableAnswersProgram, ABulletinShowsAndSavesWithoutItsControlCharacters) {
    // The statement in its broadcast frame (SOH, CR CR LF line ends, ETX), with
    // line noise in it: a bell, and a word between shift-out and shift-in.
    std::string bulletin = ProgramRun::ReadFile(FakeServices::TestFixtures() +
                                                "/aviationweather.gov/api/data/mis?format=text&loc=zny");
    bulletin = Strings::ReplaceAll(bulletin, "\n", "\r\r\n");
    bulletin = Strings::ReplaceAll(bulletin, "MIS 01", "MIS\x07 01");
    bulletin = "\x01" + Strings::ReplaceAll(bulletin, "ONLY", "\x0eONLY\x0f") + "\x03";
    const std::string shown = "METEOROLOGICAL INFORMATION STATEMENT - ZNY\n"
                              "\n"
                              "000\n"
                              "FAUS20 KZNY 131807\n"
                              "ZNY MIS 01 VALID 131815-140230\n"
                              "...FOR ATC PLANNING PURPOSES ONLY...\n"
                              "THE CWSU AT ZNY WILL BE COVERED REMOTELY BTW 1830-0230Z AND CAN BE\n"
                              "REACHED VIA EMAIL ZNY.OPERATIONS@NOAA.GOV. NORMAL ON-SITE COVERAGE\n"
                              "RESUMES AT 1030Z TUESDAY.\n"
                              "=\n"
                              "\n"
                              "\n";
    RouteHome home;
    FakeServices::Server services("");
    services.Otherwise(Reply(200, bulletin));
    const std::string saved = home.Path() + "/zny.txt";
    const ProgramSession::Outputs outputs =
        ProgramSession::RunLines(home, "mis ZNY\nexport -o " + saved + " mis ZNY\n", services);
    ASSERT_EQ(outputs.commands.size(), 2u) << outputs.all;
    EXPECT_EQ(outputs.commands[0], shown);
    EXPECT_EQ(controlsIn(outputs.all), "");
    const std::string file = ProgramRun::ReadFile(saved);
    EXPECT_NE(file.find("ZNY MIS 01 VALID 131815-140230"), std::string::npos) << file;
    EXPECT_EQ(controlsIn(file), "") << file;
}

TEST(UnreadableAnswersProgram, TheNearestFacilitiesOfAPlaceAreNotKnownAfterAnAnswerNobodyCouldRead) {
    RouteHome home;
    FakeServices::Server services("");
    services.Otherwise(Reply(200, signInPage()));
    const ProgramSession::Outputs outputs = ProgramSession::RunLines(home, "info 36.48,-82.40 --nearest\n", services);
    ASSERT_EQ(outputs.commands.size(), 1u) << outputs.all;
    EXPECT_NE(outputs.commands[0].find("  Nearest navaid:  not known\n"
                                       "  Nearest fix:     not known\n"
                                       "  The weather service sent an answer that could not be read.\n"),
              std::string::npos)
        << outputs.commands[0];
}

TEST(UnreadableAnswersProgram, TheWeatherAlongARouteSaysOnceThatTheServiceCannotBeReached) {
    RouteHome home;
    std::string unreachable;
    {
        // The address of services that have stopped: nothing answers there.
        FakeServices::Server stopped("");
        unreachable = stopped.Root();
    }
    FakeServices::Server services("");
    const ProgramSession::Outputs outputs = ProgramSession::RunLines(
        home, "route show home --weather\nroute show home --weather\n", services,
        {{"QUILLWING_SERVICE_ROOT", unreachable}});
    ASSERT_EQ(outputs.commands.size(), 2u) << outputs.all;
    for (const std::string& output : outputs.commands) {
        EXPECT_EQ(count(output, "There is no internet connection, or the weather service cannot be reached."), 1u)
            << output;
        EXPECT_EQ(count(output, "No information was obtained"), 1u) << output;
        for (const char* line : {"> metar --route home --summary\n", "> taf --route home --summary\n",
                                 "> gairmet --route home\n", "> pirep --route home --limit 10\n"})
            EXPECT_EQ(count(output, line), 1u) << line << "\n" << output;
        expectNothingReadsAsEmpty(output, "route show home --weather with no network");
    }
}

}  // namespace
