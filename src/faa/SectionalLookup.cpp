/*
 * Reads the sectional charts the FAA's VFR charts page links to, picks the sectionals whose
 * outline holds a point, and downloads one chart file. Charts fetches the page and hands its body
 * to chartsOn, which builds one "name|edition|zip address|PDF address|next edition" row per chart
 * name. Covering parses the rows of Outlines into polygons, tests the point with Inside and orders
 * the hits by distance. SaveTo passes a download to ChartDownload::Save. The regexes in chartsOn
 * are built on first use and kept for the program's life.
 */
#include "faa/SectionalLookup.h"

#include <algorithm>
#include <set>
#include <utility>

#include "command/ParsedCommand.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "faa/ChartDownload.h"
#include "faa/FaaSite.h"
#include "geo/GeoTools.h"
#include "net/Services.h"
#include "net/WebData.h"

namespace SectionalLookup {
namespace {

// A download shorter than this many bytes is not taken for a chart; SaveTo passes it as the
// request's MinimumBytes.
constexpr std::int64_t smallestChart = 1000;
// How far after a chart's link its next-edition date may stand.
constexpr std::size_t nextEditionReach = 700;

std::string chartHostPattern() {
    const std::string server = Services::AeroNav;
    return Regex::Escape(server.substr(server.find("://") + 3));
}

// The chart items of the page, one per name; Ctrl+C ends the search.
std::vector<std::string> chartsOn(const std::string& body) {
    // Group 1 is the whole zip address, group 2 the edition folder (two digits, two digits, four
    // digits), and group 3 the file name without ".zip". OverLimit::Raise makes a search that
    // grows too costly throw RegexLimitException, which Charts catches.
    static const Regex link("href=[\"']?(https://" + chartHostPattern() +
                                "/visual/(\\d\\d-\\d\\d-\\d{4})/sectional-files/([^\"'/>\\s]+)\\.zip)",
                            true, Regex::OverLimit::Raise);
    // The cell after the link's cell, when it starts with a month abbreviation, a day and a year,
    // is taken as the next edition's date.
    static const Regex nextEdition(R"(</td>\s*<td>\s*([A-Z][a-z]{2} \d{1,2} \d{4}))", true,
                                   Regex::OverLimit::Raise);
    std::vector<std::string> charts;
    // Names in lower case: when a chart is linked more than once, only its first link makes a row.
    std::set<std::string> taken;
    for (const RegexMatch& match : link.FindAll(body, Cancel::Check)) {
        // The file name with underscores turned to spaces: "Twin_Cities" becomes "Twin Cities".
        const std::string name = Strings::ReplaceAll(match.Group(3), "_", " ");
        if (!taken.insert(Strings::ToLower(name)).second) continue;
        const std::string zip = match.Group(1);
        const std::string pdf = Strings::ReplaceAll(zip, "/sectional-files/", "/PDFs/");
        // The regex ensures the address ends in ".zip", so dropping four characters leaves the
        // stem. ".../sectional-files/X.zip" becomes ".../PDFs/X.pdf".
        const std::string pdfAddress = pdf.substr(0, pdf.size() - 4) + ".pdf";
        RegexMatch next;
        // The search starts at the link and covers at most nextEditionReach bytes; substr stops at
        // the body's end. A date that is not found leaves the last field empty.
        const std::string after = body.substr(match.Start(0), nextEditionReach);
        const std::string nextText = nextEdition.Search(after, next) ? next.Group(1) : "";
        charts.push_back(name + "|" + match.Group(2) + "|" + zip + "|" + pdfAddress + "|" + nextText);
    }
    return charts;
}

}  // namespace

std::vector<std::string> Charts(std::string& error) {
    // The error is cleared first, so it is non-empty only when this call failed or found nothing.
    error.clear();
    const std::string address = std::string(Services::Faa) + "/air_traffic/flight_info/aeronav/digital_products/vfr/";
    const WebData::Answer fetched = WebData::Fetch(address);
    if (!fetched.Error.empty()) {
        error = "The FAA's VFR charts page could not be reached. " + fetched.Error;
        return {};
    }
    std::vector<std::string> charts;
    bool searched = true;
    try {
        charts = chartsOn(fetched.Body);
    } catch (const RegexLimitException&) {
        // A page too tangled to search is reported as unreadable, the same as a page from another
        // site.
        searched = false;
    }
    // A page without charts that is none of the FAA's (a sign-in page, junk,
    // nothing at all) says nothing of the charts the FAA publishes.
    if (!searched || (charts.empty() && !FaaSite::IsFaaPage(fetched.Body))) {
        error = FaaSite::Unreadable("the sectional charts", address);
        return {};
    }
    // A page of the FAA's without any chart links still returns an empty list, now with this
    // message.
    if (charts.empty()) error = "No sectional charts were found on the FAA's VFR charts page.";
    return charts;
}

// Even-odd ray test: each polygon edge crossed by the horizontal line through the point, to the
// right of x, flips the result. The first condition ensures ys[i] differs from ys[j], so the
// division never divides by zero. In the square (0,0) (1,0) (1,1) (0,1), the point (0.5,0.5) is
// crossed only by the edge at x=1, giving one flip and so inside. xs and ys must be the same
// length. A point that lies exactly on an edge may land either way.
bool Inside(double x, double y, const std::vector<double>& xs, const std::vector<double>& ys) {
    bool inside = false;
    if (xs.empty()) return false;
    std::size_t j = xs.size() - 1;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if ((ys[i] > y) != (ys[j] > y) && x < xs[i] + (y - ys[i]) * (xs[j] - xs[i]) / (ys[j] - ys[i]))
            inside = !inside;
        j = i;
    }
    return inside;
}

// The sectional names whose outline holds the point, the nearest outline first.
std::vector<std::string> Covering(double latitude, double longitude) {
    std::vector<std::pair<double, std::string>> found;
    for (const std::string& row : Outlines()) {
        const std::vector<std::string> fields = Strings::Split(row, '|');
        std::vector<double> longitudes, latitudes;
        // Each vertex is "longitude,latitude", and vertices are separated by single spaces.
        for (const std::string& vertex : Strings::Split(fields[1], ' ')) {
            const std::size_t comma = vertex.find(',');
            longitudes.push_back(ParsedCommand::ToDouble(vertex.substr(0, comma)));
            latitudes.push_back(ParsedCommand::ToDouble(vertex.substr(comma + 1)));
        }
        // Longitude serves as x and latitude as y, matching the vertex order.
        if (!Inside(longitude, latitude, longitudes, latitudes)) continue;
        // The distance is measured to the mean of the outline's vertices, a rough centre, not to
        // the polygon's true centroid.
        double meanLat = 0, meanLon = 0;
        for (std::size_t i = 0; i < latitudes.size(); ++i) {
            meanLat += latitudes[i];
            meanLon += longitudes[i];
        }
        meanLat /= static_cast<double>(latitudes.size());
        meanLon /= static_cast<double>(longitudes.size());
        found.emplace_back(GeoTools::DistanceNM(latitude, longitude, meanLat, meanLon), fields[0]);
    }
    // The stable sort keeps the Outlines order between outlines at equal distance.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& entry : found) names.push_back(entry.second);
    return names;
}

// The marker is what the file must start with. For "%PDF", the file must also end with the PDF end
// marker.
bool SaveTo(const std::string& address, const std::string& file, const std::string& marker, std::string& error) {
    ChartDownload::Request request;
    request.Address = address;
    request.Destination = file;
    request.Marker = marker;
    if (marker == "%PDF") request.EndMarker = ChartDownload::PdfEnd;
    request.MinimumBytes = smallestChart;
    request.LimitMicros = ChartDownload::LongestMicros;
    request.SliceMilliseconds = 50;
    request.ShowDots = true;
    // The two texts are the words given when the download takes too long and when the answer is
    // not the chart.
    return ChartDownload::Save(request, {ChartDownload::TookTooLong, "The answer was not the chart file."},
                               error);
}

// One row per sectional as "name|vertices", each vertex "longitude,latitude" in degrees, west of
// Greenwich negative. Covering treats each row as a closed polygon.
std::vector<std::string> Outlines() {
    return {
        "Albuquerque|-102.21,36.23 -101.77,36.22 -101.97,32.25 -102.46,32.20 -105.68,32.26 -108.93,32.23 -108.71,36.22 -103.96,36.23 -103.95,36.27",
        "Atlanta|-81.98,34.38 -82.00,33.88 -80.89,33.90 -80.97,32.24 -84.43,32.21 -88.01,32.25 -88.00,33.86 -87.89,33.86 -87.77,36.17 -84.40,36.22 -81.98,36.18",
        "Billings|-100.48,46.66 -100.64,44.51 -104.61,44.58 -108.61,44.54 -108.65,44.56 -108.27,49.03 -108.70,49.04 -103.42,49.09 -101.07,49.04 -100.30,48.94",
        "Brownsville|-97.16,28.22 -96.29,28.19 -96.37,25.86 -96.44,25.87 -96.50,24.00 -103.00,24.00 -103.00,27.56 -102.60,27.55 -102.61,28.22 -99.85,28.25",
        "Charlotte|-74.96,34.26 -75.10,32.00 -79.78,32.00 -79.78,32.23 -80.97,32.23 -80.89,33.90 -82.00,33.88 -81.98,36.13 -78.25,36.20 -74.86,36.16",
        "Cheyenne|-101.42,44.54 -100.62,44.51 -100.93,40.27 -103.69,40.23 -103.71,40.07 -108.93,40.11 -108.64,44.55 -104.88,44.58",
        "Chicago|-86.26,44.20 -84.66,44.16 -84.93,40.27 -84.99,40.28 -84.99,40.18 -92.91,40.25 -92.67,44.20 -89.47,44.24",
        "Cincinnati|-78.42,40.07 -77.75,40.05 -77.85,37.88 -77.92,37.88 -78.00,36.20 -81.98,36.13 -81.98,36.18 -84.00,36.21 -84.01,37.90 -83.87,40.07",
        "Dallas-Ft Worth|-94.89,33.97 -94.89,33.88 -95.00,33.89 -94.93,33.87 -94.97,32.25 -96.39,32.22 -96.40,32.13 -99.27,32.18 -101.93,32.17 -101.93,32.25 -101.97,32.26 -101.77,36.22 -102.00,36.23 -98.30,36.28 -94.77,36.22",
        "Denver|-103.72,40.07 -103.83,37.71 -103.96,36.23 -108.71,36.22 -108.74,35.68 -110.92,35.73 -110.72,40.08 -107.13,40.12",
        "Detroit|-76.91,44.13 -76.65,44.12 -76.97,40.06 -80.86,40.09 -83.87,40.07 -83.86,40.15 -84.99,40.17 -84.99,40.28 -84.93,40.27 -84.66,44.16 -84.65,44.12 -80.24,44.18",
        "El Paso|-103.38,32.23 -102.46,32.20 -102.61,28.00 -109.00,28.00 -109.00,31.25 -108.93,32.23 -106.11,32.26",
        "Great Falls|-108.45,46.86 -108.65,44.51 -112.64,44.58 -116.64,44.53 -116.27,49.00 -117.00,49.03 -112.58,49.11 -108.27,49.03",
        "Green Bay|-84.49,46.76 -84.67,44.16 -88.67,44.24 -92.67,44.20 -92.33,48.38 -88.29,48.42 -84.32,48.33 -84.33,48.26 -84.39,48.26",
        "Halifax|-60.80,45.90 -60.93,44.00 -65.50,44.00 -65.50,43.62 -66.40,43.62 -66.40,44.00 -68.66,44.00 -68.66,44.06 -68.76,44.06 -68.64,45.89 -68.53,45.89 -68.35,48.23 -68.69,48.24 -64.56,48.29 -60.62,48.22",
        "Houston|-90.53,29.88 -90.58,28.00 -96.30,28.00 -96.29,28.19 -96.50,28.23 -96.39,32.22 -93.46,32.25 -90.44,32.20",
        "Jacksonville|-80.97,32.24 -79.78,32.23 -79.81,30.94 -78.47,30.91 -78.55,28.00 -84.47,28.00 -84.46,28.20 -83.74,28.20 -83.75,29.29 -84.43,29.28 -84.41,29.87 -84.55,29.89 -84.47,32.22",
        "Kansas City|-89.75,40.21 -89.86,37.91 -90.03,37.91 -90.14,36.24 -94.77,36.22 -96.88,36.27 -96.73,40.21 -93.91,40.26",
        "Klamath Falls|-116.95,40.27 -116.96,40.08 -117.66,40.07 -117.67,40.18 -119.38,40.22 -122.32,40.24 -125.01,40.19 -125.00,44.55 -120.64,44.61 -116.63,44.53",
        "Lake Huron|-77.74,48.26 -76.58,48.22 -76.76,45.92 -76.52,45.90 -76.59,45.89 -76.75,44.22 -76.64,44.22 -76.65,44.12 -80.52,44.18 -84.65,44.12 -84.39,48.26 -81.14,48.30",
        "Las Vegas|-111.22,40.07 -110.73,40.06 -110.92,35.73 -114.55,35.73 -114.55,36.08 -117.87,36.14 -117.67,40.07 -114.40,40.11",
        "Los Angeles|-114.64,34.43 -114.65,34.24 -116.00,34.27 -116.00,33.60 -114.68,33.61 -114.76,32.00 -120.08,32.01 -120.11,33.57 -122.00,33.53 -121.99,34.23 -121.55,34.24 -121.61,36.10 -118.19,36.14 -114.55,36.08",
        "Memphis|-91.01,36.25 -87.76,36.20 -87.89,33.86 -88.00,33.86 -88.01,32.25 -90.44,32.20 -94.97,32.25 -94.93,33.87 -95.00,33.89 -94.89,33.88 -94.77,36.22",
        "Miami|-76.42,28.10 -76.49,26.14 -76.41,26.16 -76.49,24.00 -83.00,24.00 -83.00,28.02 -78.55,28.00 -78.55,28.14",
        "Montreal|-68.53,45.90 -68.64,45.89 -68.76,44.06 -68.66,44.06 -72.71,44.11 -76.64,44.05 -76.63,44.22 -76.75,44.22 -76.59,45.89 -76.52,45.90 -76.76,45.92 -76.58,48.22 -77.07,48.24 -72.86,48.31 -68.35,48.23",
        "New Orleans|-86.68,32.25 -84.47,32.22 -84.55,29.89 -84.41,29.87 -84.47,28.00 -90.58,28.00 -90.44,32.20",
        "New York|-76.63,44.22 -76.64,44.05 -72.71,44.11 -68.66,44.06 -68.94,40.00 -71.69,40.00 -71.68,40.14 -72.68,40.17 -76.96,40.21",
        "Omaha|-92.66,44.35 -92.91,40.25 -96.64,40.21 -100.93,40.27 -100.62,44.51 -98.00,44.57 -94.34,44.55 -92.65,44.51",
        "Phoenix|-110.67,35.73 -108.74,35.68 -108.98,31.25 -112.47,31.31 -116.01,31.25 -115.99,32.00 -114.76,32.00 -114.68,33.61 -116.00,33.60 -116.00,34.27 -114.65,34.24 -114.57,35.73",
        "Salt Lake City|-109.40,40.11 -110.71,40.06 -113.77,40.11 -116.96,40.08 -116.63,44.53 -112.64,44.58 -108.65,44.51 -108.93,40.11",
        "San Antonio|-101.93,32.25 -101.93,32.17 -99.27,32.18 -96.40,32.13 -96.50,28.20 -99.55,28.25 -102.61,28.22 -102.46,32.23",
        "San Francisco|-117.78,38.24 -117.87,36.14 -121.99,36.10 -122.37,36.09 -122.36,36.00 -125.01,36.00 -125.02,40.19 -121.34,40.24 -117.67,40.18",
        "Seattle|-116.47,46.70 -116.64,44.53 -120.64,44.61 -125.00,44.55 -125.00,49.03 -120.56,49.09 -116.27,49.00",
        "St Louis|-89.71,40.23 -83.86,40.15 -84.01,37.90 -84.00,36.22 -87.77,36.17 -88.37,36.22 -90.14,36.24 -90.03,37.91 -89.86,37.91 -89.75,40.23",
        "Twin Cities|-93.13,49.04 -92.26,49.01 -92.65,44.51 -96.88,44.58 -100.64,44.51 -100.30,48.94 -101.07,49.04 -97.14,49.10",
        "Washington|-75.84,40.21 -71.68,40.14 -71.79,37.74 -73.05,37.77 -73.08,36.79 -71.84,36.76 -71.88,36.00 -74.87,36.00 -74.86,36.16 -78.00,36.20 -77.92,37.88 -77.85,37.88 -77.75,40.06 -76.97,40.06 -76.96,40.21",
        "Wichita|-100.93,40.27 -96.73,40.21 -96.88,36.27 -102.00,36.23 -103.95,36.27 -103.69,40.23",
    };
}

}  // namespace SectionalLookup
