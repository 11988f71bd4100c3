/*
 * Tests how a forecast in force at a given time is judged from a TAF element.
 * tafCommand::ForecastAt returns whether anything is in force, and fills a flight category, a
 * summary and a label for the worst temporary period. A table of cases fixes the rules at the
 * boundaries. Two agreement tests rebuild the same moment through ReadStation, ReadPeriods,
 * DerivePeriods and ResolvedOf. They check that both give the same category and wind, on built
 * BECMG windows and on every half hour of the fixture forecasts. The last test pins the text
 * TempLabel gives for a change indicator and a probability.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Xml.h"
#include "console/ConsoleOut.h"
#include "taf/tafCommand.h"
#include "taf/tafCommandParts.h"
#include "tafTest.h"

namespace {

using tafTest::Element;
using tafTest::Forecast;
using tafTest::Iso;
using tafTest::Sky;
using tafTest::Wind;

// Builds one forecast element from its from time, its optional to time and the rest of its
// children. An empty `to` leaves out fcst_time_to, so the period has no end; `to` must not be null
// because its first character is read.
std::string period(const char* from, const char* to, const std::string& rest) {
    return Forecast(Element("fcst_time_from", from) + (to[0] == 0 ? "" : Element("fcst_time_to", to)) + rest);
}

// A 24-hour validity, 12:00 to 12:00 the next day. Cases that leave it out check that a missing
// validity end refuses no time.
const std::string validity = Element("valid_time_from", "2026-03-10T12:00:00Z") +
                             Element("valid_time_to", "2026-03-11T12:00:00Z");

// A base period over the whole validity: 270 at 10 kt, 6+ sm, and only a FEW layer, so it has no
// ceiling and is VFR.
const std::string base = period("2026-03-10T12:00", "2026-03-11T12:00",
                                Wind("270", "10") + Element("visibility_statute_mi", "6+") + Sky("FEW", "5000"));

// One row of the ForecastAt table. `result` is the expected return value, and category, summary
// and label are the expected outputs after colors are stripped.
struct AtCase {
    const char* name;
    std::string children;
    const char* time;
    bool result;
    // The loop seeds each output with "-", so a "-" here shows that ForecastAt left that output as
    // it was.
    const char* category;  // as returned, "-" when the texts stay untouched
    const char* summary;
    const char* label;
};

// The table fixes these rules. The validity is half-open: its start is in force and its end is
// not. A period is in force from its start up to, but not including, its end. A BECMG change takes
// hold at its time_becoming, or at its from time when it has none. A temporary period counts only
// when it has an end and the time falls before that end, and it names the label only when it is
// worse than the category. Of equally bad ones, the first in the document names it.
TEST(TafForecastAt, GivesCategorySummaryAndWorseTemporaryLabel) {
    const std::vector<AtCase> cases = {
        {"at the validity start", validity + base, "2026-03-10T12:00", true, "VFR",
         "winds 270 deg at 10 kt, vis 6+ sm, no ceiling", ""},
        {"at the validity end", validity + base, "2026-03-11T12:00", false, "-", "-", "-"},
        {"before the validity", validity + base, "2026-03-10T11:59", false, "-", "-", "-"},
        {"no validity end is never refused", base, "2026-03-10T20:00", true, "VFR",
         "winds 270 deg at 10 kt, vis 6+ sm, no ceiling", ""},
        {"no forecast periods", validity, "2026-03-10T13:00", false, "-", "-", "-"},
        {"nothing started yet", validity + period("2026-03-10T14:00", "2026-03-11T12:00", Wind("100", "5")),
         "2026-03-10T13:00", false, "-", "-", "-"},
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
             period("2026-03-10T14:00", "2026-03-11T12:00",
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
             period("2026-03-10T12:00", "2026-03-11T12:00",
                    Wind("270", "10") + Element("visibility_statute_mi", "4") + Sky("OVC", "800")) +
             period("2026-03-10T14:00", "2026-03-11T12:00", Element("change_indicator", "FM") + Sky("SCT", "800")),
         "2026-03-10T15:00", true, "MVFR", "winds 270 deg at 10 kt, vis 4 sm, no ceiling", ""},
        {"a base period past its end is not in force",
         validity + period("2026-03-10T12:00", "2026-03-10T13:00",
                           Wind("270", "0") + Element("visibility_statute_mi", "6+") + Sky("BKN", "700")),
         "2026-03-10T20:00", false, "-", "-", "-"},
        {"half a period, a visibility without a sky, has no category but its wind and visibility",
         validity + period("2026-03-10T12:00", "2026-03-11T12:00",
                           Wind("270", "10") + Element("visibility_statute_mi", "6+")),
         "2026-03-10T15:00", true, "", "winds 270 deg at 10 kt, vis 6+ sm", ""},
        {"nor a sky without a visibility",
         validity + period("2026-03-10T12:00", "2026-03-11T12:00", Wind("270", "10") + Sky("BKN", "700")),
         "2026-03-10T15:00", true, "", "winds 270 deg at 10 kt, ceiling 700 ft", ""},
        {"without a category any temporary period with one is named",
         validity +
             period("2026-03-10T12:00", "2026-03-11T12:00", Wind("270", "10") + Element("visibility_statute_mi", "6+")) +
             period("2026-03-10T14:00", "2026-03-10T16:00",
                    Element("change_indicator", "TEMPO") + Sky("SCT", "3000")),
         "2026-03-10T15:00", true, "", "winds 270 deg at 10 kt, vis 6+ sm", "VFR (TEMPO)"},
        {"a period that gives nothing at all shows nothing",
         validity + period("2026-03-10T12:00", "2026-03-11T12:00", ""), "2026-03-10T15:00", false, "-", "-", "-"},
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
         validity +
             period("2026-03-10T12:00", "2026-03-11T12:00",
                    Element("visibility_statute_mi", "6+") + Sky("BKN", "2000")) +
             period("2026-03-10T14:00", "2026-03-10T18:00",
                    Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "4")),
         "2026-03-10T15:00", true, "MVFR", "vis 6+ sm, ceiling 2,000 ft", ""},
        {"a worse temporary period with nothing started",
         validity + period("2026-03-10T14:00", "2026-03-10T18:00",
                           Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "0.5")),
         "2026-03-10T15:00", false, "-", "-", "-"},
        {"of two equally bad temporary periods the first names the label",
         validity + base +
             period("2026-03-10T14:00", "2026-03-10T18:00",
                    Element("probability", "30") + Element("change_indicator", "TEMPO") + Sky("OVC", "900")) +
             period("2026-03-10T14:00", "2026-03-10T18:00",
                    Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "2")),
         "2026-03-10T15:00", true, "VFR", "winds 270 deg at 10 kt, vis 6+ sm, no ceiling", "IFR (PROB30 TEMPO)"},
    };
    // Each case is wrapped in a TAF root. The "-" seeds make an untouched output visible, and the
    // comparisons strip console colors from the summary and the label.
    for (const AtCase& c : cases) {
        tafTest::Document doc("<TAF>" + c.children + "</TAF>");
        ASSERT_NE(doc.Root(), nullptr) << c.name;
        std::string category = "-", summary = "-", label = "-";
        // Iso turns the readable time into the seconds ForecastAt works in; the half-hour steps
        // below add 1800 for each step.
        bool result = tafCommand::ForecastAt(doc.Root(), Iso(c.time), category, summary, label);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(category, c.category) << c.name;
        EXPECT_EQ(ConsoleOut::StripColors(summary), c.summary) << c.name;
        EXPECT_EQ(ConsoleOut::StripColors(label), c.label) << c.name;
    }
}

// The one non-temporary period of the decoded view in force at the time; n
// when none is and n + 1 when more than one is.
std::size_t periodInForce(const std::vector<tafCommand::TafDerived>& derived, double time) {
    // `n` doubles as "not found", so found == n means no base period has matched yet.
    const std::size_t n = derived.size();
    std::size_t found = n;
    for (std::size_t i = 0; i < n; ++i) {
        // Temporary periods only modify the forecast, so they are skipped. A base period is in
        // force over [effectiveStart, effectiveEnd), and a time equal to its end belongs to the
        // next period.
        if (derived[i].isTemporary || time < derived[i].effectiveStart || time >= derived[i].effectiveEnd) continue;
        // A second match returns n + 1, which the caller's ASSERT_LE reports. For example, with
        // three periods where 0 and 2 both cover the time, the result is 4.
        if (found != n) return n + 1;
        found = i;
    }
    return found;
}

// The decoded view and the forecast at a time name the same conditions at the
// time, and neither a category where the period in force gives none.
void expectAgreement(const _xmlNode* taf, double time, const std::string& context) {
    // These outputs start empty rather than "-", so when ForecastAt refuses the time the category
    // compares as "".
    std::string category, summary, label;
    const bool judged = tafCommand::ForecastAt(taf, time, category, summary, label);
    // ReadStation supplies the validity, which DerivePeriods uses to cut each window to the
    // forecast.
    const tafCommand::TafStation station = tafCommand::ReadStation(taf, time);
    const std::vector<tafCommand::TafPeriod> periods = tafCommand::ReadPeriods(taf);
    const std::vector<tafCommand::TafDerived> derived =
        tafCommand::DerivePeriods(periods, {station.validFrom, station.validTo});
    const std::size_t now = periodInForce(derived, time);
    // Fails only on the n + 1 result, meaning two base periods are in force at once.
    ASSERT_LE(now, derived.size()) << context << ": two periods";
    // When ForecastAt refuses the time, the category must be empty, and so must the derived
    // category when no base period is in force. Otherwise the two categories must match, including
    // an empty category for a period that gives too little to judge.
    EXPECT_EQ(judged ? category : "", now < derived.size() ? derived[now].periodCategory : "") << context;
    if (!judged) return;
    // ResolvedOf fills in the wind a period takes over from an earlier one. rfind(..., 0) == 0
    // checks that the summary begins with "winds " followed by that text.
    const std::string wind = ConsoleOut::StripColors(tafCommand::ResolvedOf(periods, derived[now]).windText);
    EXPECT_EQ(ConsoleOut::StripColors(summary).rfind("winds " + wind, 0), 0u) << context << ": " << summary;
}

// The service ends the period before a BECMG group where the group's window
// opens; until its time_becoming the earlier conditions hold.
TEST(TafForecastAt, DecodedViewAgreesInsideBecomingWindows) {
    // The opening conditions up to 15:00: 180 at 12 kt, 6+ sm, FEW 5000, which is VFR.
    const std::string initial =
        period("2026-03-10T12:00", "2026-03-10T15:00",
               Wind("180", "12") + Element("visibility_statute_mi", "6+") + Sky("FEW", "5000"));
    // A BECMG window from 15:00 to 22:00 that completes at 16:00. Its 2 sm makes IFR under the
    // inherited FEW layer, and a direction of 0 is written as "Variable at 6 kt".
    const std::string becomingIfr =
        period("2026-03-10T15:00", "2026-03-10T22:00",
               Element("change_indicator", "BECMG") + Element("time_becoming", "2026-03-10T16:00:00Z") +
                   Wind("0", "6") + Element("visibility_statute_mi", "2"));
    // A second change that completes at 23:00. It gives wind and BKN 2500 but no visibility, so
    // the 2 sm carried on keeps it IFR, because 2 sm is IFR even under a 2,500 ft ceiling.
    const std::string becomingMvfr =
        period("2026-03-10T22:00", "2026-03-11T12:00",
               Element("change_indicator", "BECMG") + Element("time_becoming", "2026-03-10T23:00:00Z") +
                   Wind("270", "8") + Sky("BKN", "2500"));
    struct Case {
        const char* name;
        std::string forecasts;
        const char* time;
        const char* category;
        const char* wind;
    };
    // The last two cases show conditions changing within a window. An OVC 400 change complete at
    // 15:00 is LIFR at once while the wind carries on. A BKN 900 base (IFR) still holds at 15:00
    // in a window that clears only at 16:00.
    const std::vector<Case> cases = {
        {"before the window", initial + becomingIfr, "2026-03-10T14:59", "VFR", "180 deg at 12 kt"},
        {"where the window opens", initial + becomingIfr, "2026-03-10T15:00", "VFR", "180 deg at 12 kt"},
        {"inside the window", initial + becomingIfr, "2026-03-10T15:30", "VFR", "180 deg at 12 kt"},
        {"once the change is complete", initial + becomingIfr, "2026-03-10T16:00", "IFR", "Variable at 6 kt"},
        {"inside the next window", initial + becomingIfr + becomingMvfr, "2026-03-10T22:30", "IFR",
         "Variable at 6 kt"},
        {"after the next change", initial + becomingIfr + becomingMvfr, "2026-03-10T23:00", "IFR", "270 deg at 8 kt"},
        {"a tempo inside the window changes nothing",
         initial + period("2026-03-10T15:00", "2026-03-10T16:00",
                          Element("change_indicator", "TEMPO") + Element("visibility_statute_mi", "1")) +
             becomingIfr,
         "2026-03-10T15:30", "VFR", "180 deg at 12 kt"},
        {"a change complete where it starts has no window",
         initial + period("2026-03-10T15:00", "2026-03-11T12:00",
                          Element("change_indicator", "BECMG") + Element("time_becoming", "2026-03-10T15:00:00Z") +
                              Sky("OVC", "400")),
         "2026-03-10T15:00", "LIFR", "180 deg at 12 kt"},
        {"a window that opens inside the earlier period",
         period("2026-03-10T12:00", "2026-03-11T12:00",
                Wind("180", "12") + Element("visibility_statute_mi", "6+") + Sky("BKN", "900")) +
             period("2026-03-10T14:00", "2026-03-11T12:00",
                    Element("change_indicator", "BECMG") + Element("time_becoming", "2026-03-10T16:00:00Z") +
                        Sky("SCT", "900")),
         "2026-03-10T15:00", "IFR", "180 deg at 12 kt"},
    };
    // Every case shares the 24-hour validity. ForecastAt must accept each time, and the direct
    // expectations are then checked again against the decoded view.
    for (const Case& c : cases) {
        tafTest::Document doc("<TAF>" + validity + c.forecasts + "</TAF>");
        ASSERT_NE(doc.Root(), nullptr) << c.name;
        std::string category, summary, label;
        ASSERT_TRUE(tafCommand::ForecastAt(doc.Root(), Iso(c.time), category, summary, label)) << c.name;
        EXPECT_EQ(category, c.category) << c.name;
        EXPECT_EQ(ConsoleOut::StripColors(summary).rfind(std::string("winds ") + c.wind, 0), 0u)
            << c.name << ": " << summary;
        expectAgreement(doc.Root(), Iso(c.time), c.name);
    }
}

// Every forecast of the real documents, every half hour of its validity.
TEST(TafForecastAt, DecodedViewAgreesThroughEveryLegacyForecast) {
    // Five fixture files, each holding one or more TAF elements, are read from the tests' fixture
    // directory.
    for (const char* file : {"KMUI_TAF_XML.xml", "PASY_Icing_Turbulence_TAF_XML.xml", "KPHL_TAF_XML.xml",
                             "KTCC_TAF_WindSheer_XML.xml", "TAF_URSS_ADDS.xml"}) {
        const Xml::Document document =
            Xml::Document::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/taf/" + file);
        ASSERT_TRUE(document.IsOpen()) << file;
        int forecasts = 0;
        for (const _xmlNode* taf : Xml::Descendants(document.Root(), "TAF")) {
            // The 0 passed as the current time is not used here; only validFrom and validTo are.
            const tafCommand::TafStation station = tafCommand::ReadStation(taf, 0);
            // Steps from validFrom in 1800 s steps and stops before validTo, matching the
            // exclusive end. A forecast with no readable validity gives no steps.
            for (double time = station.validFrom; time < station.validTo; time += 1800)
                expectAgreement(taf, time, std::string(file) + " forecast " + std::to_string(forecasts) + " at " +
                                               std::to_string(time));
            ++forecasts;
        }
        // Guards against a file that has no TAF element and would otherwise pass by checking
        // nothing.
        EXPECT_GT(forecasts, 0) << file;
    }
}

// Each row is {change indicator, probability, expected label}. The indicator is matched in any
// letter case. An empty indicator reads as TEMPO, or as PROBnn alone when a probability is given.
// A probability is written before the indicator as "PROBnn ", except with PROB itself, which
// becomes just "PROB40".
TEST(TafForecastAt, TempLabels) {
    const std::vector<std::vector<std::string>> cases = {
        {"TEMPO", "", "TEMPO"}, {"", "", "TEMPO"},       {"PROB", "", "PROB"},
        {"TEMPO", "30", "PROB30 TEMPO"}, {"tempo", "30", "PROB30 TEMPO"}, {"PROB", "40", "PROB40"},
        {"", "30", "PROB30"},   {"BECMG", "", "BECMG"},
        // An intermittent change with a probability is named as its text writes it.
        {"INTER", "", "INTER"}, {"INTER", "30", "PROB30 INTER"}, {"inter", "40", "PROB40 INTER"},
    };
    // c[0] and c[1] are the indicator and the probability passed to TempLabel, and c[2] is the
    // text expected back.
    for (const auto& c : cases)
        EXPECT_EQ(tafCommand::TempLabel(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

}  // namespace
