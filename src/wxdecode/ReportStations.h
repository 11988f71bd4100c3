#pragma once
// ReportStations: what the report commands (metar, taf, and the advisories and
// winds that follow them) share: the stations of a line or of --route and
// --near, the --runway and --limit options, the request for the stations and
// the order its answer is shown in, and the runway ends of airports, kept for
// the run, with the winds on them.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ParsedCommand;

namespace ReportStations {

// Runway ends by upper-cased airport, joined by "|" ("" for none); for the whole run.
inline std::optional<std::map<std::string, std::string>> RunwayCache;

// Sets the stations of the line, or those --route or --near choose among the
// stations with reports (metar) or forecasts (taf), and the ones of them the
// station table knows, in order, as asked (each other is named as not found);
// false after one refusal, or when none is known.
bool ChooseStations(const ParsedCommand& command, const std::string& commandName, std::vector<std::string>& stations,
                    std::vector<std::string>& asked);
// Reads --runway and --limit of a report command (its name points to its
// manual page); a runway is set as soon as it is accepted; false after one refusal.
bool ReadRunwayOptions(const ParsedCommand& command, const std::string& commandName, double& heading,
                       std::string& runway, bool& allRunways, double& limit);
// A query value percent-encoded as WebData::Param does it, so that a typed "&",
// "=" or blank stays inside its value.
std::string EncodedQueryValue(const std::string& value);
// The identifiers (joined by ",") each encoded, still joined by ",": an ordinary
// list of stations reads exactly as typed.
std::string EncodedIds(const std::string& ids);
// Fetches a report request into answer; false once it is printed why there is
// nothing to show: the failure, or for a blank answer printNone with the
// stations of ids (joined by ",") in upper case, joined by ", ".
bool FetchReports(const std::string& address, const std::string& ids,
                  void (*printNone)(const std::string& stations), std::string& answer);
// Shows an answer's reports in the order asked: the reports of each station
// asked for in the order of the answer, or printNone for a station without
// one; then those of stations not asked for. stations: the stations each
// report names, upper case; a report naming several is shown once, under the
// first of them asked for.
void ShowInOrderAsked(const std::vector<std::string>& asked, const std::vector<std::vector<std::string>>& stations,
                      const std::function<void(std::size_t report)>& show,
                      void (*printNone)(const std::string& station));
// Whether an airport record lists its runways, which the crosswinds are laid
// on: a record of another kind (a METAR's) says nothing of them.
bool ListsRunways(const nlohmann::json& record);
// The runway ends of an airport, by heading then name; remembered for the run
// (a failed request, or an answer that could not be read, for the rest of its
// command line only).
std::vector<std::string> RunwayEnds(const std::string& airport);
// Why RunwayEnds has no runway ends of the airport on this command line: the
// words of its failed request, or that the answer could not be read; "" when
// its request did not fail (an airport without runways) or was not made.
std::string RunwayEndsFailure(const std::string& airport);
// The crosswind item of each runway end ("Rwy 09L: 5 kt fm L, head 3 kt"), the
// limit in knots (0 for none) marking those above it; no item for a text that
// is no runway.
std::vector<std::string> RunwayWindItems(const std::string& direction, const std::string& speed,
                                         const std::string& gust, const std::vector<std::string>& ends,
                                         double variation, double limit);
// Forgets every airport's runway ends and failed requests: after a fault they are asked for afresh.
void DropCache();

}  // namespace ReportStations
