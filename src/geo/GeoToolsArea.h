#pragma once
// GeoTools, continued: the area operations. Advisory outlines as the services
// send them, route legs against them on plane degrees, the search-area options
// of listing commands, and the reporting stations near a place or along a saved route.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class ParsedCommand;

namespace GeoTools {

// The search area of a listing command, as SearchArea finds it.
struct SearchBox {
    // The query box of --bbox or --near; "" when neither was given.
    std::string box;
    // --near was given: its centre, and its radius in NM (0 without --near).
    bool isNear = false;
    double lat = 0, lon = 0;
    double radiusNM = 0;
};

// Chooses the stations of --near or --route (with --radius and --count) from
// the station list, names them in one gray line and fills ids; false after a
// yellow refusal.
bool StationsForPlaces(const ParsedCommand& cmd, bool needMetar, bool needTaf, std::vector<std::string>& ids);
// Every station of the list within the radius (METAR or TAF ones only when
// asked), appended to the lists with distance and bearing, nearest first;
// false after saying that the list could not be read (none appended then).
bool StationsNear(double lat, double lon, double radiusNM, bool needMetar, bool needTaf, std::vector<std::string>& ids,
                  std::vector<double>& dists, std::vector<double>& bearings, std::vector<std::string>& sites,
                  std::vector<std::string>& states);

// The search area of --bbox, or of --near with --radius, found afresh; false after a yellow refusal.
bool SearchArea(const ParsedCommand& cmd, SearchBox& area);

// A radius as messages show it, to two decimals at most: 1,000 when whole, else 12.5.
std::string RadiusText(double radiusNM);

// The advisory is drawn as an open line: its "geometryType" (the G-AIRMET
// answer's member) or else its "geom" (the CWA and SIGMET answers') is LINE,
// in any letter case. Any other advisory is a closed area.
bool IsLine(const nlohmann::json& advisory);
// The points of the advisory's outline ("coords", objects with "lat" and
// "lon"), in order, each read by ReadPoint; a point that is no place on the
// globe is left out. False, with the lists empty, when fewer points remain than
// a line (2) or an area (3) needs, or "coords" is no list.
bool ReadOutline(const nlohmann::json& advisory, std::vector<double>& latitudes, std::vector<double>& longitudes);
// The least distance in NM from the point to the outline's edges, with the
// nearest point: an area's closing edge, from its last point back to its
// first, counts; a line's ends stay apart. -1 without an edge.
double DistanceToOutline(double lat, double lon, const std::vector<double>& latitudes,
                         const std::vector<double>& longitudes, bool isLine, double& nearLat, double& nearLon);

// The segment meets the polygon: an end point inside it, or a point in common
// with an edge (a crossing, a corner or a stretch of the edge).
bool SegmentTouchesPolygon(double lat1, double lon1, double lat2, double lon2, const std::vector<double>& latitudes,
                           const std::vector<double>& longitudes);
// The segment has a point in common with an edge of the polyline (crosses it,
// or touches it at a vertex or along it); closed adds the edge from the last
// vertex to the first. Fewer than two vertices make no edge.
bool SegmentTouchesLine(double lat1, double lon1, double lat2, double lon2, const std::vector<double>& latitudes,
                        const std::vector<double>& longitudes, bool closed);
// Segments A-B and C-D cross properly (touching, a shared end point or lying on one line is no crossing).
bool SegmentsCross(double latA, double lonA, double latB, double lonB, double latC, double lonC, double latD,
                   double lonD);
// The cross product (x2 - x1)(y3 - y1) - (y2 - y1)(x3 - x1): positive when the
// third point lies left of the line from the first to the second.
double SegmentSide(double x1, double y1, double x2, double y2, double x3, double y3);

}  // namespace GeoTools
