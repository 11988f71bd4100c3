// gairmetCommand: the lines under an advisory that say where it lies.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "advisories/gairmetCommandParts.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"

namespace gairmetCommand {
namespace {

// At most this many airports are named, spread from west to east.
constexpr std::size_t airportsShown = 10;

// From west to east: an area across the 180th meridian reads 170.0E-170.0W.
std::string extentText(const std::vector<double>& lats, const std::vector<double>& lons) {
    // minmax_element yields iterators to the least and the greatest latitude; AreaLines has
    // already refused an empty list, so dereferencing them is valid.
    const auto [minLat, maxLat] = std::minmax_element(lats.begin(), lats.end());
    double west = 0, east = 0;
    // West and east come from GeoTools::LongitudeExtent rather than a plain minimum and maximum,
    // and each is normalized before it is written, so the text runs from west to east as described
    // above.
    GeoTools::LongitudeExtent(lons, west, east);
    return LatText(*minLat) + "-" + LatText(*maxLat) + ", " + LonText(GeoTools::NormalLongitude(west)) + "-" +
           LonText(GeoTools::NormalLongitude(east));
}

std::string lineText(const std::vector<double>& lats, const std::vector<double>& lons,
                     const std::vector<std::string>& states) {
    // A line is given by its first and last points only; any points between them are not written.
    std::string text = "      Line from " + LatText(lats.front()) + " " + LonText(lons.front()) + " to " +
                       LatText(lats.back()) + " " + LonText(lons.back()) + ".";
    // The states are those ScanStations found near the line, joined as they are given.
    if (!states.empty()) text += " Passes near: " + Strings::Join(states, " ") + ".";
    return text;
}

std::string areaText(const std::vector<double>& lats, const std::vector<double>& lons,
                     const std::vector<std::string>& states) {
    if (states.empty()) return "      Area: " + extentText(lats, lons);
    return "      Area: " + Strings::Join(states, " ") + " (" + extentText(lats, lons) + ")";
}

std::string airportsText(const std::vector<std::string>& ids, const std::vector<double>& idLons, bool showAll) {
    std::vector<std::size_t> order(ids.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices rather than the ids keeps each id paired with its longitude; stable_sort
    // keeps the given order among airports at the same longitude.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return idLons[a] < idLons[b]; });
    const std::size_t n = order.size();
    std::vector<std::string> taken;
    if (showAll || n <= airportsShown) {
        for (std::size_t index : order) taken.push_back(ids[index]);
    } else {
        // The westernmost, the easternmost and eight spread evenly between them.
        for (std::size_t k = 0; k < airportsShown; ++k) {
            // For n = 20 the positions are k times 19/9 (0, 2.11, 4.22, … 19), which round to 0,
            // 2, 4, 6, 8, 11, 13, 15, 17, 19; for n = 28 they are exactly 0, 3, … 27.
            const double position = static_cast<double>(k * (n - 1)) / static_cast<double>(airportsShown - 1);
            // Between 0 and n - 1 by its making, so the rounded index always exists.
            taken.push_back(ids[order[static_cast<std::size_t>(WholeNumber::Rounded(position).value_or(0))]]);
        }
    }
    // A thinned list reads "10 of 20"; a full one gives only the total.
    const std::string count =
        taken.size() < n ? std::to_string(taken.size()) + " of " + std::to_string(n) : std::to_string(n);
    return "      Airports with forecasts inside (" + count + ", west to east): " + Strings::Join(taken, " ");
}

}  // namespace

std::string AreaLines(bool isLine, const std::vector<double>& lats, const std::vector<double>& lons,
                      const std::vector<std::string>& states, const std::vector<std::string>& ids,
                      const std::vector<double>& idLons, bool showAll) {
    // An empty outline, or one whose lists differ in length, gives no area lines; this also keeps
    // front(), back() and the minmax dereference in lineText and extentText valid.
    if (lats.empty() || lats.size() != lons.size()) return "";
    if (isLine) return lineText(lats, lons, states);
    std::string text = areaText(lats, lons, states);
    // Only an area reaches this point, so a line never gets an airports line.
    if (!ids.empty()) text += ConsoleOut::LineEnd + airportsText(ids, idLons, showAll);
    return text;
}

// Zero and anything above it read as N (and E in LonText); only a negative value takes S or W.
std::string LatText(double lat) { return TextUtil::Fixed(std::fabs(lat), 1) + (lat < 0 ? "S" : "N"); }

std::string LonText(double lon) { return TextUtil::Fixed(std::fabs(lon), 1) + (lon < 0 ? "W" : "E"); }

}  // namespace gairmetCommand
