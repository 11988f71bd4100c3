#include "net/Services.h"

#include <gtest/gtest.h>

namespace {

TEST(Services, ServiceRootStandsInForEveryHttpsService) {
    std::string previous = Services::ServiceRoot();
    struct Case { const char* root; const char* address; const char* transport; };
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
    EXPECT_EQ("https://" + Services::SiteHost(), Services::Site);
}

}  // namespace
