// Time-zone services failing, through the whole program: both failing during a
// command of many stations, which asks them for its first station only, shows
// every station without local times, and lets the next command ask them
// again; one that does not answer at all, which costs a command at most one
// time-out and never the weather it shows; every helper silent, which a
// dataset run of info lines and the typed line after it ask once in all; and
// the decoded reports and forecasts, which say once a line, after them, why
// their local times are missing.

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Sqlite.h"
#include "common/Strings.h"
#include "e2e/StationReports.h"
#include "fakes/FakeServices.h"
#include "geo/RouteStore.h"
#include "support/CaseFolder.h"
#include "support/GfsAnswers.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace {

const std::string timeApi = "timeapi.io/api/TimeZone/coordinate?";
const std::string forecast = "api.open-meteo.com/v1/forecast?";

std::string forecastQuery(const std::string& place) {
    return place + "&current=temperature_2m&timezone=auto&forecast_days=1";
}

std::string timeApiAt(const std::string& place) { return "https://" + timeApi + place; }
std::string forecastAt(const std::string& place) { return "https://" + forecast + forecastQuery(place); }

// A command that shows weather beside the local times of its places.
struct Command {
    // The whole-program case whose answers, home and database it runs with.
    const char* caseFolder;
    const char* line;
    // The places whose zones it looks up ("latitude=..&longitude=.."), in turn.
    std::vector<std::string> places;
    // Texts of the weather it shows.
    std::vector<std::string> weather;
    // The positions of the GFS winds it reads; none for a command without winds.
    std::vector<std::pair<double, double>> windPlaces;
};

// How the two time-zone services answer every place.
struct Fault {
    const char* name;
    FakeServices::Answer timeApi, forecast;
    // The most requests of each failing service that one time-out, or one
    // place's retries, take.
    int timeApiRequests, forecastRequests;
    // The forecast service answers each place with its zone.
    bool forecastWorks;
};

// A run of the program in a home of its own against services of its own.
struct CommandRun {
    const Command* command = nullptr;
    const Fault* fault = nullptr;
    std::unique_ptr<FakeServices::Server> services;
    std::unique_ptr<ProgramRun::TempHome> home;
    std::future<ProgramRun::Result> result;
};

// Forgets the zones the case's database keeps, so that every place is looked up.
bool forgetZones(const ProgramRun::TempHome& home, std::string& error) {
    Sqlite::Database database;
    if (!database.Open(home.QuillwingFolder() + "/QWG_Data.sqlite", error)) return false;
    database.Exec("DELETE FROM Timezones");
    return true;
}

// The GFS answer for the positions, the same column at each.
std::string windsAt(const std::vector<std::pair<double, double>>& positions) {
    nlohmann::json items = nlohmann::json::array();
    for (std::size_t i = 0; i < positions.size(); ++i)
        items.push_back(GfsAnswers::Item("2026-11-09T14:00", 73, GfsAnswers::StandardLevels()));
    return items.dump();
}

// The places of the list the service was asked for.
std::vector<std::string> placesAsked(const FakeServices::Server& services, const std::vector<std::string>& places,
                                     std::string (*addressAt)(const std::string&), int& requests) {
    std::vector<std::string> asked;
    requests = 0;
    for (const std::string& place : places) {
        const int count = services.CountOf(addressAt(place));
        if (count > 0) asked.push_back(place);
        requests += count;
    }
    return asked;
}

const std::vector<std::string> helperHosts = {"timeapi.io", "api.open-meteo.com", "services6.arcgis.com",
                                              "davidmegginson.github.io"};

std::string hostOf(const std::string& target) { return target.substr(0, target.find('/')); }

// The fake services hold every request to the hosts without an answer until
// the test ends: services that never answer.
class SilentHosts {
public:
    SilentHosts(FakeServices::Server& server, const std::vector<std::string>& hosts)
        : server(server), hosts(hosts.begin(), hosts.end()) {
        server.OnRequest([this](const std::string& target) {
            if (!this->hosts.contains(hostOf(target))) return;
            std::unique_lock<std::mutex> lock(mutex);
            released.wait(lock, [this] { return done; });
        });
    }
    ~SilentHosts() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        released.notify_all();
        server.OnRequest(nullptr);
    }
    SilentHosts(const SilentHosts&) = delete;
    SilentHosts& operator=(const SilentHosts&) = delete;

private:
    FakeServices::Server& server;
    std::set<std::string> hosts;
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(ZoneServicesDown, ACommandOfManyStationsAsksTheFailingServicesForItsFirstStationOnly) {
    std::vector<std::string> names;
    std::vector<std::string> places;
    const std::string reports = StationReports::Of(12, names, places);
    const std::string ids = Strings::Join(names, ",");
    // A place of no station, asked for by the next command line.
    const std::string nextPlace = "latitude=36.48&longitude=-50.41";
    FakeServices::Server services;
    services.Route("https://aviationweather.gov/api/data/metar?ids=" + ids + "&format=xml&taf=true&hours=0",
                   {FakeServices::Reply(200, reports)});
    services.Route("https://aviationweather.gov/api/data/taf?ids=" + ids + "&format=xml", {FakeServices::Reply(204, "")});
    std::vector<std::string> allPlaces = places;
    allPlaces.push_back(nextPlace);
    for (const std::string& place : allPlaces) {
        services.Route("https://" + timeApi + place, {FakeServices::Reply(503, "Service Unavailable", 100)});
        services.Route("https://" + forecast + forecastQuery(place), {FakeServices::Reply(503, "Service Unavailable", 100)});
    }

    ProgramRun::TempHome home;
    home.WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
    const std::string output =
        ProgramRun::Run(home, "metar -d " + ids + "\ntime 36.48,-50.41\nexit\n",
                        {{"QUILLWING_SERVICE_ROOT", services.Root()}, {"QUILLWING_NOW", "2025-11-09T15:00:00Z"}})
            .output;

    const auto asked = [&](const std::string& place) {
        return services.CountOf("https://" + timeApi + place) + services.CountOf("https://" + forecast + forecastQuery(place));
    };
    std::vector<std::string> stationsAsked;
    for (const std::string& place : places)
        if (asked(place) > 0) stationsAsked.push_back(place);
    ASSERT_EQ(stationsAsked.size(), 1u) << "the zone services were asked for more stations than the first: "
                                        << Strings::Join(stationsAsked, " ");
    EXPECT_GT(services.CountOf("https://" + forecast + forecastQuery(stationsAsked.front())), 0)
        << "the second service is asked after the first failed";
    EXPECT_GT(asked(nextPlace), 0) << "the next command line asks again";
    EXPECT_NE(output.find(names.back()), std::string::npos) << "every station is shown:\n" << output;
}

TEST(ZoneServicesDown, AServiceThatDoesNotAnswerCostsOneTimeOutAndHidesNoWeather) {
    const std::string newYork =
        Strings::ReplaceAll(ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) +
                                                 "/fixtures/timezone/v1_forecast_timezone_auto_Zurich_2026-08.json"),
                            "Europe/Zurich", "America/New_York");
    const Command commands[] = {
        {"info_examples", "info KTRI KATL",
         {"latitude=36.4752&longitude=-82.4074", "latitude=33.6367&longitude=-84.4279"},
         {"KTRI 091453Z 00000KT 10SM CLR", "KATL 091451Z 31006KT 10SM FEW250"},
         {}},
        {"metar_examples_decoded", "metar -d KTRI KATL",
         {"latitude=36.48&longitude=-82.41", "latitude=33.63&longitude=-84.44"},
         {"KTRI (Bristol/Tri-Cities Arpt)\n  Observed:  11-09 14:53Z", "KATL (Atlanta/Hartsfield-Jackson Intl)\n  Observed:  11-09 14:52Z"},
         {}},
        {"route_show_weather", "route show home -l 8000 -s 120 --weather",
         {"latitude=36.48&longitude=-82.41", "latitude=35.21&longitude=-80.94", "latitude=33.63&longitude=-84.44"},
         {"Wind at departure: 270/", "KTRI     VFR  47 min  Calm", "KATL     VFR  48 min  310 deg 6 kt"},
         {{36.48, -82.41}, {35.21, -80.94}, {33.63, -84.44}}},
    };
    // The time-zone service never answers within the program's time-out of 20 s.
    const FakeServices::Answer silent = FakeServices::Dropped(60000);
    const Fault faults[] = {
        {"the time-zone service never answers, the forecast service answers 503", silent,
         FakeServices::Reply(503, "Service Unavailable"), 1, 3, false},
        {"both close the connection", FakeServices::Dropped(), FakeServices::Dropped(), 3, 3, false},
        {"the time-zone service closes the connection, the forecast service works", FakeServices::Dropped(),
         FakeServices::Reply(200, newYork), 3, 0, true},
    };

    // The runs go at once, so the test waits one time-out in all.
    std::vector<CommandRun> runs;
    for (const Command& command : commands) {
        for (const Fault& fault : faults) {
            CommandRun run{&command, &fault, std::make_unique<FakeServices::Server>(),
                    std::make_unique<ProgramRun::TempHome>(), {}};
            std::map<std::string, std::string> environment;
            std::string error;
            ASSERT_TRUE(CaseFolder::SetUp(CaseFolder::Of(command.caseFolder), *run.home, *run.services, environment,
                                          error))
                << error;
            ASSERT_TRUE(forgetZones(*run.home, error)) << error;
            for (const std::string& place : command.places) {
                run.services->Route(timeApiAt(place), {fault.timeApi});
                run.services->Route(forecastAt(place), {fault.forecast});
            }
            if (!command.windPlaces.empty())
                run.services->Route(GfsAnswers::RequestURL(command.windPlaces),
                                    {FakeServices::Reply(200, windsAt(command.windPlaces))});
            const ProgramRun::TempHome& home = *run.home;
            run.result = std::async(std::launch::async, [&home, line = std::string(command.line), environment] {
                return ProgramRun::Run(home, line + "\nexit\n", environment);
            });
            runs.push_back(std::move(run));
        }
    }

    for (CommandRun& run : runs) {
        const std::string output = run.result.get().output;
        const Command& command = *run.command;
        const std::string label = std::string(command.line) + ", " + run.fault->name;
        for (const std::string& text : command.weather)
            EXPECT_NE(output.find(text), std::string::npos) << label << ": the weather is shown:\n" << output;
        // A could-not of the zone services names them; the weather service is never said to be out of reach.
        EXPECT_EQ(Strings::ReplaceAll(output, "\n  ", " ").find("the weather service cannot be reached"),
                  std::string::npos)
            << label << ":\n" << output;

        // A failing service is asked for the first place only, and no more
        // than one time-out or one place's retries allow.
        int requests = 0;
        EXPECT_EQ(placesAsked(*run.services, command.places, timeApiAt, requests),
                  std::vector<std::string>{command.places.front()})
            << label;
        EXPECT_LE(requests, run.fault->timeApiRequests) << label;
        const std::vector<std::string> forecastPlaces = placesAsked(*run.services, command.places, forecastAt, requests);
        if (run.fault->forecastWorks) {
            // Straight to the working service for every place, once each.
            EXPECT_EQ(forecastPlaces, command.places) << label;
            EXPECT_EQ(requests, static_cast<int>(command.places.size())) << label;
        } else {
            EXPECT_EQ(forecastPlaces, std::vector<std::string>{command.places.front()}) << label;
            EXPECT_LE(requests, run.fault->forecastRequests) << label;
        }
    }
}

TEST(ZoneServicesDown, EveryHelperSilentCostsADatasetOfInfoLinesAndTheNextLineOneRequestEach) {
    FakeServices::Server services;
    ProgramRun::TempHome home;
    std::map<std::string, std::string> environment;
    std::string error;
    ASSERT_TRUE(CaseFolder::SetUp(CaseFolder::Of("info_examples"), home, services, environment, error)) << error;
    ASSERT_TRUE(forgetZones(home, error)) << error;

    std::string output;
    {
        SilentHosts silent(services, helperHosts);
        output = ProgramRun::Run(home,
                                 "dataset add helpers \"info KTRI\" \"info ESUT\" \"info KATL\"\n"
                                 "dataset run helpers\n"
                                 "info KTRI\n"
                                 "exit\n",
                                 environment)
                     .output;
    }

    std::map<std::string, int> asked;
    for (const FakeServices::Received& request : services.Requests()) ++asked[hostOf(request.Target)];
    for (const std::string& host : helperHosts) EXPECT_LE(asked[host], 1) << host << " is asked once at most";
    // The first place's time zone and airspace were asked, and met the silence.
    EXPECT_EQ(asked["timeapi.io"], 1);
    EXPECT_EQ(asked["services6.arcgis.com"], 1);

    EXPECT_EQ(occurrences(output, "KTRI - BRISTOL/JOHNSON/KINGSPORT/TRI-CITIES"), 2u) << output;
    EXPECT_EQ(occurrences(output, "ESUT - "), 1u) << output;
    EXPECT_EQ(occurrences(output, "KATL - "), 1u) << output;
    // KTRI twice and KATL at least.
    EXPECT_GE(occurrences(output, "Airspace data could not be retrieved."), 3u) << output;
    EXPECT_EQ(output.find("Time zone "), std::string::npos) << "no local time is known:\n" << output;
    // A could-not of a silent helper names the helper; the weather service is never said to be out of reach.
    EXPECT_EQ(Strings::ReplaceAll(output, "\n  ", " ").find("the weather service cannot be reached"), std::string::npos)
        << output;
}

TEST(ZoneServicesDown, ADecodedReportSaysOnceALineWhyItsLocalTimesAreMissing) {
    const std::string notFound = "The time zone could not be found. ";
    struct Fault {
        const char* name;
        FakeServices::Answer answer;
        std::string cause;
    };
    const Fault faults[] = {
        {"both answer 404", FakeServices::Reply(404, ""), "The time-zone service returned an error (HTTP 404)."},
        {"both send a network's sign-in page",
         FakeServices::Reply(200, ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) +
                                                       "/fixtures/unreadable/sign_in_page.html")),
         "The time-zone service sent an answer that could not be read."},
        {"neither can be reached", FakeServices::Dropped(),
         "There is no internet connection, or the time-zone service cannot be reached. Check your connection and "
         "try again."},
    };
    struct Case {
        const char* line;
        // What the line shows of the reports, without their local times.
        const char* shown;
        // How often the line says why: once a line, the lines of a dataset being lines of their own.
        std::size_t told;
    };
    const Case cases[] = {
        {"metar -d KTRI KATL", "KATL (Atlanta/Hartsfield-Jackson Intl)\n  Observed:  11-09 14:52Z, ", 1},
        {"metar -d KATL -h 3", "  Latest observation:\n  Observed:  11-09 14:52Z, ", 1},
        {"metar -d --route home", "KTRI (Bristol/Tri-Cities Arpt)\n  Observed:  11-09 14:53Z, ", 1},
        {"taf -d KTRI KATL", "  11-09 12:00Z until 11-10 12:00Z  VFR   <- now\n", 1},
        {"taf -d KATL --at 1800", "  11-09 14:00Z until 11-10 02:00Z  VFR   <- then\n", 1},
        {"taf KATL --at 1800-2100", "  11-09 14:00Z until 11-10 02:00Z  VFR\n", 1},
        {"dataset run decoded", "  11-09 14:00Z until 11-10 02:00Z  VFR   <- then\n", 2},
    };
    // The positions the reports and forecasts give KTRI and KATL.
    const std::string places[] = {"latitude=36.48&longitude=-82.41", "latitude=36.4797&longitude=-82.3989",
                                  "latitude=33.63&longitude=-84.44", "latitude=33.6297&longitude=-84.4422"};
    std::string input = "dataset add decoded \"metar -d KTRI KATL\" \"taf -d KATL --at 1800\"\n";
    for (const Case& c : cases) input += std::string(c.line) + "\n";
    input += "export -o decoded.txt taf -d KTRI KATL\n";
    for (const Fault& fault : faults) {
        ProgramSession::Home home;
        {
            Sqlite::Database database;
            std::string error;
            ASSERT_TRUE(database.Open(home.QuillwingFolder() + "/QWG_Data.sqlite", error)) << error;
            database.Exec("UPDATE Stations SET METAR = '1', TAF = '1'");
            database.Exec(RouteStore::RoutesTable);
            database.Exec(
                "INSERT INTO Routes(name, waypoints, created) VALUES ('home', 'KTRI KATL', '2026-11-01 12:00:00')");
        }
        FakeServices::Server services;
        for (const std::string& place : places) {
            services.Route(timeApiAt(place), {fault.answer});
            services.Route(forecastAt(place), {fault.answer});
        }
        const ProgramSession::Outputs outputs =
            ProgramSession::RunLines(home, input, services, {{"XDG_DOCUMENTS_DIR", home.Path()}});
        ASSERT_EQ(outputs.commands.size(), std::size(cases) + 2) << fault.name << ":\n" << outputs.all;
        const std::string told = notFound + fault.cause;
        // What follows the last warning, unwrapped from the window's width; "" without one.
        const auto fromWarning = [&](const std::string& text) {
            const std::size_t at = text.rfind(notFound);
            return at == std::string::npos ? "" : Strings::ReplaceAll(text.substr(at), "\n  ", " ");
        };
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const std::string& output = outputs.commands[i + 1];
            const std::string label = std::string(cases[i].line) + ", " + fault.name;
            EXPECT_NE(output.find(cases[i].shown), std::string::npos) << label << ":\n" << output;
            EXPECT_EQ(output.find("(local "), std::string::npos) << label << ":\n" << output;
            EXPECT_EQ(occurrences(output, notFound), cases[i].told) << label << ":\n" << output;
            // Said after the reports, not among them: the last line of a typed
            // line (a dataset's summary follows its steps).
            const std::string last = fromWarning(output);
            EXPECT_TRUE(last.starts_with(told)) << label << ":\n" << output;
            if (cases[i].told == 1) {
                EXPECT_EQ(last.find('\n'), last.size() - 1) << label << ":\n" << output;
            }
        }
        // A saved decoded forecast says it in the file.
        const std::string saved = ProgramRun::ReadFile(home.Path() + "/decoded.txt");
        EXPECT_EQ(occurrences(saved, notFound), 1u) << fault.name << ":\n" << saved;
        EXPECT_TRUE(fromWarning(saved).starts_with(told)) << fault.name << ":\n" << saved;
        EXPECT_NE(saved.find("  11-09 12:00Z until 11-10 12:00Z  VFR"), std::string::npos)
            << fault.name << ":\n" << saved;
    }
}
