// GeoTools: the reporting stations of the local station list near a place or
// along a saved route, for the --near and --route options of metar and taf.
#include <algorithm>
#include <numeric>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/Headings.h"
#include "console/ShellFormat.h"
#include "console/StationTable.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "geo/RouteStore.h"

namespace GeoTools {
namespace {

// Default search radius for --near when --radius is not given.
constexpr double nearRadiusNM = 25;
// Default radius for --route, used around each waypoint in turn.
constexpr double routeRadiusNM = 30;
// How many of the nearest stations --near keeps; --route takes one station per waypoint and
// ignores the count.
constexpr std::int64_t defaultCount = 8;
// A station this close to a waypoint stands for it without a note.
constexpr double ownStationNM = 3.0;

// Parallel lists filled by StationsNear: entry i of every list describes the same station, nearest
// first.
struct Found {
    std::vector<std::string> ids, sites, states;
    std::vector<double> dists, bearings;
};

// The stations around the point; false after saying the list could not be read.
bool stationsAround(double lat, double lon, double radiusNM, bool needMetar, bool needTaf, Found& found) {
    // False only after StationsNear has reported a read failure, so callers return at once without
    // a message of their own.
    return StationsNear(lat, lon, radiusNM, needMetar, needTaf, found.ids, found.dists, found.bearings, found.sites,
                        found.states);
}

// Any nonzero integer in the flag column counts as set.
bool flagSet(const Sqlite::Statement& row, int column) { return row.Int(column) != 0; }

// The gray line that names the stations chosen heads their reports: a report
// command whose fetch failed as one above did says so right under it.
void printStationsChosen(const std::string& line) {
    ShellFormat::PrintGray(line + ConsoleOut::LineEnd);
    Headings::Written();
}

// Resolves the place, gathers the matching stations within the radius sorted nearest first, and
// keeps the first count of them. For example, 12 found with count 8 gives the 8 nearest, each
// shown as "ID (4.2 NM NE)". It returns false after a message when the place is unknown, the list
// cannot be read or nothing lies within range.
bool stationsNearPlace(const ParsedCommand& cmd, double radius, const std::string& radiusText, std::int64_t count,
                       bool needMetar, bool needTaf, const std::string& reportWord, std::vector<std::string>& ids) {
    const std::string place = cmd.Value("near", "");
    double lat = 0, lon = 0;
    std::string label;
    if (!ResolvePoint(place, lat, lon, label)) {
        SayNotLocated(place);
        return false;
    }
    Found found;
    if (!stationsAround(lat, lon, radius, needMetar, needTaf, found)) return false;
    // Upper-cased for the messages only; the lookup used the text as typed.
    const std::string placeText = Strings::ToUpper(place);
    if (found.ids.empty()) {
        ShellFormat::Warn("No " + reportWord + " stations were found within " + radiusText + " NM of " + placeText +
             ". Is the station database loaded? See 'man airportdata'.");
        return false;
    }
    std::vector<std::string> entries;
    // Bounded by both the number found and the count; the cast lets the index be compared with the
    // signed count.
    for (std::size_t i = 0; i < found.ids.size() && static_cast<std::int64_t>(i) < count; ++i) {
        ids.push_back(found.ids[i]);
        entries.push_back(found.ids[i] + " (" + TextUtil::Fixed(found.dists[i], 1) + " NM " +
                          CompassPoint(found.bearings[i]) + ")");
    }
    printStationsChosen("Within " + radiusText + " NM of " + placeText + ", nearest first: " +
                        Strings::Join(entries, ", "));
    return true;
}

// For each waypoint, the single nearest station within the radius is taken. Ids keep waypoint
// order with duplicates dropped. Waypoints whose nearest station lies beyond ownStationNM get a
// note, and waypoints with none are listed at the end of the line.
bool stationsAlongRoute(const ParsedCommand& cmd, double radius, const std::string& radiusText, bool needMetar,
                        bool needTaf, const std::string& reportWord, std::vector<std::string>& ids) {
    const std::string name = cmd.Value("route", "");
    const std::vector<std::string> waypoints = RouteStore::LoadRoute(name);
    // An empty list is either a missing route or a failed read; when the read failed, its warning
    // has already been printed.
    if (waypoints.empty()) {
        if (!RouteStore::LastReadFailed)
            ShellFormat::Warn("Route '" + name + "' not found. Use 'route list' to see saved routes.");
        return false;
    }
    std::vector<double> latitudes, longitudes;
    std::vector<std::string> labels;
    if (!ResolveNames(waypoints, latitudes, longitudes, labels)) return false;
    std::vector<std::string> notes;
    std::vector<std::string> withoutStation;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        const std::string waypoint = Strings::ToUpper(waypoints[i]);
        Found found;
        // One failed read ends the whole route, so no route line is printed with gaps left by the
        // failure.
        if (!stationsAround(latitudes[i], longitudes[i], radius, needMetar, needTaf, found)) return false;
        if (found.ids.empty()) {
            withoutStation.push_back(waypoint);
            continue;
        }
        // Entry 0 is the nearest because StationsNear sorts its results. For example, "ABC: KXYZ
        // (12.4 NM away)" is noted when the closest station to ABC is 12.4 NM off.
        if (found.dists[0] > ownStationNM)
            notes.push_back(waypoint + ": " + found.ids[0] + " (" + TextUtil::Fixed(found.dists[0], 1) + " NM away)");
        // A station serving several waypoints is listed once, at its first place.
        if (std::find(ids.begin(), ids.end(), found.ids[0]) == ids.end()) ids.push_back(found.ids[0]);
    }
    const std::string routeText = Strings::ToUpper(name);
    // Empty only when no waypoint had a station within the radius.
    if (ids.empty()) {
        ShellFormat::Warn("No " + reportWord + " stations were found along route " + routeText +
             ". Is the station database loaded? See 'man airportdata'.");
        return false;
    }
    std::string line = "Route " + routeText + ": " + Strings::Join(ids, " ");
    if (!notes.empty()) line += ". Nearest station used where a waypoint has none: " + Strings::Join(notes, "; ");
    if (!withoutStation.empty())
        line += ". No station within " + radiusText + " NM of " + Strings::Join(withoutStation, ", ");
    printStationsChosen(line);
    return true;
}

}  // namespace

// Checks the option combination, chooses the defaults and hands off to the --near or the --route
// search; every false return follows a printed message.
bool StationsForPlaces(const ParsedCommand& cmd, bool needMetar, bool needTaf, std::vector<std::string>& ids) {
    const bool near = cmd.Has("near");
    const bool route = cmd.Has("route");
    if (near && route) {
        ShellFormat::Warn("Use either --route or --near, not both. See 'man " + cmd.Name + "'.");
        return false;
    }
    // --radius and --count have no meaning without a place or a route, so they are refused rather
    // than ignored.
    if ((cmd.Has("radius") || cmd.Has("count")) && !near && !route) {
        ShellFormat::Warn("--radius and --count are used together with --near or --route. See 'man " + cmd.Name + "'.");
        return false;
    }
    if (!CommandParser::CheckPositive(cmd, "radius")) return false;
    // A count of 0.5 names the option it came with, as every count does.
    if (!CommandParser::CheckCount(cmd, "count")) return false;
    // The default depends on the mode: 30 NM along a route, 25 NM around a place.
    const double radius = cmd.DoubleValue("radius", route ? routeRadiusNM : nearRadiusNM);
    const std::int64_t count = cmd.IntegerValue("count", defaultCount);
    const std::string radiusText = RadiusText(radius);
    // "forecast" only when TAF alone is needed; a METAR search, or one needing both, says
    // "reporting".
    const std::string reportWord = needTaf && !needMetar ? "forecast" : "reporting";
    if (near) return stationsNearPlace(cmd, radius, radiusText, count, needMetar, needTaf, reportWord, ids);
    return stationsAlongRoute(cmd, radius, radiusText, needMetar, needTaf, reportWord, ids);
}

// Appends matches to the five lists and leaves entries already in them untouched. A closed
// database or an empty box range returns true with nothing added, which callers report as no
// stations found.
bool StationsNear(double lat, double lon, double radiusNM, bool needMetar, bool needTaf, std::vector<std::string>& ids,
                  std::vector<double>& dists, std::vector<double>& bearings, std::vector<std::string>& sites,
                  std::vector<std::string>& states) {
    Sqlite::Database& database = AppDatabase::Connection();
    if (!database.IsOpen()) return true;
    // The bounding box is a quick pre-filter in SQL; the exact distance test below removes the box
    // corners that lie outside the circle.
    const std::vector<double> ranges = BoxRanges(BoundingBox(lat, lon, radiusNM));
    if (ranges.empty()) return true;
    // Marks where this call's entries begin, so the rollback and the sort touch only those
    // entries.
    const std::size_t first = ids.size();
    try {
        Sqlite::Statement query(database,
                                std::string("SELECT station_id, site, state, latitude, longitude, METAR, TAF FROM "
                                            "Stations WHERE latitude BETWEEN ? AND ? AND longitude BETWEEN ? AND ? "
                                            "AND ") +
                                    StationTable::KnownPosition);
        query.BindAll(ranges[0], ranges[1], ranges[2], ranges[3]);
        while (query.Step()) {
            // Columns 5 and 6 are the METAR and TAF flags selected in the query.
            if (needMetar && !flagSet(query, 5)) continue;
            if (needTaf && !flagSet(query, 6)) continue;
            const double stationLat = query.Double(3);
            const double stationLon = query.Double(4);
            const double distance = DistanceNM(lat, lon, stationLat, stationLon);
            if (distance > radiusNM) continue;
            ids.push_back(query.Text(0));
            dists.push_back(distance);
            bearings.push_back(BearingDegrees(lat, lon, stationLat, stationLon));
            sites.push_back(query.Text(1));
            states.push_back(query.Text(2));
        }
    } catch (const Sqlite::Error& error) {
        // A list that could not be read says nothing of the stations near:
        // what was read before the failure is let go, and no caller says "none".
        for (auto* list : {&ids, &sites, &states}) list->resize(first);
        for (auto* list : {&dists, &bearings}) list->resize(first);
        StationTable::SayReadFailure(error);
        return false;
    }
    // Nearest first; stable, so stations at the same distance keep the table's order.
    std::vector<std::size_t> order(ids.size() - first);
    std::iota(order.begin(), order.end(), first);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return dists[a] < dists[b]; });
    // Copies the whole list and rewrites only its tail. For example, with first 2 and tail
    // distances 9, 4, 7, the order is 3, 4, 2, giving 4, 7, 9.
    auto reorder = [&](auto& list) {
        auto sorted = list;
        for (std::size_t i = 0; i < order.size(); ++i) sorted[first + i] = list[order[i]];
        list = std::move(sorted);
    };
    // All five lists take the same order so that index i still names one station; the order was
    // fixed before dists itself was rewritten.
    reorder(ids);
    reorder(dists);
    reorder(bearings);
    reorder(sites);
    reorder(states);
    return true;
}

}  // namespace GeoTools
