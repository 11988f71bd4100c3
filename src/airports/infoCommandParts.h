#pragma once
// What the sources of the info command share among themselves: the state of
// one line of info, airport or wx, the look-up of each entry and the printers
// of each kind of facility.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command/ParsedCommand.h"
#include "console/CaptureScope.h"

namespace infoCommand {

// What one line of info, airport or wx asked for and has collected so far:
// made fresh by the entry and handed to the steps.
struct CommandState {
    // The topic options of the line; none: every section is printed.
    std::set<std::string> topics;
    // A printer used one of the asked topics for the current entry.
    bool topicApplied = false;
    // The trimmed place of --from and its position, found before any answer.
    std::string fromPoint;
    double fromLatitude = 0;
    double fromLongitude = 0;
    // --brief: one table row per facility, collected here.
    bool briefMode = false;
    std::vector<std::string> briefRows;
    // Several entries: each kind's reports are collected and shown together.
    bool grouping = false;
    std::array<std::string, 5> groupTexts;
    std::array<std::int64_t, 5> groupCounts{};
    // airport --runway: each airport found gets its runway winds.
    bool showRunwayWinds = false;
    // The runway asked for after --runway (upper case as typed); "" for every runway.
    std::string runwayFilter;
};

// Looks up every identifier and position of the line in order.
void RunLookup(CommandState& run, const ParsedCommand& command, const std::string& kind);
// Fills the topic set, --from and brief mode from the line.
void SetTopics(CommandState& run, const ParsedCommand& command);
// Whether the section of the topic is to be printed (every one without topic options).
bool Wants(CommandState& run, const std::string& topic);
// Whether the topic was asked for by name.
bool HasTopic(CommandState& run, const std::string& topic);

// Words of a kind: "an airport", "airports", "KTRI".
std::string KindName(const std::string& kind);
std::string KindPlural(const std::string& kind);
std::string KindExample(const std::string& kind);

// Around each printed facility: while grouping, collects what it prints for
// its group; a facility cut short by a fault or a cancel leaves no capture open.
class GroupCapture {
public:
    GroupCapture(CommandState& run, int group);
    // Files what was printed under the group (once).
    void Close();

private:
    CommandState& run;
    std::size_t group;
    std::optional<ConsoleOut::CaptureScope> capture;
};
// Prints the collected groups under their headings.
void ShowGroups(const CommandState& run);

// Looks up one identifier or position and reports every facility it names.
void ShowOne(CommandState& run, const std::string& identifier, bool json, const ParsedCommand& command,
             const std::string& kind);
// Whether the text is shaped like a facility identifier (1 to 5 of A-Z, 0-9).
bool PlausibleIdentifier(const std::string& text);
// Appends one row of the brief table.
void AddBrief(CommandState& run, const std::string& kindWord, const std::string& identifier, const std::string& name,
              const std::string& detail, double latitude, double longitude, double feet);
// Writes the records of both lists as expanded JSON.
void ShowJson(const std::vector<nlohmann::json>& first, const std::vector<nlohmann::json>& second);

// The FAA chart-type codes the chart options select: "" (list only), "*" or "IAP DP ODP STAR MIN".
std::string ChartCodes(const ParsedCommand& command);
// The label of a chart-type code ("IAP" gives "Approach").
std::string ChartKind(const std::string& code);
// The airport's code as the FAA prints it in its minimums documents (KTRI gives TRI).
std::string PrintedCode(const std::string& identifier);
// Lists the airport's FAA charts, or saves the selected ones in a folder named for it.
void DownloadCharts(const std::string& identifier, const ParsedCommand& command);
// The chart list or downloads and the diagram that the line asked for an airport.
void ShowCharts(const std::string& identifier, const ParsedCommand& command);

// The report of an airport, with its weather station's record when there is one.
void PrintAirport(CommandState& run, const nlohmann::json& airport, const nlohmann::json* station);
// The empty line and the heading of an airport.
void PrintAirportHeading(const nlohmann::json& airport);
// Appends "label<Tab>value" unless the value is blank.
void AddRow(std::vector<std::string>& rows, const std::string& label, const std::string& value);
// Words of the airport's kind, ownership and runway-surface codes.
std::string AirportKind(const std::string& code);
std::string OwnerName(const std::string& code);
std::string SurfaceName(const std::string& code);

// The runway winds of the airport for its latest METAR.
void PrintRunwayOnly(const CommandState& run, const nlohmann::json& airport);

// Which reports the station makes and its latest METAR.
void PrintReports(CommandState& run, const std::string& identifier, const nlohmann::json* station);
// The METAR records of a data-API answer, as every view of reports reads them
// (ArrayAnswer::ReadRecords, a record without its observation time none);
// failed is set once a failed request or an answer that cannot be read has
// been reported.
std::vector<nlohmann::json> Lookup(const std::string& path, bool& failed);

// A warning about some rows of the row table, printed under the last of them.
struct RowsWarning {
    std::string text;
    // The rows of the table above it.
    std::size_t after = 0;
};

// Asks ahead the helper requests the location block will need, so that they
// are waited for side by side; beside a wait of the line's own (a download),
// every service the time zone may take is asked at once.
void AskLocationHelpers(CommandState& run, double latitude, double longitude, bool besideALongWait);
// Adds the location rows, prints the row table (with the warning about some
// of its rows, when there is one) and the sections after it.
void PrintLocation(CommandState& run, std::vector<std::string>& rows, double latitude, double longitude,
                   double elevationFeet, const std::string& publishedVariation, const std::string& identifier,
                   const RowsWarning& rowsWarning = {});
// "07W (published)   7.2°W (WMM2025, today)".
std::string MagneticText(double latitude, double longitude, double elevationFeet, const std::string& published);
// Adds the row of the nearest forecast office within 500 NM.
void PrintForecastOffice(double latitude, double longitude, std::vector<std::string>& rows);
// Prints the rows as a table of labels and values, each warning under its
// rows (the warnings in the order of their rows).
void PrintRows(const std::vector<std::string>& rows, const std::vector<RowsWarning>& warnings = {});
// The nearest METAR stations of the station list, at most four within 120 NM;
// a station list the database cannot read is said as such (once a line).
void PrintNearbyStations(double latitude, double longitude, const std::string& identifier);

// The reports of a navaid, a fix and a weather station without an airport.
void PrintNavaid(CommandState& run, const nlohmann::json& record);
void PrintFix(CommandState& run, const nlohmann::json& record);
void PrintStationOnly(CommandState& run, const nlohmann::json& record);
// "114.60 MHz", "365 kHz" (NDB), "" for no frequency.
std::string NavaidFrequency(const std::string& type, double frequency);

}  // namespace infoCommand
