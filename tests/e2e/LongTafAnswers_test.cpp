// TAF answers near the 10 MB size cap, run through the whole program: real
// forecasts of many stations are shown by every taf view, summarised from
// their JSON twin, and compared by metar -d with the reports of many stations
// beside a METAR answer as long (three times in one run too), each within
// 100 MB of the same command on an ordinary answer; a forecast refused for its
// size says that it was too large.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "support/LongAnswers.h"
#include "support/ProgramMemory.h"
#include "taf/tafCommand.h"

namespace {

using LongAnswers::StationName;
using ProgramMemory::ExpectWithinMemory;
using ProgramMemory::Outcome;

// 9.4 MB: within the 10 MiB an answer may have.
constexpr std::size_t longAnswer = (std::size_t{94} << 20) / 10;
constexpr std::size_t stations = 96;
const std::string tooLarge = "The weather service sent an answer too large to be read.\n"
                             "No information was obtained, so this says nothing about actual conditions.\n";

// The identifiers of the stations, joined by ",".
std::string allStations() {
    std::vector<std::string> names;
    for (std::size_t station = 0; station < stations; ++station) names.push_back(StationName(station));
    return Strings::Join(names, ",");
}

std::string xmlAddress(const std::string& ids) {
    return "https://aviationweather.gov/api/data/taf?ids=" + ids + "&format=xml";
}

std::string jsonAddress(const std::string& ids) {
    return "https://aviationweather.gov/api/data/taf?format=json&ids=" + ids;
}

// KPHL's forecasts of 2019-10-25 to 28 moved onto the days of KIAD's reports
// (2020-03-30 to 04-02), so that metar -d compares each report with one.
std::string onTheDaysOfTheReports(std::string forecasts) {
    const char* const days[][2] = {{"2019-10-25", "2020-03-30"}, {"2019-10-26", "2020-03-31"},
                                   {"2019-10-27", "2020-04-01"}, {"2019-10-28", "2020-04-02"}};
    for (const auto& [from, to] : days) forecasts = Strings::ReplaceAll(forecasts, from, to);
    return forecasts;
}

TEST(LongTafAnswers, NineMegabytesOfRealForecastsAreReadByEveryView) {
    const std::string address = xmlAddress("KAAA");
    const std::string answer = LongAnswers::ForecastsOfStations(longAnswer, stations);
    const std::string lastStation = StationName(stations - 1);
    const Outcome ordinary =
        ProgramMemory::Run("taf -d KAAA", {{address.c_str(), LongAnswers::ForecastsOfStations(64u << 10, stations)}});
    ExpectWithinMemory(ordinary, {
        {"raw", "taf KAAA", {{address.c_str(), answer}}, lastStation + " 262320Z 2700/2806 11008KT"},
        {"decoded", "taf -d KAAA", {{address.c_str(), answer}}, lastStation + "\n"},
        {"XML", "taf -x KAAA", {{address.c_str(), answer}}, "<station_id>" + lastStation + "</station_id>"},
    });
}

TEST(LongTafAnswers, NineMegabytesOfRealJsonForecastsAreSummarised) {
    // Each forecast is read and let go unless it is the latest of a station asked for.
    const std::string address = jsonAddress("KAAA,KAAB");
    const Outcome ordinary = ProgramMemory::Run(
        "taf --summary KAAA KAAB", {{address.c_str(), LongAnswers::JsonForecastsOfStations(16u << 10, stations)}});
    ExpectWithinMemory(ordinary, {
        {"summary", "taf --summary KAAA KAAB",
         {{address.c_str(), LongAnswers::JsonForecastsOfStations(longAnswer, stations)}}, "KAAB"},
    });
}

TEST(LongTafAnswers, ManyCopiesOfOneForecastCountOnlyTheOneHeld) {
    // 4,000 copies of KORD's real forecast, each marked the most recent, so
    // each replaces the one before: their values together pass the most a
    // JSON answer may hold, those of the one held do not.
    const std::string answer = ProgramRun::ReadFile(LongAnswers::jsonAnswers + "taf?format=json&ids=KORD,KBOS,KMCI");
    const std::string kord = answer.substr(1, answer.find(",{\"icaoId\":\"KBOS\"") - 1);
    const std::string address = jsonAddress("KORD");
    const Outcome ordinary = ProgramMemory::Run("taf --summary KORD", {{address.c_str(), "[" + kord + "]"}});
    ExpectWithinMemory(ordinary, {
        {"4,000 copies of one forecast", "taf --summary KORD",
         {{address.c_str(), "[" + LongAnswers::Copies(3999, kord + ",") + kord + "]"}}, "KORD "},
    });
}

TEST(LongTafAnswers, ReportsOfManyStationsAreComparedWithTheirForecasts) {
    const std::string ids = allStations();
    const std::string metarAddress =
        "https://aviationweather.gov/api/data/metar?ids=" + ids + "&format=xml&taf=true&hours=0";
    const std::string tafAddress = xmlAddress(ids);
    const std::string command = "metar -d " + Strings::ReplaceAll(ids, ",", " ");
    const Outcome ordinary = ProgramMemory::Run(
        command,
        {{metarAddress.c_str(), LongAnswers::ReportsOfStations(64u << 10, stations)},
         {tafAddress.c_str(), onTheDaysOfTheReports(LongAnswers::ForecastsOfStations(64u << 10, stations))}});
    const std::vector<ProgramMemory::Served> longAnswers = {
        {metarAddress.c_str(), LongAnswers::ReportsOfStations(10000000, stations)},
        {tafAddress.c_str(), onTheDaysOfTheReports(LongAnswers::ForecastsOfStations(longAnswer, stations))}};
    // What one command held must not stay for the next: three in one run keep the same bound.
    const std::string threeTimes = command + "\n" + command + "\n" + command;
    ExpectWithinMemory(ordinary, {
        {"10 MB of reports, 9.4 MB of forecasts", command.c_str(), longAnswers, "  TAF:       "},
        {"the same three times in one run", threeTimes.c_str(), longAnswers, "  TAF:       "},
    });
}

TEST(LongTafAnswers, AForecastRefusedForItsSizeSaysItWasTooLarge) {
    const std::string address = xmlAddress("KAAA");
    const std::string summaryAddress = jsonAddress("KAAA");
    const std::string forecast = "<TAF><raw_text>TAF KAAA 091123Z 0912/1012 27006KT P6SM SKC</raw_text>"
                                 "<station_id>KAAA</station_id>";
    const std::string period = "<forecast><wind_dir_degrees>270</wind_dir_degrees></forecast>";
    const auto answerOf = [](const std::string& forecasts) {
        return "<response><data>" + forecasts + "</data></response>";
    };
    const std::string tooManyPeriods =
        answerOf(forecast + LongAnswers::Copies(tafCommand::MaxPeriods + 1, period) + "</TAF>");
    const std::string tooManyForecasts = answerOf(LongAnswers::Copies(tafCommand::MaxForecasts + 1, "<TAF/>"));
    const std::string jsonPeriods = "[{\"icaoId\":\"KAAA\",\"fcsts\":[" +
                                    LongAnswers::Copies(tafCommand::MaxPeriods, "{\"wdir\":270},") + "{}]}]";
    const Outcome ordinary = ProgramMemory::Run("taf KAAA", {{address.c_str(), answerOf(forecast + "</TAF>")}});
    std::vector<ProgramMemory::Case> cases;
    for (const char* command : {"taf KAAA", "taf -d KAAA", "taf -x KAAA"}) {
        cases.push_back({"a forecast of one period more than any has", command,
                         {{address.c_str(), tooManyPeriods}}, tooLarge});
        cases.push_back({"one forecast more than an answer holds", command,
                         {{address.c_str(), tooManyForecasts}}, tooLarge});
    }
    cases.push_back({"a JSON forecast of one period more than any has", "taf --summary KAAA",
                     {{summaryAddress.c_str(), jsonPeriods}}, tooLarge});
    ExpectWithinMemory(ordinary, cases);
}

}  // namespace
