/*
 * Tests the cache rules WebData derives from an address and a body. These are the product name,
 * how many seconds an answer may be reused, an alternate address with its query parameters
 * reversed, and the newest report time in a body with the age past which it is old. Each is
 * computed from its arguments alone, except that a winds-aloft time is resolved against the
 * current date, so that test builds its input from the clock.
 */
#include <gtest/gtest.h>

#include "net/WebData.h"
#include "prefs/TimeTools.h"

namespace {

// The weather data prefix; a product is the path segment that follows it.
const std::string api = "https://aviationweather.gov/api/data/";

TEST(WebDataCache, ProductsAndTheirLifetimes) {
    struct Case { std::string address; const char* product; std::int64_t seconds; };
    // The product is the segment after the prefix up to any query, kept in its letter case, while
    // the lifetime ignores case, so "Metar" still gets 60. Lifetimes are 60 s for observations and
    // pilot reports, 120 s for forecasts and advisories, 300 s for discussions, 600 s for winds
    // and 3600 s for reference data. An unknown product, or any address outside the prefix, gets
    // 0.
    const Case cases[] = {
        {api + "metar?ids=KTRI", "metar", 60},
        {api + "pirep?id=KTRI&distance=50", "pirep", 60},
        {api + "taf?ids=KTRI&format=xml", "taf", 120},
        {api + "airsigmet?format=raw", "airsigmet", 120},
        {api + "isigmet?format=raw", "isigmet", 120},
        {api + "gairmet?format=json", "gairmet", 120},
        {api + "cwa?format=raw", "cwa", 120},
        {api + "mis?format=raw", "mis", 120},
        {api + "areafcst?format=raw&region=ak", "areafcst", 120},
        {api + "sigmet", "sigmet", 120},
        {api + "airmet?x=1", "airmet", 120},
        {api + "fcstdisc?cwa=KMRX", "fcstdisc", 300},
        {api + "windtemp?region=all", "windtemp", 600},
        {api + "airport?ids=KTRI", "airport", 3600},
        {api + "navaid?ids=TRI", "navaid", 3600},
        {api + "fix?ids=BOSOX", "fix", 3600},
        {api + "stationinfo?ids=KTRI", "stationinfo", 3600},
        {api + "feature?bbox=1,2,3,4", "feature", 3600},
        {api + "obstacle?bbox=1,2,3,4", "obstacle", 3600},
        {api + "Metar?ids=KTRI", "Metar", 60},
        {api + "foo?a=1&b=2", "foo", 0},
        {api + "metar", "metar", 60},
        {"https://aviationweather.gov/data/cache/stations.cache.xml", "", 0},
        {"https://timeapi.io/api/TimeZone/coordinate?latitude=1&longitude=2", "", 0},
        {"https://example.test/api/data/metar?ids=KTRI", "", 0},
        {"https://quillwing.example/version.json", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebData::ProductOf(c.address), c.product) << c.address;
        EXPECT_EQ(WebData::CacheSeconds(c.address), c.seconds) << c.address;
    }
}

TEST(WebDataCache, AlternateAddressReversesTheParameters) {
    struct Case { std::string address; std::string alternate; };
    // The query's parameters are written back in reverse order, empty ones included, so applying
    // it twice restores the address. One parameter, an empty query, no query, or another host
    // gives an empty string. Another path on the weather host, with an escaped value, still
    // reverses.
    const Case cases[] = {
        {api + "airport?format=json&ids=KTRI", api + "airport?ids=KTRI&format=json"},
        {api + "metar?ids=KTRI&format=xml&taf=true&hours=0", api + "metar?hours=0&taf=true&format=xml&ids=KTRI"},
        {api + "gairmet?format=json", ""},
        {api + "foo?a=1&&b=2", api + "foo?b=2&&a=1"},
        {api + "metar?", ""},
        {api + "metar", ""},
        {"https://aviationweather.gov/data/cache/stations.cache.xml", ""},
        {"https://aviationweather.gov/other?x=%20&y=2", "https://aviationweather.gov/other?y=2&x=%20"},
        {"https://timeapi.io/api/TimeZone/coordinate?latitude=1&longitude=2", ""},
        {"https://quillwing.example/version.json?a=1&b=2", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebData::AlternateURL(c.address), c.alternate) << c.address;
        if (!c.alternate.empty()) {
            EXPECT_EQ(WebData::AlternateURL(c.alternate), c.address) << "twice gives back";
        }
    }
}

TEST(WebDataCache, NewestReportTimeOfEachProduct) {
    // The third time is incomplete; the expected newest is still 13:53, the latest complete one.
    const std::string metars =
        "<METAR><observation_time>2025-11-09T12:53:00Z</observation_time></METAR>"
        "<METAR><observation_time>2025-11-09T13:53:00Z</observation_time></METAR>"
        "<METAR><observation_time>2025-11-09T13:2</observation_time></METAR>";
    const std::string tafs =
        "<TAF><issue_time>2025-11-09T11:20:00Z</issue_time></TAF><TAF><issue_time>2025-11-09T05:40:00Z</issue_time></TAF>";
    // JSON issue times are Unix seconds, and the larger one, listed first, is expected as the
    // newest.
    const std::string gairmets = "[{\"issueTime\": 1762700400}, {\"issueTime\":1762690000}]";
    struct Case { std::string address; std::string body; double newest; double maximumAge; };
    // The maximum age is 5400 s for METARs and 25200 s for TAFs and G-AIRMETs, with the TAF
    // product also matched in capitals. A body without report times gives 0 as newest. Another
    // product or host gives 0 for both.
    const Case cases[] = {
        {api + "metar?ids=KTRI&format=xml", metars, TimeTools::CivilToUnix(2025, 11, 9, 13, 53, 0), 5400},
        {api + "metar?ids=KTRI&format=xml", "<response/>", 0, 5400},
        {api + "TAF?ids=KTRI&format=xml", tafs, TimeTools::CivilToUnix(2025, 11, 9, 11, 20, 0), 25200},
        {api + "gairmet?format=json&x=1", gairmets, 1762700400, 25200},
        {api + "airport?ids=KTRI&format=xml", metars, 0, 0},
        {"https://timeapi.io/api?x=1", metars, 0, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so the check proves the call writes the age even when it returns 0.
        double maximumAge = -1;
        EXPECT_DOUBLE_EQ(WebData::NewestReportTime(c.address, c.body, maximumAge), c.newest) << c.address;
        EXPECT_DOUBLE_EQ(maximumAge, c.maximumAge) << c.address;
    }
}

TEST(WebDataCache, WindsAloftTimeResolvesToTheNearestMonth) {
    std::int64_t year, month, day, hour, minute, second;
    double now = TimeTools::NowUnix();
    TimeTools::UnixToCivil(now, year, month, day, hour, minute, second);
    // Six digits plus the terminating NUL: day, hour and minute.
    char group[7];
    // Using today's day of month makes the current month the nearest one, so the expected time is
    // today at 12:00.
    std::snprintf(group, sizeof group, "%02d%02d%02d", static_cast<int>(day), 12, 0);
    double maximumAge = 0;
    double newest = WebData::NewestReportTime(api + "windtemp?region=all&level=low",
                                              std::string("DATA BASED ON ") + group + "Z\nVALID ...", maximumAge);
    EXPECT_DOUBLE_EQ(newest, TimeTools::CivilToUnix(year, month, day, 12, 0, 0)) << group;
    EXPECT_DOUBLE_EQ(maximumAge, 32400);
    // Reuses maximumAge as the out parameter. The result is only required within 5 seconds of now,
    // because the clock moves between the two reads.
    double never = WebData::NewestReportTime(api + "windtemp?region=all&level=low", "DATA BASED ON 321200Z", maximumAge);
    EXPECT_NEAR(never, TimeTools::NowUnix(), 5) << "a day no month has counts as now";
}

}  // namespace
