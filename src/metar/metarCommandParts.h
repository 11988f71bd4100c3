#pragma once
// What the sources of the metar command share among themselves: the state of
// one command line, its steps, the observation records and the views.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Xml.h"

class ParsedCommand;
struct _xmlNode;

namespace metarCommand {

// One report of the METAR XML: its fields as sent, and the values worked out
// once. A field the report did not send, or sent as nothing the quantity can
// be, is "".
struct ObservationRecord {
    std::string Raw, Station;
    // Degrees Celsius: now, and the extremes of the last 6 and 24 hours.
    std::string Temperature, Dewpoint, Max6Hours, Min6Hours, Max24Hours, Min24Hours;
    // Degrees true or "VRB", and knots.
    std::string WindDirection, WindSpeed, WindGust;
    // Statute miles ("10+" for more than 10), and feet.
    std::string Visibility, VerticalVisibility;
    // Inches of mercury, and millibars.
    std::string Altimeter, SeaLevelPressure, PressureTendency;
    // Weather codes (-RA) and flight category: the service's, else worked out
    // from visibility and ceiling; "" when the report lacks either.
    std::string Weather, Category;
    // Inches of precipitation in the last 1, 3, 6 and 24 hours, and of snow on the ground.
    std::string Precip1Hour, Precip3Hours, Precip6Hours, Precip24Hours, SnowDepth;
    // The report's place: degrees and metres.
    std::string Latitude, Longitude, Elevation;
    // The cloud layers in words joined by "|", and the ceiling ("800 ft (broken)"; "" for none).
    std::string Clouds, CeilingText;
    // The observation time in Unix seconds, when the report had one.
    std::optional<double> Time;
    // The visibility as a number of miles; 99 when not reported.
    double VisibilityMiles = 99;
};

// More reports than an answer within the 10 MB size cap holds (the smallest
// real report takes some 500 bytes of XML, so about 20,000 at most); an answer
// with more is refused as too large, since each kept record takes about a
// kilobyte, whatever little text the answer spent on it.
inline constexpr std::size_t MaxReports = 30000;

// --- State of the current command ---

// A station's forecast as the decoded view compares its report with it: the
// document (not open when the forecast did not read back), and then the line
// said in place of the comparison.
struct KeptForecast {
    Xml::Document document;
    std::string failure;
};

// What one metar command works with: made fresh by the entry and handed to the
// steps, so that nothing of one line is left for the next.
struct CommandState {
    // The stations of the line, or those that --route or --near chose.
    std::vector<std::string> stationList;
    // The stations asked for that passed the station check; the decoded view adds
    // the stations the answer holds besides.
    std::vector<std::string> askedFor;
    // The hours value as it goes into the request ("0": the latest report only).
    std::string numberOfHours = "0";
    bool showDecoded = false;
    bool showXML = false;
    // --notaf: the decoded view leaves out the comparison with the forecast.
    bool skipForecast = false;
    // The one runway asked for: its heading (-1 for none) and its name (09L).
    double METARRunwayHeading = -1;
    std::string METARRunwayText;
    // --runway without a runway: every runway of the airport.
    bool METARAllRunways = false;
    // The crosswind limit in knots; 0 for none.
    double METARLimit = 0;
    // The address of the METAR request.
    std::string theURL;
    // The METAR answer; an empty one is not put here.
    std::string METAR_XML;
    // The station whose decoded report is being printed (the airport of the runway winds).
    std::string currentStationID;
    // The forecasts of the current decoded view by upper-cased station: the
    // answer's newest TAF element of each station with a report to show, read
    // back as a document of its own, once for all the stations it names.
    std::map<std::string, KeptForecast> forecasts;
    // The line said in place of every station's comparison when the forecast
    // request failed or its answer could not be read; "" when it was read.
    std::string forecastsFailure;
#ifdef QUILLWING_TEST_HOOKS
    // Tests make the decoded block of this station fail unexpectedly.
    std::string failingStationForTests;
#endif
};

// --- The steps of the command ---

// Sets the views and the hours value, with a notice when the hours are replaced.
void IdentifyFlagsAndArguments(CommandState& run, const ParsedCommand& command);
// Sets the runway, limit and forecast options; false after printing a refusal.
bool ReadDecodeOptions(CommandState& run, const ParsedCommand& command);
// Sets theURL to the METAR request of the stations (identifiers joined by ",").
void BuildURL(CommandState& run, const std::string& ids);
// Fetches the reports of the stations and shows them, or says why there are none.
void Retrieve_METAR_XML(CommandState& run, const std::string& ids);

// --- Showing the answer ---

// Shows METAR_XML in the chosen view: XML, raw or decoded.
void Process_METAR_XML(CommandState& run);
// The line for stations ("KAAA, KBBB") that have no recent report.
void PrintNoReport(const std::string& stations);
// Replaces the forecast state with the TAFs of the stations (identifiers
// joined by ","), keeping the newest of each station of the reports shown
// (upper case), with the line said in its place when it does not read back;
// empty, with the line said for every station, when the answer fails.
void LoadForecasts(CommandState& run, const std::string& ids, const std::vector<std::string>& reported);
// The TAF element of the station in the forecast state; nullptr when none.
const _xmlNode* ForecastNodeFor(const CommandState& run, const std::string& station);
// The line said in place of the station's comparison when the answer failed,
// or named it in a forecast that did not read back; "" when there is none to say.
std::string ForecastFailureFor(const CommandState& run, const std::string& station);
// One report of the raw view, from its raw text: the coloured line and its notes,
// aged by the observation time the answer gives (0 when it gave none).
void PrintMETAR(const std::string& raw, double observed);
// One station of the decoded view: heading, table of several reports, the newest in words.
void PrintDecodedStation(CommandState& run, const std::string& station,
                         const std::vector<ObservationRecord>& records);

// --- Observation records ---

// The record of one METAR element.
ObservationRecord ReadObservation(const _xmlNode* report);
// The observation time in Unix seconds; 0 when the report had none.
double ObservedTime(const ObservationRecord& record);
// The observation time of a METAR element in Unix seconds; 0 when it gave none.
double ObservationTime(const _xmlNode* report);
// Whether the report has a sky group (a layer, clear sky or an obscured sky).
bool SkyReported(const ObservationRecord& record);
// The field elevation in feet; 0 when the report gave none.
double ElevationFeet(const ObservationRecord& record);
// The wind as a short plain text: "Calm", "270 deg 9G17 kt", "Variable 3 kt", "".
std::string PlainWind(const ObservationRecord& record);
// A temperature in the user's units, coloured by its value.
std::string TempText(const std::string& celsius);
// The three-hour pressure tendency in words: "rising 1.2 mb in 3 h".
std::string TrendText(const std::string& tendency);
// The raw report without a leading "METAR " or "SPECI ", as a view into it.
std::string_view WithoutReportType(std::string_view raw);

// --- Decoded view ---

// The newest report of a station in words, compared with its forecast when one is given.
void PrintObservation(const CommandState& run, const ObservationRecord& record, const _xmlNode* forecast);
// One labelled line per "|"-separated piece of the value; nothing for an empty value.
void Detail(const std::string& label, const std::string& value);
// A magnetic variation as written beside runway winds: "5.6 W", "0.0 E".
std::string VariationText(double variation);
// The forecast line, and the verdict against the observed category where both have one.
void PrintForecastComparison(const std::string& observedCategory, const std::string& forecastCategory,
                             const std::string& summary, const std::string& possible);

// --- Tables ---

// Several reports of one station as one table, in the order given.
void PrintObservationTable(const CommandState& run, const std::vector<ObservationRecord>& records);
// One summary row per station from the JSON reports, and the count line.
void PrintSummary(const std::vector<std::string>& stations);

// --- Runways ---

// The runway end of the current station with the most headwind; false when none.
bool BestRunway(const CommandState& run, const ObservationRecord& record, double variation, std::string& name,
                double& crosswind, double& headwind);
// The magnetic variation at the report's place, field height and time (today's
// when the report's time is not known).
double ReportVariation(const ObservationRecord& record);
// The crosswind line of every runway end and the variation applied, joined by
// "|"; "" when the runway ends could not be looked up (RunwayEndsFailure).
std::string RunwayLines(const CommandState& run, const ObservationRecord& record, double variation);

}  // namespace metarCommand
