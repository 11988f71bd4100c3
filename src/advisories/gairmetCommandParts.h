#pragma once
// What the sources of the gairmet command share among themselves: the state of
// one command line with its station cache, and the steps that choose, match,
// word and print the advisories.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "geo/AreaFilter.h"

namespace gairmetCommand {

// One station of the cache.
struct CachedStation {
    std::string id;
    double lat = 0, lon = 0;
    // The state or province; a foreign station without one has its country here.
    std::string state;
    bool isUS = false;
    bool hasTAF = false;
};

// The station cache: every station of the Stations table in North America,
// loaded for each run.
struct StationCache {
    std::vector<CachedStation> all;
    // The indices into all ordered by latitude, so a scan reads only its band;
    // remade by the scan whenever it does not cover the cache.
    std::vector<std::size_t> latitudeOrder;
};

// One entry of the listing: the key it is ordered by, its text, the heading of
// its hazard group, the legs or places it reaches ("|1|3|"), and its line for
// each place (separated by tabs).
struct ListingEntry {
    std::string sortKey, text, group, legSet, placeLines;
};

// The working values of one line: made fresh by the entry and handed to the steps.
struct GairmetRun {
    double altitudeFeet = -1;
    std::vector<double> placeLats, placeLons;
    std::vector<std::string> placeNames;
    std::vector<std::string> stateCodes;
    // "", "points", "route", "near" or "state".
    std::string placeMode;
    std::string placeLabel;
    double radiusNM = 25;
    std::string nearHeadline, nearNoneLine;
    std::vector<std::string> waypoints;
    StationCache stations;
    bool stationsLoaded = false;
    std::string requestPath;
    std::vector<nlohmann::json> advisories;
    std::vector<std::string> validTimes;
    std::int64_t shownForecastHour = 0;
    bool showAllAirports = false;
    // Filled by the matching pass.
    bool multipleValidTimes = false;
    bool legMode = false;
    std::int64_t advisoryCount = 0;
    std::vector<nlohmann::json> matchedAdvisories;
    double newestIssue = 0, latestExpiry = 0, firstExpiry = 0;
    std::vector<ListingEntry> entries;
};

// Under --at: the snapshot hour nearest to the time, of 0, 3, 6, 9 and 12 (a tie keeps the smaller).
std::int64_t NearestForecastHour(double hoursAhead);
// The --near radius as the lines write it, to two decimals without trailing zeros (25, 12.5).
std::string RadiusText(double radiusNM);
// The "forecastHour" of an advisory in whole hours (toward zero); a value
// outside 0 to 48 counts as missing, as an absent one does, and gives 0.
std::int64_t ForecastHourOf(const nlohmann::json& row);
// The distinct short valid times in first-seen order, and the last advisory's forecast hour.
void CollectValidTimes(GairmetRun& run);

// One pass over run.advisories: the issue and expiry times, the altitude and
// place tests, and for each advisory that applies its row and listing entry.
void MatchAdvisories(GairmetRun& run);
// The altitude lies within the advisory's vertical extent (icing, turbulence and
// multiple freezing levels only; every other hazard passes).
bool AltitudeIncluded(const nlohmann::json& row, const std::string& hazard, double altitudeFeet);
// The points of the row's outline as GeoTools::ReadOutline reads them; false,
// with the lists empty, when it has none or "coords" holds anything but points.
bool ParsePolygon(const nlohmann::json& row, std::vector<double>& lats, std::vector<double>& lons);

// Fills the station cache from the Stations table: Some when it holds a
// station; Failed after saying the table could not be read.
AreaFilter::StationsRead LoadStations(StationCache& stations);
// The cached stations inside an area (or within 25 NM of a line): their
// states (sorted), and for an area the US forecast airports with their longitudes.
void ScanStations(StationCache& stations, bool isLine, const std::vector<double>& lats, const std::vector<double>& lons,
                  std::vector<std::string>& states, std::vector<std::string>& ids, std::vector<double>& idLons);

// The advisory in words, from its members as texts.
std::string DescribeAdvisory(const std::string& hazard, const std::string& severity, const std::string& base,
                             const std::string& top, const std::string& level, const std::string& fzlbase,
                             const std::string& fzltop, const std::string& dueTo);
// An IFR advisory's limits and weather in words.
std::string DescribeIFR(const std::string& dueTo);
// An altitude code in words ("8,000 ft", "FL180", "the surface").
std::string AltText(const std::string& code);
// An altitude code as hundreds of feet for ordering; 0 for a word.
std::int64_t AltNumber(const std::string& code);
// A weather code in words ("BR" gives "mist").
std::string WordFor(const std::string& code);
// An ISO valid time as "MM-DD HH:MMZ"; shorter texts unchanged.
std::string ValidText(const std::string& validTime);

// The listing order and heading of a hazard group.
int GroupOrder(const std::string& hazard);
std::string GroupTitle(const std::string& hazard);
// A tag ordered by its leading number ("1W" gives "0011W").
std::string TagSortKey(const std::string& tag);
// Prints the JSON or the report of a matched run.
void PrintReport(const GairmetRun& run, bool asJson);

// The area lines of one advisory: its states and extent (or a line's ends and
// the states it passes near), then its forecast airports from west to east.
std::string AreaLines(bool isLine, const std::vector<double>& lats, const std::vector<double>& lons,
                      const std::vector<std::string>& states, const std::vector<std::string>& ids,
                      const std::vector<double>& idLons, bool showAll);
// A latitude or longitude with one decimal and its hemisphere ("33.6N", "104.2W").
std::string LatText(double lat);
std::string LonText(double lon);

}  // namespace gairmetCommand
