#pragma once
// Services: the addresses of every outside service the program talks to (the
// only place that names their hosts), and the test seam that sends the
// transport to stand-in services.

#include <string>

namespace Services {

// Aviation Weather Center: the data API (/api/data/...) and the station list.
inline constexpr const char* AviationWeatherHost = "aviationweather.gov";
inline constexpr const char* AviationWeather = "https://aviationweather.gov";
inline constexpr const char* StationList = "https://aviationweather.gov/data/cache/stations.cache.xml";
// The GFS forecast API (/v1/gfs) and its general forecast path (/v1/forecast).
inline constexpr const char* OpenMeteo = "https://api.open-meteo.com";
// The time-zone API (/api/TimeZone/coordinate).
inline constexpr const char* TimeApi = "https://timeapi.io";
// The FAA airspace feature service, layer Class_Airspace.
inline constexpr const char* AirspaceQuery =
    "https://services6.arcgis.com/ssFJjBXIUyZDrSYZ/arcgis/rest/services/Class_Airspace/FeatureServer/0/query";
// Weather chart pages of the chart catalogue: the Weather Prediction Center,
// the NESDIS satellite viewer, the NWS radar, the FAA weather cameras and the NWS site.
inline constexpr const char* WeatherPrediction = "https://www.wpc.ncep.noaa.gov";
inline constexpr const char* SatelliteViewer = "https://www.star.nesdis.noaa.gov";
inline constexpr const char* Radar = "https://radar.weather.gov";
inline constexpr const char* WeatherCameras = "https://weathercams.faa.gov";
inline constexpr const char* WeatherService = "https://www.weather.gov";
// FAA chart pages, d-TPP search and chart files, sectional files.
inline constexpr const char* Faa = "https://www.faa.gov";
inline constexpr const char* AeroNav = "https://aeronav.faa.gov";
// FAA NASR 28-day subscription files.
inline constexpr const char* Nfdc = "https://nfdc.faa.gov";
// The community file of airport frequencies.
inline constexpr const char* AirportFrequencies =
    "https://davidmegginson.github.io/ourairports-data/airport-frequencies.csv";
// The product's own web site, without a trailing "/" (set when building).
inline constexpr const char* Site = QUILLWING_SITE_URL;

// The site's host name: the site address without its scheme.
std::string SiteHost();
// The host of a service address: what lies between "//" and the next "/".
std::string HostOf(const std::string& address);
// The address belongs to a service that only adds to what a command shows
// (local times, airspace, more frequencies, the FAA's lists of contacts and
// frequencies), never to the weather itself.
bool IsHelper(const std::string& address);
// The service an address belongs to, as a sentence names it after "or" or
// "the answer of": "the weather service", "the FAA's site", "the time-zone
// service", ...; a failure so never blames a service that was not asked.
std::string NameOf(const std::string& address);

// The root that stands in for every service (QUILLWING_SERVICE_ROOT, read
// once); "" when the real services are used.
const std::string& ServiceRoot();

// The address the transport really contacts: https://HOST/PATH?QUERY becomes
// ROOT/HOST/PATH?QUERY while a service root is set, else stays as it is.
std::string TransportAddress(const std::string& address);

#ifdef QUILLWING_TEST_HOOKS
// Lets in-process tests point the transport at their own fake services.
void SetServiceRootForTests(const std::string& root);
#endif

}  // namespace Services
