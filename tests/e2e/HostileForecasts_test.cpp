// Forecast answers of the shapes that cost the most memory for their length
// within the 10 MB an answer may have: each whole command (taf, and metar -d
// with the forecasts it compares) stays within 100 MB of taf on an ordinary
// forecast, and says what it did. A forecast kept and read again as it is
// shown (one that uses the answer's own entities, one of 9 MB, one of 9 MB
// naming 20 stations) is shown by every view; forecasts whose entities stand
// for more than the answer may take are said to be too large.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "net/JsonUtil.h"
#include "support/LongAnswers.h"
#include "support/PeakMemory.h"
#include "support/ProgramMemory.h"
#include "taf/tafCommand.h"

namespace {

using LongAnswers::Copies;

const char* const xmlAddress = "https://aviationweather.gov/api/data/taf?ids=KTRI&format=xml";
const char* const jsonAddress = "https://aviationweather.gov/api/data/taf?format=json&ids=KTRI";
const char* const metarAddress = "https://aviationweather.gov/api/data/metar?ids=KIAD&format=xml&taf=true&hours=0";
const char* const kiadTafAddress = "https://aviationweather.gov/api/data/taf?ids=KIAD&format=xml";
const char* const tooLarge = "The weather service sent an answer too large to be read.";

// The KTRI forecast with these elements after its station.
std::string xmlAnswer(const std::string& elements) {
    return "<response><data><TAF><raw_text>TAF KTRI 091123Z 0912/1012 27006KT P6SM SKC</raw_text>"
           "<station_id>KTRI</station_id><valid_time_from>2026-11-09T12:00:00Z</valid_time_from>"
           "<valid_time_to>2026-11-10T12:00:00Z</valid_time_to>" +
           elements + "</TAF></data></response>";
}

// The KTRI forecast of the summary with these periods after its first.
std::string jsonAnswer(const std::string& periods) {
    return R"([{"icaoId":"KTRI","issueTime":"2026-11-09T11:23:00.000Z","validTimeFrom":1794225600,)"
           R"("validTimeTo":1794312000,"fcsts":[{"timeFrom":1794225600,"timeTo":1794312000,"wdir":270,)"
           R"("wspd":6,"visib":"6+","clouds":[{"cover":"SKC"}]})" +
           periods + "]}]";
}

std::string windPeriods(std::size_t count) {
    return Copies(count, "<forecast><wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>6</wind_speed_kt>"
                           "</forecast>");
}

using ProgramMemory::Outcome;

// The real forecast of KTRI with its raw text's last group followed by more,
// and declarations put before its root.
std::string ktriForecast(const std::string& declarations, const std::string& moreGroups) {
    std::string answer = ProgramRun::ReadFile(LongAnswers::jsonAnswers + "taf?format=xml&ids=KTRI");
    answer = Strings::ReplaceAll(answer, "<response ", declarations + "<response ");
    return Strings::ReplaceAll(answer, " SKC</raw_text>", " SKC" + moreGroups + "</raw_text>");
}

TEST(HostileForecasts, EveryShapeWithinTheSizeCapStaysWithinMemory) {
    const Outcome ordinary = ProgramMemory::Run("taf -d KTRI", {{xmlAddress, xmlAnswer(windPeriods(1))}});
    ASSERT_NE(ordinary.output.find("Winds:"), std::string::npos) << ordinary.output;
    ProgramMemory::ExpectWithinMemory(ordinary, {
        {"the most periods a forecast may have", "taf -d KTRI",
         {{xmlAddress, xmlAnswer(windPeriods(tafCommand::MaxPeriods))}}, "Winds:"},
        {"one period more", "taf -d KTRI", {{xmlAddress, xmlAnswer(windPeriods(tafCommand::MaxPeriods + 1))}},
         tooLarge},
        {"150,000 periods, 9 MB", "taf -d KTRI",
         {{xmlAddress, xmlAnswer(Copies(75000, "<forecast><change_indicator>TEMPO</change_indicator></forecast>"
                                                 "<forecast><change_indicator>FM</change_indicator></forecast>"))}},
         tooLarge},
        {"2.4 million empty elements, 9.6 MB", "taf KTRI", {{xmlAddress, xmlAnswer(Copies(2400000, "<a/>"))}},
         tooLarge},
        {"real forecasts, 5 MB", "taf KTRI", {{xmlAddress, LongAnswers::Forecasts(5u << 20)}}, "TAF KTRI 091123Z"},
        {"240,000 periods in JSON, 5 MB", "taf --summary KTRI",
         {{jsonAddress, jsonAnswer(Copies(120000, R"(,{"fcstChange":"TEMPO"},{"fcstChange":"FM"})"))}}, tooLarge},
        {"the most empty periods JSON may hold", "taf --summary KTRI",
         {{jsonAddress, jsonAnswer(Copies(JsonUtil::MaxValues - 40, ",{}"))}}, tooLarge},
        // Old reports, so that each answer is asked for again at its other address.
        {"metar -d: 5 MB of one airport's reports, its forecast 2.4 million empty elements", "metar -d KIAD",
         {{metarAddress, LongAnswers::Reports(5u << 20)},
          {kiadTafAddress, "<response><data><TAF><station_id>KIAD</station_id><issue_time>2019-11-01T00:00:00Z"
                           "</issue_time>" + Copies(2400000, "<a/>") + "</TAF></data></response>"}},
         "Latest observation:"},
    });
}

// The TAF line of KTRI's report beside its real forecast at the report's time.
const std::string periodInForce = "  TAF:       VFR forecast (winds 270 deg at 6 kt, vis 6+ sm, no ceiling)\n"
                                  "             Conditions are as forecast.";

// 400,000 temporary groups: 9.2 MB of raw text.
std::string nineMegabytesOfGroups() { return Copies(400000, " TEMPO 0912/1012 BKN020"); }

// The identifiers KQ01 to KQ20.
std::vector<std::string> twentyStations() {
    std::vector<std::string> stations;
    for (int number = 1; number <= 20; ++number) stations.push_back((number < 10 ? "KQ0" : "KQ") + std::to_string(number));
    return stations;
}

// The answer with KTRI's station element replaced by one for each station.
std::string naming(const std::vector<std::string>& stations, const std::string& answer) {
    std::string elements;
    for (const std::string& station : stations) elements += "<station_id>" + station + "</station_id>";
    return Strings::ReplaceAll(answer, "<station_id>KTRI</station_id>", elements);
}

// The element of that name in the answer, from its start tag to its end tag.
std::string elementOf(const std::string& answer, const std::string& name) {
    const std::size_t start = answer.find("<" + name + ">");
    const std::string end = "</" + name + ">";
    return answer.substr(start, answer.find(end) + end.size() - start);
}

// The real latest report of KTRI, once for each station, as the service answers the reports of many.
std::string reportsOf(const std::vector<std::string>& stations) {
    const std::string answer = ProgramRun::ReadFile(LongAnswers::jsonAnswers + "metar?format=xml&hours=0&ids=KTRI&taf=true");
    const std::string report = elementOf(answer, "METAR");
    std::string reports;
    for (const std::string& station : stations) reports += Strings::ReplaceAll(report, "KTRI", station);
    return Strings::ReplaceAll(answer, report, reports);
}

// The stations whose block of the decoded view has no TAF line of the forecast in force.
std::vector<std::string> withoutTheirForecast(const std::string& output, const std::vector<std::string>& stations) {
    // A block begins with the station's heading, its report's time under it.
    const auto blockOf = [&](const std::string& station) { return output.find(station + "\n  Observed:"); };
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const std::size_t start = blockOf(stations[i]);
        const std::size_t end = i + 1 < stations.size() ? blockOf(stations[i + 1]) : output.size();
        if (start == std::string::npos || output.substr(start, end - start).find(periodInForce) == std::string::npos)
            missing.push_back(stations[i]);
    }
    return missing;
}

TEST(HostileForecasts, AForecastNamingManyStationsIsHeldOnceForThemAll) {
    const std::vector<std::string> stations = twentyStations();
    const std::string ids = Strings::Join(stations, ",");
    const std::string reportsAddress =
        "https://aviationweather.gov/api/data/metar?ids=" + ids + "&format=xml&taf=true&hours=0";
    const std::string tafAddress = "https://aviationweather.gov/api/data/taf?ids=" + ids + "&format=xml";
    const std::string command = "metar -d " + Strings::Join(stations, " ");
    const std::string reports = reportsOf(stations);
    const std::string longForecast = naming(stations, ktriForecast("", nineMegabytesOfGroups()));
    const Outcome ordinary = ProgramMemory::Run(
        command, {{reportsAddress.c_str(), reports}, {tafAddress.c_str(), naming(stations, ktriForecast("", ""))}});
    ASSERT_GT(ordinary.peakKilobytes, 0) << ordinary.output;
    EXPECT_EQ(withoutTheirForecast(ordinary.output, stations), std::vector<std::string>{}) << ordinary.output;

    const Outcome outcome =
        ProgramMemory::Run(command, {{reportsAddress.c_str(), reports}, {tafAddress.c_str(), longForecast}});
    ASSERT_GT(outcome.peakKilobytes, 0) << outcome.output.substr(0, 400);
    EXPECT_LT(outcome.peakKilobytes - ordinary.peakKilobytes, PeakMemory::ManyValuesBoundKilobytes)
        << "peak " << outcome.peakKilobytes << " KB, " << ordinary.peakKilobytes << " KB for the ordinary forecast";
    // Every station it names keeps its TAF line.
    EXPECT_EQ(withoutTheirForecast(outcome.output, stations), std::vector<std::string>{}) << outcome.output;

    // The views of the forecast itself, and the summary of its JSON twin:
    // KORD's real record with the same groups, for the first station.
    const std::string kq20Address = "https://aviationweather.gov/api/data/taf?ids=KQ20&format=xml";
    const std::string summaryAddress = "https://aviationweather.gov/api/data/taf?format=json&ids=" + ids;
    const std::string json = ProgramRun::ReadFile(LongAnswers::jsonAnswers + "taf?format=json&ids=KORD,KBOS,KMCI");
    const std::string kord = json.substr(1, json.find(",{\"icaoId\":\"KBOS\"") - 1);
    const std::string twin = "[" + Strings::ReplaceAll(Strings::ReplaceAll(kord, "KORD", "KQ01"), " FEW030 BKN250\"",
                                                       " FEW030 BKN250" + nineMegabytesOfGroups() + "\"") + "]";
    const std::string summary = "taf --summary " + Strings::Join(stations, " ");
    const Outcome ordinaryTaf = ProgramMemory::Run("taf -d KQ20", {{kq20Address.c_str(), ktriForecast("", "")}});
    ProgramMemory::ExpectWithinMemory(ordinaryTaf, {
        {"taf", "taf KQ20", {{kq20Address.c_str(), longForecast}}, "TEMPO 0912/1012 BKN020\n  Issued "},
        {"taf -d", "taf -d KQ20", {{kq20Address.c_str(), longForecast}}, "Winds:"},
        {"taf --at", "taf --at 1800 KQ20", {{kq20Address.c_str(), longForecast}}, "Winds:"},
        {"taf --summary", summary.c_str(), {{summaryAddress.c_str(), twin}}, "KQ01 "},
    });
}

TEST(HostileForecasts, EntitiesStandingForMoreThanTheAnswerMayTakeAreSaidToBeTooLarge) {
    const char* const ktriMetarAddress =
        "https://aviationweather.gov/api/data/metar?ids=KTRI&format=xml&taf=true&hours=0";
    const std::string reports = ProgramRun::ReadFile(LongAnswers::jsonAnswers + "metar?format=xml&hours=0&ids=KTRI&taf=true");
    // 20 copies of the forecast, 105 KB in all, each ending in b, which
    // stands for 100 times a, 4,000 temporary groups: 9.2 MB written out.
    const std::string declarations = "<!DOCTYPE response [<!ENTITY a \"" + Copies(4000, " TEMPO 0912/1012 BKN020") +
                                     "\"><!ENTITY b \"" + Copies(100, "&a;") + "\">]>\n";
    const std::string oneForecast = ktriForecast(declarations, " &b;");
    const std::string forecast = elementOf(oneForecast, "TAF");
    const std::string twenty = Strings::ReplaceAll(oneForecast, forecast, Copies(20, forecast));
    // The other way: one forecast of 9.2 MB with one short entity is within
    // what the answer may take, and shown.
    const std::string shortEntity =
        ktriForecast("<!DOCTYPE response [<!ENTITY e \"BKN020 TEMPO\">]>\n", " &e;" + nineMegabytesOfGroups());
    const Outcome ordinary = ProgramMemory::Run("taf -d KTRI", {{xmlAddress, ktriForecast("", "")}});
    ProgramMemory::ExpectWithinMemory(ordinary, {
        {"20 entities of 9.2 MB, taf", "taf KTRI", {{xmlAddress, twenty}}, tooLarge},
        {"20 entities of 9.2 MB, taf -d", "taf -d KTRI", {{xmlAddress, twenty}}, tooLarge},
        {"20 entities of 9.2 MB, taf --at", "taf --at 1800 KTRI", {{xmlAddress, twenty}}, tooLarge},
        {"20 entities of 9.2 MB, metar -d", "metar -d KTRI", {{ktriMetarAddress, reports}, {xmlAddress, twenty}},
         periodInForce},
        {"9.2 MB with a short entity, taf", "taf KTRI", {{xmlAddress, shortEntity}},
         "SKC BKN020 TEMPO TEMPO 0912/1012 BKN020"},
        {"9.2 MB with a short entity, taf -d", "taf -d KTRI", {{xmlAddress, shortEntity}}, "Winds:"},
        {"9.2 MB with a short entity, taf --at", "taf --at 1800 KTRI", {{xmlAddress, shortEntity}}, "Winds:"},
        {"9.2 MB with a short entity, metar -d", "metar -d KTRI", {{ktriMetarAddress, reports}, {xmlAddress, shortEntity}},
         periodInForce},
    });
}

TEST(HostileForecasts, AForecastKeptAndReadAgainIsShownByEveryView) {
    const char* const ktriMetarAddress =
        "https://aviationweather.gov/api/data/metar?ids=KTRI&format=xml&taf=true&hours=0";
    const std::string reports = ProgramRun::ReadFile(LongAnswers::jsonAnswers + "metar?format=xml&hours=0&ids=KTRI,KCLT&taf=true");
    // Its text uses an entity that only the answer's own declarations define.
    const std::string withEntity =
        ktriForecast("<!DOCTYPE response [<!ENTITY e \"BKN020 TEMPO\">]>\n", " &e; 0914/0918 BKN015");
    // 391,000 temporary groups: 9 MB of raw text in one forecast.
    const std::string nineMegabytes = ktriForecast("", Copies(391000, " TEMPO 0912/1012 BKN020"));
    const Outcome ordinary = ProgramMemory::Run("taf -d KTRI", {{xmlAddress, ktriForecast("", "")}});
    ProgramMemory::ExpectWithinMemory(ordinary, {
        {"an entity of the answer, taf", "taf KTRI", {{xmlAddress, withEntity}}, "P6SM SKC BKN020 TEMPO 0914/0918 BKN015\n"},
        {"an entity of the answer, taf -d", "taf -d KTRI", {{xmlAddress, withEntity}}, "Winds:"},
        {"an entity of the answer, metar -d", "metar -d KTRI",
         {{ktriMetarAddress, reports}, {xmlAddress, withEntity}}, periodInForce},
        {"a forecast of 9 MB, taf", "taf KTRI", {{xmlAddress, nineMegabytes}}, "TEMPO 0912/1012 BKN020\n  Issued "},
        {"a forecast of 9 MB, taf -d", "taf -d KTRI", {{xmlAddress, nineMegabytes}}, "Winds:"},
        {"a forecast of 9 MB, metar -d", "metar -d KTRI", {{ktriMetarAddress, reports}, {xmlAddress, nineMegabytes}},
         periodInForce},
    });
}

}  // namespace
