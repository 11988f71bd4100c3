// GeoTools: advisory outlines as the services send them. Every reader of an
// outline takes its points and its closing edge from here, so the listings,
// their distances and the route and inside tests all see the same shape.
#include "geo/GeoToolsArea.h"

#include "common/Strings.h"
#include "geo/GeoTools.h"
#include "net/JsonUtil.h"

namespace GeoTools {

bool IsLine(const nlohmann::json& advisory) {
    // The G-AIRMET answer names the shape "geometryType" (and its "geom" may
    // differ, for a closed freezing level); the CWA and SIGMET answers name it "geom".
    std::string shape = JsonUtil::Text(advisory, "geometryType", "");
    if (shape.empty()) shape = JsonUtil::Text(advisory, "geom", "");
    return Strings::EqualsNoCase(shape, "LINE");
}

bool ReadOutline(const nlohmann::json& advisory, std::vector<double>& latitudes, std::vector<double>& longitudes) {
    latitudes.clear();
    longitudes.clear();
    const nlohmann::json* coords = JsonUtil::Member(advisory, "coords");
    if (coords == nullptr || !coords->is_array()) return false;
    for (const nlohmann::json& vertex : *coords) {
        double lat = 0, lon = 0;
        // A point the answer does not give is no corner of the advisory.
        if (!ReadPoint(vertex, lat, lon)) continue;
        latitudes.push_back(lat);
        longitudes.push_back(lon);
    }
    const std::size_t needed = IsLine(advisory) ? 2 : 3;
    if (latitudes.size() >= needed) return true;
    latitudes.clear();
    longitudes.clear();
    return false;
}

double DistanceToOutline(double lat, double lon, const std::vector<double>& latitudes,
                         const std::vector<double>& longitudes, bool isLine, double& nearLat, double& nearLon) {
    if (isLine || latitudes.size() < 2 || latitudes.size() != longitudes.size())
        return DistanceToPolyline(lat, lon, latitudes, longitudes, nearLat, nearLon);
    std::vector<double> closedLats = latitudes, closedLons = longitudes;
    closedLats.push_back(latitudes.front());
    closedLons.push_back(longitudes.front());
    return DistanceToPolyline(lat, lon, closedLats, closedLons, nearLat, nearLon);
}

}  // namespace GeoTools
