#pragma once
// GeoTools, continued: the area operations. Route legs against advisory
// outlines on plane degrees, the search-area options of listing commands, and
// the reporting stations near a place or along a saved route.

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
// asked), appended to the lists with distance and bearing, nearest first.
void StationsNear(double lat, double lon, double radiusNM, bool needMetar, bool needTaf, std::vector<std::string>& ids,
                  std::vector<double>& dists, std::vector<double>& bearings, std::vector<std::string>& sites,
                  std::vector<std::string>& states);

// The search area of --bbox, or of --near with --radius, found afresh; false after a yellow refusal.
bool SearchArea(const ParsedCommand& cmd, SearchBox& area);

// A radius as messages show it, to two decimals at most: 1,000 when whole, else 12.5.
std::string RadiusText(double radiusNM);

// The segment meets the polygon: an end point inside it, or a proper crossing of an edge.
bool SegmentTouchesPolygon(double lat1, double lon1, double lat2, double lon2, const std::vector<double>& latitudes,
                           const std::vector<double>& longitudes);
// The segment crosses an edge of the polyline; closed adds the edge from the last vertex to the first.
bool SegmentTouchesLine(double lat1, double lon1, double lat2, double lon2, const std::vector<double>& latitudes,
                        const std::vector<double>& longitudes, bool closed);
// Segments A-B and C-D cross properly (touching, a shared end point or lying on one line is no crossing).
bool SegmentsCross(double latA, double lonA, double latB, double lonB, double latC, double lonC, double latD,
                   double lonD);
// The cross product (x2 - x1)(y3 - y1) - (y2 - y1)(x3 - x1): positive when the
// third point lies left of the line from the first to the second.
double SegmentSide(double x1, double y1, double x2, double y2, double x3, double y3);

}  // namespace GeoTools
