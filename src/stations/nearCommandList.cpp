// The list of airports, weather stations, navaids and fixes near a point or
// along a route: the list mode of info and airport.
#include <algorithm>
#include <optional>
#include <set>

#include "command/CommandParser.h"
#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/StationTable.h"
#include "console/TextUtil.h"
#include "geo/AreaFilter.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "net/ArrayAnswer.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"
#include "prefs/ValueRanges.h"
#include "stations/nearCommand.h"

namespace nearCommand {
namespace {

// One facility of the list: its table row, its kind and its distance.
struct Entry {
    std::string row;
    std::string kind;
    double distance = 0;
};

// The area being listed: a route, or a centre with its radius.
struct Area {
    bool isRoute = false;
    AreaFilter::Area route;
    double lat = 0, lon = 0, radius = 25;
};

struct Section {
    const char* title;
    const char* kind;
    std::vector<std::string> header;
    const char* alignment;
};

// Options that look up identifiers; they make no sense for a list.
const char* const lookUpOptions[] = {"json",     "diagram",  "charts", "plates", "departures",
                                     "arrivals", "minimums", "all",    "output"};

std::string reportsText(bool metar, bool taf) {
    if (metar && taf) return "METAR, TAF";
    if (metar) return "METAR";
    if (taf) return "TAF";
    return "-";
}

// The navaid's elevation in whole feet from its metres; one no place has counts as not sent.
std::string elevationFeet(const nlohmann::json& item) {
    const std::optional<double> metres = ValueRanges::Checked(JsonUtil::Text(item, "elev", "0"), ValueRanges::Elevation);
    return TextUtil::Fixed(metres.value_or(0) * 3.28084, 0);
}

// The navaid's frequency as sent; "" for a number no navaid sends on.
std::string frequency(const nlohmann::json& item) {
    const std::string sent = JsonUtil::Text(item, "freq", "");
    return ValueRanges::Checked(sent, ValueRanges::Frequency) ? sent : "";
}

bool refused(const ParsedCommand& command) {
    const std::string manual = " See 'man " + command.Name + "'.";
    if (!command.Args.empty()) {
        ShellFormat::WarnThenLineEnd("Use --near or --route by itself, without identifiers." + manual);
        return true;
    }
    for (const char* option : lookUpOptions)
        if (command.Has(option)) {
            ShellFormat::WarnThenLineEnd(
                "--near and --route give a list; the other options of info (--json and the chart options) are for "
                "looking up identifiers." +
                manual);
            return true;
        }
    if (command.Has("route") && command.Has("near")) {
        ShellFormat::WarnThenLineEnd("Use only one of --near and --route." + manual);
        return true;
    }
    return false;
}

// Sets up the area and, for --near, its one query box; false after the reason was printed.
bool prepareArea(const ParsedCommand& command, Area& area, std::vector<std::string>& boxes) {
    if (command.Has("route")) {
        if (!AreaFilter::Prepare(command, 25.0, false, area.route)) return false;
        area.isRoute = true;
        area.radius = command.DoubleValue("radius", 25.0);
        return true;
    }
    GeoTools::SearchBox near;
    if (!GeoTools::SearchArea(command, near)) return false;
    area.lat = near.lat;
    area.lon = near.lon;
    area.radius = near.radiusNM;
    boxes.push_back(near.box);
    return true;
}

// Whether a position belongs in the list: within the radius of the centre, or
// for a route the area filter's verdict; gives the distance and its text.
bool within(const Area& area, double lat, double lon, double& distanceNM, std::string& text) {
    if (area.isRoute) return AreaFilter::AppliesToPoint(area.route, lat, lon, text, distanceNM);
    distanceNM = GeoTools::DistanceNM(area.lat, area.lon, lat, lon);
    if (distanceNM > area.radius) return false;
    text = FromText(area.lat, area.lon, lat, lon);
    return true;
}

// The stations of the table inside one box, each identifier once over all
// boxes; false after saying the table could not be read.
bool addStations(const std::string& box, const Area& area, const std::string& kind, std::set<std::string>& accepted,
                 std::vector<Entry>& entries) {
    const std::vector<double> ranges = GeoTools::BoxRanges(box);
    if (ranges.empty()) return true;
    try {
        Sqlite::Statement query(AppDatabase::Connection(),
                                std::string("SELECT station_id, site, latitude, longitude, faa_id, iata_id, METAR, "
                                            "TAF FROM Stations WHERE latitude BETWEEN ? AND ? AND longitude BETWEEN ? "
                                            "AND ? AND ") +
                                    StationTable::KnownPosition);
        query.BindAll(ranges[0], ranges[1], ranges[2], ranges[3]);
        while (query.Step()) {
            std::string id = query.Text(0);
            if (accepted.count(id) != 0) continue;
            double lat = query.Double(2), lon = query.Double(3), distance = 0;
            std::string where;
            if (!within(area, lat, lon, distance, where)) continue;
            bool metar = query.Text(6) == "1", taf = query.Text(7) == "1";
            bool airport = !query.Text(4).empty() || !query.Text(5).empty() || taf;
            // The airport list leaves weather stations out (and free for no other box).
            if (kind == "airport" && !airport) continue;
            accepted.insert(id);
            std::string row = TextUtil::Row(id, query.Text(1), reportsText(metar, taf),
                                            GeoTools::FormatLatLon(lat, lon), where);
            entries.push_back({row, airport ? "airport" : "station", distance});
        }
    } catch (const Sqlite::Error& error) {
        // A box the table cannot answer adds no stations, but the list says
        // so: the other boxes' stations and the facilities still show.
        StationTable::SayReadFailure(error);
        return false;
    }
    return true;
}

std::string facilityRow(const std::string& product, const nlohmann::json& item, double lat, double lon,
                        const std::string& where) {
    std::string id = JsonUtil::Text(item, "id", ""), type = JsonUtil::Text(item, "type", "");
    std::string position = GeoTools::FormatLatLon(lat, lon);
    if (product == "fix") return TextUtil::Row(id, type, position, where);
    return TextUtil::Row(id, Strings::ReplaceAll(JsonUtil::Text(item, "name", ""), "_", " "), type,
                         frequency(item), elevationFeet(item), JsonUtil::Text(item, "mag_dec", ""),
                         position, where);
}

// The navaids or fixes of the area; false when a request failed or its answer
// could not be read (said).
bool addFacilities(const std::string& product, const Area& area, const std::vector<std::string>& boxes,
                   std::vector<Entry>& entries) {
    std::vector<nlohmann::json> items;
    std::string path = product + "?format=json";
    const auto isFacility = GeoTools::FacilityTest(product);
    if (area.isRoute) {
        if (!AreaFilter::FetchItems(area.route, path, items, isFacility)) return false;
    } else {
        const WebData::Answer fetched = WebData::AviationWeather(path + WebData::Param("bbox", boxes.front()));
        if (!fetched.Error.empty()) {
            WebData::PrintFailure(fetched.Error);
            return false;
        }
        if (!ArrayAnswer::ReadRecords(fetched, items, isFacility)) return false;
    }
    for (const nlohmann::json& item : items) {
        double lat = JsonUtil::Number(item, "lat", 0), lon = JsonUtil::Number(item, "lon", 0), distance = 0;
        // A facility placed off the globe lies near nothing.
        if (!ValueRanges::Holds(ValueRanges::Latitude, lat) || !ValueRanges::Holds(ValueRanges::Longitude, lon)) continue;
        std::string where;
        if (!within(area, lat, lon, distance, where)) continue;
        entries.push_back({facilityRow(product, item, lat, lon, where), product, distance});
    }
    return true;
}

void printSections(const std::vector<Entry>& entries, bool isRoute, std::int64_t limit) {
    const std::string last = isRoute ? "FROM ROUTE" : "FROM CENTER";
    const Section sections[] = {
        {"AIRPORTS", "airport", {"ID", "NAME", "REPORTS", "POSITION", last}, "LLLLL"},
        {"WEATHER STATIONS", "station", {"ID", "NAME", "REPORTS", "POSITION", last}, "LLLLL"},
        {"NAVAIDS", "navaid", {"ID", "NAME", "TYPE", "FREQ", "EL(ft)", "VAR", "POSITION", last}, "LLLRRLLL"},
        {"FIXES", "fix", {"FIX", "TYPE", "POSITION", last}, "LLLL"},
    };
    for (const Section& section : sections) {
        std::vector<std::string> rows;
        std::size_t ofKind = 0;
        bool limited = std::string(section.kind) == "fix";
        for (const Entry& entry : entries) {
            if (entry.kind != section.kind) continue;
            ++ofKind;
            if (!limited || static_cast<std::int64_t>(rows.size()) < limit) rows.push_back(entry.row);
        }
        if (rows.empty()) continue;
        std::string heading = std::string(section.title) + " (" + std::to_string(rows.size());
        if (rows.size() < ofKind) heading += " of " + std::to_string(ofKind);
        ConsoleOut::WriteLine();
        TextUtil::Heading(heading + ")");
        TextUtil::PrintTable(TextUtil::Row(section.header), rows, section.alignment);
    }
}

std::size_t countOf(const std::vector<Entry>& entries, const char* kind) {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.kind == kind; }));
}

void printCountLines(const std::vector<Entry>& entries, const std::string& kind, const std::string& within,
                     std::int64_t limit) {
    std::string total = TextUtil::Fixed(static_cast<double>(entries.size()), 0);
    ConsoleOut::WriteLine();
    if (kind == "airport") {
        TextUtil::WriteLineFitted(total + (entries.size() == 1 ? " airport" : " airports") + " found within " +
                                  within + ".");
        return;
    }
    std::size_t fixes = countOf(entries, "fix");
    TextUtil::WriteLineFitted(total + " found within " + within + ": " + std::to_string(countOf(entries, "airport")) +
                              " airports, " + std::to_string(countOf(entries, "station")) + " weather stations, " +
                              std::to_string(countOf(entries, "navaid")) + " navaids, " + std::to_string(fixes) +
                              " fixes.");
    if (limit < static_cast<std::int64_t>(fixes))
        ConsoleOut::WriteLine("Showing the nearest " + TextUtil::Fixed(static_cast<double>(limit), 0) +
                              " fixes. Use --limit to show more of them; every airport, weather station and navaid "
                              "is always shown.");
}

}  // namespace

void Everything(const ParsedCommand& command, const std::string& kind) {
    if (refused(command)) return;
    Area area;
    std::vector<std::string> boxes;
    if (!prepareArea(command, area, boxes)) return;
    if (!CommandParser::CheckCount(command, "limit")) return;
    std::int64_t limit = command.IntegerValue("limit", 10);
    if (area.isRoute) boxes = AreaFilter::QueryBoxes(area.route);

    std::vector<Entry> entries;
    bool stationsRead = true;
    if (AppDatabase::Connection().IsOpen()) {
        std::set<std::string> accepted;
        for (const std::string& box : boxes) stationsRead = addStations(box, area, kind, accepted, entries) && stationsRead;
    }
    if (kind != "airport")
        for (const char* product : {"navaid", "fix"})
            if (!addFacilities(product, area, boxes, entries)) return;

    std::string place = area.isRoute ? "route " + Strings::ToUpper(command.Value("route", ""))
                                     : Strings::ToUpper(command.Value("near", ""));
    std::string within = GeoTools::RadiusText(area.radius) + " NM of " + place;
    if (entries.empty()) {
        // The failure said above is all a list that could not be read tells.
        if (stationsRead)
            ConsoleOut::WriteLine(std::string(kind == "airport" ? "No airports found within " : "Nothing found within ") +
                                  within + ".");
        return;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
    printSections(entries, area.isRoute, limit);
    printCountLines(entries, kind, within, limit);
}

}  // namespace nearCommand
