/*
 * Builds the area a listing command filters by and applies it to points, advisory outlines and
 * data requests. Prepare resets the Area, refuses conflicting options and a radius that is not
 * positive, then fills one kind: a resolved --near place, the --route waypoints, or --state codes
 * with the stations read from the database. AppliesToPoint, AppliesToArea, Description and
 * QueryBoxes each switch on that kind, so Prepare must run first. FetchItems requests one service
 * query per box from QueryBoxes and merges the answers without duplicates. A state area has no
 * geometry of its own: a point takes the state of its nearest station within 100 NM, and an
 * outline takes the states of the stations inside it.
 */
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
#include "console/StationTable.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "net/ArrayAnswer.h"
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

// A linear search with exact, case-sensitive comparison.
bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Returns true when refused. --state counts only when the command allows it, and --radius is
// refused unless --near or --route is given.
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

// The place's own label from ResolvePoint is discarded.
bool prepareNear(const ParsedCommand& cmd, Area& area) {
    const std::string place = cmd.Value("near", "");
    std::string label;
    if (!GeoTools::ResolvePoint(place, area.near.lat, area.near.lon, label)) {
        GeoTools::SayNotLocated(place);
        return false;
    }
    // The heading shows the place as typed, not the label of the look-up.
    area.near.label = Strings::ToUpper(place);
    area.kind = Kind::Near;
    return true;
}

// The three parallel vectors from RoutePoints become Places in route order; no warning is printed
// here when it fails.
bool prepareRoute(const ParsedCommand& cmd, Area& area) {
    area.routeName = cmd.Value("route", "");
    std::vector<double> lats, lons;
    std::vector<std::string> labels;
    if (!GeoTools::RoutePoints(area.routeName, lats, lons, labels)) return false;
    for (std::size_t i = 0; i < lats.size(); ++i) area.route.push_back({lats[i], lons[i], labels[i]});
    area.kind = Kind::Route;
    return true;
}

// Every code must belong to at least one loaded station; the first unknown code is refused. The
// kind is set only after all checks pass.
bool prepareStates(const ParsedCommand& cmd, Area& area) {
    if (!StateCodes(cmd, area.wantedStates, "--state TN")) return false;
    const StationsRead read = LoadStations(area);
    if (read == StationsRead::Failed) return false;
    if (read == StationsRead::None) {
        ShellFormat::Warn("--state needs the station database, which is empty. Load it first: see 'man airportdata'.");
        return false;
    }
    for (const std::string& code : area.wantedStates) {
        const bool known = std::any_of(area.stations.begin(), area.stations.end(),
                                       [&](const Station& station) { return station.state == code; });
        if (!known) {
            ShellFormat::Warn("'" + code +
                 "' is not a state or province code of any station in the database. Use two letters, for example "
                 "TN. 'find --state XX' searches the stations by state.");
            return false;
        }
    }
    area.kind = Kind::State;
    return true;
}

// Legs are numbered from 1, and leg i joins waypoints i and i+1: leg 0 from KTRI to KTYS reads "1
// (KTRI > KTYS)". The caller must keep leg + 1 within the route.
std::string legText(const Area& area, std::size_t leg) {
    return std::to_string(leg + 1) + " (" + area.route[leg].label + " > " + area.route[leg + 1].label + ")";
}

bool pointNearPlace(const Area& area, double lat, double lon, std::string& why, double& distance) {
    const Place& near = area.near;
    // The distance is written out even when the point falls outside the radius.
    distance = GeoTools::DistanceNM(near.lat, near.lon, lat, lon);
    if (distance > area.radius) return false;
    why = TextUtil::Fixed(distance, 1) + " NM " +
          GeoTools::CompassPoint(GeoTools::BearingDegrees(near.lat, near.lon, lat, lon)) + " of " + near.label;
    return true;
}

bool pointInRouteArea(const Area& area, double lat, double lon, std::string& why, double& distance) {
    const std::vector<Place>& route = area.route;
    // A one-waypoint route acts as a circle around that waypoint.
    if (route.size() == 1) {
        const double d = GeoTools::DistanceNM(route[0].lat, route[0].lon, lat, lon);
        distance = d;
        if (d > area.radius) return false;
        why = TextUtil::Fixed(d, 1) + " NM from " + route[0].label;
        return true;
    }
    std::vector<double> lats, lons;
    for (const Place& waypoint : route) {
        lats.push_back(waypoint.lat);
        lons.push_back(waypoint.lon);
    }
    double legDistance = 0;
    const std::int64_t leg = GeoTools::NearestLeg(lat, lon, lats, lons, legDistance);
    // A negative leg is rejected, and so is a point beyond the radius; in both cases distance
    // keeps the 0 set by AppliesToPoint.
    if (leg < 0 || legDistance > area.radius) return false;
    distance = legDistance;
    why = TextUtil::Fixed(legDistance, 1) + " NM from leg " + legText(area, static_cast<std::size_t>(leg));
    return true;
}

// Gives no distance. A point more than 100 NM from every station has no state and is rejected.
bool pointInStates(const Area& area, double lat, double lon, std::string& why) {
    const std::string state = StateOfNearestStation(area, lat, lon);
    if (state.empty() || !contains(area.wantedStates, state)) return false;
    why = "near a station in " + state;
    return true;
}

bool areaNearPlace(const Area& area, const std::vector<double>& latitudes, const std::vector<double>& longitudes,
                   bool isLine, std::string& why) {
    const Place& near = area.near;
    // Containment gives no distance, so it is tested first; a line has no inside and skips it.
    if (!isLine && GeoTools::PointInPolygon(near.lat, near.lon, latitudes, longitudes)) {
        why = near.label + " is inside this area.";
        return true;
    }
    double edgeLat = 0, edgeLon = 0;
    const double d =
        GeoTools::DistanceToOutline(near.lat, near.lon, latitudes, longitudes, isLine, edgeLat, edgeLon);
    // A negative distance means the outline could not be measured, and it is rejected.
    if (d < 0 || d > area.radius) return false;
    why = "The edge of the area is " + TextUtil::Fixed(d, 0) + " NM " +
          GeoTools::CompassPoint(GeoTools::BearingDegrees(near.lat, near.lon, edgeLat, edgeLon)) + " of " +
          near.label + ".";
    return true;
}

// A leg meets an area when it starts, ends or crosses into it, a line only
// when it crosses it.
bool legMeets(const Place& from, const Place& to, const std::vector<double>& latitudes,
              const std::vector<double>& longitudes, bool isLine) {
    if (isLine) return GeoTools::SegmentTouchesLine(from.lat, from.lon, to.lat, to.lon, latitudes, longitudes, false);
    return GeoTools::SegmentTouchesPolygon(from.lat, from.lon, to.lat, to.lon, latitudes, longitudes);
}

// Unlike the point test, the radius plays no part here: a leg must actually meet the outline. A
// one-waypoint route matches only when its point lies inside a polygon, and never matches a line.
// Every leg that meets is listed, for example "Route legs 1 (A > B), 2 (B > C)".
bool areaOnRoute(const Area& area, const std::vector<double>& latitudes, const std::vector<double>& longitudes,
                 bool isLine, std::string& why) {
    const std::vector<Place>& route = area.route;
    std::vector<std::string> touched;
    if (route.size() == 1) {
        if (!isLine && GeoTools::PointInPolygon(route[0].lat, route[0].lon, latitudes, longitudes))
            touched.push_back("1");
    } else {
        for (std::size_t leg = 0; leg + 1 < route.size(); ++leg)
            if (legMeets(route[leg], route[leg + 1], latitudes, longitudes, isLine))
                touched.push_back(legText(area, leg));
    }
    if (touched.empty()) return false;
    why = std::string("Route ") + (touched.size() == 1 ? "leg " : "legs ") + Strings::Join(touched, ", ");
    return true;
}

bool areaInStates(const Area& area, const std::vector<double>& latitudes, const std::vector<double>& longitudes,
                  std::string& why) {
    const std::vector<std::string> inside = StatesInPolygon(area, latitudes, longitudes);
    std::vector<std::string> matched;
    // The matched states follow the order typed, while the states inside are sorted.
    for (const std::string& state : area.wantedStates)
        if (contains(inside, state)) matched.push_back(state);
    if (matched.empty()) return false;
    why = "Covers " + Strings::Join(matched, " ") + " (states with a station inside the area: " +
          Strings::Join(inside, " ") + ")";
    return true;
}

// Rounds to four decimals: 35.123456 becomes 35.1235.
std::string roundedText(double value) { return Strings::PlainNumber(std::round(value * 10000) / 10000); }

// One box per leg, never merged: the leg's extent widened by the radius, the
// east-west margin growing with the latitude (and capped near the poles).
std::string legBox(const Area& area, std::size_t leg) {
    const Place& from = area.route[leg];
    const Place& to = area.route[leg + 1];
    const double minLat = std::min(from.lat, to.lat);
    const double maxLat = std::max(from.lat, to.lat);
    const double minLon = std::min(from.lon, to.lon);
    const double maxLon = std::max(from.lon, to.lon);
    // One degree of latitude is 60 NM, and a degree of longitude shrinks with the cosine of the
    // middle latitude. At 60° with a 30 NM radius, dLat is 0.5 and dLon is 30 / (60 × 0.5) = 1.0.
    const double dLat = area.radius / 60;
    // The 0.01 floor keeps dLon finite at the poles, where the cosine reaches zero: at most radius
    // / 0.6 degrees.
    const double c = std::max(std::cos(Angles::Radians((minLat + maxLat) / 2)), 0.01);
    const double dLon = area.radius / (60 * c);
    return roundedText(minLat - dLat) + "," + roundedText(minLon - dLon) + "," + roundedText(maxLat + dLat) + "," +
           roundedText(maxLon + dLon);
}

std::vector<std::string> routeBoxes(const Area& area) {
    const std::vector<Place>& route = area.route;
    // A lone waypoint gets a single box around it, matching the circle test in pointInRouteArea.
    if (route.size() == 1) return {GeoTools::BoundingBox(route[0].lat, route[0].lon, area.radius)};
    std::vector<std::string> boxes;
    for (std::size_t leg = 0; leg + 1 < route.size(); ++leg) boxes.push_back(legBox(area, leg));
    return boxes;
}

// Returns one box spanning the wanted states' stations, widened by the margin. When no station
// matches, the start values leave maxLat below minLat and no box is returned.
std::vector<std::string> stateBoxes(const Area& area) {
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (const Station& station : area.stations) {
        if (!contains(area.wantedStates, station.state)) continue;
        minLat = std::min(minLat, station.lat);
        maxLat = std::max(maxLat, station.lat);
        minLon = std::min(minLon, station.lon);
        maxLon = std::max(maxLon, station.lon);
    }
    if (maxLat < minLat) return {};
    return {Strings::PlainNumber(minLat - stateMarginDegrees) + "," + Strings::PlainNumber(minLon - stateMarginDegrees) +
            "," + Strings::PlainNumber(maxLat + stateMarginDegrees) + "," +
            Strings::PlainNumber(maxLon + stateMarginDegrees)};
}

// Items are the same when these members agree, ignoring letter case.
std::string itemKey(const nlohmann::json& row) {
    // Members are compared as text, and a missing member contributes "".
    std::vector<std::string> members;
    for (const char* member : {"id", "name", "type", "lat", "lon", "height"})
        members.push_back(JsonUtil::Text(row, member, ""));
    return Strings::ToUpper(Strings::Join(members, "|"));
}

}  // namespace

bool Prepare(const ParsedCommand& cmd, double defaultRadius, bool statesAllowed, Area& area) {
    // Resetting the area first stops fields from an earlier command from carrying over.
    area = Area{};
    area.radius = defaultRadius;
    if (refuseCombinations(cmd, statesAllowed)) return false;
    if (!CommandParser::CheckPositive(cmd, "radius")) return false;
    if (cmd.Has("radius")) area.radius = cmd.DoubleValue("radius", defaultRadius);
    // This check also applies to the caller's default when --radius is absent.
    if (area.radius <= 0) {
        ShellFormat::Warn("--radius must be greater than zero.");
        return false;
    }
    if (cmd.Has("near")) return prepareNear(cmd, area);
    if (cmd.Has("route")) return prepareRoute(cmd, area);
    if (statesAllowed && cmd.Has("state")) return prepareStates(cmd, area);
    // With no area option the area keeps the kind None, which accepts everything.
    return true;
}

bool Active(const Area& area) { return area.kind != Kind::None; }

std::string Description(const Area& area) {
    switch (area.kind) {
    case Kind::Near: return "within " + GeoTools::RadiusText(area.radius) + " NM of " + area.near.label;
    case Kind::Route: return "along route " + Strings::ToUpper(area.routeName);
    case Kind::State: return "in " + Strings::Join(area.wantedStates, " ");
    case Kind::None: break;
    }
    return "";
}

// Both outputs are cleared first; the kind None accepts every point at distance 0.
bool AppliesToPoint(const Area& area, double lat, double lon, std::string& why, double& distance) {
    why.clear();
    distance = 0;
    switch (area.kind) {
    case Kind::Near: return pointNearPlace(area, lat, lon, why, distance);
    case Kind::Route: return pointInRouteArea(area, lat, lon, why, distance);
    case Kind::State: return pointInStates(area, lat, lon, why);
    case Kind::None: break;
    }
    return true;
}

bool PolygonOf(const nlohmann::json& item, std::vector<double>& latitudes, std::vector<double>& longitudes) {
    return GeoTools::ReadOutline(item, latitudes, longitudes);
}

bool AppliesToArea(const Area& area, const std::vector<double>& latitudes, const std::vector<double>& longitudes,
                   std::string& why, bool isLine) {
    why.clear();
    // No area accepts any outline. Otherwise an empty outline is rejected, and a state area never
    // matches a line.
    if (area.kind == Kind::None) return true;
    if (latitudes.empty()) return false;
    switch (area.kind) {
    case Kind::Near: return areaNearPlace(area, latitudes, longitudes, isLine, why);
    case Kind::Route: return areaOnRoute(area, latitudes, longitudes, isLine, why);
    case Kind::State: return !isLine && areaInStates(area, latitudes, longitudes, why);
    case Kind::None: break;
    }
    return true;
}

// The kind None gives no boxes, so FetchItems then succeeds with an empty list.
std::vector<std::string> QueryBoxes(const Area& area) {
    switch (area.kind) {
    case Kind::Near: return {GeoTools::BoundingBox(area.near.lat, area.near.lon, area.radius)};
    case Kind::Route: return routeBoxes(area);
    case Kind::State: return stateBoxes(area);
    case Kind::None: break;
    }
    return {};
}

bool FetchItems(const Area& area, const std::string& path, std::vector<nlohmann::json>& items,
                const std::function<bool(const nlohmann::json&)>& isItem) {
    // On failure the items stay empty, because the boxes gathered so far are discarded.
    items.clear();
    std::vector<nlohmann::json> gathered;
    std::unordered_set<std::string> seen;
    for (const std::string& box : QueryBoxes(area)) {
        const WebData::Answer fetched = WebData::AviationWeather(path + WebData::Param("bbox", box));
        // Part of an area would look like the whole of it, so a failed or
        // unreadable box spoils them all.
        if (!fetched.Error.empty()) {
            WebData::PrintFailure(fetched.Error);
            return false;
        }
        std::vector<nlohmann::json> rows;
        if (!ArrayAnswer::ReadRecords(fetched, rows, isItem)) return false;
        for (nlohmann::json& row : rows) {
            // Boxes of neighbouring legs overlap around their shared waypoint.
            if (!seen.insert(itemKey(row)).second) continue;
            gathered.push_back(std::move(row));
        }
    }
    items = std::move(gathered);
    return true;
}

// The value is split on commas and blank pieces are dropped; case is kept, since TypeAllowed
// ignores it.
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
    // A word matches anywhere in the type, ignoring case: "tow" matches "TOWER".
    for (const std::string& word : list)
        if (!word.empty() && Strings::ContainsNoCase(type, word)) return true;
    return false;
}

// Codes are appended to what codes already holds, duplicates included. Each is upper-cased before
// the length check, so "tn" passes and "TEN" is refused.
bool StateCodes(const ParsedCommand& cmd, std::vector<std::string>& codes, const std::string& example) {
    for (const std::string& piece : Strings::Split(Strings::ToUpper(cmd.Value("state", "")), ',')) {
        const std::string code = Strings::Trim(piece);
        if (code.empty()) continue;
        if (Strings::CharLength(code) != 2) {
            ShellFormat::Warn("'" + code + "' is not a two-letter state code, for example TN or CA.");
            return false;
        }
        codes.push_back(code);
    }
    if (codes.empty()) {
        // An empty value is refused as any word the option cannot use; a value
        // of commas or blanks alone was typed as a list that holds no code.
        const std::string typed = cmd.Value("state", "");
        ShellFormat::Warn(typed.empty() ? "'' is not a two-letter state code, for example TN or CA."
                                        : "--state needs a state code, for example: " + example);
        return false;
    }
    return true;
}

StationsRead LoadStations(Area& area) {
    area.stations.clear();
    const StationsRead read = ReadStations(
        "SELECT station_id, latitude, longitude, state FROM Stations WHERE country = 'US' AND state <> '' AND "
        "latitude < 90 AND longitude < 180",
        [&](const Sqlite::Statement& row) {
            // States are upper-cased to match the codes from StateCodes.
            area.stations.push_back({row.Text(0), row.Double(1), row.Double(2), Strings::ToUpper(row.Text(3))});
        });
    // A list that could not be read is no empty one: --state cannot be used.
    if (read == StationsRead::Failed) area.stations.clear();
    return read;
}

// The result is None both when the database is closed and when the select gives no rows. Rows
// taken before a Sqlite::Error stay with the caller, as LoadStations shows by clearing them.
StationsRead ReadStations(const std::string& select, const std::function<void(const Sqlite::Statement&)>& take) {
    Sqlite::Database& database = AppDatabase::Connection();
    if (!database.IsOpen()) return StationsRead::None;
    bool some = false;
    try {
        Sqlite::Statement query(database, select);
        while (query.Step()) {
            take(query);
            some = true;
        }
    } catch (const Sqlite::Error& error) {
        StationTable::SayReadFailure(error);
        return StationsRead::Failed;
    }
    return some ? StationsRead::Some : StationsRead::None;
}

std::string StateOfNearestStation(const Area& area, double lat, double lon) {
    // Starting at the reach means only stations strictly closer than 100 NM can win; on equal
    // distances the first station read is kept.
    double best = stateReachNM;
    std::string state;
    for (const Station& station : area.stations) {
        // This cheap latitude test skips the distance calculation, and it never skips a station
        // within reach.
        if (std::fabs(station.lat - lat) > stateBandDegrees) continue;
        const double d = GeoTools::DistanceNM(lat, lon, station.lat, station.lon);
        if (d < best) {
            best = d;
            state = station.state;
        }
    }
    return state;
}

std::vector<std::string> StatesInPolygon(const Area& area, const std::vector<double>& latitudes,
                                         const std::vector<double>& longitudes) {
    std::vector<std::string> states;
    double west = 0, east = 0;
    // When the longitude extent of the outline cannot be found, no states are returned.
    if (latitudes.empty() || !GeoTools::LongitudeExtent(longitudes, west, east)) return states;
    const auto [minLat, maxLat] = std::minmax_element(latitudes.begin(), latitudes.end());
    for (const Station& station : area.stations) {
        // Stations outside the outline's latitude and longitude extent are skipped before the
        // polygon test.
        if (station.lat < *minLat || station.lat > *maxLat || !GeoTools::WithinLongitudes(station.lon, west, east))
            continue;
        // A state already found needs no further polygon test.
        if (contains(states, station.state)) continue;
        if (GeoTools::PointInPolygon(station.lat, station.lon, latitudes, longitudes)) states.push_back(station.state);
    }
    std::sort(states.begin(), states.end());
    return states;
}

}  // namespace AreaFilter
