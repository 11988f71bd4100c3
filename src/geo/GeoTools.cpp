/*
 * Computes great-circle distances and initial bearings, names compass points, builds and splits
 * query boxes, formats and checks positions, and tests points against polylines and polygons.
 * Distances and bearings use the spherical haversine and atan2 formulas. The line and polygon
 * tests instead work on a flat plane around the query point, in NM: 60 per degree north-south, and
 * that times the cosine of the latitude east-west. Before any flat test, the vertex longitudes are
 * made continuous and the point's longitude is moved next to their middle, so an outline across
 * the 180th meridian stays in one piece. ReadPoint and AsPosition turn service coordinates into
 * positions, putting 0 in place of any that is off the globe.
 */
#include "geo/GeoTools.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "command/ParsedCommand.h"
#include "common/Angles.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "net/JsonUtil.h"
#include "prefs/ValueRanges.h"

namespace GeoTools {
namespace {

constexpr double earthRadiusNM = 3440.065;
// Near the poles the east-west scale is held at this, so widths stay finite.
constexpr double leastCosine = 0.01;

// Writes the value with exactly four decimals, then pads the whole part with leading zeros to
// wholeDigits digits: 82.3989 with 3 gives "082.3989". Text without a point (inf, nan) is left
// unpadded.
std::string fixedDigits(double value, int wholeDigits) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    std::string text(buffer, result.ptr);
    std::size_t point = text.find('.');
    if (point < static_cast<std::size_t>(wholeDigits)) text.insert(0, wholeDigits - point, '0');
    return text;
}

// Rounds to four decimals before printing: 36.47971 becomes 364797.1, which rounds to 364797,
// giving 36.4797.
std::string fourDecimals(double value) { return Strings::PlainNumber(std::round(value * 10000) / 10000); }

// The nearest point of leg k (vertex k to k + 1) to the point, in NM east and
// north of it on the flat projection around it whose east-west scale is c.
void nearestOnLeg(double lat, double lon, double c, const std::vector<double>& latitudes,
                  const std::vector<double>& longitudes, std::size_t k, double& px, double& py) {
    // Both ends of the leg relative to the point, in NM; longitude differences are also scaled by
    // c.
    double x1 = (longitudes[k] - lon) * 60 * c, y1 = (latitudes[k] - lat) * 60;
    double dx = (longitudes[k + 1] - lon) * 60 * c - x1, dy = (latitudes[k + 1] - lat) * 60 - y1;
    double lengthSquared = dx * dx + dy * dy;
    // t is where the point projects onto the leg, as a fraction of its length; a leg of zero
    // length gives its first vertex. Example: x1=-3, y1=4, dx=6, dy=0 gives t=18/36=0.5 and the
    // nearest point (0,4), 4 NM away.
    double t = lengthSquared > 0 ? -(x1 * dx + y1 * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    px = x1 + t * dx;
    py = y1 + t * dy;
}

// An outline or line with its longitudes continuous, and a point's longitude
// moved next to them: the flat tests below then never meet the 180th meridian.
struct Unwrapped {
    std::vector<double> longitudes;
    double lon = 0;
};

// Example: longitudes 170, -170 become 170, 190, so the extent is 170..190 with its middle at 180;
// a point at -175 becomes 185. Without a finite longitude the point keeps its own.
Unwrapped unwrapped(double lon, const std::vector<double>& longitudes) {
    Unwrapped result{ContinuousLongitudes(longitudes), lon};
    double west = 0, east = 0;
    if (LongitudeExtent(result.longitudes, west, east)) result.lon = LongitudeNear(lon, (west + east) / 2);
    return result;
}

}  // namespace

double LongitudeNear(double lon, double reference) {
    const double offset = lon - reference;
    // Near enough already: kept exactly as given.
    if (std::fabs(offset) <= 180) return lon;
    // remainder brings the offset into -180..180: lon 190 with reference 0 gives remainder(190,
    // 360) = -170, so -170.
    return reference + std::remainder(offset, 360.0);
}

double NormalLongitude(double lon) { return LongitudeNear(lon, 0); }

std::vector<double> ContinuousLongitudes(const std::vector<double>& longitudes) {
    std::vector<double> continuous;
    continuous.reserve(longitudes.size());
    // A vertex that is no number leaves the others as they follow one another.
    double previous = std::nan("");
    for (double lon : longitudes) {
        // The first finite longitude stays as given, and each later one is moved next to the last
        // finite one: 170, -170, -175 become 170, 190, 185.
        const double moved = std::isfinite(previous) ? LongitudeNear(lon, previous) : lon;
        continuous.push_back(moved);
        if (std::isfinite(moved)) previous = moved;
    }
    return continuous;
}

bool LongitudeExtent(const std::vector<double>& longitudes, double& west, double& east) {
    bool found = false;
    for (double lon : ContinuousLongitudes(longitudes)) {
        if (!std::isfinite(lon)) continue;
        if (!found || lon < west) west = lon;
        if (!found || lon > east) east = lon;
        found = true;
    }
    return found;
}

bool WithinLongitudes(double lon, double west, double east) {
    // Comparing next to the middle lets an extent pass 180: with west 170 and east 190, -175 moves
    // to 185 and lies within.
    const double moved = LongitudeNear(lon, (west + east) / 2);
    return moved >= west && moved <= east;
}

double DistanceNM(double lat1, double lon1, double lat2, double lon2) {
    double phi1 = Angles::Radians(lat1), phi2 = Angles::Radians(lat2);
    double dPhi = Angles::Radians(lat2 - lat1), dLambda = Angles::Radians(lon2 - lon1);
    double a = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
               std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    // c is the central angle in radians; times the radius it gives NM.
    double c = 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
    return c * earthRadiusNM;
}

double BearingDegrees(double lat1, double lon1, double lat2, double lon2) {
    // At a pole every direction is one: south from the North Pole, north from
    // the South Pole (the formula would turn on the rounding of cos 90).
    if (lat1 >= 90) return 180;
    if (lat1 <= -90) return 0;
    double phi1 = Angles::Radians(lat1), phi2 = Angles::Radians(lat2), dLambda = Angles::Radians(lon2 - lon1);
    double theta =
        Angles::Degrees(std::atan2(std::sin(dLambda) * std::cos(phi2),
                                   std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda)));
    // atan2 yields -180..180; a negative result is turned into 0..360, so -90 becomes 270.
    return theta < 0 ? theta + 360 : theta;
}

std::string CompassPoint(double bearing) {
    static const char* const points[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                         "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    // Each point covers 22.5 degrees centred on it: 350 / 22.5 = 15.56 rounds to 16, which wraps
    // to 0, N. A bearing that Rounded gives no value for counts as N.
    std::int64_t index = WholeNumber::Rounded(bearing / 22.5).value_or(0) % 16;
    // C++ % keeps the sign: -20 gives round(-0.89) = -1, and -1 + 16 = 15, NNW.
    if (index < 0) index += 16;
    return points[index];
}

std::string BoundingBox(double lat, double lon, double radiusNM) {
    // Example: at 60N, c is 0.5, so a 30 NM radius gives half a degree of latitude and one of
    // longitude. The box is clipped at the poles and at ±180, never wrapped.
    double c = std::max(std::cos(Angles::Radians(lat)), leastCosine);
    double halfHeight = radiusNM / 60;
    double halfWidth = std::min(radiusNM / (60 * c), 180.0);
    return fourDecimals(std::max(-90.0, lat - halfHeight)) + "," + fourDecimals(std::max(-180.0, lon - halfWidth)) +
           "," + fourDecimals(std::min(90.0, lat + halfHeight)) + "," + fourDecimals(std::min(180.0, lon + halfWidth));
}

std::vector<double> BoxRanges(const std::string& box) {
    const std::vector<std::string> corners = Strings::Split(box, ',');
    if (corners.size() != 4) return {};
    std::vector<double> ranges;
    // Corners minLat,minLon,maxLat,maxLon are taken in the order 0, 2, 1, 3, giving minLat,
    // maxLat, minLon, maxLon.
    for (std::size_t corner : {0, 2, 1, 3}) ranges.push_back(ParsedCommand::ToDouble(corners[corner]));
    return ranges;
}

std::string FormatLatLon(double lat, double lon) {
    // The hemisphere letter comes from the sign, so 0 prints as N or E.
    return fixedDigits(std::fabs(lat), 2) + (lat >= 0 ? "N" : "S") + " " + fixedDigits(std::fabs(lon), 3) +
           (lon >= 0 ? "E" : "W");
}

bool IsCoordinatePair(const std::string& text) {
    std::vector<std::string> parts = Strings::Split(text, ',');
    return parts.size() == 2 && ParsedCommand::IsNumber(Strings::Trim(parts[0])) && ParsedCommand::IsNumber(Strings::Trim(parts[1]));
}

bool OnGlobe(double lat, double lon) {
    return ValueRanges::Holds(ValueRanges::Latitude, lat) && ValueRanges::Holds(ValueRanges::Longitude, lon);
}

bool AsPosition(double& lat, double& lon) {
    // 190 becomes -170; 180 itself is left as it is.
    if (lon > 180 && lon <= 360) lon -= 360;
    return OnGlobe(lat, lon);
}

bool ReadPoint(const nlohmann::json& row, double& lat, double& lon) {
    // A missing or non-numeric member becomes NaN, which fails the range check below and so is
    // written as 0.
    double latitude = JsonUtil::Number(row, "lat", std::nan(""));
    double longitude = JsonUtil::Number(row, "lon", std::nan(""));
    const bool onGlobe = AsPosition(latitude, longitude);
    // A coordinate off the globe would reach the distance work as NaN or as a
    // place inside every area; it counts as missing, as an absent one does.
    lat = ValueRanges::Holds(ValueRanges::Latitude, latitude) ? latitude : 0;
    lon = ValueRanges::Holds(ValueRanges::Longitude, longitude) ? longitude : 0;
    return onGlobe;
}

double DistanceToPolyline(double lat, double lon, const std::vector<double>& latitudes,
                          const std::vector<double>& longitudes, double& nearLat, double& nearLon) {
    const Unwrapped line = unwrapped(lon, longitudes);
    double c = std::max(std::cos(Angles::Radians(lat)), leastCosine);
    double best = -1;
    std::size_t count = std::min(latitudes.size(), longitudes.size());
    for (std::size_t k = 0; k + 1 < count; ++k) {
        double px, py;
        nearestOnLeg(lat, line.lon, c, latitudes, line.longitudes, k, px, py);
        double d = std::sqrt(px * px + py * py);
        // best < 0 marks that no leg has been measured yet; on a tie, the earlier leg's point is
        // kept.
        if (best < 0 || best > d) {
            best = d;
            nearLat = py / 60 + lat;
            // Converted back from NM; NormalLongitude undoes the unwrapping, so the result lies in
            // -180..180.
            nearLon = NormalLongitude(px / (60 * c) + line.lon);
        }
    }
    return best;
}

std::int64_t NearestLeg(double lat, double lon, const std::vector<double>& latitudes,
                        const std::vector<double>& longitudes, double& distance) {
    distance = -1;
    std::int64_t nearest = -1;
    const Unwrapped line = unwrapped(lon, longitudes);
    double c = std::max(std::cos(Angles::Radians(lat)), leastCosine);
    std::size_t count = std::min(latitudes.size(), longitudes.size());
    for (std::size_t k = 0; k + 1 < count; ++k) {
        double px, py;
        nearestOnLeg(lat, line.lon, c, latitudes, line.longitudes, k, px, py);
        double d = std::sqrt(px * px + py * py);
        // Strict less-than keeps the lower index when two legs are equally near.
        if (nearest < 0 || d < distance) {
            nearest = static_cast<std::int64_t>(k);
            distance = d;
        }
    }
    return nearest;
}

bool NearPolyline(double lat, double lon, const std::vector<double>& latitudes, const std::vector<double>& longitudes,
                  double radiusNM) {
    const Unwrapped line = unwrapped(lon, longitudes);
    double c = std::cos(Angles::Radians(lat));
    std::size_t count = std::min(latitudes.size(), longitudes.size());
    for (std::size_t k = 0; k + 1 < count; ++k) {
        double px, py;
        nearestOnLeg(lat, line.lon, c, latitudes, line.longitudes, k, px, py);
        // Squares are compared, so no root is taken; a point exactly at the radius counts as near.
        if (radiusNM * radiusNM >= px * px + py * py) return true;
    }
    return false;
}

bool PointInPolygon(double lat, double lon, const std::vector<double>& latitudes,
                    const std::vector<double>& longitudes) {
    std::size_t count = std::min(latitudes.size(), longitudes.size());
    if (count == 0) return false;
    const Unwrapped outline = unwrapped(lon, longitudes);
    const std::vector<double>& lons = outline.longitudes;
    bool inside = false;
    // j trails i and starts at the last vertex, so the closing edge from the last vertex back to
    // the first is also tested.
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        // Only edges that straddle the point's latitude can be crossed. A horizontal edge always
        // fails this test, so the division below never has a zero denominator.
        if ((lat < latitudes[i]) == (lat < latitudes[j])) continue;
        double x = (lons[j] - lons[i]) * (lat - latitudes[i]) / (latitudes[j] - latitudes[i]) + lons[i];
        // Each edge crossed east of the point flips the state: an odd count means inside.
        if (outline.lon < x) inside = !inside;
    }
    return inside;
}

}  // namespace GeoTools
