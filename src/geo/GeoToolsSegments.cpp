// GeoTools: route legs against advisory outlines. Longitude is x and latitude y,
// in plain degrees, not scaled, as the advisories draw them; an outline or leg
// across the 180th meridian is taken the short way, in one piece. A leg meets
// an outline when they have a point in common, so a leg through a corner or
// along an edge counts, and a path gives the same answer whole or split.
#include "geo/GeoToolsArea.h"

#include <algorithm>
#include <cstddef>

#include "geo/GeoTools.h"

namespace GeoTools {
namespace {

// The point P lies on the segment A-B, its ends included.
bool onSegment(double latP, double lonP, double latA, double lonA, double latB, double lonB) {
    return SegmentSide(lonA, latA, lonB, latB, lonP, latP) == 0 && latP >= std::min(latA, latB) &&
           latP <= std::max(latA, latB) && lonP >= std::min(lonA, lonB) && lonP <= std::max(lonA, lonB);
}

// Segments A-B and C-D have a point in common: they cross, or an end of one lies on the other.
bool segmentsMeet(double latA, double lonA, double latB, double lonB, double latC, double lonC, double latD,
                  double lonD) {
    return SegmentsCross(latA, lonA, latB, lonB, latC, lonC, latD, lonD) ||
           onSegment(latC, lonC, latA, lonA, latB, lonB) || onSegment(latD, lonD, latA, lonA, latB, lonB) ||
           onSegment(latA, lonA, latC, lonC, latD, lonD) || onSegment(latB, lonB, latC, lonC, latD, lonD);
}

}  // namespace

double SegmentSide(double x1, double y1, double x2, double y2, double x3, double y3) {
    return (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
}

bool SegmentsCross(double latA, double lonA, double latB, double lonB, double latC, double lonC, double latD,
                   double lonD) {
    const double d1 = SegmentSide(lonC, latC, lonD, latD, lonA, latA);
    const double d2 = SegmentSide(lonC, latC, lonD, latD, lonB, latB);
    const double d3 = SegmentSide(lonA, latA, lonB, latB, lonC, latC);
    const double d4 = SegmentSide(lonA, latA, lonB, latB, lonD, latD);
    // Strict comparisons: a zero (touching or collinear) or a NaN is no crossing.
    const bool abOnBothSides = (d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0);
    const bool cdOnBothSides = (d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0);
    return abOnBothSides && cdOnBothSides;
}

bool SegmentTouchesLine(double lat1, double lon1, double lat2, double lon2, const std::vector<double>& latitudes,
                        const std::vector<double>& longitudes, bool closed) {
    const std::size_t n = std::min(latitudes.size(), longitudes.size());
    // Fewer than two vertices make no edge.
    const std::size_t edges = n < 2 ? 0 : (closed ? n : n - 1);
    const std::vector<double> lons = ContinuousLongitudes(longitudes);
    double west = 0, east = 0;
    if (LongitudeExtent(lons, west, east)) lon1 = LongitudeNear(lon1, (west + east) / 2);
    lon2 = LongitudeNear(lon2, lon1);
    for (std::size_t i = 0; i < edges; ++i) {
        const std::size_t j = (i + 1) % n;
        if (segmentsMeet(lat1, lon1, lat2, lon2, latitudes[i], lons[i], latitudes[j], lons[j])) return true;
    }
    return false;
}

bool SegmentTouchesPolygon(double lat1, double lon1, double lat2, double lon2, const std::vector<double>& latitudes,
                           const std::vector<double>& longitudes) {
    if (PointInPolygon(lat1, lon1, latitudes, longitudes)) return true;
    if (PointInPolygon(lat2, lon2, latitudes, longitudes)) return true;
    return SegmentTouchesLine(lat1, lon1, lat2, lon2, latitudes, longitudes, true);
}

}  // namespace GeoTools
