/*
 * Tests the GFS wind fetch against a faked forecast service. Positions are packed into requests of
 * at most a hundred places each. Each answer item is parsed into a column of hours by levels and
 * stored in GFSWinds::cachedPoints under a key made from the position. Any failure prints a single
 * message, returns false and stores no place from any part. Further tests cover the conversion of
 * the service's values: direction and speed become east/north components, metres become feet, and
 * values the air cannot have are marked unusable. Ctrl-C typed on a pseudo terminal during a
 * transfer cancels the fetch quietly.
 */
#include "winds/GFSWinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "support/GfsAnswers.h"
#include "support/ProgramRun.h"
#include "support/PseudoTerminal.h"
#include "winds/WindsTest.h"

namespace {

using GfsAnswers::Item;
using GfsAnswers::StandardLevels;

// Each test starts from the WindsTest state, with an empty cache. Loops that fetch more than once
// either clear cachedPoints themselves or depend on failures leaving it empty.
class GFSWindsFetch : public WindsTest {};

// The two places used by the failure cases, so every bad body is asked for as a two-item answer.
const std::vector<std::pair<double, double>> twoPlaces = {{36.478, -82.396}, {33.635, -84.454}};

// FetchPoints takes latitudes and longitudes as parallel vectors, so index i of both must be the
// same place; the pairs are split in order.
bool fetch(const std::vector<std::pair<double, double>>& positions) {
    std::vector<double> latitudes, longitudes;
    for (const auto& [lat, lon] : positions) {
        latitudes.push_back(lat);
        longitudes.push_back(lon);
    }
    return GFSWinds::FetchPoints(latitudes, longitudes);
}

// Reads a recorded answer of the service from the test fixtures, so error texts are checked
// against the service's real wording.
std::string realAnswer(const std::string& name) {
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/gfs/" + name);
}

// Dumps the items as one JSON array; item i answers place i of the request.
std::string arrayOf(const std::vector<nlohmann::json>& items) { return nlohmann::json(items).dump(); }

// The expected hourly list runs level by level, outer loop, with the four quantities inside each
// level: 14 levels times 4 gives 56 series.
TEST_F(GFSWindsFetch, OneRequestCarriesEveryPositionToTheThousandth) {
    std::string series;
    for (const char* level : {"1000", "950", "900", "850", "800", "700", "600", "500", "400", "300", "250", "200",
                              "150", "100"})
        for (const char* quantity : {"temperature", "wind_speed", "wind_direction", "geopotential_height"})
            series += std::string(series.empty() ? "" : ",") + quantity + "_" + level + "hPa";
    // Positions are rounded to thousandths in the URL: -122.3321 is sent as -122.332, and 40.0 as
    // 40.
    const std::string target = "api.open-meteo.com/v1/gfs?latitude=47.6,40&longitude=-122.332,-105&hourly=" + series +
                               "&wind_speed_unit=kn&timezone=GMT&past_hours=1&forecast_hours=72&models=gfs_global";
    // Guards the order of the series built above, so a mistake in the expectation shows here and
    // not as a confusing URL mismatch.
    ASSERT_EQ(series.substr(0, 40), "temperature_1000hPa,wind_speed_1000hPa,w");
    services.Route("https://" + target, {FakeServices::Reply(200, arrayOf({Item("2026-11-09T14:00", 3, StandardLevels()),
                                                                            Item("2026-11-09T14:00", 3, StandardLevels())}))});

    // A successful fetch prints nothing.
    std::string printed = Printed([] { EXPECT_TRUE(fetch({{47.6, -122.3321}, {40.0, -105.0}})); });

    EXPECT_EQ(printed, "");
    ASSERT_EQ(services.Requests().size(), 1u);
    EXPECT_EQ(services.Requests()[0].Target, target);
    EXPECT_EQ(services.Requests()[0].UserAgent, "Quillwing/1.0");
    EXPECT_EQ(GFSWinds::cachedPoints.size(), 2u);
    // The key is each coordinate times 1000 joined by '|'. For example, 47.6 gives 47600 and
    // -122.3321 gives -122332.
    ASSERT_TRUE(GFSWinds::cachedPoints.contains("47600|-122332"));
    EXPECT_EQ(GFSWinds::cachedPoints["47600|-122332"]->Lon, -122.3321) << "the position as asked, not as answered";
    EXPECT_TRUE(GFSWinds::cachedPoints.contains("40000|-105000"));
}

// An empty list counts as success, and no request is made at all.
TEST_F(GFSWindsFetch, NoPositionsSendNoRequest) {
    EXPECT_EQ(Printed([] { EXPECT_TRUE(fetch({})); }), "");
    EXPECT_TRUE(services.Requests().empty());
}

TEST_F(GFSWindsFetch, EachFailureHasItsOwnMessageAndStoresNothing) {
    const std::string item = Item("2026-11-09T14:00", 3, StandardLevels()).dump();
    // Two leading spaces, 300 letters and a newline. The message shows the body trimmed and cut to
    // 160 characters: 150 'a' and 10 'b'.
    const std::string longBody = "  " + std::string(150, 'a') + std::string(150, 'b') + "\n";
    nlohmann::json badHourly = Item("2026-11-09T14:00", 3, StandardLevels());
    // hourly becomes an array instead of an object.
    badHourly["hourly"] = nlohmann::json::array({1, 2});
    nlohmann::json badTime = Item("2026-11-09T14:00", 3, StandardLevels());
    // The second hour no longer parses as a time.
    badTime["hourly"]["time"][1] = "2026-11-09T1x:00";
    nlohmann::json timeText = Item("2026-11-09T14:00", 3, StandardLevels());
    // time becomes a single string instead of a list.
    timeText["hourly"]["time"] = "2026-11-09T14:00";
    nlohmann::json backwards = Item("2026-11-09T14:00", 3, StandardLevels());
    // The third hour repeats the first, so the hours do not increase.
    backwards["hourly"]["time"][2] = "2026-11-09T14:00";
    // Only failures of the transfer or its status carry this prefix. Answers that arrive but
    // cannot be used are reported without it, as the cases show.
    const std::string prefix = "Could not get the GFS forecast: ";
    struct Case { const char* name; int status; std::string body; std::string message; };
    // Each case gives a status, a body and the exact line the fetch must print. The 429 case has
    // its own wording, other statuses quote the trimmed body, and a 200 answer fails by what is
    // wrong with its content.
    const Case cases[] = {
        {"too many requests", 429, "{\"reason\":\"Too many concurrent requests\"}",
         prefix + "The forecast service has had too many requests; try again in a little while."},
        {"404 with a long body", 404, longBody,
         prefix + "The forecast service answered with status 404: " + std::string(150, 'a') + std::string(10, 'b') +
             "."},
        {"500 without a body", 500, "", prefix + "The forecast service answered with status 500."},
        {"503 with control characters", 503, "\x07" "Bus\x0e" "y\x0f\x08\x7f \x1b[2J",
         prefix + "The forecast service answered with status 503: Busy \xEF\xBF\xBD[2J."},
        {"400 with the service's reason", 400, realAnswer("v1_forecast_error_temperature_unit_2023-10-25.json"),
         prefix + "The forecast service answered with status 400: {\"error\":true,\"reason\":\"Cannot initialize "
                  "TemperatureUnit from invalid String value asdfsfd for key temperature_unit\"}."},
        {"empty 200", 200, "", "The forecast service sent no data."},
        {"blank 200", 200, " \r\n\t", "The forecast service sent no data."},
        {"not JSON", 200, "<html><body>Service Unavailable</body></html>",
         "The forecast service sent an answer that could not be read."},
        {"JSON cut short", 200, "[" + item, "The forecast service sent an answer that could not be read."},
        {"nested past all reason", 200, std::string(100000, '[') + std::string(100000, ']'),
         "The forecast service sent an answer that could not be read."},
        {"one item for two places", 200, "[" + item + "]",
         "The forecast service did not give a forecast for every place."},
        {"an object for two places", 200, item, "The forecast service did not give a forecast for every place."},
        {"error first", 200, realAnswer("v1_forecast_error_hourly_variable_2023-10-25.json"),
         "The forecast service said: Cannot initialize SurfaceAndPressureVariable<ForecastSurfaceVariable, "
         "ForecastPressureVariable> from invalid String value lksdfj for key"},  // the line's end blank is not shown
        {"reason first", 200, realAnswer("v1_forecast_error_reason_first_2026-09_elided_transcribed.json"),
         "The forecast service said: Invalid value: Cannot initialize SurfacePressureAndHeightVariable<\u2026> from "
         "invalid String value wind_u_500hPa"},
        {"hourly that is no object", 200, arrayOf({Item("2026-11-09T14:00", 3, StandardLevels()), badHourly}),
         "The forecast service sent an answer that could not be read."},
        {"a time that is no time", 200, arrayOf({Item("2026-11-09T14:00", 3, StandardLevels()), badTime}),
         "The forecast service sent an answer that could not be read."},
        {"times that are no list", 200, arrayOf({Item("2026-11-09T14:00", 3, StandardLevels()), timeText}),
         "The forecast service sent an answer that could not be read."},
        {"hours that go back", 200, arrayOf({backwards, Item("2026-11-09T14:00", 3, StandardLevels())}),
         "The forecast service sent an answer that could not be read."},
        // JSON of another kind, with an item for each place but no forecast in any.
        {"nulls", 200, "[null,null]", "The forecast service sent an answer that could not be read."},
        {"empty objects", 200, "[{},{}]", "The forecast service sent an answer that could not be read."},
        {"texts", 200, R"(["error","error"])", "The forecast service sent an answer that could not be read."},
        {"places without hours", 200, R"([{"latitude":36.5,"longitude":-82.375},{"latitude":33.625,"longitude":-84.5}])",
         "The forecast service sent an answer that could not be read."},
    };
    // Each case routes its own body and status for the two places before fetching.
    for (const auto& c : cases) {
        Answer(twoPlaces, c.body, c.status);
        bool fetched = true;
        std::string printed = Printed([&] { fetched = fetch(twoPlaces); });
        EXPECT_FALSE(fetched) << c.name;
        EXPECT_EQ(Unwrapped(printed), c.message + "\n") << c.name;
        // Nothing is stored after any failure, which also leaves the next case starting from an
        // empty cache.
        EXPECT_TRUE(GFSWinds::cachedPoints.empty()) << c.name;
    }
}

// A single place and two places are asked for in turn. The service's reason must reach the user
// word for word, whichever recorded error answer comes back.
TEST_F(GFSWindsFetch, TheServicesReasonIsSaidForOnePlaceAsForTwo) {
    const std::vector<std::pair<double, double>> onePlace = {twoPlaces.front()};
    struct Case { const char* file; std::string reason; };
    const Case cases[] = {
        {"v1_forecast_error_reason_first_2026-09_elided_transcribed.json",
         "Invalid value: Cannot initialize SurfacePressureAndHeightVariable<\u2026> from invalid String value "
         "wind_u_500hPa"},
        {"v1_forecast_error_temperature_unit_2023-10-25.json",
         "Cannot initialize TemperatureUnit from invalid String value asdfsfd for key temperature_unit"},
    };
    for (const auto& c : cases)
        for (const auto& places : {onePlace, twoPlaces}) {
            Answer(places, realAnswer(c.file));
            bool fetched = true;
            const std::string printed = Printed([&] { fetched = fetch(places); });
            EXPECT_FALSE(fetched) << c.file << ", " << places.size() << " places";
            EXPECT_EQ(Unwrapped(printed), "The forecast service said: " + c.reason + "\n")
                << c.file << ", " << places.size() << " places";
            EXPECT_TRUE(GFSWinds::cachedPoints.empty());
        }
}

// The connection is dropped. libcurl's own text sits between the fixed start and end, and its
// wording is not pinned, so only the frame is checked.
TEST_F(GFSWindsFetch, UnreachableServiceNamesLibcurlsReason) {
    services.Route(GfsAnswers::RequestURL(twoPlaces), {FakeServices::Dropped()});
    bool fetched = true;
    std::string printed = Unwrapped(Printed([&] { fetched = fetch(twoPlaces); }));
    EXPECT_FALSE(fetched);
    const std::string start = "Could not get the GFS forecast: The forecast service could not be reached (";
    const std::string end = "). Check your connection and try again.\n";
    EXPECT_EQ(printed.substr(0, start.size()), start) << printed;
    // Requires some text between the two parts, so an empty libcurl reason would fail here.
    ASSERT_GT(printed.size(), start.size() + end.size()) << "libcurl's text stands inside: " << printed;
    EXPECT_EQ(printed.substr(printed.size() - end.size()), end) << printed;
}

TEST_F(GFSWindsFetch, AnAnswerCutShortSaysSoAndNotThatTheServiceIsUnreachable) {
    // Part of a body is sent while 431 more bytes are promised. The expected message quotes
    // libcurl's reason inside a cut-short wording, not the unreachable one.
    services.Route(GfsAnswers::RequestURL(twoPlaces), {FakeServices::CutShort("[{\"hourly\":", 431)});
    bool fetched = true;
    const std::string printed = Unwrapped(Printed([&] { fetched = fetch(twoPlaces); }));
    EXPECT_FALSE(fetched);
    EXPECT_EQ(printed, "Could not get the GFS forecast: The forecast service's answer was not read: the answer was "
                       "cut short (transfer closed with 431 bytes remaining to read).\n");
    EXPECT_TRUE(GFSWinds::cachedPoints.empty());
}

// Places of the many-place tests, each its own cache key.
std::vector<std::pair<double, double>> manyPlaces(std::size_t count) {
    // Latitude steps by 0.5 through 20 values and longitude by 0.5 every 20 places. For example, i
    // = 21 gives (30.5, -99.5), so every place up to 400 has its own key.
    std::vector<std::pair<double, double>> places;
    for (std::size_t i = 0; i < count; ++i)
        places.emplace_back(30 + static_cast<double>(i % 20) * 0.5, -100 + static_cast<double>(i / 20) * 0.5);
    return places;
}

// Answers the places a hundred to a request, as the service would, with full 73-hour columns.
void answerInHundreds(FakeServices::Server& services, const std::vector<std::pair<double, double>>& places) {
    // 73 hours, one past hour plus the 72 forecast hours the request asks for.
    const std::string item = Item("2026-11-09T14:00", 73, StandardLevels()).dump();
    // Parts are [0,100), [100,200) and so on. For 150 places the second part holds 50.
    for (std::size_t first = 0; first < places.size(); first += 100) {
        const std::vector<std::pair<double, double>> part(
            places.begin() + static_cast<std::ptrdiff_t>(first),
            places.begin() + static_cast<std::ptrdiff_t>(std::min(places.size(), first + 100)));
        std::string body = "[";
        for (std::size_t i = 0; i < part.size(); ++i) body += (i == 0 ? "" : ",") + item;
        // Each part gets a route only at the URL built for exactly those places, so a fetch that
        // split the places any other way would find no answer.
        services.Route(GfsAnswers::RequestURL(part), {FakeServices::Reply(200, body + "]")});
    }
}

TEST_F(GFSWindsFetch, TwoHundredPlacesAreAskedForAHundredAtATimeAndAllRead) {
    const auto places = manyPlaces(200);
    answerInHundreds(services, places);
    // The same forecast as one answer of 200 items: over 5 MB, and more values
    // than any one answer may hold.
    const std::string item = Item("2026-11-09T14:00", 73, StandardLevels()).dump();
    // 5 << 20 is 5 MiB. This confirms that one answer for all 200 places would be too large, so
    // the pass below depends on the split.
    ASSERT_GT(200 * item.size(), std::size_t{5} << 20);

    EXPECT_EQ(Printed([&] { EXPECT_TRUE(fetch(places)); }), "");
    EXPECT_EQ(GFSWinds::cachedPoints.size(), 200u);
    // The last place is in the second hundred; it has all 73 hours, so the second answer was read
    // in full.
    EXPECT_EQ(GFSWinds::cachedPoints[GFSWinds::KeyFor(places[199].first, places[199].second)]->Times.size(), 73u);
}

TEST_F(GFSWindsFetch, APartThatFailsStoresNoPlaceOfAnyPart) {
    const auto places = manyPlaces(150);
    answerInHundreds(services, places);
    const std::vector<std::pair<double, double>> second(places.begin() + 100, places.end());
    // Overrides the second part's route so that this part alone fails with 500 and an empty body.
    services.Route(GfsAnswers::RequestURL(second), {FakeServices::Reply(500, "")});
    bool fetched = true;
    const std::string printed = Printed([&] { fetched = fetch(places); });
    EXPECT_FALSE(fetched);
    EXPECT_EQ(printed, "Could not get the GFS forecast: The forecast service answered with status 500.\n");
    EXPECT_TRUE(GFSWinds::cachedPoints.empty());
    // Both parts were asked for, so the first hundred were read successfully and still not stored.
    EXPECT_EQ(services.Requests().size(), 2u);
}

TEST_F(GFSWindsFetch, CtrlCWhileManyPlacesAreReadStoresNothing) {
    const auto places = manyPlaces(200);
    answerInHundreds(services, places);
    PseudoTerminal::Console console(24, 80, false);
    // The key is pressed as the second hundred is asked for, after the first was read.
    // It is typed without waiting to see it pending: the fetch may read it and
    // end the test, console and all, while the server's thread still waits.
    std::atomic<int> requests = 0;
    // The server's thread calls this hook, hence the atomic counter.
    services.OnRequest([&](const std::string&) {
        if (++requests == 2) console.Type("\x03", false);
    });
    // Cancellation is armed before the fetch, so Ctrl-C surfaces as CancelledException. The catch
    // inside Printed keeps the throw from skipping Finish and Acknowledge below.
    Cancel::Begin();
    bool cancelled = false;
    const std::string printed = Printed([&] {
        try {
            fetch(places);
        } catch (const CancelledException&) {
            cancelled = true;
        }
    });
    Cancel::Finish();
    Cancel::Acknowledge();
    // Removes the hook, which captures console and requests by reference, before they go out of
    // scope.
    services.OnRequest({});
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(GFSWinds::cachedPoints.empty());
}

TEST_F(GFSWindsFetch, HttpGetLeavesTheErrorAndPrintsNothing) {
    const std::string address = "https://api.open-meteo.com/v1/gfs?latitude=1&longitude=2";
    // Two replies for the same address, given in order: first a 200 with "{}", then a 503.
    services.Route(address, {FakeServices::Reply(200, "{}"), FakeServices::Reply(503, " Busy \n")});
    // A leftover text shows whether HttpGet clears the error on success.
    std::string error = "left over";
    std::string body;
    EXPECT_EQ(Printed([&] { body = GFSWinds::HttpGet(address, error); }), "");
    EXPECT_EQ(body, "{}");
    EXPECT_EQ(error, "");
    EXPECT_EQ(GFSWinds::HttpGet(address, error), "");
    // The status text is trimmed and has no "Could not get" prefix; HttpGet leaves that wording
    // and the printing to its caller.
    EXPECT_EQ(error, "The forecast service answered with status 503: Busy.");
}

TEST_F(GFSWindsFetch, ObjectAndArrayOfOneAreReadAlike) {
    // The item has 4 hours and an elevation of 120 m. 120 × 3.28084 gives the 393.7008 ft checked
    // below.
    const nlohmann::json item = Item("2026-11-09T14:00", 4, StandardLevels(), 120);
    for (const std::string& body : {item.dump(), arrayOf({item})}) {
        // Cleared each pass, so at() finds the column from this body.
        GFSWinds::cachedPoints.clear();
        Answer({{36.4, -82.4}}, body);
        ASSERT_TRUE(fetch({{36.4, -82.4}})) << body.substr(0, 1);
        const auto& column = GFSWinds::cachedPoints.at("36400|-82400");
        EXPECT_EQ(column->Lat, 36.4);
        EXPECT_EQ(column->LevelCount, 14);
        EXPECT_NEAR(column->ElevationFeet, 393.7008, 1e-9);
        EXPECT_EQ(column->FetchedAt, Now);
        ASSERT_EQ(column->Times.size(), 4u);
        EXPECT_EQ(column->Times[0], 1794232800) << "2026-11-09T14:00 as UTC";
        EXPECT_EQ(column->Times[3], 1794232800 + 3 * 3600);
        // Cells are laid out as hour × 14 + level: 4 hours × 14 levels gives 56.
        EXPECT_EQ(column->East.size(), 56u);
        EXPECT_EQ(std::count(column->WindUsable.begin(), column->WindUsable.end(), true), 56);
        EXPECT_EQ(std::count(column->TempUsable.begin(), column->TempUsable.end(), true), 56);
        // Level 13, the top one at 100 hPa, has a height of 16180 m converted to feet.
        EXPECT_NEAR(column->HeightFeet[13], 16180 * 3.28084, 1e-9);
        EXPECT_NEAR(column->East[13], 75, 1e-9) << "a wind from 270 degrees moves the air east";
        EXPECT_NEAR(column->North[13], 0, 1e-9);
        // Temperatures in StandardLevels fall by 6 per level from 15, so level 13 holds 15 - 78 =
        // -63.
        EXPECT_EQ(column->TempC[13], 15 - 6.0 * 13);
    }
}

TEST_F(GFSWindsFetch, MissingValuesMakeOnlyTheirPartOfACellUnusable) {
    nlohmann::json item = Item("2026-11-09T14:00", 6, StandardLevels(), -1);
    // 500 hPa is level 7, so only the wind of hour 3, level 7 is lost.
    item["hourly"]["wind_direction_500hPa"][3] = nullptr;
    // 100 hPa is level 13. With two values, hours 2 and later have no temperature there.
    item["hourly"]["temperature_100hPa"] = {-60.5, -61};
    // 150 hPa is level 12. Without its height the whole level is unusable at every hour.
    item["hourly"].erase("geopotential_height_150hPa");
    // Text at 1000 hPa, level 0, hour 4 ends that series there, so the wind of hours 4 and 5 is
    // lost.
    item["hourly"]["wind_speed_1000hPa"][4] = "fast";
    Answer({{36.4, -82.4}}, item.dump());
    ASSERT_TRUE(fetch({{36.4, -82.4}}));
    const auto& column = GFSWinds::cachedPoints.at("36400|-82400");
    EXPECT_EQ(column->ElevationFeet, 0) << "no elevation member";
    for (std::size_t cell = 0; cell < column->East.size(); ++cell) {
        // Splits a cell index back into hour and level, inverting hour × 14 + level.
        const std::size_t hour = cell / 14, level = cell % 14;
        // Without its height a level is of no use at all.
        const bool placed = level != 12;
        const bool wind = placed && !(hour == 3 && level == 7) && !(level == 0 && hour >= 4);
        const bool temperature = placed && !(level == 13 && hour >= 2);
        EXPECT_EQ(column->WindUsable[cell], wind) << "hour " << hour << ", level " << level;
        EXPECT_EQ(column->TempUsable[cell], temperature) << "hour " << hour << ", level " << level;
        // A part not in use holds zero.
        EXPECT_TRUE(wind || (column->East[cell] == 0 && column->North[cell] == 0)) << "hour " << hour << ", level " << level;
        EXPECT_TRUE(temperature || column->TempC[cell] == 0) << "hour " << hour << ", level " << level;
        EXPECT_TRUE(placed || column->HeightFeet[cell] == 0) << "hour " << hour << ", level " << level;
    }
}

TEST_F(GFSWindsFetch, ValuesNoAirCanHaveCountAsMissing) {
    // One value of level 6 at hour 1 replaced; its part of the cell is usable
    // only when the value is one the air can have, and a height no air has
    // takes the whole level.
    struct Case { const char* series; double value; bool windUsable, temperatureUsable; };
    // The cases bracket the limits: -120 °C and 600 kn are rejected while 250 kn and 360 degrees
    // are accepted, any negative speed fails, and a bad height takes both parts.
    const Case cases[] = {
        {"temperature", 1e300, true, false},    {"temperature", -1e300, true, false},
        {"temperature", 3e15, true, false},     {"temperature", -120, true, false},
        {"temperature", 1e-300, true, true},    {"temperature", -0.0, true, true},
        {"wind_speed", 1e20, false, true},      {"wind_speed", 600, false, true},
        {"wind_speed", -1e-300, false, true},   {"wind_speed", -1, false, true},
        {"wind_speed", 0, true, true},          {"wind_speed", 250, true, true},
        {"wind_direction", 1e300, false, true}, {"wind_direction", -90, false, true},
        {"wind_direction", 360, true, true},    {"geopotential_height", 1e300, false, false},
        {"geopotential_height", -1e300, false, false}, {"geopotential_height", 3e15, false, false},
        {"geopotential_height", 4200, true, true},
    };
    for (const auto& c : cases) {
        nlohmann::json item = Item("2026-11-09T14:00", 3, StandardLevels());
        item["hourly"][std::string(c.series) + "_600hPa"][1] = c.value;
        GFSWinds::cachedPoints.clear();
        Answer({{36.4, -82.4}}, item.dump());
        ASSERT_TRUE(fetch({{36.4, -82.4}})) << c.series << " " << c.value;
        const auto& column = GFSWinds::cachedPoints.at("36400|-82400");
        // Cell 14 + 6 is hour 1, level 6 (600 hPa), the value replaced above.
        EXPECT_EQ(column->WindUsable[14 + 6], c.windUsable) << c.series << " " << c.value;
        EXPECT_EQ(column->TempUsable[14 + 6], c.temperatureUsable) << c.series << " " << c.value;
        EXPECT_TRUE(column->WindUsable[6] && column->TempUsable[6]) << "the other hours keep the level";
    }
}

TEST_F(GFSWindsFetch, AnElevationNoGroundHasCountsAsMissing) {
    struct Case { double metres, feet; };
    // Impossible elevations, including -5000 m, are stored as 0 feet. 463 m becomes 463 × 3.28084
    // ft.
    const Case cases[] = {{1e300, 0}, {-1e300, 0}, {3e15, 0}, {-5000, 0}, {1e-300, 0}, {463, 463 * 3.28084}};
    for (const auto& c : cases) {
        GFSWinds::cachedPoints.clear();
        Answer({{36.4, -82.4}}, Item("2026-11-09T14:00", 2, StandardLevels(), c.metres).dump());
        ASSERT_TRUE(fetch({{36.4, -82.4}})) << c.metres;
        EXPECT_DOUBLE_EQ(GFSWinds::cachedPoints.at("36400|-82400")->ElevationFeet, c.feet) << c.metres;
    }
}

TEST_F(GFSWindsFetch, DirectionsBecomeComponentsOfTheMovingAir) {
    struct Case { double direction, speed, east, north; };
    // Direction is where the wind comes from, and the components are where the air moves. A wind
    // from 0 degrees moves south, so north is -10. At 225 degrees, 10 × sin 45° ≈ 7.0711 goes both
    // east and north.
    const Case cases[] = {{0, 10, 0, -10}, {90, 10, -10, 0}, {180, 10, 0, 10}, {270, 20, 20, 0}, {225, 10, 7.0711, 7.0711}};
    for (const auto& c : cases) {
        std::vector<GfsAnswers::Level> levels = StandardLevels();
        // Level 5 is 700 hPa; with one hour its cell index is also 5.
        levels[5].direction = c.direction;
        levels[5].speed = c.speed;
        GFSWinds::cachedPoints.clear();
        Answer({{36.4, -82.4}}, Item("2026-11-09T14:00", 1, levels).dump());
        ASSERT_TRUE(fetch({{36.4, -82.4}}));
        const auto& column = GFSWinds::cachedPoints.at("36400|-82400");
        EXPECT_NEAR(column->East[5], c.east, 1e-4) << c.direction;
        EXPECT_NEAR(column->North[5], c.north, 1e-4) << c.direction;
    }
}

TEST_F(GFSWindsFetch, ItemsWithoutHoursAreSkippedQuietly) {
    nlohmann::json noHours = Item("2026-11-09T14:00", 2, StandardLevels());
    noHours["hourly"]["time"] = nlohmann::json::array();
    nlohmann::json noHourly = Item("2026-11-09T14:00", 2, StandardLevels());
    noHourly.erase("hourly");
    const std::vector<std::pair<double, double>> places = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    // The first three items have an empty hour list, no hourly member, or are plain text. They are
    // skipped without a message, and the fourth is still stored. Unlike the "nulls" case, where no
    // item has a forecast, one usable item is enough here.
    Answer(places, arrayOf({noHours, noHourly, "text", Item("2026-11-09T14:00", 2, StandardLevels())}));
    bool fetched = false;
    EXPECT_EQ(Printed([&] { fetched = fetch(places); }), "");
    EXPECT_TRUE(fetched);
    ASSERT_EQ(GFSWinds::cachedPoints.size(), 1u);
    // Place (4, 4) gives the key 4000|4000.
    EXPECT_TRUE(GFSWinds::cachedPoints.contains("4000|4000"));
}

TEST_F(GFSWindsFetch, NumberArrayReadsNullsAndStopsAtText) {
    const nlohmann::json object = {{"a", {1.5, nullptr, "2.5", -3}}, {"b", {4, "x", 5}}, {"c", 7}};
    struct Case { const char* name; std::vector<double> expected; };
    // In "a", null becomes -9999 and the numeric text "2.5" is read as 2.5. In "b", the text "x"
    // ends the list after 4. A non-array "c" or a missing name gives an empty list.
    const Case cases[] = {{"a", {1.5, -9999, 2.5, -3}}, {"b", {4}}, {"c", {}}, {"missing", {}}};
    for (const auto& c : cases) EXPECT_EQ(GFSWinds::NumberArray(object, c.name), c.expected) << c.name;
    EXPECT_TRUE(GFSWinds::NumberArray(nlohmann::json(), "a").empty());
}

TEST_F(GFSWindsFetch, LevelsRunFromTheGroundUp) {
    // Pressures in hPa, highest first, so index 0 is the level nearest the ground, matching the
    // level part of each cell.
    EXPECT_EQ(GFSWinds::Levels(),
              (std::vector<std::int64_t>{1000, 950, 900, 850, 800, 700, 600, 500, 400, 300, 250, 200, 150, 100}));
}

TEST_F(GFSWindsFetch, CtrlCDuringTheTransferCancelsWithoutAMessage) {
    Answer(twoPlaces, Item("2026-11-09T14:00", 2, StandardLevels()).dump(), 200);
    // Replaces the reply for this URL. Had "[]" arrived for two places, the every-place message
    // would be printed, so the empty output below also shows that the cancel came first.
    services.Route(GfsAnswers::RequestURL(twoPlaces), {FakeServices::Reply(200, "[]", 8000)});
    PseudoTerminal::Console console(24, 80, false);
    Cancel::Begin();
    // Stands in for the user, pressing Ctrl-C 1500 ms into the fetch, while the transfer is under
    // way.
    std::thread user([&console] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        console.Type("\x03");
    });
    bool cancelled = false;
    std::string printed = Printed([&] {
        try {
            fetch(twoPlaces);
        } catch (const CancelledException&) {
            cancelled = true;
        }
    });
    // Joined before Finish, so the key is typed while cancellation is still armed.
    user.join();
    Cancel::Finish();
    Cancel::Acknowledge();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(GFSWinds::cachedPoints.empty());
}

}  // namespace
