#include "wxdecode/DataNotes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "console/RunFlags.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "prefs/TimeTools.h"
#include "prefs/ReportText.h"

namespace DataNotes {
namespace {

constexpr double oldObservation = 5400;      // seconds: older reports get a warning
constexpr double clockSkewAllowance = -600;  // seconds: a report this far ahead still shows its age

// Whole minutes of a span, halves up; bounded so that no span overflows.
std::int64_t wholeMinutes(double seconds) {
    double minutes = std::floor(std::fabs(seconds) / 60 + 0.5);
    if (minutes > 1e15) minutes = 1e15;
    return WholeNumber::Rounded(minutes).value_or(0);
}

// A run of digits of a report group (two or four of them) as a whole number.
std::int64_t digitsOf(const std::string& digits) {
    return WholeNumber::Rounded(ReportText::Leading(digits)).value_or(0);
}

// The day, hour and minute of a group such as 101153Z, dated against now.
double timeOfGroup(const std::string& group) {
    auto field = [&](std::size_t start) { return digitsOf(group.substr(start, 2)); };
    return TimeTools::ResolveDayTime(field(0), field(2), field(4));
}

std::string explained(const std::string& note, const char* explanation) {
    return RunFlags::Explaining ? note + explanation : note;
}

void printGray(const std::string& line) { ShellFormat::PrintGray(line + ConsoleOut::LineEnd); }

// Whether a group is a day-hour-minute group (101153Z).
bool isTimeGroup(std::string_view group) {
    static const Regex timeGroup("^\\d{6}Z$", true);
    return group.size() == 7 && timeGroup.IsMatch(group);
}

// Whether a group is a forecast's validity group (0512/0612).
bool isValidityGroup(std::string_view group) {
    static const Regex validity("^\\d{4}/\\d{4}$", true);
    return group.size() == 9 && validity.IsMatch(group);
}

// The next group of a text, whatever blanks part them; rest moves past it. "" at the end.
std::string_view nextGroup(std::string_view& rest) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t start = std::min(rest.find_first_not_of(blanks), rest.size());
    const std::size_t end = std::min(rest.find_first_of(blanks, start), rest.size());
    const std::string_view group = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return group;
}

// The groups of a report that its notes read: the first two, and the first
// time group with the two after it; the others are left out, so that a report
// of megabytes is not held group by group, and the reading stops once those
// are found. The time group's place among them and the groups after it are
// as FindTimeGroup and the notes expect.
std::vector<std::string> reportTokens(const std::string& raw) {
    constexpr std::size_t leading = 2, afterTime = 2;
    const std::string trimmed = Strings::Trim(raw);
    const std::string_view text = trimmed;
    std::vector<std::string> tokens;
    std::size_t keepUntil = leading;
    bool timeFound = false;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos) blank = text.size();
        const std::string_view group = text.substr(start, blank - start);
        start = blank + 1;
        const bool isTime = !timeFound && isTimeGroup(group);
        if (isTime) keepUntil = tokens.size() + 1 + afterTime;
        if (tokens.size() < keepUntil || isTime) tokens.emplace_back(group);
        timeFound = timeFound || isTime;
        if (timeFound && tokens.size() >= keepUntil) break;
    }
    return tokens;
}

}  // namespace

std::string AgeText(double seconds) {
    std::int64_t minutes = wholeMinutes(seconds);
    if (minutes < 1) return "less than a minute";
    if (minutes < 60) return std::to_string(minutes) + " min";
    std::int64_t hours = minutes / 60, rest = minutes % 60;
    if (hours < 48) {
        if (rest == 0) return std::to_string(hours) + " h";
        return std::to_string(hours) + " h " + std::to_string(rest) + " min";
    }
    return std::to_string(hours / 24) + " days " + std::to_string(hours % 24) + " h";
}

bool IsAheadOfClock(double seconds) { return seconds < clockSkewAllowance; }

std::string AgoText(double time, double now) {
    if (time == 0) return TimeTools::UnknownTime;
    const double age = now - time;
    if (IsAheadOfClock(age)) return AgeText(age) + " ahead of the computer's clock";
    return AgeText(age) + " ago";
}

std::string AgeCell(double time, double now) {
    if (time == 0) return "";
    return AgeText(now - time) + (IsAheadOfClock(now - time) ? " ahead" : "");
}

std::string AgoOrAhead(double time, double now) {
    // No time is no age: "ago" alone would read as an age nobody can see.
    if (time == 0) return TimeTools::UnknownTime;
    // Worded as the summary's age column, so that every view of one report says the same.
    const std::string cell = AgeCell(time, now);
    return IsAheadOfClock(now - time) ? cell : cell + " ago";
}

bool FindTimeGroup(const std::vector<std::string>& tokens, std::size_t& position) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (isTimeGroup(tokens[i])) {
            position = i;
            return true;
        }
    }
    return false;
}

bool IsNilReport(const std::string& raw) {
    // A full report with another station's NIL glued on its end also ends in
    // NIL: only the place right after the report's own opening groups tells.
    std::string_view rest = raw;
    std::string_view group = nextGroup(rest);
    if (Strings::IsOneOf(group, {"METAR", "SPECI", "TAF"})) group = nextGroup(rest);
    // An amended forecast may be corrected too: AMD COR, COR AMD.
    while (Strings::IsOneOf(group, {"AMD", "COR"})) group = nextGroup(rest);
    group = nextGroup(rest);  // past the station
    if (isTimeGroup(group)) group = nextGroup(rest);
    // A correction may also be marked between the issue time and the validity.
    while (Strings::IsOneOf(group, {"AMD", "COR"})) group = nextGroup(rest);
    if (isValidityGroup(group)) group = nextGroup(rest);
    while (Strings::IsOneOf(group, {"AUTO", "COR", "AMD"})) group = nextGroup(rest);
    return Strings::EqualsNoCase(group, "NIL") && nextGroup(rest).empty();
}

void PrintMetarNotes(const std::string& raw, bool showAge, bool decodedView, double observed) {
    std::string trimmed = Strings::Trim(raw);
    std::vector<std::string> tokens = reportTokens(raw);
    std::vector<std::string> notes, warnings;

    if (Strings::EqualsNoCase(tokens.front(), "SPECI"))
        notes.push_back(explained("Special report (SPECI).",
                                  " It was issued between the routine hourly reports because conditions changed "
                                  "significantly."));
    if (IsNilReport(raw))
        warnings.emplace_back("This station sent no observation (NIL).");

    std::size_t position = 0;
    if (FindTimeGroup(tokens, position)) {
        const double time = observed != 0 ? observed : timeOfGroup(tokens[position]);
        const double age = TimeTools::NowUnix() - time;
        const std::string ageText = AgeText(age);
        if (age > oldObservation)
            warnings.push_back("This observation is " + ageText + " old and may not reflect current conditions.");
        else if (showAge && !IsAheadOfClock(age))
            notes.push_back("Observed " + ageText + " ago.");
        for (std::size_t next = position + 1; next <= position + 2 && next < tokens.size(); ++next) {
            if (Strings::EqualsNoCase(tokens[next], "COR"))
                notes.push_back(explained("Corrected report (COR).", " It replaces an earlier report that had an error."));
            else if (Strings::EqualsNoCase(tokens[next], "AUTO"))
                notes.push_back(explained("Automated report (AUTO).",
                                          " There was no human observer, so it may leave out some phenomena."));
        }
    }

    if (Strings::ContainsNoCase(raw, " AO1"))
        notes.push_back(explained("Automated station type AO1.", " It cannot tell the type of precipitation."));
    if (!trimmed.empty() && trimmed.back() == '$') {
        if (!decodedView)
            notes.push_back(explained("Maintenance flag ($).",
                                      " The station reports that it needs maintenance; its data may be unreliable."));
        else if (RunFlags::Explaining)
            notes.emplace_back("The station reports that it needs maintenance ($); its data may be unreliable.");
    }

    for (const std::string& note : notes) printGray("  " + note);
    for (const std::string& warning : warnings) ShellFormat::Warn("  " + warning);
}

namespace {

// The validity group's times, each day dated against the issue time (a
// forecast read weeks later still starts the day it was issued, not next
// month); false when the token is no validity group.
bool tafValidity(const std::string& period, double issued, double& start, double& end) {
    static const Regex validity("^(\\d{2})(\\d{2})/(\\d{2})(\\d{2})$", true);
    RegexMatch match;
    if (period.size() != 9 || !validity.Search(period, match)) return false;
    auto number = [&](std::size_t group) { return digitsOf(match.Group(group)); };
    start = TimeTools::ResolveDayTime(number(1), 0, 0, issued) + static_cast<double>(number(2)) * 3600;
    end = TimeTools::ResolveDayTime(number(3), 0, 0, issued) + static_cast<double>(number(4)) * 3600;
    return true;
}

// The opening groups of a TAF as written: the amendment and correction marks
// (before the station: "TAF AMD COR KXYZ", or after the issue time: "KXYZ
// 151600Z COR 1518/1618"), the issue group and the validity group after it.
struct TafOpening {
    bool amended = false;
    bool corrected = false;
    std::string issue;     // "" without an issue group
    bool issueEnds = false;  // nothing follows the issue group
    std::string validity;  // "" when no validity group follows the issue group and its marks
};

TafOpening tafOpening(std::string_view text) {
    TafOpening opening;
    std::string_view rest = text;
    std::string_view group = nextGroup(rest);
    const auto pastMarks = [&] {
        for (; Strings::IsOneOf(group, {"AMD", "COR"}); group = nextGroup(rest)) {
            opening.amended = opening.amended || Strings::EqualsNoCase(group, "AMD");
            opening.corrected = opening.corrected || Strings::EqualsNoCase(group, "COR");
        }
    };
    if (Strings::EqualsNoCase(group, "TAF")) group = nextGroup(rest);
    pastMarks();
    while (!group.empty() && !isTimeGroup(group)) group = nextGroup(rest);
    if (group.empty()) return opening;
    opening.issue = group;
    group = nextGroup(rest);
    opening.issueEnds = group.empty();
    pastMarks();
    if (isValidityGroup(group)) opening.validity = group;
    return opening;
}

// The issue time and validity of a TAF from its groups (the issue time sent
// dating the group); a text without an issue group has the times sent, and
// one without a validity group the validity sent.
DataNotes::TafTimes tafTimes(const TafOpening& opening, const DataNotes::TafTimes& sent) {
    if (opening.issue.empty()) return sent;
    DataNotes::TafTimes times;
    // An issue group that ends the text tells nothing to note.
    if (opening.issueEnds) return times;
    times.issued = sent.issued > 0 ? sent.issued : timeOfGroup(opening.issue);
    if (!tafValidity(opening.validity, times.issued, times.validFrom, times.validTo)) {
        times.validFrom = sent.validFrom;
        times.validTo = sent.validTo;
    }
    return times;
}

// The issue age, the validity and whether it has expired or not begun; a
// cancelled forecast is valid at no time, so only its age is told.
void printTafTimes(const TafOpening& opening, const DataNotes::TafTimes& sent, bool cancelled) {
    const DataNotes::TafTimes times = tafTimes(opening, sent);
    const double now = TimeTools::NowUnix();
    const std::string issued = times.issued == 0 ? "" : "  Issued " + AgoText(times.issued, now);
    if (times.validTo == 0 || cancelled) {
        if (!issued.empty()) printGray(issued + ".");
        return;
    }
    const std::string validity = TimeTools::ZuluText(times.validFrom) + " to " + TimeTools::ZuluText(times.validTo) + ".";
    printGray(issued.empty() ? "  Valid " + validity : issued + "; valid " + validity);

    if (now > times.validTo)
        ShellFormat::Warn("  THIS FORECAST HAS EXPIRED (it ended " + AgeText(now - times.validTo) + " ago). Do not use it.");
    else if (times.validFrom > now)
        ShellFormat::Warn("  This forecast is not valid yet (it starts in " + AgeText(times.validFrom - now) + ").");
}

}  // namespace

bool IsCancelledForecast(const std::string& raw) {
    // The last of two or more groups, read without splitting a long text into all of them.
    const std::string trimmed = Strings::Trim(raw);
    const std::size_t blank = trimmed.rfind(' ');
    return blank != std::string::npos && Strings::EqualsNoCase(std::string_view(trimmed).substr(blank + 1), "CNL");
}

void PrintTafNotes(const std::string& raw, const TafTimes& sent) {
    const TafOpening opening = tafOpening(raw);
    const bool cancelled = IsCancelledForecast(raw);
    // A cancellation is itself sent as an amendment: its AMD line stays true.
    if (opening.amended) printGray(explained("  Amended forecast (AMD).", " It replaces the previous forecast."));
    if (opening.corrected) printGray("  Corrected forecast (COR).");
    printTafTimes(opening, sent, cancelled);
    // Nothing was forecast: said last, as under a NIL observation.
    if (IsNilReport(raw)) ShellFormat::Warn("  This station sent no forecast (NIL).");
    if (cancelled) ShellFormat::Warn("  This forecast was cancelled (CNL). Do not use it.");
}

void PrintGairmetNotes(double newestIssue, double latestExpiry, double earliestExpiry) {
    double now = TimeTools::NowUnix();
    if (latestExpiry > 0 && now > latestExpiry) {
        ShellFormat::Warn("These advisories have all EXPIRED (the last one ended " + AgeText(now - latestExpiry) +
                          " ago). Do not use them.");
        return;
    }
    std::string text;
    // An issue time ahead of the clock says so, as a forecast's issue line does.
    if (newestIssue > 0) text = "Issued " + AgoText(newestIssue, now) + ". ";
    if (earliestExpiry > 0 && earliestExpiry > now)
        text += "The first advisory expires in " + AgeText(earliestExpiry - now) + " (" +
                TimeTools::ZuluText(earliestExpiry) + ").";
    if (!text.empty()) printGray(Strings::Trim(text));
    if (earliestExpiry > 0 && earliestExpiry < now)
        ShellFormat::Warn("Some of these advisories have already expired; check the VALID column.");
}

}  // namespace DataNotes
