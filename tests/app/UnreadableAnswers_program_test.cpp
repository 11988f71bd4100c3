// Whole-program runs on a network that answers every request with its sign-in
// page, or with binary junk, and on one that cannot reach anything: each
// command line says once why nothing was learnt, shows nothing of the answer,
// a later part of it that failed the same way points to that, and nothing
// after it reads as an empty answer ("not found", "No ... found", "is not an
// airport"). A bulletin with stray control characters is shown and saved
// without them. An answer a reader refused is not kept: the next line asks
// the service again.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/Sqlite.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "geo/RouteStore.h"
#include "support/ChartPdfs.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"
#include "support/UnreadablePages.h"

namespace {

using FakeServices::Reply;

const std::string unreadable = "The weather service sent an answer that could not be read.\n"
                               "No information was obtained, so this says nothing about actual conditions.\n";

// A home where the terms were agreed to, KTRI and KATL are in the station
// table with reports and forecasts, and the route home runs from one to the other.
class RouteHome : public ProgramSession::Home {
public:
    RouteHome() {
        Exec("UPDATE Stations SET METAR = '1', TAF = '1'");
        Exec(RouteStore::RoutesTable);
        Exec("INSERT INTO Routes(name, waypoints, created) VALUES ('home', 'KTRI KATL', '2026-11-01 12:00:00')");
    }
};

// The sign-in page of a hotel's network, sent with status 200 for any address.
std::string signInPage() {
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/unreadable/sign_in_page.html");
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


// Words that would take an answer nobody could read for an empty one.
void expectNothingReadsAsEmpty(const std::string& output, const std::string& context) {
    for (const char* words : {"not found", "No pilot reports", "No reports", "No forecasts", "No advisories",
                              "No features", "No obstacles", "is not an airport", "none within", "No recent METAR",
                              "No current TAF", "has not reported", "<html", "<head"})
        EXPECT_EQ(output.find(words), std::string::npos) << context << " says '" << words << "':\n" << output;
}

TEST(UnreadableAnswersProgram, EveryReaderOfTheServicesSaysSoOnceAndShowsNothingOfTheAnswer) {
    struct Body { const char* name; FakeServices::Answer answer; };
    using UnreadablePages::Sent;
    const Body bodies[] = {{"a sign-in page", Reply(200, signInPage())},
                           {"a sign-in page sent as HTML without its tag", scriptedSignIn()},
                           {"a redirect page", Sent("redirect_page.html", "text/html")},
                           {"a maintenance page in XHTML sent as XML", Sent("maintenance_page.xhtml", "text/xml")},
                           {"a page opened by a comment sent as text", Sent("commented_page.html", "text/plain")},
                           {"binary junk", Reply(200, UnreadablePages::BinaryJunk())}};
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
        // The reports and forecasts in each view.
        {"metar KTRI", unreadable},
        {"metar -x KTRI", unreadable},
        {"metar -d KTRI", unreadable},
        {"metar KTRI --summary", unreadable},
        {"taf KTRI", unreadable},
        {"taf -d KTRI", unreadable},
        {"taf KTRI --summary", unreadable},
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
            EXPECT_EQ(UnreadablePages::Occurrences(output, "could not be read"), 1u) << context << ":\n" << output;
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

// The echoes of the four parts of the weather along the route home, in order.
const char* const routeParts[] = {"> metar --route home --summary\n", "> taf --route home --summary\n",
                                  "> gairmet --route home\n", "> pirep --route home --limit 10\n"};

// What each part of one line's weather along the route printed, from its echo
// to the next; fewer parts when an echo is missing.
std::vector<std::string> partsOf(const std::string& output) {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < std::size(routeParts); ++i) {
        const std::size_t echo = output.find(routeParts[i]);
        if (echo == std::string::npos) break;
        const std::size_t start = echo + std::string(routeParts[i]).size();
        const std::size_t end = i + 1 < std::size(routeParts) ? output.find(routeParts[i + 1], start) : output.size();
        parts.push_back(output.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return parts;
}

// The body of a fixture of the data API.
std::string dataFixture(const std::string& name) {
    return ProgramRun::ReadFile(FakeServices::TestFixtures() + "/aviationweather.gov/api/data/" + name);
}

const std::string metarAddress = "https://aviationweather.gov/api/data/metar?format=json&ids=KTRI,KATL";
const std::string tafAddress = "https://aviationweather.gov/api/data/taf?format=json&ids=KTRI,KATL";

TEST(UnreadableAnswersProgram, TheWeatherAlongARouteSaysWhyOnceAndEveryLaterPartThatFailedSoPointsToIt) {
    const std::string said = "No information was obtained, so this says nothing about actual conditions.\n";
    const std::string pointer = "Not answered: see the problem above.\n";
    const std::string offline = "There is no internet connection, or the weather service cannot be reached.";
    const std::string notFound = "The weather service returned an error (HTTP 404): Not Found.\n";
    const std::string metarRows = "KTRI     VFR", tafRows = "VFR from 11-09 16:00Z";
    const std::string noGairmet = "No current G-AIRMET applies to Route HOME.\n";
    const std::string noPirep = "No pilot reports found along route HOME.\n";
    std::string stopped;
    {
        // The address of services that have stopped: nothing answers there.
        FakeServices::Server gone("");
        stopped = gone.Root();
    }
    struct Shape {
        const char* name;
        // Whether the fixtures answer what is not scripted (the G-AIRMETs).
        bool fixtures;
        // The services' answers; none for a network that reaches nothing.
        std::function<void(FakeServices::Server&)> answer;
        // The words of the one failure said.
        std::string failure;
        // What each part shows in turn: its product, the failure, or the pointer to it.
        std::vector<std::string> parts;
    };
    const auto everyAddress = [](FakeServices::Answer answer) {
        return [answer](FakeServices::Server& services) { services.Otherwise(answer); };
    };
    const Shape shapes[] = {
        {"a sign-in page", false, everyAddress(Reply(200, signInPage())), unreadable,
         {unreadable, pointer, pointer, pointer}},
        {"404 for every product", false, everyAddress(Reply(404, "Not Found")), notFound,
         {notFound, pointer, pointer, pointer}},
        {"no network", false, nullptr, offline, {offline, pointer, pointer, pointer}},
        {"dropped connections", false, everyAddress(FakeServices::Dropped()), offline,
         {offline, pointer, pointer, pointer}},
        {"a sign-in page for metar only", true,
         [](FakeServices::Server& services) {
             services.Route(metarAddress, {Reply(200, signInPage())});
             services.Route(tafAddress, {Reply(200, dataFixture("taf?format=json&ids=KTRI,KATL,KDEN"))});
             services.Otherwise(Reply(200, ""));
         },
         unreadable, {unreadable, tafRows, noGairmet, noPirep}},
        {"404 for taf and pirep", true,
         [](FakeServices::Server& services) {
             services.Route(metarAddress, {Reply(200, dataFixture("metar?format=json&ids=KTRI,KATL,KBOS"))});
             services.Otherwise(Reply(404, "Not Found"));
         },
         notFound, {metarRows, notFound, noGairmet, pointer}},
    };
    for (const Shape& shape : shapes) {
        RouteHome home;
        FakeServices::Server services(shape.fixtures ? FakeServices::TestFixtures() : "");
        if (shape.answer) shape.answer(services);
        std::map<std::string, std::string> environment;
        if (!shape.answer) environment["QUILLWING_SERVICE_ROOT"] = stopped;
        // The next line asks again and says it again.
        const ProgramSession::Outputs outputs = ProgramSession::RunLines(
            home, "route show home --weather\nroute show home --weather\n", services, environment);
        ASSERT_EQ(outputs.commands.size(), 2u) << shape.name << ":\n" << outputs.all;
        for (const std::string& output : outputs.commands) {
            const std::string context = std::string("route show home --weather given ") + shape.name;
            EXPECT_EQ(UnreadablePages::Occurrences(output, shape.failure), 1u) << context << ":\n" << output;
            EXPECT_EQ(UnreadablePages::Occurrences(output, said), 1u) << context << ":\n" << output;
            EXPECT_EQ(UnreadablePages::Occurrences(output, pointer),
                      std::count(shape.parts.begin(), shape.parts.end(), pointer))
                << context << ":\n" << output;
            const std::vector<std::string> parts = partsOf(output);
            ASSERT_EQ(parts.size(), std::size(routeParts)) << context << ":\n" << output;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                EXPECT_NE(parts[i].find(shape.parts[i]), std::string::npos)
                    << context << ", " << routeParts[i] << parts[i];
                const bool answered = shape.parts[i] != pointer && shape.parts[i] != shape.failure;
                if (!answered) expectNothingReadsAsEmpty(parts[i], context + ", " + routeParts[i]);
            }
        }
    }
}

TEST(UnreadableAnswersProgram, TheWeatherAlongARouteKeepsItsLinesInAnExportToTextAndToPdf) {
    RouteHome home;
    FakeServices::Server services("");
    services.Otherwise(Reply(200, signInPage()));
    const ProgramSession::Outputs outputs = ProgramSession::RunLines(home,
                                                                     "route show home --weather\n"
                                                                     "export -o ~/weather.txt route show home --weather\n"
                                                                     "export --pdf -o ~/weather.pdf route show home --weather\n",
                                                                     services);
    ASSERT_EQ(outputs.commands.size(), 3u) << outputs.all;
    const std::string& screen = outputs.commands[0];
    // The metar part says why; each later part points to it.
    const auto expectParts = [](const std::string& text, const char* where) {
        const std::vector<std::string> parts = partsOf(text);
        ASSERT_EQ(parts.size(), std::size(routeParts)) << where << ":\n" << text;
        EXPECT_NE(parts[0].find(unreadable), std::string::npos) << where << ":\n" << parts[0];
        for (std::size_t i = 1; i < parts.size(); ++i)
            EXPECT_NE(parts[i].find("Not answered: see the problem above.\n"), std::string::npos)
                << where << ", " << routeParts[i] << parts[i];
    };
    expectParts(screen, "the screen");
    // An export shows what it saves before it says where.
    for (const std::string& exported : {outputs.commands[1], outputs.commands[2]})
        EXPECT_TRUE(exported.starts_with(screen)) << exported;
    EXPECT_EQ(home.ReadFile("weather.txt"), screen);
    expectParts(ChartPdfs::PageText(home.Path() + "/weather.pdf", 1), "the PDF");
}

// An answer a reader refused is not kept: the service's JSON error object,
// or its XML document cut off half way, sent with status 200, is said once,
// and the next line asks the service again and shows what it then answers,
// never the same refusal for the answer's lifetime in the response cache.

const std::string unreadableLine = "The weather service sent an answer that could not be read.";

// A JSON answer with status 200.
FakeServices::Answer jsonAnswer(const std::string& body) {
    FakeServices::Answer answer = Reply(200, body);
    answer.Headers.emplace_back("Content-Type", "application/json");
    return answer;
}

// The service's answer to a request it could not take, sent with status 200.
FakeServices::Answer errorObject() { return jsonAnswer(R"({"status":"error","error":"Bad request: ids"})"); }

// The service's XML document of KTRI's reports, cut off half way: a document
// of the service, which its reader cannot read.
FakeServices::Answer cutOffDocument(const std::string& name) {
    const std::string whole = dataFixture(name);
    FakeServices::Answer answer = Reply(200, whole.substr(0, whole.size() / 2));
    answer.Headers.emplace_back("Content-Type", "text/xml");
    return answer;
}

// The requests the service received of one data-API product.
int askedOf(const FakeServices::Server& services, const std::string& product) {
    const std::string path = "aviationweather.gov/api/data/" + product + "?";
    int asked = 0;
    for (const FakeServices::Received& received : services.Requests())
        if (received.Target.find(path) != std::string::npos) ++asked;
    return asked;
}

// The answer of KTRI's or KATL's airport record, once the service's error object
// has been refused, is asked again on the next line, which shows the airport.
TEST(UnreadableAnswersProgram, AnAirportAnswerOfTheServicesErrorObjectIsAskedForAgainOnTheNextLine) {
    struct Case {
        const char* line;
        const char* airport;
        // What the line shows once the service answers.
        std::string shown;
    };
    const Case cases[] = {
        {"info KTRI", "KTRI", "BRISTOL/JOHNSON/KINGSPORT/TRI-CITIES"},
        {"airport KATL", "KATL", "ATLANTA/HARTSFIELD-JACKSON ATLANTA INTL"},
        {"metar -d --runway KATL", "KATL", "Rwy 27R"},
        {"taf -d --runway KATL", "KATL", "Rwy 27R"},
    };
    for (const Case& c : cases) {
        const std::string address = std::string("https://aviationweather.gov/api/data/airport?format=json&ids=") +
                                    c.airport;
        ProgramSession::Home home;
        FakeServices::Server services;
        services.Route(address, {errorObject(), Reply(200, dataFixture(std::string("airport?format=json&ids=") +
                                                                       c.airport))});
        services.Route("https://aviationweather.gov/api/data/stationinfo?format=json&ids=KATL", {Reply(200, "[]")});
        const std::string line = std::string(c.line) + "\n";
        const ProgramSession::Outputs outputs = ProgramSession::RunLines(home, line + line, services);
        ASSERT_EQ(outputs.commands.size(), 2u) << c.line << ":\n" << outputs.all;
        EXPECT_EQ(UnreadablePages::Occurrences(UnreadablePages::Unwrapped(outputs.commands[0]), unreadableLine), 1u)
            << c.line << ":\n" << outputs.commands[0];
        EXPECT_EQ(outputs.commands[0].find(c.shown), std::string::npos) << c.line << ":\n" << outputs.commands[0];
        EXPECT_EQ(outputs.commands[1].find("could not be read"), std::string::npos) << c.line << ", then:\n"
                                                                                   << outputs.commands[1];
        EXPECT_NE(outputs.commands[1].find(c.shown), std::string::npos) << c.line << ", then:\n"
                                                                        << outputs.commands[1];
        EXPECT_EQ(services.CountOf(address), 2) << c.line;
    }
}

// A line that stops at the first answer of a batch it refuses reads none
// after it: each is asked for again on the next line, which shows the
// facility in full, whichever command word reads the batch then.
TEST(UnreadableAnswersProgram, EveryAnswerOfABatchALineDidNotReadIsAskedForAgainOnTheNextLine) {
    const std::string airport = "https://aviationweather.gov/api/data/airport?format=json&ids=KTRI";
    const std::string station = "https://aviationweather.gov/api/data/stationinfo?format=json&ids=KTRI";
    struct Case {
        const char* first;
        const char* then;
        // What the next line shows once the service answers.
        std::string shown;
    };
    const Case cases[] = {
        {"info KTRI", "info KTRI", "BRISTOL/JOHNSON/KINGSPORT/TRI-CITIES"},
        {"airport KTRI", "airport KTRI", "BRISTOL/JOHNSON/KINGSPORT/TRI-CITIES"},
        {"wx KTRI", "wx KTRI", "Bristol/Tri-Cities Arpt   (weather station)"},
        {"info KTRI --brief", "info KTRI --brief", "BRISTOL/JOHNSON/KINGSPORT/TRI-CITIES"},
        {"info KTRI", "wx KTRI", "Bristol/Tri-Cities Arpt   (weather station)"},
        {"airport KTRI --runway", "airport KTRI --runway", "Runway winds"},
    };
    for (const Case& c : cases) {
        ProgramSession::Home home;
        FakeServices::Server services;
        services.Route(airport, {errorObject(), Reply(200, dataFixture("airport?format=json&ids=KTRI"))});
        services.Route(station, {errorObject(), Reply(200, dataFixture("stationinfo?format=json&ids=KTRI"))});
        // The latest report, of which the runway winds are made.
        services.Route("https://aviationweather.gov/api/data/metar?format=json&ids=KTRI",
                       {Reply(200, dataFixture("metar?format=json&hours=3&ids=KTRI"))});
        const std::string context = std::string(c.first) + ", then " + c.then;
        const ProgramSession::Outputs outputs =
            ProgramSession::RunLines(home, std::string(c.first) + "\n" + c.then + "\n", services);
        ASSERT_EQ(outputs.commands.size(), 2u) << context << ":\n" << outputs.all;
        EXPECT_EQ(UnreadablePages::Occurrences(UnreadablePages::Unwrapped(outputs.commands[0]), unreadableLine), 1u)
            << context << ":\n" << outputs.commands[0];
        EXPECT_EQ(outputs.commands[1].find("could not be read"), std::string::npos) << context << ":\n"
                                                                                   << outputs.commands[1];
        EXPECT_NE(outputs.commands[1].find(c.shown), std::string::npos) << context << ":\n" << outputs.commands[1];
        EXPECT_EQ(services.CountOf(airport), 2) << context;
        EXPECT_EQ(services.CountOf(station), 2) << context;
    }
}

// A list of reports where features, obstacles or an airport's runways were asked for.
FakeServices::Answer reportList() { return jsonAnswer(dataFixture("metar?format=json&ids=KTYS")); }

// Every reader of the data API lets go of the answer it refused: a line typed
// twice asks the refused product twice as often as the line typed once.
TEST(UnreadableAnswersProgram, EveryReaderAsksAgainOnTheNextLineAfterARefusal) {
    struct Case {
        const char* line;
        // The product whose answer the line refuses.
        const char* product;
        FakeServices::Answer answer;
    };
    const Case cases[] = {
        {"info KTRI", "airport", errorObject()},
        {"wx KATL", "airport", errorObject()},
        {"info --near KTRI", "navaid", errorObject()},
        {"info --route home", "navaid", errorObject()},
        {"distance KTRI KXYZ", "airport", errorObject()},
        {"feature --near KTRI", "feature", errorObject()},
        {"obstacle --route home", "obstacle", errorObject()},
        {"pirep KTRI", "pirep", errorObject()},
        {"pirep KTRI --json", "pirep", errorObject()},
        {"pirep --route home", "pirep", errorObject()},
        {"gairmet", "gairmet", errorObject()},
        {"airsigmet", "airsigmet", errorObject()},
        {"airsigmet --near KTRI", "airsigmet", errorObject()},
        {"isigmet", "isigmet", errorObject()},
        {"cwa", "cwa", errorObject()},
        {"mis ZNY", "mis", errorObject()},
        {"mis --json ZNY", "mis", errorObject()},
        {"areafcst aknorth", "areafcst", errorObject()},
        {"fcstdisc KMRX", "fcstdisc", errorObject()},
        {"metar KTRI KATL --summary", "metar", errorObject()},
        {"taf KTRI KATL --summary", "taf", errorObject()},
        {"metar KTRI", "metar", cutOffDocument("metar?format=xml&hours=0&ids=KTRI&taf=true")},
        {"metar -d KTRI", "metar", cutOffDocument("metar?format=xml&hours=0&ids=KTRI&taf=true")},
        {"taf KTRI", "taf", cutOffDocument("taf?format=xml&ids=KTRI")},
        {"taf -d KTRI", "taf", cutOffDocument("taf?format=xml&ids=KTRI")},
        {"feature --near KTRI", "feature", reportList()},
        {"feature --bbox 36,-83,37,-82", "feature", reportList()},
        {"obstacle --near KTRI", "obstacle", reportList()},
        {"obstacle --route home", "obstacle", reportList()},
        {"airport KATL --runway", "airport", reportList()},
        // Records of the kind asked for, none of which says where it is.
        {"feature --near KTRI", "feature", jsonAnswer(R"([{"type":"MT","name":"Roan_Mtn","state":"TN","elev":1916}])")},
        {"obstacle --bbox 36,-83,37,-82", "obstacle",
         jsonAnswer(R"([{"name":"TOWER","type":"TWRL","elev":2500,"height":300}])")},
    };
    for (const Case& c : cases) {
        const std::string line = std::string(c.line) + "\n";
        int askedOnce = 0;
        for (const int times : {1, 2}) {
            RouteHome home;
            FakeServices::Server services("");
            services.Otherwise(c.answer);
            const ProgramSession::Outputs outputs =
                ProgramSession::RunLines(home, times == 1 ? line : line + line, services);
            ASSERT_EQ(outputs.commands.size(), static_cast<std::size_t>(times)) << c.line << ":\n" << outputs.all;
            for (const std::string& output : outputs.commands)
                EXPECT_EQ(UnreadablePages::Occurrences(UnreadablePages::Unwrapped(output), unreadableLine), 1u)
                    << c.line << ":\n" << output;
            if (times == 1) askedOnce = askedOf(services, c.product);
            else EXPECT_EQ(askedOf(services, c.product), 2 * askedOnce) << c.line;
        }
        EXPECT_GT(askedOnce, 0) << c.line;
    }
}

}  // namespace
