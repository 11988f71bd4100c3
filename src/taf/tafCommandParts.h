#pragma once
// What the sources of the taf command share among themselves: the state of one
// command line, its steps and views, and the forecast read into periods.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wxdecode/WeatherDecode.h"

class ParsedCommand;
struct _xmlNode;

namespace tafCommand {

// --- State of the current command ---

// What one taf command works with: made fresh by the entry and handed to the
// steps, so that nothing of one line is left for the next.
struct CommandState {
    bool TAFShowDecoded = false;
    bool TAFShowXML = false;
    // --at: the time or window asked for, and how the decoded view names it.
    bool TAFAtGiven = false;
    double TAFAtStart = 0;
    double TAFAtEnd = 0;
    bool TAFAtIsWindow = false;
    std::string TAFAtDescription;
    // --runway and --limit, as the metar command reads them.
    double TAFRunwayHeading = -1;
    std::string TAFRunwayText;
    bool TAFAllRunways = false;
    double TAFLimit = 0;
    // The stations of the line (or of --route or --near), and those that passed the check.
    std::vector<std::string> TAFStationList;
    std::vector<std::string> askedFor;
    // The request and its answer.
    std::string theURL;
    std::string TAF_XML;
};

// --- The options of the command ---

// Sets the view flags; --at, --runway and --limit imply the decoded view.
void IdentifyFlagsAndArguments(CommandState& run, const ParsedCommand& command);
// Reads --at, --runway and --limit into the state; false after one refusal.
bool ReadDecodeOptions(CommandState& run, const ParsedCommand& command);
// A Zulu time (1800, 18:00Z, 02/1800) or window (1800-2100) resolved against now.
bool ParseAtText(const std::string& text, double& start, double& end, bool& window);

// --- Retrieval and the views ---

// Sets theURL to the TAF request of the stations (identifiers joined by ",").
void BuildURL(CommandState& run, const std::string& ids);
// Fetches the TAFs of the stations and prints them in the chosen view.
void Retrieve_TAF_XML(CommandState& run, const std::string& ids);
// Reads TAF_XML forecast by forecast and prints each in the order asked for; false
// when there is nothing to show, after saying why the answer could not be read.
bool Process_TAF_XML(const CommandState& run);
// One TAF element: raw with token colours, or the header and decoded listing.
void PrintTAF(const CommandState& run, const _xmlNode* taf);
// The decoded listing of one TAF element.
void PrintForecastNodes(const CommandState& run, const _xmlNode* taf);
// The crosswind items of one period for every runway, joined by "|"; limit is --limit (0 for none).
std::string RunwayLinesFor(const std::string& direction, const std::string& speed, const std::string& gust,
                           const std::vector<std::string>& runways, double declination, double limit);
// One labelled detail of a period, a line per "|" piece.
void PrintDetail(const std::string& label, const std::string& value, bool unchanged);
// "local 13:00 until 19:00 EST" for a period; "" without a usable zone.
std::string LocalPeriodText(double from, double to, const std::string& zone);
// One row per station: age, category and wind now, lowest category to come.
void PrintSummary(const std::vector<std::string>& identifiers);

// --- The forecast read into periods ---

struct TafStation {
    double now = 0;
    std::string stationId;
    double latitude = 0;
    double longitude = 0;
    double elevationFeet = 0;
    double validFrom = 0;
    double validTo = 0;
};

struct TafPeriod {
    double fromTime = 0;
    double toTime = 0;
    double becomingTime = 0;
    std::string changeIndicator;
    std::string probability;
    std::string windDir;
    std::string windSpeed;
    std::string windGust;
    std::string visibility;
    std::string weather;
    std::string clouds;  // layer texts joined by "|"
    std::int64_t ceiling = WeatherDecode::NoCeiling;
};

// Where no period gives a group.
inline constexpr std::size_t NoSource = static_cast<std::size_t>(-1);

// What a period stands for once the groups it omits come from its base period.
struct TafDerived {
    bool isTemporary = false;
    double effectiveStart = 0;
    double effectiveEnd = 0;
    // A base period written to begin before the one written before it: it is
    // never in force, so that the base periods follow one another in order.
    bool outOfOrder = false;
    // The periods whose own groups give the wind, visibility and clouds (the
    // period itself, or a base period); NoSource where none does. Indices, not
    // copies, so that a long chain of periods holds each text once.
    std::size_t windSource = NoSource;
    std::size_t visSource = NoSource;
    std::size_t cloudsSource = NoSource;
    double resolvedVisMiles = 99;
    std::int64_t resolvedCeiling = WeatherDecode::NoCeiling;
    // "" unless the period has both a visibility and a sky, own or taken over,
    // or one of them that makes LIFR whatever the other would be.
    std::string periodCategory;
    bool windInherited = false;
    bool visInherited = false;
    bool cloudsInherited = false;
};

// The texts a period shows for the groups it has or takes from its base period.
struct ResolvedConditions {
    std::string windDir;
    std::string windSpeed;
    std::string windGust;
    std::string windText;  // the wind as a sentence
    std::string visText;
    std::string clouds;  // layer texts joined by "|"
};

// The forecast's validity (Unix seconds; 0 where not sent).
struct TafValidity {
    double from = 0;
    double to = 0;
};

// The station fields of a TAF element (now read first).
TafStation ReadStation(const _xmlNode* taf, double now);
// The clouds and ceiling of a period from its layers (cover, base), its
// vertical visibility and the height its own VV group in the text gives ("" for none).
void SetClouds(TafPeriod& period, const std::vector<std::pair<std::string, std::string>>& skies,
               const std::string& verticalVisibility, const std::string& ownVerticalVisibility = "");
// One forecast element, with the height of its own VV group in the text; a
// later child of the same name wins.
TafPeriod ReadPeriod(const _xmlNode* forecast, const std::string& ownVerticalVisibility = "");
// One row per forecast child, in document order, each with its own VV group in the raw text.
std::vector<TafPeriod> ReadPeriods(const _xmlNode* taf);
// TEMPO, PROB and INTER groups, any other change but FM and BECMG, and any
// group with a probability, only modify the forecast.
bool IsTemporary(const TafPeriod& period);
// Whether a change indicator opens a temporary change of its own: any but
// none, FM and BECMG (TEMPO, PROB, INTER, ...).
bool OpensTemporaryChange(const std::string& changeIndicator);
// The kind of change that opens a period: "" for none, "FM" or "BECMG", or
// "TEMPO" for every temporary one (TEMPO, PROB, INTER, PROB30 TEMPO, PROB30 INTER).
std::string ChangeKind(const std::string& changeIndicator, const std::string& probability);
// The height in feet each period's own VV group in the forecast's text gives
// ("" for none, or VV///), for the answer's periods of these kinds in order;
// all "" where the text's change groups tell other periods than the answer.
std::vector<std::string> OwnVerticalVisibilities(const std::string& raw, const std::vector<std::string>& kinds);
// The text of one cloud layer; lowers the ceiling for a based BKN, OVC or OVX layer.
std::string LayerText(const std::string& cover, const std::string& base, std::int64_t& ceiling);
// Kind, effective start and end of every period, inside the validity: the
// base periods follow one another in the order given (one written out of
// order has no place), each holding until the next FM period begins or the
// next BECMG change is complete, so one at most is in force at a time.
std::vector<TafDerived> PeriodTimes(const std::vector<TafPeriod>& periods, const TafValidity& validity);
// Kinds, effective times and resolved conditions of every period.
std::vector<TafDerived> DerivePeriods(const std::vector<TafPeriod>& periods, const TafValidity& validity);
// The texts of the groups a period has or takes over.
ResolvedConditions ResolvedOf(const std::vector<TafPeriod>& periods, const TafDerived& derived);
// The period has a time of its own in the forecast: a start in order, and an end after it.
bool Placed(const TafDerived& derived);
// The period is placed and its window holds the time (start inclusive, end exclusive).
bool InForce(const TafDerived& derived, double time);
// The one non-temporary period in force at the time; the count when none is.
std::size_t InForceAt(const std::vector<TafDerived>& derived, double time);
// The periods that touch the time from start up to end (exclusive), as --at
// lists them: at one instant (not a window) of the base periods only the one
// in force.
std::vector<bool> ListedAt(const std::vector<TafDerived>& derived, double start, double end, bool window);
// The listed temporary period of the worst category, when that is worse than
// the rank (the first of equals); the count when none is.
std::size_t WorsePossibility(const std::vector<TafDerived>& derived, const std::vector<bool>& listed, int rank);
// Looks for Ctrl+C once every few thousand periods; done counts the periods so far.
void PollForCancel(std::size_t done);

// --- The forecast at a time ---

// TEMPO, INTER, PROB30, PROB30 TEMPO, PROB30 INTER ... for a temporary period.
std::string TempLabel(const std::string& changeIndicator, const std::string& probability);

}  // namespace tafCommand
