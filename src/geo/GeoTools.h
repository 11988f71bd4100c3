#pragma once
// GeoTools: distances and bearings on the sphere, compass points, query boxes,
// position texts, points against polylines and polygons on a local flat
// projection, and typed places resolved to positions. Positions are decimal
// degrees, north and east positive; distances are nautical miles. Outlines
// and lines run the short way between their vertices, also across the 180th
// meridian; query boxes do not wrap there.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace WebData {
struct Answer;
}

namespace GeoTools {

// The position and label of a typed place (a latitude,longitude pair or an
// identifier), from the station list or the data service; false, printing
// nothing but why the data service could not tell (WebData::PrintFailure).
bool ResolvePoint(const std::string& text, double& lat, double& lon, std::string& label);
// Says in yellow that the place could not be located, once a command line:
// a later part of the line that meets the place again only points to it
// under its own heading (Headings), as a failure is said (WebData::PrintFailure).
void SayNotLocated(const std::string& place);
// Forgets the places said not to be located: the next line says them again.
void ResetLineState();
// The place texts of a command's arguments: pairs kept whole, other arguments split at commas.
std::vector<std::string> ExpandPoints(const std::vector<std::string>& arguments);
// Resolves each place and appends it; at the first failure says so and gives false.
bool ResolveNames(const std::vector<std::string>& places, std::vector<double>& latitudes,
                  std::vector<double>& longitudes, std::vector<std::string>& labels);
// Resolves the waypoints of a saved route; false (said) when the route or a waypoint is not found.
bool RoutePoints(const std::string& routeName, std::vector<double>& latitudes, std::vector<double>& longitudes,
                 std::vector<std::string>& labels);
// A test of the records of a data-service answer: which are of the kind asked for.
using RecordTest = std::function<bool(const nlohmann::json&)>;
// Whether a record holds a position on the globe (ReadPoint): what a place
// look-up needs of it. A record without one is no place, never one at 0,0.
bool HasPosition(const nlohmann::json& record);
// Whether a record of a facility look-up of the data service (the product
// airport, stationinfo, navaid or fix) holds what every line that shows the
// facility needs: its position and its identifier. A record of another kind
// in its place (a METAR's as the navaid answer) is no facility.
RecordTest FacilityTest(const std::string& product);
// The records with a position (HasPosition) of a data-service look-up of the
// product with the parameters ("&ids=KTRI", as WebData::Param gives them);
// none on a failure, whose words go to failure ("" when the answer was read).
std::vector<nlohmann::json> LookupRows(const std::string& product, const std::string& parameters,
                                       std::string& failure);
// The records of a data-service answer that lists them, of the kind isRecord
// takes, and ""; else none and why it tells nothing: the fetch's failure, or
// that it could not be read (a web page, junk, JSON that is no list or lists
// no record of the kind), the answer refused from the response cache
// (ArrayAnswer::RecordsOrWhy). A blank answer and "[]" are the service's
// "nothing", never a failure.
std::string ReadRows(const WebData::Answer& answer, const RecordTest& isRecord, std::vector<nlohmann::json>& records);
// Forgets the places resolved so far: after a fault they are resolved afresh.
void DropCache();

// No two places lie farther apart than half the way round the globe: in NM, rounded up.
inline constexpr double FarthestApartNM = 10808;
// The great-circle distance in NM (a sphere of 3440.065 NM).
double DistanceNM(double lat1, double lon1, double lat2, double lon2);
// The initial true bearing from point 1 to point 2, 0 to 360.
double BearingDegrees(double lat1, double lon1, double lat2, double lon2);
// The 16-point compass name of a bearing (N, NNE, ... NNW).
std::string CompassPoint(double bearing);
// The query box of the data services around a point: "minLat,minLon,maxLat,maxLon".
std::string BoundingBox(double lat, double lon, double radiusNM);
// A query box's latitude range then its longitude range (minLat, maxLat,
// minLon, maxLon), the order of "latitude BETWEEN ? AND ? AND longitude
// BETWEEN ? AND ?"; empty unless the text has four corners.
std::vector<double> BoxRanges(const std::string& box);
// The fixed-width position text, for example "36.4797N 082.3989W".
std::string FormatLatLon(double lat, double lon);
// The text is two comma-separated numbers (no range check).
bool IsCoordinatePair(const std::string& text);
// The position is a place on the globe: a latitude within 90 degrees, a longitude within 180.
bool OnGlobe(double lat, double lon);
// A position as the services write it, a longitude from 180 to 360 (east-about,
// as outlines across the 180th meridian come) brought back by a turn; true when
// it is then a place on the globe.
bool AsPosition(double& lat, double& lon);
// A service row's "lat" and "lon" in degrees, read by AsPosition; true when they
// are a place on the globe. Each that is missing, no number or off the globe
// gives 0, which is no position: callers leave the row's point out.
bool ReadPoint(const nlohmann::json& row, double& lat, double& lon);

// The longitude moved by whole turns to lie within 180 degrees of the reference.
double LongitudeNear(double lon, double reference);
// The longitude in -180..180.
double NormalLongitude(double lon);
// Each longitude moved by whole turns to within 180 degrees of the one before
// it, so that an outline drawn across the 180th meridian stays in one piece.
std::vector<double> ContinuousLongitudes(const std::vector<double>& longitudes);
// The west and east edges of the longitudes made continuous (east may pass
// 180); false when none is a finite number.
bool LongitudeExtent(const std::vector<double>& longitudes, double& west, double& east);
// The longitude, moved by whole turns, lies between the edges of an extent.
bool WithinLongitudes(double lon, double west, double east);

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
