/*
 * Checks the notes printed under METAR, TAF and G-AIRMET output. Each helper sets the explaining
 * flag where it applies, captures output while a DataNotes printer runs, and splits the capture
 * into coloured notes. Those notes are compared with expected gray or yellow notes, in order.
 * NowScope fixes the present for each case, so ages, validity, expiry and the dating of day-time
 * groups are all fixed. at() builds times within the one month most cases use.
 */
#include <gtest/gtest.h>

#include "common/Regex.h"
#include "common/Strings.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "prefs/TimeTools.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/DecodeTestSupport.h"

using namespace DecodeTest;

namespace {

// One printed note: its colour and its text, unwrapped, without its line end.
struct Note {
    // The first number of the note's escape sequence, compared against the Gray and Yellow
    // constants.
    int colour;
    std::string text;
    bool operator==(const Note& other) const { return colour == other.colour && text == other.text; }
};

// Googletest calls this to print a Note in failure messages.
void PrintTo(const Note& note, std::ostream* out) { *out << "{" << note.colour << ", \"" << note.text << "\"}"; }

using Notes = std::vector<Note>;

Note gray(const std::string& text) { return {Gray, text}; }
Note yellow(const std::string& text) { return {Yellow, text}; }

// The notes of captured output; every note must fill whole lines.
Notes notesOf(const std::string& captured) {
    // Matches an opening sequence with the colour number and fixed parameters 40, 22 and 24, then
    // the text lazily up to the reset sequence. (?s) lets a wrapped note with newlines be one
    // match.
    static const Regex piece("(?s)\\x1b\\[(\\d+);40;22;24m(.*?)\\x1b\\[0m");
    Notes notes;
    std::size_t covered = 0;
    for (const RegexMatch& match : piece.FindAll(captured)) {
        // Each match must begin where the last one ended, so text outside any note fails the
        // check.
        EXPECT_EQ(match.Start(), covered) << "text outside a note: " << captured;
        covered = match.End();
        std::string text = match.Group(2);
        EXPECT_TRUE(Strings::EndsWithNoCase(text, "\n")) << "a note without its line end: " << text;
        // The empty check keeps pop_back off an empty string.
        if (!text.empty()) text.pop_back();
        // Joins wrapped lines so a note compares as one sentence.
        notes.push_back({std::stoi(match.Group(1)), Strings::ReplaceAll(text, "\n  ", " ")});
    }
    // The last note must reach the end of the capture, so trailing text also fails.
    EXPECT_EQ(covered, captured.size()) << captured;
    return notes;
}

Notes metarNotes(const std::string& raw, bool showAge, bool decodedView, bool explaining = false, double observed = 0) {
    // The flag is global; metarNotes and tafNotes set it on every call, so no value carries over
    // between cases.
    RunFlags::Explaining = explaining;
    Capture capture;
    // observed 0 means no time was sent, and the age then comes from the report's day-time group.
    DataNotes::PrintMetarNotes(raw, showAge, decodedView, observed);
    return notesOf(capture.Text());
}

// An empty TafTimes means nothing was sent beside the text.
Notes tafNotes(const std::string& raw, bool explaining = false, const DataNotes::TafTimes& sent = {}) {
    RunFlags::Explaining = explaining;
    Capture capture;
    DataNotes::PrintTafNotes(raw, sent);
    return notesOf(capture.Text());
}

// As the cases show, latest and earliest are the last and first ends of the advisories, with 0
// meaning none.
Notes gairmetNotes(double issue, double latest, double earliest) {
    Capture capture;
    DataNotes::PrintGairmetNotes(issue, latest, earliest);
    return notesOf(capture.Text());
}

// SPECI, AUTO and $ each give a note, while RMK AO2 gives none.
const char* special = "SPECI KTRI 101215Z AUTO 24008KT 10SM CLR 22/12 A3001 RMK AO2 $";
const char* speciExplained =
    "Special report (SPECI). It was issued between the routine hourly reports because conditions changed significantly.";
const char* autoExplained = "Automated report (AUTO). There was no human observer, so it may leave out some phenomena.";

double at(int day, int hour, int minute, int second = 0) { return TimeTools::CivilToUnix(2024, 5, day, hour, minute, second); }

}  // namespace

// The group 101215Z against now at 12:35 gives 20 min. The age shows only with showAge, and the
// plain maintenance flag only in the raw view. Explaining replaces short texts with full sentences
// and gives the decoded view its own maintenance sentence.
TEST(MetarNotes, KindsOfReportInRawAndDecodedViews) {
    NowScope now(at(10, 12, 35));
    struct Case { bool showAge, decodedView, explaining; Notes expected; };
    const Case cases[] = {
        {true, false, false,
         {gray("  Special report (SPECI)."), gray("  Observed 20 min ago."), gray("  Automated report (AUTO)."),
          gray("  Maintenance flag ($).")}},
        {false, true, false, {gray("  Special report (SPECI)."), gray("  Automated report (AUTO).")}},
        {false, true, true,
         {gray(std::string("  ") + speciExplained), gray(std::string("  ") + autoExplained),
          gray("  The station reports that it needs maintenance ($); its data may be unreliable.")}},
        {true, false, true,
         {gray(std::string("  ") + speciExplained), gray("  Observed 20 min ago."), gray(std::string("  ") + autoExplained),
          gray("  Maintenance flag ($). The station reports that it needs maintenance; its data may be unreliable.")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(metarNotes(special, c.showAge, c.decodedView, c.explaining), c.expected)
            << c.showAge << c.decodedView << c.explaining;
}

TEST(MetarNotes, AgesAndOldReports) {
    const char* report = "KTRI 101200Z 24008KT 10SM CLR 22/12 A3001";
    struct Case { double now; bool showAge, decodedView; Notes expected; };
    // At exactly 1 h 30 min the age stays gray; one second later it becomes the yellow old-report
    // warning, in both views. A report 5 or 10 min ahead still reads as ago, while one 15 min
    // ahead gets no age note.
    const Case cases[] = {
        {at(10, 13, 30), true, false, {gray("  Observed 1 h 30 min ago.")}},
        {at(10, 13, 30), false, true, {}},
        {at(10, 13, 30, 1), true, false, {yellow("  This observation is 1 h 30 min old and may not reflect current conditions.")}},
        {at(10, 14, 0), true, false, {yellow("  This observation is 2 h old and may not reflect current conditions.")}},
        {at(10, 14, 0), false, true, {yellow("  This observation is 2 h old and may not reflect current conditions.")}},
        {at(10, 11, 55), true, false, {gray("  Observed 5 min ago.")}},
        {at(10, 11, 50), true, false, {gray("  Observed 10 min ago.")}},
        {at(10, 11, 45), true, false, {}},
        {at(10, 12, 0, 20), true, false, {gray("  Observed less than a minute ago.")}},
        {at(13, 12, 0), true, false, {yellow("  This observation is 3 days 0 h old and may not reflect current conditions.")}},
    };
    for (const auto& c : cases) {
        NowScope now(c.now);
        EXPECT_EQ(metarNotes(report, c.showAge, c.decodedView), c.expected) << TimeTools::ZuluText(c.now);
    }
}

TEST(MetarNotes, TheObservationTimeSentIsTheAge) {
    // The group's day 04 alone reads as the 4th of this month; the answer says April.
    const char* report = "KATL 041200Z 24008KT 10SM CLR 22/12 A3001";
    NowScope now(at(10, 12, 0));
    const double april = TimeTools::CivilToUnix(2024, 4, 4, 12, 0, 0);
    struct Case { double observed; bool showAge, decodedView; Notes expected; };
    const Case cases[] = {
        {april, true, false, {yellow("  This observation is 36 days 0 h old and may not reflect current conditions.")}},
        {april, false, true, {yellow("  This observation is 36 days 0 h old and may not reflect current conditions.")}},
        {0, true, false, {yellow("  This observation is 6 days 0 h old and may not reflect current conditions.")}},
        {at(10, 11, 40), true, false, {gray("  Observed 20 min ago.")}},
        {at(10, 12, 5), true, false, {gray("  Observed 5 min ago.")}},
        {at(10, 12, 15), true, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(metarNotes(report, c.showAge, c.decodedView, false, c.observed), c.expected)
            << TimeTools::ZuluText(c.observed) << " " << c.showAge;
    // Without a time group there is no age to tell, whatever the answer sent.
    EXPECT_EQ(metarNotes("KATL 24008KT 10SM CLR", true, false, false, april), Notes{});
}

TEST(MetarNotes, StationMarksAndMissingReports) {
    NowScope now(at(10, 12, 10));
    struct Case { const char* raw; Notes expected; };
    // NIL after the time group is a missing report, but NIL= is not. COR counts only right after
    // the time group, not after AUTO or later on. AO2 is silent while AO1 and AO1A are noted.
    // Empty or blank text gives no notes, and a METAR prefix and trailing spaces change nothing.
    const Case cases[] = {
        {"KTRI 101200Z NIL", {gray("  Observed 10 min ago."), yellow("  This station sent no observation (NIL).")}},
        {"KTRI 101200Z NIL=", {gray("  Observed 10 min ago.")}},
        {"KTRI NIL", {yellow("  This station sent no observation (NIL).")}},
        {"KTRI 101200Z COR AUTO 24008KT", {gray("  Observed 10 min ago."), gray("  Corrected report (COR)."),
                                            gray("  Automated report (AUTO).")}},
        {"KTRI 101200Z 24008KT AUTO COR", {gray("  Observed 10 min ago."), gray("  Automated report (AUTO).")}},
        {"KTRI 101200Z 24008KT 10SM COR", {gray("  Observed 10 min ago.")}},
        {"KTRI 101200Z 24008KT RMK AO2", {gray("  Observed 10 min ago.")}},
        {"KTRI 101200Z 24008KT RMK AO1", {gray("  Observed 10 min ago."), gray("  Automated station type AO1.")}},
        {"KTRI 101200Z RMK AO1A SLP100", {gray("  Observed 10 min ago."), gray("  Automated station type AO1.")}},
        {"KTRI AUTO COR 24008KT $", {gray("  Maintenance flag ($).")}},
        {"", {}},
        {"   ", {}},
        {"SPECI", {gray("  Special report (SPECI).")}},
        {"METAR KTRI 101200Z 24008KT $  ", {gray("  Observed 10 min ago."), gray("  Maintenance flag ($).")}},
    };
    for (const auto& c : cases) EXPECT_EQ(metarNotes(c.raw, true, false), c.expected) << c.raw;
}

// NIL stands in place of the observation or forecast; a full report that
// another station's NIL was glued onto (a real record of the service's cache)
// is no NIL.
TEST(NilReports, OnlyWhereNilStandsForTheReport) {
    struct Case { const char* raw; bool nil; };
    // NIL must close the report after the station, time or validity groups, with AMD or COR
    // allowed in either order. A bare NIL, NIL= or a NIL glued after another full report does not
    // count.
    const Case cases[] = {
        {"SVGD 272203Z AUTO NIL", true},
        {"METAR KVJI 091535Z NIL", true},
        {"KTRI NIL", true},
        {"TAF ENBL 092300Z NIL", true},
        {"TAF KJFK 061730Z 0618/0724 NIL", true},
        {"TAF AMD KXYZ 051100Z 0512/0612 NIL", true},
        {"TAF AMD COR KXYZ 051100Z 0512/0612 NIL", true},
        {"TAF COR AMD KXYZ 051100Z 0512/0612 NIL", true},
        {"TAF AMD COR KXYZ 051100Z 0512/0612 27006KT P6SM SKC", false},
        {"TAF MDBH 151600Z COR 1518/1618 NIL", true},
        {"TAF MDBH 151600Z COR 1518/1618 13012KT 9999 FEW020CB BKN022 SCT100", false},
        {"WAYY 192030Z 32006KT 6000 FEW010CB SCT009 24/24 Q1013 RERA NOSIG CB AT NW N METAR WAKK NIL", false},
        {"KTRI 101200Z NIL=", false},
        {"NIL", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DataNotes::IsNilReport(c.raw), c.nil) << c.raw;
}

TEST(TafNotes, IssueValidityAndExpiry) {
    const char* amended = "TAF AMD KTRI 101130Z 1012/1112 24008KT P6SM SCT040";
    const std::string issued45 = "  Issued 45 min ago; valid 05-10 12:00Z to 05-11 12:00Z.";
    struct Case { double now; const char* raw; bool explaining; Notes expected; };
    // Before the validity starts a not-yet-valid warning follows, and an hour past its end the
    // expiry warning does. Exactly at the end there is no warning. 101200 has no slash and is not
    // read as validity. Without an issue group nothing is printed, and the last two cases date
    // groups across a year end.
    const Case cases[] = {
        {at(10, 12, 15), amended, true,
         {gray("  Amended forecast (AMD). It replaces the previous forecast."), gray(issued45)}},
        {at(10, 12, 15), amended, false, {gray("  Amended forecast (AMD)."), gray(issued45)}},
        {at(10, 11, 45), amended, false,
         {gray("  Amended forecast (AMD)."), gray("  Issued 15 min ago; valid 05-10 12:00Z to 05-11 12:00Z."),
          yellow("  This forecast is not valid yet (it starts in 15 min).")}},
        {at(11, 13, 0), amended, false,
         {gray("  Amended forecast (AMD)."), gray("  Issued 25 h 30 min ago; valid 05-10 12:00Z to 05-11 12:00Z."),
          yellow("  THIS FORECAST HAS EXPIRED (it ended 1 h ago). Do not use it.")}},
        {at(11, 12, 0), amended, false,
         {gray("  Amended forecast (AMD)."), gray("  Issued 24 h 30 min ago; valid 05-10 12:00Z to 05-11 12:00Z.")}},
        {at(10, 12, 0), amended, false,
         {gray("  Amended forecast (AMD)."), gray("  Issued 30 min ago; valid 05-10 12:00Z to 05-11 12:00Z.")}},
        {at(10, 12, 15), "TAF COR KTRI 101130Z 1012/1112 24008KT", true,
         {gray("  Corrected forecast (COR)."), gray(issued45)}},
        {at(10, 12, 15), "TAF AMD KTRI 101130Z", false, {gray("  Amended forecast (AMD).")}},
        {at(10, 12, 15), "TAF KTRI 101130Z 101200 24008KT", false, {gray("  Issued 45 min ago.")}},
        {at(10, 12, 15), "TAF KTRI 1012/1112 24008KT", false, {}},
        {at(10, 12, 15), "KTRI 101130Z 1012/1024 24008KT", false,
         {gray("  Issued 45 min ago; valid 05-10 12:00Z to 05-11 00:00Z.")}},
        {at(10, 12, 15), "", false, {}},
        {TimeTools::CivilToUnix(2024, 12, 31, 23, 0, 0), "TAF KXYZ 312300Z 0100/0206 24008KT", false,
         {gray("  Issued less than a minute ago; valid 01-01 00:00Z to 01-02 06:00Z."),
          yellow("  This forecast is not valid yet (it starts in 1 h).")}},
        {TimeTools::CivilToUnix(2025, 1, 2, 7, 0, 0), "TAF KXYZ 312300Z 3100/0106 24008KT", false,
         {gray("  Issued 32 h ago; valid 12-31 00:00Z to 01-01 06:00Z."),
          yellow("  THIS FORECAST HAS EXPIRED (it ended 25 h ago). Do not use it.")}},
    };
    for (const auto& c : cases) {
        NowScope now(c.now);
        EXPECT_EQ(tafNotes(c.raw, c.explaining), c.expected) << c.raw << " at " << TimeTools::ZuluText(c.now);
    }
}

// A forecast read weeks after it was issued: its validity is dated against its
// issue time, and the issue time of the document wins over dating the group by now.
TEST(TafNotes, ValidityDatedAgainstTheIssueTime) {
    struct Case { double now; const char* raw; double issueTime; Notes expected; };
    // In the first case the issue day 31 is dated back to the last month that has one, giving 14
    // days 12 h. In the second, the issue time sent dates the forecast where dating by now alone
    // would not.
    const Case cases[] = {
        {TimeTools::CivilToUnix(2025, 2, 15, 12, 0, 0), "TAF KXYZ 312330Z 0100/0206 24008KT", 0,
         {gray("  Issued 14 days 12 h ago; valid 02-01 00:00Z to 02-02 06:00Z."),
          yellow("  THIS FORECAST HAS EXPIRED (it ended 13 days 6 h ago). Do not use it.")}},
        {TimeTools::CivilToUnix(2019, 12, 30, 0, 0, 0), "TAF AMD PASY 132330Z 1323/1504 35025G35KT",
         TimeTools::CivilToUnix(2019, 12, 13, 23, 30, 0),
         {gray("  Amended forecast (AMD)."), gray("  Issued 16 days 0 h ago; valid 12-13 23:00Z to 12-15 04:00Z."),
          yellow("  THIS FORECAST HAS EXPIRED (it ended 14 days 20 h ago). Do not use it.")}},
        {at(10, 12, 15), "TAF AMD KTRI 101130Z 1012/1112 24008KT", at(10, 11, 30),
         {gray("  Amended forecast (AMD)."), gray("  Issued 45 min ago; valid 05-10 12:00Z to 05-11 12:00Z.")}},
    };
    for (const auto& c : cases) {
        NowScope now(c.now);
        EXPECT_EQ(tafNotes(c.raw, false, {c.issueTime}), c.expected) << c.raw << " at " << TimeTools::ZuluText(c.now);
    }
}

TEST(TafNotes, ANilForecastSaysSo) {
    NowScope now(at(5, 11, 20));
    // A NIL forecast still gets its issue, validity and start notes, with the NIL warning last.
    EXPECT_EQ(tafNotes("TAF KXYZ 051100Z NIL"),
              (Notes{gray("  Issued 20 min ago."), yellow("  This station sent no forecast (NIL).")}));
    EXPECT_EQ(tafNotes("TAF KXYZ NIL"), (Notes{yellow("  This station sent no forecast (NIL).")}));
    EXPECT_EQ(tafNotes("TAF AMD KXYZ 051100Z 0512/0612 NIL"),
              (Notes{gray("  Amended forecast (AMD)."),
                     gray("  Issued 20 min ago; valid 05-05 12:00Z to 05-06 12:00Z."),
                     yellow("  This forecast is not valid yet (it starts in 40 min)."),
                     yellow("  This station sent no forecast (NIL).")}));
}

// Without an issue group the times sent beside the text date the forecast,
// and without a validity group where one belongs the validity sent says when
// it ends (without one sent the issue line stands alone); a cancelled one is
// said to be (and, as sent, amended), and an issue time ahead reads as under a
// METAR.
TEST(TafNotes, TimesSentCancellationAndAnIssueAhead) {
    // As the cases read them, the three times are issue, validity start and validity end.
    const DataNotes::TafTimes sent{at(9, 17, 0), at(9, 18, 0), at(10, 18, 0)};
    const DataNotes::TafTimes sentLater{at(10, 11, 30), at(10, 12, 0), at(11, 12, 0)};
    struct Case { double now; const char* raw; DataNotes::TafTimes sent; Notes expected; };
    const Case cases[] = {
        {at(9, 17, 30), "TAF ENTC 0918/1018 06005KT CAVOK", sent,
         {gray("  Issued 30 min ago; valid 05-09 18:00Z to 05-10 18:00Z."),
          yellow("  This forecast is not valid yet (it starts in 30 min).")}},
        {at(10, 19, 0), "TAF AMD KNKT 0918/1018 02028G48KT", sent,
         {gray("  Amended forecast (AMD)."), gray("  Issued 26 h ago; valid 05-09 18:00Z to 05-10 18:00Z."),
          yellow("  THIS FORECAST HAS EXPIRED (it ended 1 h ago). Do not use it.")}},
        {at(10, 19, 0), "TAF ENTC 0918/1018 06005KT CAVOK", {0, at(9, 18, 0), at(10, 18, 0)},
         {gray("  Valid 05-09 18:00Z to 05-10 18:00Z."),
          yellow("  THIS FORECAST HAS EXPIRED (it ended 1 h ago). Do not use it.")}},
        {at(28, 10, 0), "TAF AMD EGYD 280939Z 2809/2818 CNL", {},
         {gray("  Amended forecast (AMD)."), gray("  Issued 21 min ago."),
          yellow("  This forecast was cancelled (CNL). Do not use it.")}},
        {at(9, 10, 0), "TAF KTRI 091123Z 0912/1012 27006KT P6SM SKC", {},
         {gray("  Issued 1 h 23 min ahead of the computer's clock; valid 05-09 12:00Z to 05-10 12:00Z."),
          yellow("  This forecast is not valid yet (it starts in 2 h).")}},
        {at(11, 13, 0), "TAF KTRI 101130Z 101200 24008KT", sentLater,
         {gray("  Issued 25 h 30 min ago; valid 05-10 12:00Z to 05-11 12:00Z."),
          yellow("  THIS FORECAST HAS EXPIRED (it ended 1 h ago). Do not use it.")}},
        {at(10, 11, 45), "TAF KTRI 101130Z COR 24008KT", sentLater,
         {gray("  Corrected forecast (COR)."), gray("  Issued 15 min ago; valid 05-10 12:00Z to 05-11 12:00Z."),
          yellow("  This forecast is not valid yet (it starts in 15 min).")}},
        {at(11, 13, 0), "TAF KTRI 101130Z 101200 24008KT", {}, {gray("  Issued 25 h 30 min ago.")}},
        // The text's own validity group wins over the one sent.
        {at(10, 12, 15), "TAF KTRI 101130Z 1012/1018 24008KT", sentLater,
         {gray("  Issued 45 min ago; valid 05-10 12:00Z to 05-10 18:00Z.")}},
    };
    for (const auto& c : cases) {
        NowScope now(c.now);
        EXPECT_EQ(tafNotes(c.raw, false, c.sent), c.expected) << c.raw << " at " << TimeTools::ZuluText(c.now);
    }
}

// A correction or amendment is named wherever the forecast marks it, before
// the station or after the issue time, and both when it is both; the validity
// is read after the marks that follow the issue time (real texts: MDBH of
// 15 November 2026, EIKN of 9 September 2018).
TEST(TafNotes, AmendedAndCorrectedWhereverMarked) {
    // COR here follows the issue time, and the validity group comes after the mark.
    const std::string mdbh =
        "TAF MDBH 151600Z COR 1518/1618 13012KT 9999 FEW020CB BKN022 SCT100 PROB40 1520/1602 7000 TSRA FEW014CB "
        "BKN015 BKN070 BECMG 1600/1602 00000KT";
    const std::string mdbhValid = "; valid 11-15 18:00Z to 11-16 18:00Z.";
    const Note corrected = gray("  Corrected forecast (COR).");
    const Note amended = gray("  Amended forecast (AMD).");
    auto november = [](int day, int hour) { return TimeTools::CivilToUnix(2026, 11, day, hour, 0, 0); };
    struct Case { double now; std::string raw; Notes expected; };
    // AMD is always named before COR, however the text orders them or wherever it puts them.
    const Case cases[] = {
        {november(15, 17), mdbh,
         {corrected, gray("  Issued 1 h ago" + mdbhValid), yellow("  This forecast is not valid yet (it starts in 1 h).")}},
        {november(15, 21), mdbh, {corrected, gray("  Issued 5 h ago" + mdbhValid)}},
        {november(17, 0), mdbh,
         {corrected, gray("  Issued 32 h ago" + mdbhValid),
          yellow("  THIS FORECAST HAS EXPIRED (it ended 6 h ago). Do not use it.")}},
        // The same text without its mark.
        {november(17, 0), Strings::ReplaceAll(mdbh, " COR", ""),
         {gray("  Issued 32 h ago" + mdbhValid), yellow("  THIS FORECAST HAS EXPIRED (it ended 6 h ago). Do not use it.")}},
        {november(15, 21), "TAF MDBH 151600Z AMD COR 1518/1618 13012KT", {amended, corrected, gray("  Issued 5 h ago" + mdbhValid)}},
        {november(15, 21), "TAF AMD COR MDBH 151600Z 1518/1618 13012KT", {amended, corrected, gray("  Issued 5 h ago" + mdbhValid)}},
        {november(15, 21), "TAF COR AMD MDBH 151600Z 1518/1618 13012KT", {amended, corrected, gray("  Issued 5 h ago" + mdbhValid)}},
        {november(15, 21), "TAF AMD MDBH 151600Z COR 1518/1618 13012KT", {amended, corrected, gray("  Issued 5 h ago" + mdbhValid)}},
        {november(15, 21), "MDBH 151600Z COR 1518/1618 13012KT", {corrected, gray("  Issued 5 h ago" + mdbhValid)}},
        {TimeTools::CivilToUnix(2018, 9, 9, 18, 26, 0),
         "TAF COR EIKN 091726Z 0918/1018 25014KT 9999 SCT018 BKN030 TEMPO 0918/0921 25016G26KT",
         {corrected, gray("  Issued 1 h ago; valid 09-09 18:00Z to 09-10 18:00Z.")}},
        // A COR elsewhere in the forecast is no mark of it.
        {november(15, 21), "TAF MDBH 151600Z 1518/1618 13012KT COR", {gray("  Issued 5 h ago" + mdbhValid)}},
    };
    for (const auto& c : cases) {
        NowScope now(c.now);
        EXPECT_EQ(tafNotes(c.raw), c.expected) << c.raw << " at " << TimeTools::ZuluText(c.now);
    }
}

TEST(GairmetNotes, IssueAndExpiry) {
    const double present = at(10, 12, 0);
    NowScope now(present);
    struct Case { double issue, latest, earliest; Notes expected; };
    // All zeros give nothing, and latest 0 gives only the issue line. If the last advisory has
    // ended, only the expired warning prints. If only the first has ended, the issue line is
    // followed by a partial warning. Otherwise the first expiry joins the issue line, and a latest
    // end equal to now gives nothing.
    const Case cases[] = {
        {0, 0, 0, {}},
        {present - 720, 0, 0, {gray("Issued 12 min ago.")}},
        {present - 720, present - 60, present - 3600,
         {yellow("These advisories have all EXPIRED (the last one ended 1 min ago). Do not use them.")}},
        {present - 720, present + 7200, present - 600,
         {gray("Issued 12 min ago."), yellow("Some of these advisories have already expired; check the VALID column.")}},
        {present - 720, present + 7200, present + 3600,
         {gray("Issued 12 min ago. The first advisory expires in 1 h (05-10 13:00Z).")}},
        {0, present + 7200, present + 5400, {gray("The first advisory expires in 1 h 30 min (05-10 13:30Z).")}},
        {0, present, present, {}},
        // An issue time ahead of the computer's clock is said to be ahead, as
        // a forecast's is; within the clocks' allowed difference it still has an age.
        {present + 3600, present + 7200, present + 5400,
         {gray("Issued 1 h ahead of the computer's clock. The first advisory expires in 1 h 30 min (05-10 13:30Z).")}},
        {present + 300, 0, 0, {gray("Issued 5 min ago.")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gairmetNotes(c.issue, c.latest, c.earliest), c.expected) << c.issue << " " << c.latest << " " << c.earliest;
}

// At 14:00 the report is 2 h old, so both the old-report warning and the NIL warning are yellow,
// and each adds one notice.
TEST(ReportNotes, WarningsCountAsNoticesOfTheCommand) {
    NowScope now(at(10, 14, 0));
    auto before = ShellFormat::NoticeCount;
    metarNotes("KTRI 101200Z NIL", true, false);
    EXPECT_EQ(ShellFormat::NoticeCount, before + 2);
}
