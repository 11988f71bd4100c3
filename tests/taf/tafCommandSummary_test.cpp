// The summary view against the fake services: the period in force and the
// lowest category to come, judged as the decoded view judges them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Strings.h"
#include "net/NetTest.h"
#include "taf/tafCommand.h"
#include "taf/tafCommandParts.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

const char* const address = "https://aviationweather.gov/api/data/taf?format=json&ids=KXYZ";

// One period of the JSON form: times as Unix seconds of 2026-03-10, "" for null.
std::string period(int fromHour, int toHour, const std::string& rest) {
    auto at = [](int hour) { return std::to_string(TimeTools::CivilToUnix(2026, 3, 10, 0, 0, 0) + hour * 3600); };
    return R"({"timeFrom":)" + at(fromHour) + R"(,"timeTo":)" + at(toHour) + "," + rest + "}";
}

std::string record(const std::vector<std::string>& periods) {
    return R"([{"icaoId":"KXYZ","issueTime":"2026-03-10T05:40:00.000Z","validTimeTo":)" +
           std::to_string(TimeTools::CivilToUnix(2026, 3, 11, 6, 0, 0)) + R"(,"mostRecent":1,"fcsts":[)" +
           Strings::Join(periods, ",") + "]}]";
}

// A clear sky as the service writes it: a layer of that cover without a base.
const std::string clearSky = R"([{"cover":"SKC","base":null,"type":null}])";

class TafSummary : public NetTest {
protected:
    // The one row of the table, its cells apart by single blanks.
    std::string Row(const std::string& answer, const char* now) {
        services.Route(address, {FakeServices::Reply(200, answer)});
        DecodeTest::NowScope at(now);
        ResetWebAccess();
        const std::vector<std::string> lines =
            Strings::Lines(Printed([] { tafCommand::PrintSummary({"KXYZ"}); }));
        if (lines.size() < 2) return "";
        std::vector<std::string> words;
        for (const std::string& word : Strings::Split(lines[1], ' '))
            if (!word.empty()) words.push_back(word);
        return Strings::Join(words, " ");
    }
};

TEST_F(TafSummary, BecomingWindowsKeepTheEarlierPeriodInForce) {
    const int becoming = 16;
    const std::string answer =
        record({period(6, 15, R"("fcstChange":null,"wdir":180,"wspd":12,"visib":"6+","clouds":)" + clearSky),
                period(15, 30,
                       R"("fcstChange":"BECMG","timeBec":)" +
                           std::to_string(TimeTools::CivilToUnix(2026, 3, 10, becoming, 0, 0)) +
                           R"(,"wdir":0,"wspd":6,"visib":"2","clouds":[])")});
    struct Case { const char* now; const char* row; };
    const Case cases[] = {
        {"2026-03-10T14:00:00Z", "KXYZ 8 h 20 min VFR 180 deg 12 kt IFR from 03-10 16:00Z"},
        {"2026-03-10T15:30:00Z", "KXYZ 9 h 50 min VFR 180 deg 12 kt IFR from 03-10 16:00Z"},
        {"2026-03-10T16:00:00Z", "KXYZ 10 h 20 min IFR VRB 6 kt same as now"},
    };
    for (const Case& c : cases) EXPECT_EQ(Row(answer, c.now), c.row) << c.now;
}

TEST_F(TafSummary, VerticalVisibilityIsTheBaseOfTheObscuredLayer) {
    // The answer gives the vertical visibility in hundreds of feet, beside the layer's own base.
    struct Case { const char* clouds; const char* category; };
    const Case cases[] = {
        {R"("visib":1,"vertVis":5,"clouds":[{"cover":"OVX","base":500}])", "IFR"},  // 1SM VV005
        {R"("visib":"6+","vertVis":8,"clouds":[{"cover":"OVX","base":800}])", "IFR"},
        {R"("visib":"6+","vertVis":null,"clouds":[{"cover":"OVX","base":0}])", "LIFR"},
        {R"("visib":"6+","vertVis":8,"clouds":[{"cover":"BKN","base":300}])", "LIFR"},
        // A layer without a base of its own takes the vertical visibility.
        {R"("visib":"6+","vertVis":15,"clouds":[{"cover":"ovx","base":null}])", "MVFR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Row(record({period(6, 30, std::string(R"("fcstChange":null,)") + c.clouds)}),
                      "2026-03-10T12:00:00Z"),
                  std::string("KXYZ 6 h 20 min ") + c.category + " same as now")
            << c.clouds;
}

// The period's own VV group in the record's text places its obscured layer,
// as in the decoded view: the TEMPO 1SM -SN VV007 of the CYEG forecast of 13
// September 2018, sent at 0 ft without a vertical visibility or with one in
// feet, is IFR (700 ft), not LIFR.
TEST_F(TafSummary, APeriodsOwnVerticalVisibilityPlacesItsObscuredLayer) {
    const std::string raw =
        "TAF CYEG 131438Z 1315/1412 34008KT 6SM -SN SCT007 OVC015 TEMPO 1315/1318 1SM -SN VV007";
    struct Case { const char* name; std::string text; const char* tempo; const char* lowest; };
    const Case cases[] = {
        {"at 0 ft", raw, R"("vertVis":null,"clouds":[{"cover":"OVX","base":0}])", "IFR from 03-10 12:00Z (TEMPO)"},
        {"in feet", raw, R"("vertVis":700,"clouds":[{"cover":"OVX","base":0}])", "IFR from 03-10 12:00Z (TEMPO)"},
        // Without the text the members decide, as before.
        {"no text", "", R"("vertVis":null,"clouds":[{"cover":"OVX","base":0}])", "LIFR from 03-10 12:00Z (TEMPO)"},
    };
    for (const Case& c : cases) {
        std::string answer =
            record({period(6, 30, R"("fcstChange":null,"wdir":340,"wspd":8,"visib":6,"clouds":[{"cover":"SCT","base":700},{"cover":"OVC","base":1500}])"),
                    period(6, 18, std::string(R"("fcstChange":"TEMPO","visib":1,)") + c.tempo)});
        answer = Strings::ReplaceAll(answer, R"("mostRecent":1,)", R"("mostRecent":1,"rawTAF":")" + c.text + R"(",)");
        EXPECT_EQ(Row(answer, "2026-03-10T12:00:00Z"), std::string("KXYZ 6 h 20 min MVFR 340 deg 8 kt ") + c.lowest)
            << c.name;
    }
}

TEST_F(TafSummary, AForecastOfMorePeriodsThanAnyHasIsAnAnswerTooLargeToBeRead) {
    auto answer = [](std::size_t count) {
        return record(
            std::vector<std::string>(count, period(6, 30, R"("fcstChange":null,"visib":"6+","clouds":)" + clearSky)));
    };
    EXPECT_EQ(Row(answer(tafCommand::MaxPeriods), "2026-03-10T12:00:00Z"), "KXYZ 6 h 20 min VFR same as now");
    services.Route(address, {FakeServices::Reply(200, answer(tafCommand::MaxPeriods + 1))});
    ResetWebAccess();
    EXPECT_EQ(Printed([] { tafCommand::PrintSummary({"KXYZ"}); }),
              "The weather service sent an answer too large to be read.\n"
              "No information was obtained, so this says nothing about actual conditions.\n");
}

}  // namespace
