// GeoTools: typed places resolved to positions, and lists of places.
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "command/ParsedCommand.h"
#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/Headings.h"
#include "console/ShellFormat.h"
#include "console/StationTable.h"
#include "geo/GeoTools.h"
#include "geo/RouteStore.h"
#include "net/ArrayAnswer.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace GeoTools {
namespace {

// Places resolved in this run, by key: "lat|lon|label". Pairs and failures are never kept.
std::optional<std::map<std::string, std::string>> pointCache;
// The places said not to be located on the command line of that number.
std::int64_t notLocatedLine = -1;
std::set<std::string> notLocated;

struct StationRow {
    double latitude;
    double longitude;
    std::string stationId;
    std::string country;
};

void remember(const std::string& key, double lat, double lon, const std::string& label) {
    (*pointCache)[key] = Strings::PlainNumber(lat) + "|" + Strings::PlainNumber(lon) + "|" + label;
}

bool fromCache(const std::string& key, double& lat, double& lon, std::string& label) {
    auto found = pointCache->find(key);
    if (found == pointCache->end()) return false;
    const std::string& answer = found->second;
    std::size_t first = answer.find('|');
    std::size_t second = answer.find('|', first + 1);
    lat = ParsedCommand::ToDouble(answer.substr(0, first));
    lon = ParsedCommand::ToDouble(answer.substr(first + 1, second - first - 1));
    label = answer.substr(second + 1);
    return true;
}

bool fromPair(const std::string& key, double& lat, double& lon, std::string& label) {
    std::vector<std::string> parts = Strings::Split(key, ',');
    lat = ParsedCommand::ToDouble(Strings::Trim(parts[0]));
    lon = ParsedCommand::ToDouble(Strings::Trim(parts[1]));
    label = key;
    return OnGlobe(lat, lon);
}

// The first row of a look-up, each a place: a row without a place on the
// globe is no answer at all, since taken as 0,0 it would place the point off
// the coast of Africa. The first failure of the look-ups of a place (an
// answer of rows without a position among them) is kept in failure, to be
// said should none find it.
bool lookUp(const std::string& product, const std::string& identifier, double& lat, double& lon,
            nlohmann::json& row, std::string& failure) {
    std::string why;
    std::vector<nlohmann::json> rows = LookupRows(product, WebData::Param("ids", identifier), why);
    if (failure.empty()) failure = why;
    if (rows.empty()) return false;
    ReadPoint(rows.front(), lat, lon);
    row = rows.front();
    return true;
}

// The member that identifies a facility record of the product.
std::vector<const char*> identifierKeys(const std::string& product) {
    if (product == "airport") return {"icaoId", "faaId"};
    if (product == "stationinfo") return {"icaoId", "id"};
    return {"id"};
}

std::vector<StationRow> stationRows(const std::string& key) {
    Sqlite::Statement query(AppDatabase::Connection(),
                            "SELECT latitude, longitude, station_id, country FROM Stations WHERE station_id = ? OR "
                            "iata_id = ? OR faa_id = ? ORDER BY CASE WHEN station_id = ? THEN 0 WHEN faa_id = ? THEN 1 "
                            "WHEN country = 'US' THEN 2 ELSE 3 END");
    query.BindAll(key, key, key, key, key);
    std::vector<StationRow> rows;
    while (query.Step()) rows.push_back({query.Double(0), query.Double(1), query.Text(2), query.Text(3)});
    return rows;
}

enum class TableAnswer { Found, NotFound };

// The station list: a non-US airport's IATA code that is also a navaid means
// the navaid, as pilots filing a route mean it; otherwise the best-ranked row.
TableAnswer fromStationTable(const std::string& key, double& lat, double& lon, std::string& label) {
    std::vector<StationRow> rows = stationRows(key);
    if (rows.empty()) return TableAnswer::NotFound;
    const StationRow& first = rows.front();
    if (key.size() == 3 && first.stationId != key && first.country != "US") {
        nlohmann::json navaid;
        // A navaid look-up that fails leaves the airport, as no navaid would.
        std::string failure;
        if (lookUp("navaid", key, lat, lon, navaid, failure)) {
            label = key;
            ShellFormat::PrintGray("'" + key + "' is both a navaid and the IATA code of airport " + first.stationId +
                                   "; using the navaid. Use " + first.stationId + " for the airport." +
                                   ConsoleOut::LineEnd);
            return TableAnswer::Found;
        }
    }
    bool usable = OnGlobe(first.latitude, first.longitude) && !(first.latitude == 0 && first.longitude == 0);
    if (!usable) return TableAnswer::NotFound;
    lat = first.latitude;
    lon = first.longitude;
    label = key;
    if (rows.size() > 1) {
        std::vector<std::string> identifiers;
        for (const StationRow& row : rows) identifiers.push_back(row.stationId);
        ShellFormat::PrintGray("'" + key + "' matches " + std::to_string(rows.size()) + " stations (" +
                               Strings::Join(identifiers, ", ") + "); using " + first.stationId +
                               ". Use the full identifier to choose another." + ConsoleOut::LineEnd);
    }
    return TableAnswer::Found;
}

// The look-ups of the data service in turn; failure holds the first failure met.
bool fromDataService(const std::string& key, double& lat, double& lon, std::string& label, std::string& failure) {
    nlohmann::json row;
    std::vector<std::string> airportCandidates{key};
    if (key.size() == 3) airportCandidates.push_back("K" + key);
    for (const std::string& candidate : airportCandidates)
        if (lookUp("airport", candidate, lat, lon, row, failure)) {
            label = JsonUtil::Text(row, "icaoId", "");
            if (label.empty()) label = candidate;
            return true;
        }
    bool found = lookUp("stationinfo", key, lat, lon, row, failure) ||
                 (key.size() == 3 && lookUp("navaid", key, lat, lon, row, failure)) ||
                 (key.size() == 5 && lookUp("fix", key, lat, lon, row, failure));
    if (found) label = key;
    return found;
}

}  // namespace

bool ResolvePoint(const std::string& text, double& lat, double& lon, std::string& label) {
    std::string key = Strings::ToUpper(Strings::Trim(text));
    if (key.empty()) return false;
    if (IsCoordinatePair(key)) return fromPair(key, lat, lon, label);
    if (!pointCache) pointCache.emplace();
    if (fromCache(key, lat, lon, label)) return true;

    // Answers are written to the caller only once a step has found the place.
    double foundLat = 0, foundLon = 0;
    std::string foundLabel;
    bool found = false;
    std::optional<Sqlite::Error> tableFailure;
    if (AppDatabase::Connection().IsOpen()) {
        try {
            found = fromStationTable(key, foundLat, foundLon, foundLabel) == TableAnswer::Found;
        } catch (const Sqlite::Error& error) {
            // A damaged station list leaves the data service to answer.
            tableFailure = error;
        }
    }
    std::string failure;
    if (!found) found = fromDataService(key, foundLat, foundLon, foundLabel, failure);
    if (!found) {
        // A place the list or the service could not be asked about is not
        // unknown: the caller's "Could not locate" follows the reasons, each
        // said once a line.
        if (tableFailure) StationTable::SayReadFailure(*tableFailure);
        if (!failure.empty()) WebData::PrintFailure(failure);
        return false;
    }
    remember(key, foundLat, foundLon, foundLabel);
    lat = foundLat;
    lon = foundLon;
    label = foundLabel;
    return true;
}

bool HasPosition(const nlohmann::json& record) {
    double lat = 0, lon = 0;
    return ReadPoint(record, lat, lon);
}

RecordTest FacilityTest(const std::string& product) {
    return [keys = identifierKeys(product)](const nlohmann::json& record) {
        if (!HasPosition(record)) return false;
        return std::any_of(keys.begin(), keys.end(),
                           [&](const char* key) { return !Strings::IsBlank(JsonUtil::Text(record, key, "")); });
    };
}

std::vector<nlohmann::json> LookupRows(const std::string& product, const std::string& parameters,
                                       std::string& failure) {
    std::vector<nlohmann::json> records;
    failure = ReadRows(WebData::AviationWeather(product + "?format=json" + parameters), HasPosition, records);
    return records;
}

std::string ReadRows(const WebData::Answer& answer, const RecordTest& isRecord, std::vector<nlohmann::json>& records) {
    records.clear();
    if (!answer.Error.empty()) return answer.Error;
    return ArrayAnswer::RecordsOrWhy(answer, records, isRecord);
}

void SayNotLocated(const std::string& place) {
    if (notLocatedLine != WebData::CommandLine) ResetLineState();
    if (!notLocated.insert(Strings::ToUpper(Strings::Trim(place))).second) {
        Headings::PointToProblemAbove();
        return;
    }
    ShellFormat::Warn("Could not locate '" + place + "'.");
}

void ResetLineState() {
    notLocated.clear();
    notLocatedLine = WebData::CommandLine;
}

std::vector<std::string> ExpandPoints(const std::vector<std::string>& arguments) {
    std::vector<std::string> places;
    for (const std::string& argument : arguments) {
        if (IsCoordinatePair(argument)) {
            places.push_back(argument);
            continue;
        }
        for (const std::string& piece : Strings::Split(argument, ',')) {
            std::string place = Strings::Trim(piece);
            if (!place.empty()) places.push_back(Strings::ToUpper(place));
        }
    }
    return places;
}

bool ResolveNames(const std::vector<std::string>& places, std::vector<double>& latitudes,
                  std::vector<double>& longitudes, std::vector<std::string>& labels) {
    for (const std::string& place : places) {
        double lat = 0, lon = 0;
        std::string label;
        if (!ResolvePoint(place, lat, lon, label)) {
            SayNotLocated(place);
            return false;
        }
        latitudes.push_back(lat);
        longitudes.push_back(lon);
        labels.push_back(label);
    }
    return true;
}

bool RoutePoints(const std::string& routeName, std::vector<double>& latitudes, std::vector<double>& longitudes,
                 std::vector<std::string>& labels) {
    const std::vector<std::string> waypoints = RouteStore::LoadRoute(routeName);
    if (waypoints.empty()) {
        if (!RouteStore::LastReadFailed)
            ShellFormat::PrintYellow("Route '" + routeName + "' not found. Use 'route list' to see saved routes." +
                                     ConsoleOut::LineEnd);
        return false;
    }
    return ResolveNames(waypoints, latitudes, longitudes, labels);
}

void DropCache() { pointCache.reset(); }

}  // namespace GeoTools
