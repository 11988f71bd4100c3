/*
 * Checks how WebData's service addresses are rewritten for transport and sorted into helpers and
 * main services. The first test points the service root at a local server through the test setter,
 * case by case, and restores the saved root before its last check. The second test reads only host
 * names and the helper flag, so it needs no root. Both cover the cases where a root is set, a root
 * is empty, and an address is not https or not an address at all.
 */
#include "net/Services.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Services, ServiceRootStandsInForEveryHttpsService) {
    // Saved first and restored after the loop, so later tests see the root they started with.
    std::string previous = Services::ServiceRoot();
    struct Case { const char* root; const char* address; const char* transport; };
    // With a root set, an https address becomes the root, one slash, then the host and path. A
    // root that already ends in a slash still gives a single slash. An empty root, an http address
    // or text that is not an address passes through unchanged.
    const Case cases[] = {
        {"", "https://aviationweather.gov/api/data/metar?ids=KTRI", "https://aviationweather.gov/api/data/metar?ids=KTRI"},
        {"http://127.0.0.1:41234", "https://aviationweather.gov/api/data/metar?ids=KTRI&format=xml",
         "http://127.0.0.1:41234/aviationweather.gov/api/data/metar?ids=KTRI&format=xml"},
        {"http://127.0.0.1:41234/", "https://timeapi.io/api/TimeZone/coordinate?latitude=1",
         "http://127.0.0.1:41234/timeapi.io/api/TimeZone/coordinate?latitude=1"},
        {"http://127.0.0.1:41234", "http://127.0.0.1:9/elsewhere", "http://127.0.0.1:9/elsewhere"},
        {"http://127.0.0.1:41234", "not an address", "not an address"},
    };
    for (const auto& c : cases) {
        Services::SetServiceRootForTests(c.root);
        EXPECT_EQ(Services::TransportAddress(c.address), c.transport) << c.root << " " << c.address;
    }
    Services::SetServiceRootForTests(previous);
    // Runs after the restore: Site must be exactly the https scheme in front of SiteHost.
    EXPECT_EQ("https://" + Services::SiteHost(), Services::Site);
}

TEST(Services, HelpersAreTheServicesThatOnlyAddToAnAnswer) {
    struct Case { std::string address; std::string host; bool helper; };
    // The time-zone, forecast, airspace, community frequency and Nfdc addresses are helpers. The
    // weather data, station list, Faa and AeroNav pages and the program's own site are not.
    const Case cases[] = {
        {std::string(Services::TimeApi) + "/api/TimeZone/coordinate?latitude=1&longitude=2", "timeapi.io", true},
        {std::string(Services::OpenMeteo) + "/v1/forecast?latitude=1&longitude=2", "api.open-meteo.com", true},
        {std::string(Services::AirspaceQuery) + "?where=1%3D1&f=json", "services6.arcgis.com", true},
        {Services::AirportFrequencies, "davidmegginson.github.io", true},
        {std::string(Services::AviationWeather) + "/api/data/metar?ids=KTRI", "aviationweather.gov", false},
        {Services::StationList, "aviationweather.gov", false},
        {std::string(Services::Faa) + "/air_traffic/flight_info/aeronav/digital_products/vfr/", "www.faa.gov", false},
        {std::string(Services::AeroNav) + "/visual/", "aeronav.faa.gov", false},
        {std::string(Services::Nfdc) + "/webContent/28DaySub/", "nfdc.faa.gov", true},
        {std::string(Services::Site) + "/version.json", Services::SiteHost(), false},
    };
    for (const auto& c : cases) {
        // The host is checked for every address, including the program's own site, whose host
        // comes from SiteHost rather than a literal.
        EXPECT_EQ(Services::HostOf(c.address), c.host) << c.address;
        EXPECT_EQ(Services::IsHelper(c.address), c.helper) << c.address;
    }
}

}  // namespace
