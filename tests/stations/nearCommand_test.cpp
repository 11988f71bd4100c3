/*
 * Checks nearCommand's distance-and-direction text and its three nearest lines (airport, navaid,
 * fix) around a position. Airports come from the cached station list that SetUp saves into the
 * database, while navaids and fixes come from fake weather-service answers that answer() routes to
 * the exact addresses requestOf builds. Each test routes its answers before calling NearestLines,
 * since every call fetches both products. The tests tell a failed, unreadable or empty answer
 * apart, and an emptied, closed or missing station table.
 */
#include "stations/nearCommand.h"

#include <gtest/gtest.h>

#include "fakes/FakeServices.h"
#include "geo/GeoTools.h"
#include "net/WebData.h"
#include "stations/StationTestSupport.h"
#include "stations/airportdataCommandParts.h"

using FakeServices::Reply;
using Lines = std::vector<std::string>;

namespace {

// The station records that every fixture test searches for the nearest airport, read once before
// any test runs.
const std::string stationList =
    ProgramRun::ReadFile(FakeServices::TestFixtures() + "/aviationweather.gov/data/cache/stations.cache.xml");

// The described position of the facility reports' example: the airport record of KTRI.
constexpr double reportLat = 36.4752, reportLon = -82.4074;

// Must equal the program's request exactly or the fake services give no answer for it; the 30 is
// the same reach the "none within 30 NM" lines name.
std::string requestOf(const std::string& product, double lat, double lon) {
    return "https://aviationweather.gov/api/data/" + product +
           "?format=json&bbox=" + GeoTools::BoundingBox(lat, lon, 30);
}

// HMV lies nearer the report position than SPA, and its underscored name shows the line printing
// underscores as blanks.
const std::string navaids =
    R"([{"id":"SPA","type":"VORTAC","name":"Spartanburg","lat":35.0336,"lon":-81.9272,"freq":115.7},)"
    R"( {"id":"HMV","type":"VORTAC","name":"Holston_Mountain","lat":36.4373,"lon":-82.1297,"freq":114.6}])";
// The null entry and NOPOS, which has no position, must be skipped; GEGEC and TWINS share a
// position and the expected lines show GEGEC, the earlier one, winning the tie; ktri sits exactly
// at the report position.
const std::string fixes =
    R"([null, {"id":"ktri","type":"A","lat":36.4752,"lon":-82.4074}, {"id":"NOPOS","type":"I"},)"
    R"( {"id":"GEGEC","type":"I","lat":36.508,"lon":-82.366}, {"id":"TWINS","type":"I","lat":36.508,"lon":-82.366}])";

class NearestLines : public StationTest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        home.WriteList(stationList);
        // Loads the written station list into the database that NearestLines searches for
        // airports.
        ShellTest::Printed([] { airportdataCommand::ParseAndSave(""); });
    }

    // Routes one successful answer per product; lat and lon must equal those later passed to
    // NearestLines, or the addresses differ and nothing answers.
    void answer(const std::string& navaidBody, const std::string& fixBody, double lat = reportLat,
                double lon = reportLon) {
        services.Route(requestOf("navaid", lat, lon), {Reply(200, navaidBody)});
        services.Route(requestOf("fix", lat, lon), {Reply(200, fixBody)});
    }
};

}  // namespace

TEST(NearFromText, GivesDistanceAndDirectionWithOneDecimal) {
    struct Case { double lat1, lon1, lat2, lon2; const char* text; };
    // Equal points give 0.0 nm and the direction N; one degree of latitude south of the origin
    // gives 60.0 nm S, and 20 degrees along the equator gives 1200.8 nm E, a little over 20 times
    // 60.
    const Case cases[] = {
        {36.48, -82.399, 36.48, -82.399, "0.0 nm N"},
        {36.4752, -82.4074, 36.371, -82.177, "12.8 nm ESE"},
        {36.4752, -82.4074, 36.4373, -82.1297, "13.6 nm E"},
        {36.4752, -82.4074, 36.508, -82.366, "2.8 nm NE"},
        {36.48, -82.399, 36.457, -82.885, "23.5 nm W"},
        {0, 0, 0, 20, "1200.8 nm E"},
        {0, 0, -1, 0, "60.0 nm S"},
        {10, 10, 10.5, 9.5, "42.1 nm NW"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearCommand::FromText(c.lat1, c.lon1, c.lat2, c.lon2), c.text)
            << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
}

TEST_F(NearestLines, GiveTheNearestAirportNavaidAndFix) {
    answer(navaids, fixes);
    Lines expected = {
        "Nearest airport: K0A9  Elizabethton Muni  12.8 nm ESE",
        "Nearest navaid:  HMV  Holston Mountain (VORTAC 114.6)  13.6 nm E",
        "Nearest fix:     GEGEC  (I)  2.8 nm NE",
    };
    // The identifier is matched without its blanks and regardless of case, so " ktri " keeps both
    // the airport KTRI and the fix ktri out of the lines.
    EXPECT_EQ(nearCommand::NearestLines(reportLat, reportLon, " ktri "), expected);
    // Each product is requested exactly once per call.
    EXPECT_EQ(services.CountOf(requestOf("navaid", reportLat, reportLon)), 1);
    EXPECT_EQ(services.CountOf(requestOf("fix", reportLat, reportLon)), 1);
}

TEST_F(NearestLines, TheDescribedFacilityIsNeverItsOwnNearest) {
    // Without an identifier, KTRI itself (half a mile away) is the nearest airport
    // and the fix at the very position is the nearest fix.
    answer(navaids, fixes);
    Lines lines = nearCommand::NearestLines(reportLat, reportLon, "");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Nearest airport: KTRI  Bristol/Tri-Cities Arpt  0.5 nm NE");
    // A fix at zero distance prints as 0.0 nm N, as in FromText's first case.
    EXPECT_EQ(lines[2], "Nearest fix:     ktri  (A)  0.0 nm N");

    // At K0A9 itself: a station with only an FAA identifier is an airport, but never its own nearest.
    answer("[]", "", 36.371, -82.177);
    lines = nearCommand::NearestLines(36.371, -82.177, "K0A9");
    EXPECT_EQ(lines, (Lines{"Nearest airport: KTRI  Bristol/Tri-Cities Arpt  12.6 nm WNW",
                            "Nearest navaid:  none within 30 NM", "Nearest fix:     none within 30 NM"}));
}

TEST_F(NearestLines, StationsWithoutAirportIdentifiersAreNotAirports) {
    // TNGRE lies at the position but has neither an FAA nor an IATA identifier.
    answer("[]", "[]", 36.3, -82.9);
    Lines lines = nearCommand::NearestLines(36.3, -82.9, "");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Nearest airport: KRVN  Rogersville/Hawkins Cnty  9.5 nm N");
}

TEST_F(NearestLines, AFailedOrUnreadableAnswerIsNeverNothingFound) {
    const std::string unreadable = "The weather service sent an answer that could not be read.";
    const std::string signIn = "<!DOCTYPE html><html><head><title>Guest Wi-Fi - Sign in</title></head></html>";
    struct Case { FakeServices::Answer navaid, fix; Lines expected; };
    const Case cases[] = {
        {Reply(500, "broken"), Reply(200, fixes),
         {"Nearest navaid:  not known", "Nearest fix:     GEGEC  (I)  2.8 nm NE",
          "The weather service returned an error (HTTP 500): broken."}},
        {Reply(200, signIn), Reply(200, "   "),
         {"Nearest navaid:  not known", "Nearest fix:     none within 30 NM", unreadable}},
        {Reply(200, "not json"), Reply(200, R"({"id":"GEGEC","type":"I","lat":36.508,"lon":-82.366})"),
         {"Nearest navaid:  not known", "Nearest fix:     not known", unreadable}},
        {Reply(200, "[]"), Reply(200, ""), {"Nearest navaid:  none within 30 NM", "Nearest fix:     none within 30 NM"}},
        // A list that holds values but no record is garbled, not empty.
        {Reply(200, "[null]"), Reply(200, R"([1, "GEGEC"])"),
         {"Nearest navaid:  not known", "Nearest fix:     not known", unreadable}},
    };
    for (const Case& c : cases) {
        // Clears the WebData cache so each case's answers are fetched for that case rather than
        // reused from the case before.
        WebData::ClearCache();
        services.Route(requestOf("navaid", reportLat, reportLon), {c.navaid});
        services.Route(requestOf("fix", reportLat, reportLon), {c.fix});
        // The airport line is not compared; after the navaid and fix lines comes at most one
        // message, even when both answers are unreadable, as in the third case.
        Lines lines = nearCommand::NearestLines(reportLat, reportLon, "KTRI");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), c.expected) << c.navaid.Body << " / " << c.fix.Body;
    }
}

TEST_F(NearestLines, NoStationListMeansNoAirport) {
    // Both an emptied table and a closed connection give the same none-found line rather than an
    // error.
    AppDatabase::Connection().Exec("DELETE FROM Stations");
    answer("[]", "[]");
    EXPECT_EQ(nearCommand::NearestLines(reportLat, reportLon, "KTRI")[0],
              "Nearest airport: none within 30 NM (or the station list is not loaded)");
    AppDatabase::Connection().Close();
    EXPECT_EQ(nearCommand::NearestLines(reportLat, reportLon, "KTRI")[0],
              "Nearest airport: none within 30 NM (or the station list is not loaded)");
}

TEST_F(NearestLines, AStationListThatCannotBeReadLeavesTheNearestAirportNotKnown) {
    AppDatabase::Connection().Exec("DROP TABLE Stations");
    answer("[]", "[]");
    // BeginLine starts a new line of input, so the database error is told once and a second call
    // within that line leaves it out.
    AppDatabase::BeginLine();
    const Lines lines = nearCommand::NearestLines(reportLat, reportLon, "KTRI");
    // Four lines: the three nearest lines and, last, the database error.
    ASSERT_EQ(lines.size(), 4u) << Strings::Join(lines, "\n");
    EXPECT_EQ(lines[0], "Nearest airport: not known");
    EXPECT_EQ(lines[1], "Nearest navaid:  none within 30 NM");
    EXPECT_TRUE(lines[3].starts_with("Could not read the stations: the database '")) << lines[3];
    // Said once a line: a second place of the line says only that it is not known.
    EXPECT_EQ(nearCommand::NearestLines(reportLat, reportLon, "KTRI"),
              (Lines{"Nearest airport: not known", "Nearest navaid:  none within 30 NM",
                     "Nearest fix:     none within 30 NM"}));
}
