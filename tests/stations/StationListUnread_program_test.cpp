// Whole-program runs with a station list that cannot be read (a Stations
// table of another layout, as a damaged or foreign database file has): every
// command that looks in the list says it could not be read, and none says
// that no station, airport or result is there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Sqlite.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "geo/RouteStore.h"
#include "support/DamagedPages.h"
#include "support/ProgramSession.h"
#include "support/UnreadablePages.h"

namespace {

using FakeServices::Reply;

// A home whose Stations table has another layout and whose route home runs from KTRI to KATL.
class UnreadableListHome : public ProgramSession::Home {
public:
    UnreadableListHome() {
        Exec("DROP TABLE Stations");
        Exec("CREATE TABLE Stations(code TEXT, name TEXT)");
        Exec("INSERT INTO Stations VALUES ('KTRI', 'Bristol')");
        Exec(RouteStore::RoutesTable);
        Exec("INSERT INTO Routes(name, waypoints, created) VALUES ('home', 'KTRI KATL', '2026-11-01 12:00:00')");
    }
};

TEST(StationListUnreadProgram, AListThatCannotBeReadIsNeverSaidToHoldNothing) {
    struct Case {
        const char* line;
        // The words that say the list could not be read.
        std::string failure;
        // What would take the failure for an empty list.
        std::string none;
    };
    const std::string unread = "Could not read the stations: ";
    const std::string notRun = "The search could not be run: ";
    const Case cases[] = {
        {"metar --near KTRI", unread, "No reporting stations were found"},
        {"taf --route home", unread, "No forecast stations were found"},
        {"metar --route home --summary", unread, "No reporting stations were found"},
        {"find --near KTRI", notRun, "No results."},
        {"find Bristol", notRun, "No results."},
        {"wx --near KTRI", notRun, "No results."},
        {"pirep --state TN", unread, "which is empty"},
        {"airport --near KTRI", unread, "No airports found"},
        {"info --near KTRI --radius 5", unread, "Nothing found"},
        {"info 36.48,-82.40 --nearest", unread, "none within 30 NM (or the station list is not loaded)"},
        {"time KZZZ", unread, "Local time"},
        {"gairmet --state TN", unread, "which is empty"},
        {"gairmet", unread, "No G-AIRMETs"},
    };
    UnreadableListHome home;
    FakeServices::Server services("");
    // The weather service places the airports; it knows no KZZZ and no facility near.
    services.Route("https://aviationweather.gov/api/data/airport?format=json&ids=KTRI",
                   {Reply(200, R"([{"icaoId":"KTRI","lat":36.478,"lon":-82.396}])")});
    services.Route("https://aviationweather.gov/api/data/airport?format=json&ids=KATL",
                   {Reply(200, R"([{"icaoId":"KATL","lat":33.635,"lon":-84.454}])")});
    services.Route("https://aviationweather.gov/api/data/gairmet?format=json",
                   {Reply(200, ProgramRun::ReadFile(FakeServices::TestFixtures() +
                                                    "/aviationweather.gov/api/data/gairmet?format=json"))});
    services.Otherwise(Reply(200, "[]"));
    std::string input;
    for (const Case& c : cases) input += std::string(c.line) + "\n";
    const ProgramSession::Outputs outputs = ProgramSession::RunLines(home, input, services);
    ASSERT_EQ(outputs.commands.size(), std::size(cases)) << outputs.all;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string& output = outputs.commands[i];
        EXPECT_EQ(UnreadablePages::Occurrences(output, cases[i].failure), 1u) << cases[i].line << ":\n" << output;
        EXPECT_EQ(output.find(cases[i].none), std::string::npos) << cases[i].line << ":\n" << output;
    }
    // The nearest airport is not known, and the place is not known to the list or the service.
    EXPECT_NE(outputs.commands[9].find("Nearest airport: not known\n"), std::string::npos) << outputs.commands[9];
    // Long lines wrap at the width of a terminal.
    const std::string time = Strings::ReplaceAll(outputs.commands[10], "\n  ", " ");
    EXPECT_EQ(time.substr(time.find('\n') + 1),
              "Could not read the stations: the database '" + home.QuillwingFolder() +
                  "/QWG_Data.sqlite' could not be used (no such column: latitude).\nCould not locate 'KZZZ'.\n");
    // The advisories are listed, each area by its extent alone.
    const std::string& gairmet = outputs.commands[12];
    EXPECT_NE(gairmet.find("\n      Area: 29.1N-33.6N, 104.2W-96.7W\n"), std::string::npos) << gairmet;
    EXPECT_EQ(gairmet.find("Airports with forecasts inside"), std::string::npos) << gairmet;
}

// A check or look-up that goes on without the list (a station taken as
// known, an identifier kept as typed, a home airport saved) says why, once a
// line, and never takes the damaged list for one without the station.
TEST(StationListUnreadProgram, WhatGoesOnWithoutADamagedListSaysWhyOnce) {
    struct Case {
        const char* line;
        // What the line goes on to show.
        const char* shown;
        // What would take the damaged list for one without the station, if anything could.
        const char* none;
    };
    const Case cases[] = {
        {"metar KTRI", "KTRI 091453Z 00000KT 10SM CLR", "not found in the station list"},
        {"taf KTRI", "TAF KTRI 091123Z 0912/1012", "not found in the station list"},
        {"pirep KTRI", "No pilot reports found within 100 sm of KTRI.", "not found in the station list"},
        {"metar --hours KTRI", "Option --hours requires a number", "the station 'KTRI' was given"},
        {"info BRS", "'BRS' was not found as an airport, weather station, navaid or fix.", nullptr},
        {"prefs home KTRI", "Your home airport is KTRI.", "It is not in the station list"},
    };
    ProgramSession::Home home;
    const std::string file = home.QuillwingFolder() + "/QWG_Data.sqlite";
    DamagedPages::Damage(file, "Stations");
    FakeServices::Server services;
    services.Route("https://aviationweather.gov/api/data/pirep?format=raw&age=6&id=KTRI&distance=100",
                   {Reply(200, "")});
    for (const char* look : {"airport?format=json&ids=KBRS", "stationinfo?format=json&ids=KBRS",
                             "navaid?format=json&ids=BRS"})
        services.Route(std::string("https://aviationweather.gov/api/data/") + look, {Reply(200, "[]")});
    std::string input;
    for (const Case& c : cases) input += std::string(c.line) + "\n";
    const ProgramSession::Outputs outputs = ProgramSession::RunLines(home, input, services);
    ASSERT_EQ(outputs.commands.size(), std::size(cases)) << outputs.all;
    const std::string unread = "Could not read the stations: the database '" + file + "' is damaged.\n";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string output = Strings::ReplaceAll(outputs.commands[i], "\n  ", " ");
        EXPECT_EQ(UnreadablePages::Occurrences(output, unread), 1u) << cases[i].line << ":\n" << output;
        EXPECT_NE(output.find(cases[i].shown), std::string::npos) << cases[i].line << ":\n" << output;
        if (cases[i].none != nullptr) {
            EXPECT_EQ(output.find(cases[i].none), std::string::npos) << cases[i].line << ":\n" << output;
        }
    }
}

}  // namespace
