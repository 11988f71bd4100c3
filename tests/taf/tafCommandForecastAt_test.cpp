#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/ConsoleOut.h"
#include "taf/tafCommand.h"
#include "tafTest.h"

namespace {

using tafTest::Element;
using tafTest::Forecast;
using tafTest::Iso;
using tafTest::Sky;
using tafTest::Wind;

std::string period(const char* from, const char* to, const std::string& rest) {
    return Forecast(Element("fcst_time_from", from) + (to[0] == 0 ? "" : Element("fcst_time_to", to)) + rest);
}

const std::string validity = Element("valid_time_from", "2026-03-10T12:00:00Z") +
                             Element("valid_time_to", "2026-03-11T12:00:00Z");

const std::string base = period("2026-03-10T12:00", "2026-03-11T12:00",
                                Wind("270", "10") + Element("visibility_statute_mi", "6+") + Sky("FEW", "5000"));

struct AtCase {
    const char* name;
    std::string children;
    const char* time;
    bool result;
    const char* category;  // as returned, "-" when the texts stay untouched
    const char* summary;
    const char* label;
};

TEST(TafForecastAt, GivesCategorySummaryAndWorseTemporaryLabel) {
    const std::vector<AtCase> cases = {
        {"at the validity start", validity + base, "2026-03-10T12:00", true, "VFR",
         "winds 270 deg at 10 kt, vis 6+ sm, no ceiling", ""},
        {"at the validity end", validity + base, "2026-03-11T12:00", false, "-", "-", "-"},
        {"before the validity", validity + base, "2026-03-10T11:59", false, "-", "-", "-"},
        {"no validity end is never refused", base, "2030-01-01T00:00", true, "VFR",
         "winds 270 deg at 10 kt, vis 6+ sm, no ceiling", ""},
        {"no forecast periods", validity, "2026-03-10T13:00", false, "VFR", "no ceiling", ""},
        {"nothing started yet", validity + period("2026-03-10T14:00", "2026-03-11T12:00", Wind("100", "5")),
         "2026-03-10T13:00", false, "VFR", "no ceiling", ""},
        {"period starting exactly at the time is in force",
         validity + base +
             period("2026-03-10T15:35", "2026-03-11T12:00",
                    Element("change_indicator", "FM") + Wind("300", "20") + Sky("OVC", "1500")),
         "2026-03-10T15:35", true, "MVFR", "winds 300 deg at 20 kt, vis 6+ sm, ceiling 1,500 ft", ""},
        {"before a becoming time the change is not in force",
         validity + base +
             period("2026-03-10T14:00", "2026-03-10T16:00",
                    Element("change_indicator", "BECMG") + Element("time_becoming", "2026-03-10T16:00:00Z") +
                        Element("visibility_statute_mi", "2")),
         "2026-03-10T15:00", true, "VFR", "winds 270 deg at 10 kt, vis 6+ sm, no ceiling", ""},
        {"at the becoming time a visibility-only change keeps wind and ceiling",
         validity +
             period("2026-03-10T12:00", "2026-03-11T12:00",
                    Wind("270", "10") + Element("visibility_statute_mi", "6+") + Sky("BKN", "12000")) +
             period("2026-03-10T14:00", "2026-03-10T16:00",
                    Element("change_indicator", "BECMG") + Element("time_becoming", "2026-03-10T16:00:00Z") +
                        Element("visibility_statute_mi", "2")),
         "2026-03-10T16:00", true, "IFR", "winds 270 deg at 10 kt, vis 2 sm, ceiling 12,000 ft", ""},
        {"becoming without a becoming time is in force from its from time",
         validity + base +
             period("2026-03-10T14:00", "2026-03-10T16:00",
                    Element("change_indicator", "BECMG") + Element("visibility_statute_mi", "4")),
         "2026-03-10T14:30", true, "MVFR", "winds 270 deg at 10 kt, vis 4 sm, no ceiling", ""},
        {"an SCT-only period clears the ceiling",
         validity +
             period("2026-03-10T12:00", "2026-03-11T12:00", Wind("270", "10") + Sky("OVC", "800")) +
             period("2026-03-10T14:00", "2026-03-11T12:00", Element("change_indicator", "FM") + Sky("SCT", "800")),
         "2026-03-10T15:00", true, "VFR", "winds 270 deg at 10 kt, no ceiling", ""},
        {"the to time of a non-temporary period is not read",
         validity + period("2026-03-10T12:00", "2026-03-10T13:00", Wind("270", "0") + Sky("BKN", "700")),
         "2026-03-10T20:00", true, "IFR", "winds Calm, ceiling 700 ft", ""},
        {"a worse tempo gives the label; category stays",
         validity + base +
             period("2026-03-10T14:00", "2026-03-10T16:00",
                    Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "1")),
         "2026-03-10T14:00", true, "VFR", "winds 270 deg at 10 kt, vis 6+ sm, no ceiling", "IFR (TEMPO)"},
        {"a tempo ending exactly at the time does not count",
         validity + base +
             period("2026-03-10T14:00", "2026-03-10T16:00",
                    Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "1")),
         "2026-03-10T16:00", true, "VFR", "winds 270 deg at 10 kt, vis 6+ sm, no ceiling", ""},
        {"a tempo without an end never counts",
         validity + base +
             period("2026-03-10T14:00", "", Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "1")),
         "2026-03-10T15:00", true, "VFR", "winds 270 deg at 10 kt, vis 6+ sm, no ceiling", ""},
        {"of equally bad temporary periods the first names the label; the worst wins",
         validity + base +
             period("2026-03-10T14:00", "2026-03-10T18:00",
                    Element("probability", "30") + Element("change_indicator", "TEMPO") + Sky("OVC", "900")) +
             period("2026-03-10T14:00", "2026-03-10T18:00",
                    Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "2")) +
             period("2026-03-10T14:00", "2026-03-10T18:00",
                    Element("change_indicator", "PROB") + Element("probability", "40") + Sky("OVC", "300")),
         "2026-03-10T15:00", true, "VFR", "winds 270 deg at 10 kt, vis 6+ sm, no ceiling", "LIFR (PROB40)"},
        {"a temporary period no worse leaves the label empty",
         validity + period("2026-03-10T12:00", "2026-03-11T12:00", Sky("BKN", "2000")) +
             period("2026-03-10T14:00", "2026-03-10T18:00",
                    Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "4")),
         "2026-03-10T15:00", true, "MVFR", "ceiling 2,000 ft", ""},
        {"a worse temporary period with nothing started",
         validity + period("2026-03-10T14:00", "2026-03-10T18:00",
                           Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "0.5")),
         "2026-03-10T15:00", false, "VFR", "no ceiling", "LIFR (TEMPO)"},
        {"of two equally bad temporary periods the first names the label",
         validity + base +
             period("2026-03-10T14:00", "2026-03-10T18:00",
                    Element("probability", "30") + Element("change_indicator", "TEMPO") + Sky("OVC", "900")) +
             period("2026-03-10T14:00", "2026-03-10T18:00",
                    Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "2")),
         "2026-03-10T15:00", true, "VFR", "winds 270 deg at 10 kt, vis 6+ sm, no ceiling", "IFR (PROB30 TEMPO)"},
    };
    for (const AtCase& c : cases) {
        tafTest::Document doc("<TAF>" + c.children + "</TAF>");
        ASSERT_NE(doc.Root(), nullptr) << c.name;
        std::string category = "-", summary = "-", label = "-";
        bool result = tafCommand::ForecastAt(doc.Root(), Iso(c.time), category, summary, label);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(category, c.category) << c.name;
        EXPECT_EQ(ConsoleOut::StripColors(summary), c.summary) << c.name;
        EXPECT_EQ(ConsoleOut::StripColors(label), c.label) << c.name;
    }
}

TEST(TafForecastAt, TempLabels) {
    const std::vector<std::vector<std::string>> cases = {
        {"TEMPO", "", "TEMPO"}, {"", "", "TEMPO"},       {"PROB", "", "PROB"},
        {"TEMPO", "30", "PROB30 TEMPO"}, {"tempo", "30", "PROB30 TEMPO"}, {"PROB", "40", "PROB40"},
        {"", "30", "PROB30"},   {"BECMG", "", "BECMG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tafCommand::TempLabel(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

}  // namespace
