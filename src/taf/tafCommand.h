#pragma once
// tafCommand: the taf command (raw, decoded, XML and summary views of terminal
// aerodrome forecasts) and the forecast-at-a-time query of the metar command.

#include <cstddef>
#include <functional>
#include <string>

#include "common/Xml.h"

class ParsedCommand;
struct _xmlNode;

namespace tafCommand {

// More periods than any forecast holds (a real one has a few dozen at most).
// An answer with a forecast of more is refused as too large, so the work on
// the periods of a forecast never grows past a few hundred kilobytes.
inline constexpr std::size_t MaxPeriods = 1000;
// More forecasts than an answer within the 10 MB size cap holds (the smallest
// real TAF element takes some 1,500 bytes of XML, one of a forecast never sent
// about 400, so some 26,000 at most); an answer with more is refused as too
// large, since each forecast kept costs its own bookkeeping, whatever little
// text the answer spent on it.
inline constexpr std::size_t MaxForecasts = 30000;

// How the reading of a TAF answer ended.
enum class AnswerRead { Read, Unreadable, TooLarge };

// Hands the TAF elements of an XML answer to keep one at a time, each with
// everything inside it, in the order of the answer: only one is held as a
// tree at once, so an answer of any length within the size cap is read in
// memory that grows with what keep keeps. TooLarge: more than MaxForecasts
// elements, one of more than MaxPeriods forecasts, or one whose tree would
// take more than the parser may hold; Unreadable: an answer the parser
// refused otherwise. Elements before the fault may have been handed over. A
// Ctrl+C ends a long read.
AnswerRead ReadForecasts(const std::string& answer, const std::function<void(const _xmlNode* taf)>& keep);
// A forecast kept as its markup (Xml::Markup; "" when it was too large to
// keep) read back as a document of its own; when it does not read back, the
// answer of the address it came in is refused and failure gets the line said
// in its place (WebData::Refused with TooLargeText or UnreadableText).
Xml::Document ReadKeptForecast(const std::string& markup, const std::string& address, std::string& failure);

// The entry of the taf command.
void InterpretTAFCommand(ParsedCommand& command);

// How new one forecast of a station is, as its answer tells: whether the
// service marks it the most recent, and when it was issued (0 when not said).
struct Issue {
    bool mostRecent = false;
    double issued = 0;
};
// Whether a forecast is newer than the one kept for its station, so that every
// view showing one forecast of a station shows the same one: the one marked most
// recent, else the later issue; of equals the one met first stays.
bool IsNewerForecast(const Issue& candidate, const Issue& kept);
// The issue of a TAF element of the XML answer, which marks none most recent.
Issue IssueOf(const _xmlNode* taf);

// The category, conditions and worse temporary label of the period that --at
// finds in force at the time, the category "" where that period has none (no
// visibility or no sky, and the other not low enough to settle it); false
// where it finds none, where that period gives nothing at all, and for a
// forecast cancelled or never sent (NIL).
bool ForecastAt(const _xmlNode* taf, double time, std::string& category, std::string& summary, std::string& label);

}  // namespace tafCommand
