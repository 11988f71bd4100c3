/*
 * Tests for the printed G-AIRMET report, both as text and as JSON. area builds a closed one-degree
 * square row with fixed issue and expiry times, and matched puts rows and a place mode into a run
 * and calls CollectValidTimes. Each test sets places, calls MatchAdvisories, and compares the
 * captured output of PrintReport. The closing notes line depends on the clock, so the text tests
 * set it with NowScope first.
 */
#include <gtest/gtest.h>

#include "advisories/gairmetCommandParts.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

using namespace gairmetCommand;
using nlohmann::json;

// The report of a run as the user reads it (no colours, LF line ends).
std::string report(const GairmetRun& run, bool asJson = false) {
    // Output is captured from just before PrintReport until just after it. CRLF is then turned
    // into LF, so expected strings can use "\n".
    ConsoleOut::BeginCapture(true);
    PrintReport(run, asJson);
    return Strings::ReplaceAll(ConsoleOut::EndCapture(), "\r\n", "\n");
}

json area(const std::string& hazard, const std::string& tag, double lat0, double lon0, json extra = json::object()) {
    json coords = json::array();
    for (auto [lat, lon] : std::vector<std::pair<double, double>>{
             {lat0, lon0}, {lat0, lon0 + 1}, {lat0 + 1, lon0 + 1}, {lat0 + 1, lon0}, {lat0, lon0}})
        coords.push_back({{"lat", lat}, {"lon", lon}});
    // Every row shares one issue time and one expiry time, so each text report ends with the same
    // notes line.
    json row = {{"hazard", hazard}, {"tag", tag}, {"forecastHour", 0}, {"validTime", "2025-11-09T15:00:00.000Z"},
                {"issueTime", 1762699500}, {"expireTime", 1762722000}, {"coords", coords}};
    row.update(extra);
    return row;
}

// Matched as the command does it, with the clock at 15:39Z.
GairmetRun matched(std::vector<json> rows, const std::string& placeMode = "") {
    GairmetRun run;
    run.advisories = std::move(rows);
    run.placeMode = placeMode;
    CollectValidTimes(run);
    return run;
}

// This is the expected closing line for rows made by area when the clock reads 15:39Z on the valid
// day.
const char* const notes = "Issued 54 min ago. The first advisory expires in 5 h 21 min (11-09 21:00Z).\n";

// Hazard names are matched ignoring case, and FZLVL and M_FZLVL share group 8. Unknown hazards get
// order 99 and keep their own name as the title, so an empty name gives an empty title. TagSortKey
// pads the leading number to three digits and appends the tag, so "2W" becomes "0022W" and sorts
// before "10W", which becomes "01010W".
TEST(GairmetReport, HazardGroupsAndTagOrder) {
    struct Case { const char* hazard; int order; const char* title; };
    const Case cases[] = {
        {"ICE", 1, "ICING"}, {"turb-hi", 2, "TURBULENCE, HIGH LEVEL"}, {"TURB-LO", 3, "TURBULENCE, LOW LEVEL"},
        {"IFR", 4, "IFR CONDITIONS"}, {"MT_OBSC", 5, "MOUNTAIN OBSCURATION"}, {"LLWS", 6, "LOW-LEVEL WIND SHEAR"},
        {"SFC_WND", 7, "STRONG SURFACE WINDS"}, {"FZLVL", 8, "FREEZING LEVEL"}, {"M_FZLVL", 8, "FREEZING LEVEL"},
        {"VOLCANO", 99, "VOLCANO"}, {"", 99, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupOrder(c.hazard), c.order) << c.hazard;
        EXPECT_EQ(GroupTitle(c.hazard), c.title) << c.hazard;
    }
    EXPECT_EQ(TagSortKey("1W"), "0011W");
    EXPECT_EQ(TagSortKey("10C"), "01010C");
    EXPECT_EQ(TagSortKey("X"), "000X");
    EXPECT_EQ(TagSortKey(""), "000");
    EXPECT_LT(TagSortKey("2W"), TagSortKey("10W"));
}

// The place at 40.5N 89.5W lies only in 1E, so the JSON holds that one row exactly as it was
// given, on a single line.
TEST(GairmetReport, JsonHoldsTheApplyingRowsOnly) {
    GairmetRun run = matched({area("ICE", "1C", 30, -100), area("IFR", "1E", 40, -90)}, "points");
    run.placeLats = {40.5};
    run.placeLons = {-89.5};
    run.placeNames = {"KXXX"};
    MatchAdvisories(run);
    const std::string text = report(run, true);
    const json printed = json::parse(text);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], run.advisories[1]);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line";
    // Only the latitude moves, so lon stays -89.5. A new MatchAdvisories replaces the earlier
    // matches, and the JSON becomes an empty array.
    run.placeLats = {0};
    MatchAdvisories(run);
    EXPECT_EQ(report(run, true), "[]\n");
}

// ICING comes before IFR by group order, and 2E comes before 10E by TagSortKey. 1E has forecast
// hour 3, and it is listed last even though its tag sorts first. The header names the 3 h
// forecast. With no place mode, the count line states the total only.
TEST(GairmetReport, GroupListingWithCountAndNotes) {
    DecodeTest::NowScope now("2025-11-09T15:39:00Z");
    GairmetRun run = matched({area("IFR", "2E", 30, -100), area("ICE", "3C", 31, -100, {{"severity", "MOD"}}),
                              area("IFR", "10E", 32, -100), area("IFR", "1E", 33, -100, {{"forecastHour", 3}})});
    MatchAdvisories(run);
    EXPECT_EQ(report(run), std::string("Valid 11-09 15:00Z (3 h forecast).\n"
                                       "\n"
                                       "ICING\n"
                                       "  3C: Moderate icing.\n"
                                       "      Area: 31.0N-32.0N, 100.0W-99.0W\n"
                                       "\n"
                                       "IFR CONDITIONS\n"
                                       "  2E: IFR conditions.\n"
                                       "      Area: 30.0N-31.0N, 100.0W-99.0W\n"
                                       "  10E: IFR conditions.\n"
                                       "      Area: 32.0N-33.0N, 100.0W-99.0W\n"
                                       "  1E: IFR conditions.\n"
                                       "      Area: 33.0N-34.0N, 100.0W-99.0W\n"
                                       "\n"
                                       "4 G-AIRMET advisories.\n") +
                  notes);
}

// When the valid times differ, no "Valid" header is printed; the text starts with a blank line,
// and each entry names its own time.
TEST(GairmetReport, EachEntryNamesItsValidTimeWhenTheyDiffer) {
    DecodeTest::NowScope now("2025-11-09T15:39:00Z");
    GairmetRun run = matched({area("IFR", "1E", 30, -100),
                              area("IFR", "2E", 31, -100, {{"validTime", "2025-11-09T18:00:00.000Z"}})});
    MatchAdvisories(run);
    const std::string text = report(run);
    EXPECT_TRUE(text.starts_with("\nIFR CONDITIONS\n  1E: IFR conditions. (valid 11-09 15:00Z)\n")) << text;
    EXPECT_NE(text.find("  2E: IFR conditions. (valid 11-09 18:00Z)\n"), std::string::npos) << text;
}

// Each mode words the empty case differently. State mode uses placeLabel in both the headline and
// the none line. Near mode uses nearHeadline and nearNoneLine as given. An altitude filter names
// the altitude with a thousands separator.
TEST(GairmetReport, NothingApplies) {
    DecodeTest::NowScope now("2025-11-09T15:39:00Z");
    GairmetRun state = matched({area("IFR", "1E", 30, -100)}, "state");
    state.placeLabel = "TN";
    state.stateCodes = {"TN"};
    MatchAdvisories(state);
    EXPECT_EQ(report(state), std::string("Advisories that apply to: TN\n"
                                         "Valid 11-09 15:00Z (current).\n"
                                         "\n"
                                         "No current G-AIRMET applies to TN.\n") +
                                 notes);
    GairmetRun near = matched({area("IFR", "1E", 30, -100)}, "near");
    near.placeLats = {0};
    near.placeLons = {0};
    near.placeNames = {"KTRI"};
    near.nearHeadline = "Advisories within 25 NM of KTRI";
    near.nearNoneLine = "No current G-AIRMET is within 25 NM of KTRI.";
    MatchAdvisories(near);
    EXPECT_TRUE(report(near).starts_with("Advisories within 25 NM of KTRI\nValid 11-09 15:00Z (current).\n\n"
                                         "No current G-AIRMET is within 25 NM of KTRI.\n"));
    // The base "100" is 10,000 ft, so 9,000 ft lies below the advisory.
    GairmetRun high = matched({area("ICE", "1C", 30, -100, {{"base", "100"}, {"top", "120"}})});
    high.altitudeFeet = 9000;
    MatchAdvisories(high);
    EXPECT_NE(report(high).find("\nNo current G-AIRMET includes 9,000 ft.\n"), std::string::npos);
}

// Each leg gets a header with its endpoints and its length. At 36N, one degree of longitude is
// about 60 × cos 36° ≈ 48.5 NM, which prints as 49. Three degrees is about 145.6 NM, which prints
// as 146. The area covers 82.5W to 81.5W, so both legs cross it. The footer counts advisories, not
// leg listings, and adds the note about straight legs.
TEST(GairmetReport, LegListing) {
    DecodeTest::NowScope now("2025-11-09T15:39:00Z");
    GairmetRun run = matched({area("TURB-LO", "3W", 35.5, -82.5, {{"severity", "MOD"}, {"base", "SFC"}, {"top", "080"}})},
                             "route");
    run.placeLats = {36.0, 36.0, 36.0};
    run.placeLons = {-83.0, -82.0, -79.0};
    run.placeNames = {"AAA", "BBB", "CCC"};
    run.placeLabel = "Route HOME";
    MatchAdvisories(run);
    EXPECT_EQ(report(run), std::string("Advisories that apply to: Route HOME\n"
                                       "Valid 11-09 15:00Z (current).\n"
                                       "\n"
                                       "LEG 1: AAA > BBB (49 NM)\n"
                                       "  TURBULENCE, LOW LEVEL 3W: Moderate turbulence from the surface to 8,000 ft.\n"
                                       "      Area: 35.5N-36.5N, 82.5W-81.5W\n"
                                       "\n"
                                       "LEG 2: BBB > CCC (146 NM)\n"
                                       "  TURBULENCE, LOW LEVEL 3W: Moderate turbulence from the surface to 8,000 ft.\n"
                                       "      Area: 35.5N-36.5N, 82.5W-81.5W\n"
                                       "\n"
                                       "1 of 1 G-AIRMET advisories apply.\n"
                                       "Check each advisory's altitudes against the altitude you plan to fly. Route "
                                       "legs are taken as\n"
                                       "  straight lines between waypoints.\n") +
                                 notes);
}

// In near mode with two places, each place gets its own section. FAR, which has no match, says so
// with the radius printed as 12.5. The footer has no route sentence.
TEST(GairmetReport, PlaceListing) {
    DecodeTest::NowScope now("2025-11-09T15:39:00Z");
    GairmetRun run = matched({area("IFR", "1E", 10, 10)}, "near");
    run.placeLats = {10.5, 40};
    run.placeLons = {10.5, 40};
    run.placeNames = {"MID", "FAR"};
    run.radiusNM = 12.5;
    run.nearHeadline = "Advisories within 12.5 NM of MID, FAR";
    MatchAdvisories(run);
    EXPECT_EQ(report(run), std::string("Advisories within 12.5 NM of MID, FAR\n"
                                       "Valid 11-09 15:00Z (current).\n"
                                       "\n"
                                       "MID\n"
                                       "  IFR CONDITIONS 1E: IFR conditions.\n"
                                       "      Area: 10.0N-11.0N, 10.0E-11.0E\n"
                                       "      MID is inside this area.\n"
                                       "\n"
                                       "FAR\n"
                                       "  No G-AIRMET within 12.5 NM.\n"
                                       "\n"
                                       "1 of 1 G-AIRMET advisories apply.\n"
                                       "Check each advisory's altitudes against the altitude you plan to fly.\n") +
                                 notes);
}

}  // namespace
