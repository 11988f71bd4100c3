#include "advisories/gairmetCommand.h"
#include "advisories/gairmetCommandParts.h"

#include <algorithm>
#include <cmath>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/AreaFilter.h"
#include "geo/GeoTools.h"
#include "net/ArrayAnswer.h"
#include "net/ChartPages.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"
#include "prefs/Altitude.h"
#include "prefs/TimeTools.h"
#include "wxdecode/WeatherDecode.h"

namespace gairmetCommand {
namespace {

const char* const noAdvisories = "No G-AIRMETs are currently in effect.";

// Checks every option value before anything is opened or fetched.
bool checkOptions(GairmetRun& run, const ParsedCommand& cmd) {
    if (!CommandParser::CheckChoice(cmd, "product", "sierra,tango,zulu")) return false;
    if (!CommandParser::CheckChoice(cmd, "hazard", "turb-hi,turb-lo,llws,sfc_wind,ifr,mtn_obs,ice,fzlvl"))
        return false;
    if (!CommandParser::CheckChoice(cmd, "fore", "0,3,6,9,12")) return false;
    run.altitudeFeet = -1;
    if (cmd.Has("altitude") && !Altitude::ParseAltitude(cmd.Value("altitude", ""), run.altitudeFeet)) {
        ShellFormat::Warn(
            "--altitude needs feet or a flight level, for example --altitude 9000 or --altitude FL240. See 'man "
            "gairmet'.");
        return false;
    }
    if (cmd.Has("at") && cmd.Has("fore")) {
        ShellFormat::Warn("Use either --at or --fore, not both. See 'man gairmet'.");
        return false;
    }
    return true;
}

bool takeNearPlaces(GairmetRun& run, const ParsedCommand& cmd) {
    if (cmd.Has("route") || cmd.Has("state")) {
        ShellFormat::Warn("Use --near without --route or --state. See 'man gairmet'.");
        return false;
    }
    if (!CommandParser::CheckPositive(cmd, "radius")) return false;
    run.radiusNM = cmd.DoubleValue("radius", 25);
    std::vector<std::string> places = GeoTools::ExpandPoints({cmd.Value("near", "")});
    // A --near that names no place ("") is looked up as typed, and found nowhere, rather than dropped.
    if (places.empty()) places.push_back(cmd.Value("near", ""));
    for (const std::string& place : GeoTools::ExpandPoints(cmd.Args)) places.push_back(place);
    if (!GeoTools::ResolveNames(places, run.placeLats, run.placeLons, run.placeNames)) return false;
    run.placeMode = "near";
    run.placeLabel = Strings::Join(run.placeNames, ", ");
    const std::string radius = RadiusText(run.radiusNM);
    run.nearHeadline = "Advisories within " + radius + " NM of " + run.placeLabel;
    run.nearNoneLine = "No current G-AIRMET is within " + radius + " NM of " + run.placeLabel + ".";
    return true;
}

bool takeWaypoints(GairmetRun& run, const ParsedCommand& cmd) {
    if (cmd.Has("route")) {
        // The saved route's waypoints, resolved as stored.
        const std::string name = cmd.Value("route", "");
        if (!GeoTools::RoutePoints(name, run.placeLats, run.placeLons, run.placeNames)) return false;
        run.waypoints = run.placeNames;
        run.placeMode = run.placeLats.size() >= 2 ? "route" : "points";
        run.placeLabel = "Route " + Strings::ToUpper(name);
        return true;
    }
    if (cmd.Args.empty() || run.placeMode == "near") return true;
    run.waypoints = GeoTools::ExpandPoints(cmd.Args);
    run.placeMode = "points";
    run.placeLabel = Strings::Join(run.waypoints, " ");
    return GeoTools::ResolveNames(run.waypoints, run.placeLats, run.placeLons, run.placeNames);
}

bool takeStates(GairmetRun& run, const ParsedCommand& cmd) {
    if (!AreaFilter::StateCodes(cmd, run.stateCodes, "gairmet --state TN")) return false;
    run.placeMode = "state";
    run.placeLabel = Strings::Join(run.stateCodes, " ");
    return true;
}

// Resolves the airports, route, near places or states; one refusal ends the command.
bool takePlaces(GairmetRun& run, const ParsedCommand& cmd) {
    const bool airports = !cmd.Args.empty();
    if (cmd.Has("route") && airports) {
        ShellFormat::Warn("Give either airports or --route, not both. See 'man gairmet'.");
        return false;
    }
    if ((cmd.Has("route") || airports) && cmd.Has("state")) {
        ShellFormat::Warn("Give airports or a route, or --state, not both. See 'man gairmet'.");
        return false;
    }
    run.radiusNM = 25;
    if (cmd.Has("radius") && !cmd.Has("near")) {
        ShellFormat::Warn("--radius is used together with --near. See 'man gairmet'.");
        return false;
    }
    if (cmd.Has("near") && !takeNearPlaces(run, cmd)) return false;
    if (!takeWaypoints(run, cmd)) return false;
    return !cmd.Has("state") || takeStates(run, cmd);
}

// Loads the station cache, which --state needs to hold the codes asked for.
bool takeStations(GairmetRun& run) {
    const AreaFilter::StationsRead read = LoadStations(run.stations);
    run.stationsLoaded = read == AreaFilter::StationsRead::Some;
    if (run.placeMode != "state") return true;
    // A list that could not be read has said so; it is no empty one.
    if (read == AreaFilter::StationsRead::Failed) return false;
    if (!run.stationsLoaded) {
        ShellFormat::Warn("--state needs the station database, which is empty. Load it first: see 'man airportdata'.");
        return false;
    }
    for (const std::string& code : run.stateCodes) {
        bool known = false;
        for (const CachedStation& station : run.stations.all)
            known = known || Strings::EqualsNoCase(code, station.state);
        if (!known) {
            ShellFormat::Warn(
                "'" + code +
                "' is not a state or province code of any station in the database. Use two letters, for example TN. "
                "'find --state XX' searches the stations by state.");
            return false;
        }
    }
    return true;
}

// An advisory names its hazard, by which it is grouped and described.
bool isAdvisory(const nlohmann::json& row) { return JsonUtil::Member(row, "hazard") != nullptr; }

// The advisories of an answer; false after saying why there are none. An
// answer that is not a JSON array, or lists values of which not one is an
// advisory, is a failed request, not a quiet day.
bool fetchAdvisories(const std::string& path, std::vector<nlohmann::json>& rows) {
    WebData::Answer answer;
    if (!WebData::Retrieve(path, noAdvisories, answer)) return false;
    if (!ArrayAnswer::ReadRecords(answer, rows, isAdvisory)) return false;
    if (rows.empty()) {
        ConsoleOut::WriteLine(noAdvisories);
        return false;
    }
    return true;
}

// The Unix time of an ISO time text; false when it is not one.
bool readValidTime(const std::string& text, double& unixTime) {
    static const Regex isoTime(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2})");
    if (!isoTime.IsMatch(text)) return false;
    unixTime = TimeTools::IsoToUnix(text);
    return true;
}

// Under --at: the snapshot nearest to the time, fetched when the first answer
// holds another one.
bool chooseSnapshot(GairmetRun& run, const ParsedCommand& cmd) {
    double atUnix = 0;
    if (!TimeTools::ParseAtTime(cmd.Value("at", ""), atUnix)) {
        ShellFormat::Warn("--at needs a Zulu time such as 1800 or 18:00. See 'man gairmet'.");
        return false;
    }
    const nlohmann::json& first = run.advisories.front();
    const std::int64_t firstForecastHour = ForecastHourOf(first);
    double validUnix = 0;
    if (!readValidTime(JsonUtil::Text(first, "validTime", ""), validUnix)) {
        // Without the base time no snapshot can be chosen; the one sent is shown.
        ShellFormat::Warn("The advisories carry no readable valid time, so the forecast nearest to " +
                          cmd.Value("at", "") +
                          " could not be chosen; these are the advisories the service sent first.");
        return true;
    }
    const double baseUnix = validUnix - static_cast<double>(firstForecastHour * 3600);
    const std::int64_t chosenFore = NearestForecastHour((atUnix - baseUnix) / 3600);
    if (chosenFore == firstForecastHour) return true;
    std::vector<nlohmann::json> rows;
    if (!fetchAdvisories(run.requestPath + WebData::Param("fore", std::to_string(chosenFore)), rows)) return false;
    run.advisories = std::move(rows);
    return true;
}

}  // namespace

void InterpretGairmetCommand(ParsedCommand& cmd) {
    GairmetRun run;
    if (!checkOptions(run, cmd)) return;
    if (cmd.Has("map") || cmd.Has("maponly")) {
        ChartPages::OpenChart("gairmet", cmd);
        if (cmd.Has("maponly")) return;
        ConsoleOut::WriteLine();
    }
    if (!takePlaces(run, cmd) || !takeStations(run)) return;
    run.requestPath = "gairmet?format=json" + WebData::Param("product", Strings::ToLower(cmd.Value("product", ""))) +
                      WebData::Param("hazard", Strings::ToLower(cmd.Value("hazard", ""))) +
                      WebData::Param("fore", cmd.Value("fore", ""));
    if (!fetchAdvisories(run.requestPath, run.advisories)) return;
    if (cmd.Has("at") && !chooseSnapshot(run, cmd)) return;
    CollectValidTimes(run);
    run.showAllAirports = cmd.Has("airports");
    MatchAdvisories(run);
    PrintReport(run, cmd.Has("json"));
}

std::int64_t NearestForecastHour(double hoursAhead) {
    std::int64_t chosen = 0;
    for (std::int64_t candidate : {0, 3, 6, 9, 12})
        if (std::fabs(static_cast<double>(chosen) - hoursAhead) > std::fabs(static_cast<double>(candidate) - hoursAhead))
            chosen = candidate;
    return chosen;
}

std::string RadiusText(double radiusNM) {
    // Rounded, so that a radius typed as 1e-300 is not written with 300 digits,
    // and no larger than the farthest two places can lie (1e300 takes in the globe).
    return TextUtil::Masked(std::min(radiusNM, GeoTools::FarthestApartNM), "0.##");
}

std::int64_t ForecastHourOf(const nlohmann::json& row) {
    // The snapshots reach two days ahead; what lies beyond is no forecast hour.
    constexpr double latestHour = 48;
    return WholeNumber::Truncated(JsonUtil::NumberWithin(row, "forecastHour", 0, latestHour, 0)).value_or(0);
}

void CollectValidTimes(GairmetRun& state) {
    state.validTimes.clear();
    for (const nlohmann::json& row : state.advisories) {
        const std::string valid = ValidText(JsonUtil::Text(row, "validTime", ""));
        if (std::find(state.validTimes.begin(), state.validTimes.end(), valid) == state.validTimes.end())
            state.validTimes.push_back(valid);
        state.shownForecastHour = ForecastHourOf(row);
    }
}

}  // namespace gairmetCommand
