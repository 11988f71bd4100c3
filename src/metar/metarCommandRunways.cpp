// metarCommand: the runway ends of an airport from the data service, kept for
// the run, and the winds on them for one report.

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "metar/metarCommand.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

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
            std::snprintf(key, sizeof key, "%03d", static_cast<int>(heading));
            ends.push_back({key + name, name});
        }
    }
}

std::vector<std::string> endsOf(const std::string& body) {
    std::vector<RunwayEnd> ends;
    for (const nlohmann::json& airport : JsonUtil::ParseArray(body)) {
        if (airport.is_object()) addEnds(airport, ends);
    }
    std::stable_sort(ends.begin(), ends.end(),
                     [](const RunwayEnd& a, const RunwayEnd& b) { return a.sortKey < b.sortKey; });
    std::vector<std::string> names;
    for (const RunwayEnd& end : ends) names.push_back(end.name);
    return names;
}

double speedOf(const ObservationRecord& record) { return ParsedCommand::ToDouble(Field(record, "spd")); }

}  // namespace

std::vector<std::string> RunwayEnds(const std::string& airport) {
    if (!runwayCache) runwayCache.emplace();
    const std::string key = Strings::ToUpper(airport);
    auto cached = runwayCache->find(key);
    if (cached != runwayCache->end())
        return cached->second.empty() ? std::vector<std::string>{} : Strings::Split(cached->second, '|');

    const std::string body = WebData::AviationWeather("airport?format=json&ids=" + EncodedQueryValue(key));
    // A request that failed says nothing about the airport: the next question asks again.
    if (!WebData::LastError.empty()) return {};
    std::vector<std::string> names;
    if (!Strings::Trim(body).empty()) names = endsOf(body);
    (*runwayCache)[key] = Strings::Join(names, "|");
    return names;
}

bool BestRunway(const ObservationRecord& record, double variation, std::string& name, double& crosswind,
                double& headwind) {
    const double speed = speedOf(record);
    if (speed <= 0) return false;
    bool chosen = false;
    std::string bestName;
    double bestCrosswind = 0, bestHeadwind = 0;
    for (const std::string& end : RunwayEnds(currentStationID)) {
        double heading = 0;
        std::string endName;
        if (!WeatherDecode::ParseRunway(end, heading, endName)) continue;
        double across = 0, along = 0;
        if (!WeatherDecode::WindComponentNumbers(Field(record, "dir"), speed, heading, variation, across, along))
            return false;
        if (!chosen || along > bestHeadwind) {
            bestName = end;
            bestCrosswind = across;
            bestHeadwind = along;
            chosen = true;
        }
    }
    if (!chosen) return false;
    name = bestName;
    crosswind = bestCrosswind;
    headwind = bestHeadwind;
    return true;
}

std::string RunwayLines(const ObservationRecord& record, double variation) {
    const std::vector<std::string> ends = RunwayEnds(currentStationID);
    if (ends.empty()) return "No runway data found for " + currentStationID + ".";
    if (speedOf(record) == 0) return "None (calm)";
    std::vector<std::string> lines;
    for (const std::string& end : ends) {
        double heading = 0;
        std::string name;
        if (!WeatherDecode::ParseRunway(end, heading, name)) continue;
        lines.push_back("Rwy " + end + ": " +
                        WeatherDecode::CompactCrosswind(Field(record, "dir"), Field(record, "spd"),
                                                        Field(record, "gust"), heading, variation, METARLimit));
    }
    lines.push_back("(magnetic variation " + VariationText(variation) + " applied)");
    return Strings::Join(lines, "|");
}

}  // namespace metarCommand
