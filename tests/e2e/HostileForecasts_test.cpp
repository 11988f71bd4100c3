// Forecast answers of the shapes that cost the most memory for their length
// within the 10 MB an answer may have: each whole command (taf, and metar -d
// with the forecasts it compares) stays within 100 MB of taf on an ordinary
// forecast, and says what it did. A forecast kept and read again as it is
// shown (one that uses the answer's own entities, one of 9 MB) is shown by
// every view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Strings.h"
#include "net/JsonUtil.h"
#include "support/LongAnswers.h"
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

TEST(HostileForecasts, AForecastKeptAndReadAgainIsShownByEveryView) {
    const char* const ktriMetarAddress =
        "https://aviationweather.gov/api/data/metar?ids=KTRI&format=xml&taf=true&hours=0";
    const std::string reports = ProgramRun::ReadFile(LongAnswers::jsonAnswers + "metar?format=xml&hours=0&ids=KTRI,KCLT&taf=true");
    // Its text uses an entity that only the answer's own declarations define.
    const std::string withEntity =
        ktriForecast("<!DOCTYPE response [<!ENTITY e \"BKN020 TEMPO\">]>\n", " &e; 0914/0918 BKN015");
    // 391,000 temporary groups: 9 MB of raw text in one forecast.
    const std::string nineMegabytes = ktriForecast("", Copies(391000, " TEMPO 0912/1012 BKN020"));
    const std::string periodInForce = "  TAF:       VFR forecast (winds 270 deg at 6 kt, vis 6+ sm, no ceiling)\n"
                                      "             Conditions are as forecast.";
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
