// METAR answers near the 10 MB size cap, run through the whole program: real
// reports of many stations over 96 hours, and one report whose raw text or
// remarks are megabytes long, are shown by every view within 100 MB of the
// same command on an ordinary answer; an answer refused for the memory its
// reading would take says that it was too large, never that it could not be read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Strings.h"
#include "metar/metarCommandParts.h"
#include "net/JsonUtil.h"
#include "support/LongAnswers.h"
#include "support/ProgramMemory.h"

namespace {

using LongAnswers::Copies;
using ProgramMemory::Outcome;
using ProgramMemory::Case;
using ProgramMemory::ExpectWithinMemory;
using ProgramMemory::Served;

const char* const hoursAddress = "https://aviationweather.gov/api/data/metar?ids=KIAD&format=xml&taf=true&hours=96";
const char* const latestAddress = "https://aviationweather.gov/api/data/metar?ids=KTRI&format=xml&taf=true&hours=0";
const char* const summaryAddress = "https://aviationweather.gov/api/data/metar?format=json&ids=KADB,KATL";
const std::string tooLarge = "The weather service sent an answer too large to be read.\n"
                             "No information was obtained, so this says nothing about actual conditions.\n";

// A METAR answer of KTRI with these reports.
std::string answerOf(const std::string& reports) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response version=\"1.2\"><data>" + reports +
           "</data></response>\n";
}

// The latest report of KTRI with these groups after its visibility, and these after its altimeter.
std::string ktriReport(const std::string& groups, const std::string& remarks = "") {
    return "<METAR><raw_text>KTRI 091453Z 00000KT 10SM" + groups + " 11/04 A3020" + remarks + "</raw_text>"
           "<station_id>KTRI</station_id><observation_time>2026-11-09T14:53:00Z</observation_time>"
           "<latitude>36.48</latitude><longitude>-82.41</longitude><temp_c>11.1</temp_c>"
           "<dewpoint_c>3.9</dewpoint_c><wind_dir_degrees>0</wind_dir_degrees><wind_speed_kt>0</wind_speed_kt>"
           "<visibility_statute_mi>10+</visibility_statute_mi><altim_in_hg>30.20</altim_in_hg>"
           "<sky_condition sky_cover=\"BKN\" cloud_base_ft_agl=\"2000\"/><flight_category>MVFR</flight_category>"
           "<metar_type>METAR</metar_type><elevation_m>456.0</elevation_m></METAR>";
}

TEST(LongMetarAnswers, EightMegabytesOfRealReportsAreReadByEveryView) {
    // 80 stations' hours, as the service answers 96 hours of them; the reports
    // are old, so the answer is asked for again at its other address and both are kept.
    const std::string answer = LongAnswers::ReportsOfStations(8u << 20, 80);
    const std::string lastStation = LongAnswers::StationName(79);
    const Outcome ordinary =
        ProgramMemory::Run("metar -h 96 KIAD", {{hoursAddress, LongAnswers::Reports(30000)}});
    ExpectWithinMemory(ordinary, {
        {"raw", "metar -h 96 KIAD", {{hoursAddress, answer}}, lastStation + " 010107Z 08009KT 8SM18 OVC043"},
        {"decoded", "metar -d -h 96 KIAD", {{hoursAddress, answer}}, lastStation + "\n"},
        {"XML", "metar -x -h 96 KIAD", {{hoursAddress, answer}}, "<station_id>" + lastStation + "</station_id>"},
    });
}

TEST(LongMetarAnswers, EightMegabytesOfRealJsonReportsAreSummarised) {
    // The same in the JSON shape: each report is read and let go unless it is
    // the first of a station asked for.
    const Outcome ordinary = ProgramMemory::Run(
        "metar --summary KADB KATL", {{summaryAddress, Strings::ReplaceAll(LongAnswers::JsonReportsOfStations(1, 1),
                                                                           LongAnswers::StationName(0), "KADB")}});
    ExpectWithinMemory(ordinary, {
        {"summary", "metar --summary KADB KATL", {{summaryAddress, LongAnswers::JsonReportsOfStations(8u << 20, 80)}},
         "KADB     VFR"},
    });
}

TEST(LongMetarAnswers, AReportOfMegabytesIsShownByEveryView) {
    // "BKN020 " 1.2 million times in the raw text: 8.4 MB, under the 10 MB an answer may have.
    const std::string answer = answerOf(ktriReport(Copies(1200000, " BKN020")));
    // "BKN020" 1.5 million times without a blank: one group of 9,000,000 characters.
    const std::string oneGroup = answerOf(ktriReport(" " + Copies(1500000, "BKN020")));
    const Outcome ordinary = ProgramMemory::Run("metar KTRI", {{latestAddress, answerOf(ktriReport(" BKN020"))}});
    ExpectWithinMemory(ordinary, {
        {"raw", "metar KTRI", {{latestAddress, answer}}, "BKN020 11/04 A3020\n  Observed 47 min ago."},
        {"decoded", "metar -d KTRI", {{latestAddress, answer}}, "Category:  MVFR"},
        {"one group of 9,000,000 characters, raw", "metar KTRI", {{latestAddress, oneGroup}},
         "BKN020BKN020 11/04 A3020\n  Observed 47 min ago."},
        {"one group of 9,000,000 characters, decoded", "metar -d KTRI", {{latestAddress, oneGroup}}, "Category:  MVFR"},
    });
}

TEST(LongMetarAnswers, RemarksOfAMillionGroupsAreShownByEveryView) {
    // The remark groups of two real reports (of PAMY and PAKT) repeated to
    // 1,050,000 groups, 7.3 MB: remarks put into words, groups left as they
    // are and groups the decoded view shows from the report's own fields.
    const std::string remarks = " RMK" + Copies(87500, " AO2 SNE00B46 SLP177 P0000 T11721189 FZRANO"
                                                       " AO2 SLP310 HARBOR WIND 14005KT T00220017");
    const std::string answer = answerOf(ktriReport(" BKN020", remarks));
    const Outcome ordinary = ProgramMemory::Run("metar KTRI", {{latestAddress, answerOf(ktriReport(" BKN020"))}});
    ExpectWithinMemory(ordinary, {
        {"raw", "metar KTRI", {{latestAddress, answer}}, "14005KT T00220017\n  Observed 47 min ago."},
        {"decoded", "metar -d KTRI", {{latestAddress, answer}}, "HARBOR WIND 14005KT\n"},
    });
}

TEST(LongMetarAnswers, AnAnswerRefusedForItsSizeSaysItWasTooLarge) {
    const std::string tooManyReports =
        answerOf(Copies(metarCommand::MaxReports + 1, "<METAR><station_id>KTRI</station_id></METAR>"));
    const std::string oneHugeReport =
        answerOf("<METAR><station_id>KTRI</station_id>" + Copies(2400000, "<a/>") + "</METAR>");
    const std::string mostReports =
        answerOf(Copies(metarCommand::MaxReports - 1, "<METAR><station_id>KTRI</station_id></METAR>") +
                 ktriReport(""));
    const Outcome ordinary = ProgramMemory::Run("metar KTRI", {{latestAddress, answerOf(ktriReport(""))}});
    std::vector<Case> cases;
    for (const char* command : {"metar KTRI", "metar -d KTRI", "metar -x KTRI"}) {
        cases.push_back({"one report more than are kept", command, {{latestAddress, tooManyReports}}, tooLarge});
        cases.push_back({"2.4 million empty elements in one report", command, {{latestAddress, oneHugeReport}},
                         tooLarge});
    }
    const std::string jsonValues = "[{\"icaoId\":\"KADB\",\"clouds\":[" + Copies(JsonUtil::MaxValues, "{},") + "{}]}]";
    cases.push_back({"more JSON values in one report than may be held", "metar --summary KADB KATL",
                     {{summaryAddress, jsonValues}}, tooLarge});
    cases.push_back({"the most reports that are kept", "metar KTRI", {{latestAddress, mostReports}},
                     "KTRI 091453Z 00000KT 10SM 11/04 A3020"});
    ExpectWithinMemory(ordinary, cases);
}

}  // namespace
