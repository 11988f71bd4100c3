// Both time-zone services failing during a command of many stations, through
// the whole program: the command asks them for its first station only, shows
// every station without local times, and the next command asks them again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Strings.h"
#include "e2e/StationReports.h"
#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"

namespace {

const std::string timeApi = "timeapi.io/api/TimeZone/coordinate?";
const std::string forecast = "api.open-meteo.com/v1/forecast?";

std::string forecastQuery(const std::string& place) {
    return place + "&current=temperature_2m&timezone=auto&forecast_days=1";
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
