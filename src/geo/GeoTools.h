#pragma once
// GeoTools: distances and bearings on the sphere, compass points, query boxes,
// position texts, and points against polylines and polygons on a local flat
// projection. Positions are decimal degrees, north and east positive;
// distances are nautical miles; nothing wraps at the antimeridian.

#include <cstdint>
#include <string>
#include <vector>

namespace GeoTools {

// The great-circle distance in NM (a sphere of 3440.065 NM).
double DistanceNM(double lat1, double lon1, double lat2, double lon2);
// The initial true bearing from point 1 to point 2, 0 to 360.
double BearingDegrees(double lat1, double lon1, double lat2, double lon2);
// The 16-point compass name of a bearing (N, NNE, ... NNW).
std::string CompassPoint(double bearing);
// The query box of the data services around a point: "minLat,minLon,maxLat,maxLon".
std::string BoundingBox(double lat, double lon, double radiusNM);
// The fixed-width position text, for example "36.4797N 082.3989W".
std::string FormatLatLon(double lat, double lon);
// The text is two comma-separated numbers (no range check).
bool IsCoordinatePair(const std::string& text);

// The least distance from the point to the polyline, with its nearest point; -1 without a leg.
double DistanceToPolyline(double lat, double lon, const std::vector<double>& latitudes,
                          const std::vector<double>& longitudes, double& nearLat, double& nearLon);
// The index of the leg nearest to the point, with its distance; -1 without a leg.
std::int64_t NearestLeg(double lat, double lon, const std::vector<double>& latitudes,
                        const std::vector<double>& longitudes, double& distance);
// The point lies within the radius of some leg of the polyline (the boundary counts).
bool NearPolyline(double lat, double lon, const std::vector<double>& latitudes, const std::vector<double>& longitudes,
                  double radiusNM);
// The point lies inside the polygon (even-odd rule; closed implicitly).
bool PointInPolygon(double lat, double lon, const std::vector<double>& latitudes,
                    const std::vector<double>& longitudes);

}  // namespace GeoTools
