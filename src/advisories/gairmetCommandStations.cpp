// gairmetCommand: the station cache, and the stations inside an advisory's
// area or near its line.

#include <algorithm>
#include <numeric>

#include "advisories/gairmetCommandParts.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "geo/GeoTools.h"

namespace gairmetCommand {
namespace {

// G-AIRMETs cover the United States and its neighbours; stations elsewhere
// would only slow every scan down.
const char* const selectStations =
    "SELECT station_id, latitude, longitude, state, country, TAF FROM Stations WHERE latitude BETWEEN 5 AND 85 AND "
    "longitude BETWEEN -180 AND -40";

// A line's states are those of stations within this distance of it.
constexpr double lineReachNM = 25.0;

void append(StationCache& stations, const std::string& id, double lat, double lon, std::string state,
            const std::string& country, std::int64_t taf) {
    const bool us = Strings::EqualsNoCase(country, "US");
    if (state.empty() && !us) state = country;
    stations.all.push_back({id, lat, lon, std::move(state), us, taf != 0});
}

// The cached stations inside the box, in cache order. Only the stations of
// the box's latitude band are looked at; the box's longitudes may pass 180.
std::vector<std::size_t> stationsInBand(StationCache& stations, double minLat, double maxLat, double minLon,
                                        double maxLon) {
    const std::vector<CachedStation>& all = stations.all;
    std::vector<std::size_t>& order = stations.latitudeOrder;
    if (order.size() != all.size()) {
        order.resize(all.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return all[a].lat < all[b].lat; });
    }
    auto first = std::lower_bound(order.begin(), order.end(), minLat,
                                  [&](std::size_t i, double lat) { return all[i].lat < lat; });
    std::vector<std::size_t> found;
    for (auto it = first; it != order.end() && all[*it].lat <= maxLat; ++it) {
        if (GeoTools::WithinLongitudes(all[*it].lon, minLon, maxLon)) found.push_back(*it);
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

AreaFilter::StationsRead LoadStations(StationCache& stations) {
    stations = StationCache{};
    const AreaFilter::StationsRead read = AreaFilter::ReadStations(selectStations, [&](const Sqlite::Statement& row) {
        append(stations, row.Text(0), row.Double(1), row.Double(2), row.Text(3), row.Text(4), row.Int(5));
    });
    // Without a readable station list the area lines show the extent only.
    if (read == AreaFilter::StationsRead::Failed) stations = StationCache{};
    return read;
}

void ScanStations(StationCache& stations, bool isLine, const std::vector<double>& lats, const std::vector<double>& lons,
                  std::vector<std::string>& states, std::vector<std::string>& ids, std::vector<double>& idLons) {
    double west = 0, east = 0;
    if (lats.empty() || lats.size() != lons.size() || !GeoTools::LongitudeExtent(lons, west, east)) return;
    const double margin = isLine ? 1.0 : 0.0;
    const double minLat = *std::min_element(lats.begin(), lats.end()) - margin;
    const double maxLat = *std::max_element(lats.begin(), lats.end()) + margin;
    for (std::size_t i : stationsInBand(stations, minLat, maxLat, west - margin, east + margin)) {
        const CachedStation& station = stations.all[i];
        // West to east across the 180th meridian too.
        const double lon = GeoTools::LongitudeNear(station.lon, (west + east) / 2);
        const bool inside = isLine ? GeoTools::NearPolyline(station.lat, lon, lats, lons, lineReachNM)
                                   : GeoTools::PointInPolygon(station.lat, lon, lats, lons);
        if (!inside) continue;
        const std::string& state = station.state;
        if (!state.empty() && (!isLine || station.isUS) &&
            std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
        if (!isLine && station.hasTAF && station.isUS) {
            ids.push_back(station.id);
            idLons.push_back(lon);
        }
    }
    std::sort(states.begin(), states.end());
}

}  // namespace gairmetCommand
