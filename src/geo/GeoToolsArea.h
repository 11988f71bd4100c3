#pragma once
// GeoTools, continued: the area operations. Route legs against advisory
// outlines on plane degrees, the search-area options of listing commands, and
// the reporting stations near a place or along a saved route.

#include <string>
#include <vector>

namespace GeoTools {

// The cross product (x2 - x1)(y3 - y1) - (y2 - y1)(x3 - x1): positive when the
// third point lies left of the line from the first to the second.
double SegmentSide(double x1, double y1, double x2, double y2, double x3, double y3);
// Segments A-B and C-D cross properly (touching, a shared end point or lying on one line is no crossing).
bool SegmentsCross(double latA, double lonA, double latB, double lonB, double latC, double lonC, double latD,
                   double lonD);
// The segment meets the polygon: an end point inside it, or a proper crossing of an edge.
bool SegmentTouchesPolygon(double lat1, double lon1, double lat2, double lon2, const std::vector<double>& latitudes,
                           const std::vector<double>& longitudes);
// The segment crosses an edge of the polyline; closed adds the edge from the last vertex to the first.
bool SegmentTouchesLine(double lat1, double lon1, double lat2, double lon2, const std::vector<double>& latitudes,
                        const std::vector<double>& longitudes, bool closed);

}  // namespace GeoTools
