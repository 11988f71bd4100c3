#include "geo/AreaFilter.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Angles.h"
#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace AreaFilter {
namespace {

// A station farther than this is too far to lend a point its state.
constexpr double stateReachNM = 100;
// About 102 NM of latitude: wider than the reach, so the band never drops a station that could count.
constexpr double stateBandDegrees = 1.7;
// How far a state box reaches beyond the outermost stations of the states, in degrees.
constexpr double stateMarginDegrees = 0.3;

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

void reset(double defaultRadius) {
    Filter = {};
    Filter.radius = defaultRadius;
}

bool refuseCombinations(const ParsedCommand& cmd, bool statesAllowed) {
    int areas = (cmd.Has("near") ? 1 : 0) + (cmd.Has("route") ? 1 : 0) + (statesAllowed && cmd.Has("state") ? 1 : 0);
    if (areas > 1) {
        ShellFormat::Warn(std::string("Use only one of --near, --route") + (statesAllowed ? " and --state" : "") +
             ". See 'man " + cmd.Name + "'.");
        return true;
    }
    if (cmd.Has("radius") && !cmd.Has("near") && !cmd.Has("route")) {
        ShellFormat::Warn("--radius is used together with --near or --route. See 'man " + cmd.Name + "'.");
        return true;
    }
    return false;
}

bool prepareNear(const ParsedCommand& cmd) {
    const std::string place = cmd.Value("near", "");
    std::string label;
    if (!GeoTools::ResolvePoint(place, Filter.nearLat, Filter.nearLon, label)) {
        ShellFormat::Warn("Could not locate '" + place + "'.");
        return false;
    }
    // The heading shows the place as typed, not the label of the look-up.
    Filter.nearLabel = Strings::ToUpper(place);
    Filter.kind = "near";
    return true;
}

bool prepareRoute(const ParsedCommand& cmd) {
    Filter.routeName = cmd.Value("route", "");
    if (!GeoTools::RoutePoints(Filter.routeName, Filter.routeLats, Filter.routeLons, Filter.routeLabels)) return false;
    Filter.kind = "route";
    return true;
}

bool prepareStates(const ParsedCommand& cmd) {
    std::vector<std::string> codes;
    for (const std::string& piece : Strings::Split(Strings::ToUpper(cmd.Value("state", "")), ',')) {
        const std::string code = Strings::Trim(piece);
        if (code.empty()) continue;
        if (Strings::CharLength(code) != 2) {
            ShellFormat::Warn("'" + code + "' is not a two-letter state code, for example TN or CA.");
            return false;
        }
        codes.push_back(code);
    }
    Filter.wantedStates = codes;
    if (Filter.wantedStates.empty()) {
        ShellFormat::Warn("--state needs a state code, for example: --state TN");
        return false;
    }
    if (!LoadStations()) {
        ShellFormat::Warn("--state needs the station database, which is empty. Load it first: see 'man airportdata'.");
        return false;
    }
    for (const std::string& code : Filter.wantedStates) {
        if (!contains(Filter.stationStates, code)) {
            ShellFormat::Warn("'" + code +
                 "' is not a state or province code of any station in the database. Use two letters, for example "
                 "TN. 'find --state XX' searches the stations by state.");
            return false;
        }
    }
    Filter.kind = "state";
    return true;
}

std::string legText(std::size_t leg) {
    return std::to_string(leg + 1) + " (" + Filter.routeLabels[leg] + " > " + Filter.routeLabels[leg + 1] + ")";
}

bool pointInRouteArea(double lat, double lon, std::string& why, double& distance) {
    if (Filter.routeLats.size() == 1) {
        const double d = GeoTools::DistanceNM(Filter.routeLats[0], Filter.routeLons[0], lat, lon);
        distance = d;
        if (d > Filter.radius) return false;
        why = TextUtil::Fixed(d, 1) + " NM from " + Filter.routeLabels[0];
        return true;
    }
    double legDistance = 0;
    const std::int64_t leg = GeoTools::NearestLeg(lat, lon, Filter.routeLats, Filter.routeLons, legDistance);
    if (leg < 0 || legDistance > Filter.radius) return false;
    distance = legDistance;
    why = TextUtil::Fixed(legDistance, 1) + " NM from leg " + legText(static_cast<std::size_t>(leg));
    return true;
}

bool areaNearPlace(const std::vector<double>& latitudes, const std::vector<double>& longitudes, std::string& why) {
    if (GeoTools::PointInPolygon(Filter.nearLat, Filter.nearLon, latitudes, longitudes)) {
        why = Filter.nearLabel + " is inside this area.";
        return true;
    }
    // The outline is measured as listed: no edge joins its last vertex back to the first.
    double edgeLat = 0, edgeLon = 0;
    const double d = GeoTools::DistanceToPolyline(Filter.nearLat, Filter.nearLon, latitudes, longitudes, edgeLat, edgeLon);
    if (d < 0 || d > Filter.radius) return false;
    why = "The edge of the area is " + TextUtil::Fixed(d, 0) + " NM " +
          GeoTools::CompassPoint(GeoTools::BearingDegrees(Filter.nearLat, Filter.nearLon, edgeLat, edgeLon)) + " of " + Filter.nearLabel +
          ".";
    return true;
}

bool areaOnRoute(const std::vector<double>& latitudes, const std::vector<double>& longitudes, std::string& why) {
    std::vector<std::string> touched;
    if (Filter.routeLats.size() == 1) {
        if (GeoTools::PointInPolygon(Filter.routeLats[0], Filter.routeLons[0], latitudes, longitudes)) touched.push_back("1");
    } else {
        for (std::size_t leg = 0; leg + 1 < Filter.routeLats.size(); ++leg)
            if (GeoTools::SegmentTouchesPolygon(Filter.routeLats[leg], Filter.routeLons[leg], Filter.routeLats[leg + 1],
                                                Filter.routeLons[leg + 1], latitudes, longitudes))
                touched.push_back(legText(leg));
    }
    if (touched.empty()) return false;
    why = std::string("Route ") + (touched.size() == 1 ? "leg " : "legs ") + Strings::Join(touched, ", ");
    return true;
}

bool areaInStates(const std::vector<double>& latitudes, const std::vector<double>& longitudes, std::string& why) {
    const std::vector<std::string> inside = StatesInPolygon(latitudes, longitudes);
    std::vector<std::string> matched;
    for (const std::string& state : Filter.wantedStates)
        if (contains(inside, state)) matched.push_back(state);
    if (matched.empty()) return false;
    why = "Covers " + Strings::Join(matched, " ") + " (states with a station inside the area: " +
          Strings::Join(inside, " ") + ")";
    return true;
}

std::string roundedText(double value) { return Strings::PlainNumber(std::round(value * 10000) / 10000); }

// One box per leg, never merged: the leg's extent widened by the radius, the
// east-west margin growing with the latitude (and capped near the poles).
std::string legBox(std::size_t leg) {
    const double minLat = std::min(Filter.routeLats[leg], Filter.routeLats[leg + 1]);
    const double maxLat = std::max(Filter.routeLats[leg], Filter.routeLats[leg + 1]);
    const double minLon = std::min(Filter.routeLons[leg], Filter.routeLons[leg + 1]);
    const double maxLon = std::max(Filter.routeLons[leg], Filter.routeLons[leg + 1]);
    const double dLat = Filter.radius / 60;
    const double c = std::max(std::cos(Angles::Radians((minLat + maxLat) / 2)), 0.01);
    const double dLon = Filter.radius / (60 * c);
    return roundedText(minLat - dLat) + "," + roundedText(minLon - dLon) + "," + roundedText(maxLat + dLat) + "," +
           roundedText(maxLon + dLon);
}

std::vector<std::string> stateBoxes() {
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (std::size_t i = 0; i < Filter.stationStates.size(); ++i) {
        if (!contains(Filter.wantedStates, Filter.stationStates[i])) continue;
        minLat = std::min(minLat, Filter.stationLats[i]);
        maxLat = std::max(maxLat, Filter.stationLats[i]);
        minLon = std::min(minLon, Filter.stationLons[i]);
        maxLon = std::max(maxLon, Filter.stationLons[i]);
    }
    if (maxLat < minLat) return {};
    return {Strings::PlainNumber(minLat - stateMarginDegrees) + "," + Strings::PlainNumber(minLon - stateMarginDegrees) +
            "," + Strings::PlainNumber(maxLat + stateMarginDegrees) + "," +
            Strings::PlainNumber(maxLon + stateMarginDegrees)};
}

// Items are the same when these members agree, ignoring letter case.
std::string itemKey(const nlohmann::json& row) {
    std::vector<std::string> members;
    for (const char* member : {"id", "name", "type", "lat", "lon", "height"})
        members.push_back(JsonUtil::Text(row, member, ""));
    return Strings::ToUpper(Strings::Join(members, "|"));
}

void clearStations() {
    Filter.stationIDs.clear();
    Filter.stationLats.clear();
    Filter.stationLons.clear();
    Filter.stationStates.clear();
}

}  // namespace

bool Prepare(const ParsedCommand& cmd, double defaultRadius, bool statesAllowed) {
    reset(defaultRadius);
    if (refuseCombinations(cmd, statesAllowed)) return false;
    if (!CommandParser::CheckPositive(cmd.Value("radius", ""), "radius")) return false;
    if (cmd.Has("radius")) Filter.radius = cmd.DoubleValue("radius", defaultRadius);
    if (Filter.radius <= 0) {
        ShellFormat::Warn("--radius must be greater than zero.");
        return false;
    }
    if (cmd.Has("near")) return prepareNear(cmd);
    if (cmd.Has("route")) return prepareRoute(cmd);
    if (statesAllowed && cmd.Has("state")) return prepareStates(cmd);
    return true;
}

bool Active() { return !Filter.kind.empty(); }

std::string Description() {
    if (Filter.kind == "near") return "within " + GeoTools::RadiusText(Filter.radius) + " NM of " + Filter.nearLabel;
    if (Filter.kind == "route") return "along route " + Strings::ToUpper(Filter.routeName);
    if (Filter.kind == "state") return "in " + Strings::Join(Filter.wantedStates, " ");
    return "";
}

bool AppliesToPoint(double lat, double lon, std::string& why, double& distance) {
    why.clear();
    distance = 0;
    if (Filter.kind == "near") {
        const double d = GeoTools::DistanceNM(Filter.nearLat, Filter.nearLon, lat, lon);
        distance = d;
        if (d > Filter.radius) return false;
        why = TextUtil::Fixed(d, 1) + " NM " +
              GeoTools::CompassPoint(GeoTools::BearingDegrees(Filter.nearLat, Filter.nearLon, lat, lon)) + " of " + Filter.nearLabel;
        return true;
    }
    if (Filter.kind == "route") return pointInRouteArea(lat, lon, why, distance);
    if (Filter.kind == "state") {
        const std::string state = StateOfNearestStation(lat, lon);
        if (state.empty() || !contains(Filter.wantedStates, state)) return false;
        why = "near a station in " + state;
        return true;
    }
    return true;
}

bool PolygonOf(const nlohmann::json& item, std::vector<double>& latitudes, std::vector<double>& longitudes) {
    const nlohmann::json* coords = JsonUtil::Member(item, "coords");
    if (coords == nullptr || !coords->is_array()) return false;
    for (const nlohmann::json& vertex : *coords) {
        if (!vertex.is_object()) continue;
        double lat = 0, lon = 0;
        GeoTools::ReadPoint(vertex, lat, lon);
        latitudes.push_back(lat);
        longitudes.push_back(lon);
    }
    return !latitudes.empty();
}

bool AppliesToArea(const std::vector<double>& latitudes, const std::vector<double>& longitudes, std::string& why) {
    why.clear();
    if (Filter.kind.empty()) return true;
    if (latitudes.empty()) return false;
    if (Filter.kind == "near") return areaNearPlace(latitudes, longitudes, why);
    if (Filter.kind == "route") return areaOnRoute(latitudes, longitudes, why);
    if (Filter.kind == "state") return areaInStates(latitudes, longitudes, why);
    return true;
}

std::vector<std::string> QueryBoxes() {
    if (Filter.kind == "near") return {GeoTools::BoundingBox(Filter.nearLat, Filter.nearLon, Filter.radius)};
    if (Filter.kind == "route" && Filter.routeLats.size() == 1) return {GeoTools::BoundingBox(Filter.routeLats[0], Filter.routeLons[0], Filter.radius)};
    if (Filter.kind == "route") {
        std::vector<std::string> boxes;
        for (std::size_t leg = 0; leg + 1 < Filter.routeLats.size(); ++leg) boxes.push_back(legBox(leg));
        return boxes;
    }
    if (Filter.kind == "state") return stateBoxes();
    return {};
}

std::vector<nlohmann::json> FetchItems(const std::string& path) {
    std::vector<nlohmann::json> items;
    std::unordered_set<std::string> seen;
    for (const std::string& box : QueryBoxes()) {
        const WebData::Answer fetched = WebData::AviationWeather(path + WebData::Param("bbox", box));
        if (!fetched.Error.empty()) {
            // Part of an area would look like the whole of it, so a failed box spoils them all.
            WebData::PrintFailure(fetched.Error);
            return {};
        }
        const std::string& body = fetched.Body;
        if (Strings::Trim(body).empty()) continue;
        for (nlohmann::json& row : JsonUtil::ParseArray(body)) {
            if (!row.is_object()) continue;
            // Boxes of neighbouring legs overlap around their shared waypoint.
            if (!seen.insert(itemKey(row)).second) continue;
            items.push_back(std::move(row));
        }
    }
    return items;
}

std::vector<std::string> TypeList(const ParsedCommand& cmd) {
    std::vector<std::string> words;
    for (const std::string& piece : Strings::Split(cmd.Value("type", ""), ',')) {
        const std::string word = Strings::Trim(piece);
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

bool TypeAllowed(const std::string& type, const std::vector<std::string>& list) {
    if (list.empty()) return true;
    for (const std::string& word : list)
        if (!word.empty() && Strings::ContainsNoCase(type, word)) return true;
    return false;
}

bool LoadStations() {
    if (Filter.stationLoaded) return !Filter.stationIDs.empty();
    Filter.stationLoaded = true;
    clearStations();
    Sqlite::Database& database = AppDatabase::Connection();
    if (!database.IsOpen()) return false;
    try {
        Sqlite::Statement query(database,
                                "SELECT station_id, latitude, longitude, state FROM Stations WHERE country = 'US' AND "
                                "state <> '' AND latitude < 90 AND longitude < 180");
        while (query.Step()) {
            Filter.stationIDs.push_back(query.Text(0));
            Filter.stationLats.push_back(query.Double(1));
            Filter.stationLons.push_back(query.Double(2));
            Filter.stationStates.push_back(Strings::ToUpper(query.Text(3)));
        }
    } catch (const Sqlite::Error&) {
        // Without the station list no point has a state; the callers say what that means.
        clearStations();
        return false;
    }
    return !Filter.stationIDs.empty();
}

std::string StateOfNearestStation(double lat, double lon) {
    if (!LoadStations()) return "";
    double best = stateReachNM;
    std::string state;
    for (std::size_t i = 0; i < Filter.stationIDs.size(); ++i) {
        if (std::fabs(Filter.stationLats[i] - lat) > stateBandDegrees) continue;
        const double d = GeoTools::DistanceNM(lat, lon, Filter.stationLats[i], Filter.stationLons[i]);
        if (d < best) {
            best = d;
            state = Filter.stationStates[i];
        }
    }
    return state;
}

std::vector<std::string> StatesInPolygon(const std::vector<double>& latitudes, const std::vector<double>& longitudes) {
    std::vector<std::string> states;
    double west = 0, east = 0;
    if (!LoadStations() || latitudes.empty() || !GeoTools::LongitudeExtent(longitudes, west, east)) return states;
    const auto [minLat, maxLat] = std::minmax_element(latitudes.begin(), latitudes.end());
    for (std::size_t i = 0; i < Filter.stationIDs.size(); ++i) {
        if (Filter.stationLats[i] < *minLat || Filter.stationLats[i] > *maxLat ||
            !GeoTools::WithinLongitudes(Filter.stationLons[i], west, east))
            continue;
        if (contains(states, Filter.stationStates[i])) continue;
        if (GeoTools::PointInPolygon(Filter.stationLats[i], Filter.stationLons[i], latitudes, longitudes))
            states.push_back(Filter.stationStates[i]);
    }
    std::sort(states.begin(), states.end());
    return states;
}

}  // namespace AreaFilter
