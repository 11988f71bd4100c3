// ReportStations: the station choice, runway options, request and answer order
// that the report commands share, and the runway ends of airports kept for the
// run, with the winds on them.

#include "wxdecode/ReportStations.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/StationTable.h"
#include "geo/GeoToolsArea.h"
#include "net/ArrayAnswer.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"
#include "net/WebPage.h"
#include "prefs/ValueRanges.h"
#include "wxdecode/WeatherDecode.h"

namespace ReportStations {
namespace {

// An airport's runway request that failed: on which command line, and why.
struct FailedRequest {
    std::int64_t line = 0;
    std::string failure;
};
std::map<std::string, FailedRequest> failedOnLine;

bool usesArea(const ParsedCommand& command) {
    return command.Has("route") || command.Has("near") || command.Has("radius") || command.Has("count");
}

struct RunwayEnd {
    std::string sortKey;
    std::string name;
};

// The ends of one airport object added to the list, each once; a malformed
// object gives what was read before the fault.
void addEnds(const nlohmann::json& airport, std::vector<RunwayEnd>& ends) {
    const nlohmann::json* runways = JsonUtil::Member(airport, "runways");
    if (runways == nullptr || !runways->is_array()) return;
    for (const nlohmann::json& runway : *runways) {
        for (const std::string& part : Strings::Split(JsonUtil::Text(runway, "id", ""), '/')) {
            double heading = 0;
            std::string name;
            if (!WeatherDecode::ParseRunway(part, heading, name)) continue;
            bool known = std::any_of(ends.begin(), ends.end(), [&](const RunwayEnd& end) { return end.name == name; });
            if (known) continue;
            char key[8];
            std::snprintf(key, sizeof key, "%03d", WholeNumber::RoundedInt(heading).value_or(0));
            ends.push_back({key + name, name});
        }
    }
}

// The runway ends of the airports, by heading then name.
std::vector<std::string> endsOf(const std::vector<nlohmann::json>& airports) {
    std::vector<RunwayEnd> ends;
    for (const nlohmann::json& airport : airports) addEnds(airport, ends);
    std::stable_sort(ends.begin(), ends.end(),
                     [](const RunwayEnd& a, const RunwayEnd& b) { return a.sortKey < b.sortKey; });
    std::vector<std::string> names;
    for (const RunwayEnd& end : ends) names.push_back(end.name);
    return names;
}

// The stations the station table knows, in order; each other is named as not found.
std::vector<std::string> knownStations(const std::vector<std::string>& stations) {
    std::vector<std::string> known;
    for (const std::string& station : stations) {
        if (StationTable::StationIsKnown(station)) known.push_back(station);
        else StationTable::PrintStationNotFound(station);
    }
    return known;
}

}  // namespace

bool ChooseStations(const ParsedCommand& command, const std::string& commandName, std::vector<std::string>& stations,
                    std::vector<std::string>& asked) {
    const std::string manual = " See 'man " + commandName + "'.";
    stations = command.StationList();
    if (usesArea(command)) {
        if (!stations.empty() && (command.Has("route") || command.Has("near"))) {
            ShellFormat::Warn("Give stations, or --route, or --near, not a mixture." + manual);
            return false;
        }
        std::vector<std::string> chosen;
        const bool forecasts = commandName == "taf";
        if (!GeoTools::StationsForPlaces(command, !forecasts, forecasts, chosen)) return false;
        stations = chosen;
    }
    if (stations.empty()) {
        ShellFormat::Warn("Specify one or more stations, for example: " + commandName + " KTRI." + manual);
        return false;
    }
    asked = knownStations(stations);
    return !asked.empty();
}

bool ReadRunwayOptions(const ParsedCommand& command, const std::string& commandName, double& heading,
                       std::string& runway, bool& allRunways, double& limit) {
    const std::string manual = " See 'man " + commandName + "'.";
    if (command.Has("runway")) {
        const std::string value = command.Value("runway", "");
        if (value.empty()) {
            allRunways = true;
        } else {
            double parsedHeading = 0;
            std::string name;
            if (!WeatherDecode::ParseRunway(value, parsedHeading, name)) {
                ShellFormat::Warn("--runway needs a runway number from 1 to 36, for example --runway 27 or --runway 09L." + manual);
                return false;
            }
            heading = parsedHeading;
            runway = name;
        }
    }
    if (command.Has("limit")) {
        const std::string value = command.Value("limit", "");
        const double knots = command.DoubleValue("limit", 0);
        if (!ParsedCommand::IsNumber(value) || knots <= 0) {
            ShellFormat::Warn("--limit needs a crosswind in knots greater than zero, for example --limit 15." + manual);
            return false;
        }
        if (knots < ValueRanges::LeastCrosswindLimit) {
            ShellFormat::Warn("--limit needs a crosswind of at least 1 kt, but " +
                              Strings::Trim(value) + " was given." + manual);
            return false;
        }
        if (heading < 0 && !allRunways) {
            ShellFormat::Warn("--limit is used with --runway." + manual);
            return false;
        }
        limit = knots;
    }
    return true;
}

std::string EncodedQueryValue(const std::string& value) {
    const std::string parameter = WebData::Param("v", value);
    return parameter.empty() ? "" : parameter.substr(3);
}

std::string EncodedIds(const std::string& ids) {
    std::vector<std::string> pieces = Strings::Split(ids, ',');
    for (std::string& piece : pieces) piece = EncodedQueryValue(piece);
    return Strings::Join(pieces, ",");
}

bool FetchReports(const std::string& address, const std::string& ids,
                  void (*printNone)(const std::string& stations), std::string& answer) {
    WebData::Answer fetched = WebData::Fetch(address);
    if (!fetched.Error.empty()) {
        WebData::PrintFailure(fetched.Error);
        return false;
    }
    if (Strings::IsBlank(fetched.Body)) {
        printNone(Strings::ReplaceAll(Strings::ToUpper(ids), ",", ", "));
        return false;
    }
    // A web page in the service's place says nothing of the stations.
    if (WebPage::Is(fetched.Body, fetched.ContentType)) {
        WebData::PrintUnreadable(fetched.Address);
        return false;
    }
    answer = std::move(fetched.Body);
    return true;
}

void ShowInOrderAsked(const std::vector<std::string>& asked, const std::vector<std::vector<std::string>>& stations,
                      const std::function<void(std::size_t report)>& show,
                      void (*printNone)(const std::string& station)) {
    // The station each report was shown under, "" while it has not been.
    std::vector<std::string> shownUnder(stations.size());
    for (const std::string& entry : asked) {
        const std::string station = Strings::ToUpper(entry);
        bool any = false;
        for (std::size_t i = 0; i < stations.size(); ++i) {
            if (std::find(stations[i].begin(), stations[i].end(), station) == stations[i].end()) continue;
            any = true;
            // A station asked for twice gets its reports twice; a report naming
            // several stations asked for is one report, shown once.
            if (!shownUnder[i].empty() && shownUnder[i] != station) continue;
            show(i);
            shownUnder[i] = station;
        }
        if (!any) printNone(station);
    }
    for (std::size_t i = 0; i < stations.size(); ++i)
        if (shownUnder[i].empty()) show(i);
}

bool ListsRunways(const nlohmann::json& record) {
    const nlohmann::json* runways = JsonUtil::Member(record, "runways");
    return runways != nullptr && runways->is_array();
}

std::vector<std::string> RunwayEnds(const std::string& airport) {
    if (!RunwayCache) RunwayCache.emplace();
    const std::string key = Strings::ToUpper(airport);
    auto cached = RunwayCache->find(key);
    if (cached != RunwayCache->end())
        return cached->second.empty() ? std::vector<std::string>{} : Strings::Split(cached->second, '|');

    // A request that failed says nothing about the airport, so a later command
    // line asks again; this line does not, however many reports want it.
    if (!RunwayEndsFailure(key).empty()) return {};
    const WebData::Answer fetched = WebData::AviationWeather("airport?format=json&ids=" + EncodedQueryValue(key));
    std::vector<nlohmann::json> airports;
    // A failed request, a web page, or an answer that is no list of airports
    // with their runways says nothing of the airport's runways.
    const std::string failure =
        fetched.Error.empty() ? ArrayAnswer::RecordsOrWhy(fetched, airports, ListsRunways) : fetched.Error;
    if (!failure.empty()) {
        failedOnLine[key] = {WebData::CommandLine, failure};
        return {};
    }
    const std::vector<std::string> names = endsOf(airports);
    (*RunwayCache)[key] = Strings::Join(names, "|");
    return names;
}

std::string RunwayEndsFailure(const std::string& airport) {
    const auto failed = failedOnLine.find(Strings::ToUpper(airport));
    if (failed == failedOnLine.end() || failed->second.line != WebData::CommandLine) return "";
    return failed->second.failure;
}

std::vector<std::string> RunwayWindItems(const std::string& direction, const std::string& speed,
                                         const std::string& gust, const std::vector<std::string>& ends,
                                         double variation, double limit) {
    std::vector<std::string> items;
    for (const std::string& end : ends) {
        double heading = 0;
        std::string name;
        if (!WeatherDecode::ParseRunway(end, heading, name)) continue;
        items.push_back("Rwy " + name + ": " +
                        WeatherDecode::CompactCrosswind(direction, speed, gust, heading, variation, limit));
    }
    return items;
}

void DropCache() {
    RunwayCache.reset();
    failedOnLine.clear();
}

}  // namespace ReportStations
