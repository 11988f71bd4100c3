// The runway winds of airport --runway.
#include "airports/RunwayWinds.h"

#include <cmath>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "geo/MagneticVariation.h"
#include "net/ArrayAnswer.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"
#include "prefs/TimeTools.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/ReportSummary.h"
#include "wxdecode/WeatherDecode.h"

namespace RunwayWinds {

namespace {

// The runway winds use the traditional 3.281 feet to the metre.
constexpr double feetPerMetreForVariation = 3.281;

// The airport's METAR answer read as every view of reports reads it; false
// once a failed request or an answer that cannot be read has been reported.
bool readMetars(const std::string& id, std::vector<nlohmann::json>& reports) {
    const WebData::Answer fetched = WebData::AviationWeather("metar?format=json" + WebData::Param("ids", id));
    if (fetched.Error.empty())
        return ArrayAnswer::ReadRecords(fetched, reports, WeatherDecode::HasObservationTime);
    WebData::PrintFailure(fetched.Error);
    return false;
}

bool numeric(const std::string& text) { return !text.empty() && ParsedCommand::IsNumber(text); }

}  // namespace

void PrintRunwayWinds(const nlohmann::json& airport, const std::vector<nlohmann::json>& runways,
                      const std::string& filter) {
    const std::string id = JsonUtil::Text(airport, "icaoId", "");
    std::vector<nlohmann::json> reports;
    // A failure is said as such: "no current wind report" would pass it off as an answer.
    if (!readMetars(id, reports)) return;
    // The airport's own report: another station's wind is none to lay on its runways.
    const nlohmann::json* metar = ReportSummary::RecordOf(reports, id);
    // Read as every report view reads winds: "-0" is calm, "007" is 7, and
    // a speed without a direction is no wind to lay on a runway.
    const std::string speed =
        metar == nullptr ? "" : WeatherDecode::MeasuredMember(*metar, "wspd", ValueRanges::WindSpeed);
    const std::string direction = metar == nullptr ? "" : WeatherDecode::DirectionMember(*metar, "wdir");
    if (speed.empty() || (direction.empty() && speed != "0")) {
        ConsoleOut::WriteLine("  Runway winds: there is no current wind report for " + id + ".");
        return;
    }
    const std::string gust = WeatherDecode::MeasuredMember(*metar, "wgst", ValueRanges::WindSpeed);
    const double observed = JsonUtil::Number(*metar, "obsTime", 0);
    ConsoleOut::WriteLine("  Runway winds (" + id + " METAR, " + DataNotes::AgoOrAhead(observed, TimeTools::NowUnix()) +
                          ": " + WeatherDecode::ComposeWind(direction, speed, gust, false) + "):");
    if (speed == "0") {
        ConsoleOut::WriteLine("    None (calm)");
        return;
    }
    const double airportVariation = MagneticVariation::Declination(
        JsonUtil::Number(airport, "lat", 0), JsonUtil::Number(airport, "lon", 0),
        JsonUtil::Number(airport, "elev", 0) * feetPerMetreForVariation, TimeTools::NowUnix());
    std::vector<std::string> names;
    int printed = 0;
    for (const nlohmann::json& runway : runways) {
        if (!runway.is_object()) continue;
        const std::vector<std::string> ends = Strings::Split(JsonUtil::Text(runway, "id", ""), '/');
        const std::string alignment = JsonUtil::Text(runway, "alignment", "");
        for (std::size_t k = 0; k < ends.size(); ++k) {
            double heading = 0;
            std::string name;
            if (!WeatherDecode::ParseRunway(ends[k], heading, name)) continue;
            double variation = airportVariation;
            if (numeric(alignment)) {
                heading = ParsedCommand::ToDouble(alignment) + static_cast<double>(k) * 180;
                while (heading >= 360) heading -= 360;
                variation = 0;
            }
            names.push_back(name);
            if (filter.empty() || filter == name || filter == name.substr(0, 2)) {
                ConsoleOut::WriteLine("    Rwy " + name + ": " +
                                      WeatherDecode::CompactCrosswind(direction, speed, gust, heading, variation, 0));
                ++printed;
            }
        }
    }
    if (!filter.empty() && printed == 0)
        ConsoleOut::WriteLine("    Runway " + filter + " is not a runway of " + id + " (its runways: " +
                              Strings::Join(names, ", ") + ").");
}

}  // namespace RunwayWinds
