// metarCommand: the runway ends of an airport from the data service, kept for
// the run, and the winds on them for one report.

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "geo/MagneticVariation.h"
#include "metar/metarCommandParts.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"
#include "prefs/TimeTools.h"
#include "wxdecode/ReportStations.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

// Reads the report's wind speed text as a number; BestRunway and RunwayLines both test it before
// any runway is weighed.
double speedOf(const ObservationRecord& record) { return ParsedCommand::ToDouble(record.WindSpeed); }

double numberOf(const std::string& field) { return ParsedCommand::ToDouble(field); }

}  // namespace

// The declination for the report's own place, elevation and time. An observed time of 0 stands for
// a report without a time, so the current time is used instead.
double ReportVariation(const ObservationRecord& record) {
    // Without the report's time the variation of today serves.
    const double time = ObservedTime(record) == 0 ? TimeTools::NowUnix() : ObservedTime(record);
    return MagneticVariation::Declination(numberOf(record.Latitude), numberOf(record.Longitude),
                                          ElevationFeet(record), time);
}

// Picks the listed runway end of run.currentStationID with the most headwind. The first end that
// parses is taken, and a later end replaces it only with strictly more headwind, so ties keep the
// earlier end. name receives the end as listed, not the parsed endName. On false, the outputs are
// left as they were.
bool BestRunway(const CommandState& run, const ObservationRecord& record, double variation, std::string& name,
                double& crosswind, double& headwind) {
    const double speed = speedOf(record);
    // A calm wind, or speed text that reads as zero or less, has no best runway.
    if (speed <= 0) return false;
    bool chosen = false;
    std::string bestName;
    double bestCrosswind = 0, bestHeadwind = 0;
    for (const std::string& end : ReportStations::RunwayEnds(run.currentStationID)) {
        double heading = 0;
        std::string endName;
        if (!WeatherDecode::ParseRunway(end, heading, endName)) continue;
        double across = 0, along = 0;
        // One end whose components cannot be worked out ends the whole choice with false, rather
        // than skipping that end.
        if (!WeatherDecode::WindComponentNumbers(record.WindDirection, speed, heading, variation, across, along))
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

std::string RunwayLines(const CommandState& run, const ObservationRecord& record, double variation) {
    const std::vector<std::string> ends = ReportStations::RunwayEnds(run.currentStationID);
    // A look-up that failed says nothing of the runways: that is said instead (RunwayEndsFailure).
    if (ends.empty() && !ReportStations::RunwayEndsFailure(run.currentStationID).empty()) return "";
    if (ends.empty()) return "No runway data found for " + run.currentStationID + ".";
    if (speedOf(record) == 0) return "None (calm)";
    std::vector<std::string> lines = ReportStations::RunwayWindItems(record.WindDirection, record.WindSpeed,
                                                                     record.WindGust, ends, variation, run.METARLimit);
    lines.push_back("(magnetic variation " + VariationText(variation) + " applied)");
    // The runway items and, last, the variation note, joined with "|" between them.
    return Strings::Join(lines, "|");
}

}  // namespace metarCommand
