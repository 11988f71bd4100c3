#pragma once
// DataNotes: report ages, the dating of day-hour-minute groups, and the short
// notes printed under METAR, TAF and G-AIRMET output.

#include <cstdint>
#include <string>
#include <vector>

#include "prefs/TimeTools.h"

namespace DataNotes {

// A span of seconds as an age, sign ignored: "less than a minute", "12 min",
// "1 h 5 min", "3 days 4 h".
std::string AgeText(double seconds);
// Whether an age (now minus a report's time) lies further in the future than
// the clocks of station and computer can differ.
bool IsAheadOfClock(double seconds);
// A report's time seen from now: "12 min ago", "1 h 12 min ahead of the
// computer's clock" past the clock difference allowed, or the unknown-time
// text for time 0.
std::string AgoText(double time, double now);
// The same for a table's age column: "12 min", "1 h 12 min ahead", "" for time 0.
std::string AgeCell(double time, double now);
// A report's age in a line of text: "12 min ago", or the age column's "1 h 12
// min ahead" past the clock difference allowed; the unknown-time text for
// time 0, which the age column leaves empty.
std::string AgoOrAhead(double time, double now);
// Whether a token is a day-hour-minute group (101153Z); position is set to the first one.
bool FindTimeGroup(const std::vector<std::string>& tokens, std::size_t& position);

// Whether the report or forecast says the station sent none: NIL in its place,
// after the station, time and validity groups ("KXYZ 091453Z AUTO NIL",
// "TAF KXYZ 091120Z 0912/1012 NIL"), and nothing after it.
bool IsNilReport(const std::string& raw);
// Notes under one METAR or SPECI: its kind, age and station marks, warnings
// last. The observation time the answer gave (Unix seconds, 0 when none) is
// the report's age, as on every other line about it; without one the
// day-hour-minute group is dated against now.
void PrintMetarNotes(const std::string& raw, bool showAge, bool decodedView, double observed = 0);
// Whether the forecast was cancelled ("TAF AMD KXYZ 280939Z 2809/2818 CNL").
bool IsCancelledForecast(const std::string& raw);

// The times a forecast service sends beside a TAF's text (Unix seconds, 0 when not sent).
struct TafTimes {
    double issued = 0;
    double validFrom = 0;
    double validTo = 0;
};
// Notes under one TAF: amended or corrected, issue age, validity, expired or
// not yet valid, NIL or cancelled. The issue time, when known, dates the
// issue group; the validity's days are dated against the issue time. A text
// without an issue group or validity group takes them from the times sent.
void PrintTafNotes(const std::string& raw, const TafTimes& sent = {});
// Notes under a G-AIRMET listing: issue age, first expiry, expired advisories (times 0 when missing).
void PrintGairmetNotes(double newestIssue, double latestExpiry, double earliestExpiry);

}  // namespace DataNotes
