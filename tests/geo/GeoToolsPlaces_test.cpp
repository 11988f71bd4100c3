/*
 * Tests of how GeoTools turns typed text into places: latitude,longitude pairs, rows of a Stations
 * table and answers of the aviationweather data service, asked in a fixed order through NetTest's
 * fake services. The fixture closes the application database before each test, so only the tests
 * that open one (UseStations or their own Open) have a station list or saved routes. Resolve wraps
 * GeoTools::ResolvePoint and catches its console text, so each case checks the position, the
 * label, what was printed and, through Targets, which requests were made. The last tests cover
 * ExpandPoints, ResolveNames and RoutePoints.
 */
#include <gtest/gtest.h>

#include <memory>

#include "console/StationTable.h"
#include "common/AppDatabase.h"
#include "common/RunState.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "geo/GeoTools.h"
#include "geo/RouteStore.h"
#include "net/NetTest.h"

namespace {

using FakeServices::Reply;

// Base of the routed service URLs. Targets holds the requests without the scheme, as the expected
// lists in UnknownPlacesAskTheServicesInOrder show.
const std::string data = "https://aviationweather.gov/api/data/";

// Wraps members into a one-object JSON list, so row("\"lat\":1") gives [{"lat":1}].
std::string row(const std::string& members) { return "[{" + members + "}]"; }

class GeoToolsPlaces : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // Run after NetTest::SetUp so that every test starts with no open database unless it opens
        // one itself.
        AppDatabase::Connection().Close();
    }
    void TearDown() override {
        AppDatabase::Connection().Close();
        NetTest::TearDown();
    }

    // A station list in memory with the rows given as SQL values.
    void UseStations(const std::vector<std::string>& rows) {
        // Each call opens a new in-memory database, and NoNavaidLookUpForUsOrExactStations calls
        // it twice and expects only the second list to count. Rows are spliced into the SQL as
        // given, so strings need their own quotes and NULL is written as such.
        std::string error;
        ASSERT_TRUE(AppDatabase::Connection().Open(":memory:", error)) << error;
        AppDatabase::Connection().Exec(StationTable::StationsTable);
        for (const std::string& values : rows)
            AppDatabase::Connection().Exec("INSERT INTO Stations(station_id, iata_id, faa_id, latitude, longitude, country) VALUES (" +
                           values + ")");
    }

    std::vector<std::string> Targets() {
        std::vector<std::string> targets;
        // Kept in the order the requests were made, which UnknownPlacesAskTheServicesInOrder
        // compares exactly.
        for (const auto& request : services.Requests()) targets.push_back(request.Target);
        return targets;
    }

    struct Resolved {
        bool found;
        double lat, lon;
        std::string label;
        std::string printed;
    };
    Resolved Resolve(const std::string& text) {
        // Seeded with -1 and "untouched" so a test can see which outputs ResolvePoint left alone
        // on failure.
        Resolved resolved{false, -1, -1, "untouched", ""};
        resolved.printed =
            Printed([&] { resolved.found = GeoTools::ResolvePoint(text, resolved.lat, resolved.lon, resolved.label); });
        return resolved;
    }
};

TEST_F(GeoToolsPlaces, CoordinatePairsNeedNoLookUp) {
    struct Case { const char* text; bool found; double lat, lon; const char* label; };
    const Case cases[] = {
        {"36.5,-82.4", true, 36.5, -82.4, "36.5,-82.4"},
        {"  36.5 , -82.4  ", true, 36.5, -82.4, "36.5 , -82.4"},
        {"90,180", true, 90, 180, "90,180"},
        {"-90,-180", true, -90, -180, "-90,-180"},
        {"90.0001,0", false, 90.0001, 0, "90.0001,0"},
        {"95,200", false, 95, 200, "95,200"},
    };
    // A pair outside -90..90 or -180..180 is refused, yet the numbers are still written to lat and
    // lon, as the 90.0001 and 95,200 cases expect. The label is trimmed at both ends but keeps
    // inner blanks.
    for (const auto& c : cases) {
        Resolved resolved = Resolve(c.text);
        EXPECT_EQ(resolved.found, c.found) << c.text;
        EXPECT_EQ(resolved.lat, c.lat) << c.text;
        EXPECT_EQ(resolved.lon, c.lon) << c.text;
        if (c.found) {
            EXPECT_EQ(resolved.label, c.label) << c.text;
        }
    }
    EXPECT_TRUE(Targets().empty());
}

TEST_F(GeoToolsPlaces, AnEmptyTextIsNoPlace) {
    // Empty or blank text writes nothing and asks no service.
    for (const char* text : {"", "   "}) {
        Resolved resolved = Resolve(text);
        EXPECT_FALSE(resolved.found);
        EXPECT_EQ(resolved.lat, -1);
        EXPECT_EQ(resolved.label, "untouched");
    }
    EXPECT_TRUE(Targets().empty());
}

TEST_F(GeoToolsPlaces, UnknownPlacesAskTheServicesInOrder) {
    struct Case { const char* text; std::vector<std::string> asked; };
    const Case cases[] = {
        {"abc",
         {"aviationweather.gov/api/data/airport?format=json&ids=ABC",
          "aviationweather.gov/api/data/airport?format=json&ids=KABC",
          "aviationweather.gov/api/data/stationinfo?format=json&ids=ABC",
          "aviationweather.gov/api/data/navaid?format=json&ids=ABC"}},
        {"WXYZ",
         {"aviationweather.gov/api/data/airport?format=json&ids=WXYZ",
          "aviationweather.gov/api/data/stationinfo?format=json&ids=WXYZ"}},
        {"vxyzq",
         {"aviationweather.gov/api/data/airport?format=json&ids=VXYZQ",
          "aviationweather.gov/api/data/stationinfo?format=json&ids=VXYZQ",
          "aviationweather.gov/api/data/fix?format=json&ids=VXYZQ"}},
        {"KTRI,KATL",
         {"aviationweather.gov/api/data/airport?format=json&ids=KTRI%2CKATL",
          "aviationweather.gov/api/data/stationinfo?format=json&ids=KTRI%2CKATL"}},
    };
    // The service's answer for an identifier it does not know.
    services.Otherwise(Reply(200, "[]"));
    // The order traced from these cases: the airport service first, then for three letters the
    // same with a K in front, then stationinfo, then navaid for three characters and fix for five;
    // four characters stop after stationinfo. A comma list is sent whole with the comma encoded as
    // %2C, not split. Empty answers print nothing.
    for (const auto& c : cases) {
        services.ClearRequests();
        Resolved resolved = Resolve(c.text);
        EXPECT_FALSE(resolved.found) << c.text;
        EXPECT_EQ(resolved.label, "untouched") << c.text;
        EXPECT_EQ(resolved.printed, "") << c.text;
        EXPECT_EQ(Targets(), c.asked) << c.text;
    }
}

TEST_F(GeoToolsPlaces, EachLookUpGivesItsLabel) {
    struct Case { const char* text; const char* route; const char* body; double lat, lon; const char* label; };
    const Case cases[] = {
        {"tri", "airport?format=json&ids=KTRI", R"([{"icaoId":"KTRI","lat":36.4752,"lon":-82.4074}])", 36.4752,
         -82.4074, "KTRI"},
        {"KMCI", "airport?format=json&ids=KMCI", nullptr, 39.2976, -94.7139, "KMCI"},
        {"UT56", "airport?format=json&ids=UT56", R"([{"icaoId":null,"lat":40.1,"lon":-111.2}])", 40.1, -111.2, "UT56"},
        {"45005", "stationinfo?format=json&ids=45005", R"([{"icaoId":"45005","lat":41.677,"lon":-82.398}])", 41.677,
         -82.398, "45005"},
        {"HMV", "navaid?format=json&ids=HMV", R"([{"id":"HMV","lat":36.4368,"lon":-82.1298}])", 36.4368, -82.1298,
         "HMV"},
        {"BOBBE", "fix?format=json&ids=BOBBE", R"([{"id":"BOBBE","lat":"35.5","lon":"-83.25"}])", 35.5, -83.25, "BOBBE"},
    };
    // Routes pile up over the cases because services is never cleared here. The label is the
    // upper-cased text or the K-prefixed form that answered ("tri" gives KTRI), even when icaoId
    // is null as for UT56, and the fix answer gives its position as strings.
    for (const auto& c : cases) {
        if (c.body != nullptr) services.Route(data + c.route, {Reply(200, c.body)});
        Resolved resolved = Resolve(c.text);
        EXPECT_TRUE(resolved.found) << c.text;
        EXPECT_EQ(resolved.lat, c.lat) << c.text;
        EXPECT_EQ(resolved.lon, c.lon) << c.text;
        EXPECT_EQ(resolved.label, c.label) << c.text;
    }
}

TEST_F(GeoToolsPlaces, APlaceIsLookedUpOncePerRun) {
    services.Route(data + "airport?format=json&ids=KTRI", {Reply(200, row(R"("icaoId":"KTRI","lat":36.4752,"lon":-82.4074)"))});
    EXPECT_EQ(Resolve("tri").label, "KTRI");
    std::size_t asked = Targets().size();
    // Two requests: the airport service for TRI, which has no route, then for KTRI.
    EXPECT_EQ(asked, 2u);
    // With the web cache cleared, the three later look-ups still make no request, so the place is
    // remembered by its trimmed, upper-cased text.
    WebData::ClearCache();
    for (const char* again : {"TRI", " tri ", "tri"}) {
        Resolved resolved = Resolve(again);
        EXPECT_TRUE(resolved.found);
        EXPECT_EQ(resolved.label, "KTRI");
        EXPECT_EQ(resolved.lat, 36.4752);
        EXPECT_EQ(resolved.lon, -82.4074);
    }
    EXPECT_EQ(Targets().size(), asked);
}

TEST_F(GeoToolsPlaces, AnAnswerWithoutAPositionIsNotAnAnswer) {
    services.Route(data + "airport?format=json&ids=KXYZ", {Reply(200, row(R"("icaoId":"KXYZ","lat":null,"lon":-80)"))});
    services.Route(data + "stationinfo?format=json&ids=KXYZ", {Reply(200, row(R"("icaoId":"KXYZ","name":"Nowhere")"))});
    Resolved resolved = Resolve("KXYZ");
    EXPECT_FALSE(resolved.found);
    EXPECT_EQ(Targets().size(), 2u);
    // Records without a place are an answer nobody could read, said as such, never a place not known.
    EXPECT_EQ(resolved.printed, WebData::UnreadableText +
                                    "\nNo information was obtained, so this says nothing about actual conditions.\n");
    // A later answer with a position decides.
    services.Route(data + "stationinfo?format=json&ids=KQQQ", {Reply(200, row(R"("lat":12.5,"lon":-70)"))});
    // The airport answer holds no object, so the stationinfo answer is the one that places KQQQ.
    services.Route(data + "airport?format=json&ids=KQQQ", {Reply(200, R"(["not an object"])")});
    resolved = Resolve("KQQQ");
    EXPECT_TRUE(resolved.found);
    EXPECT_EQ(resolved.lat, 12.5);
    EXPECT_EQ(resolved.label, "KQQQ");
}

TEST_F(GeoToolsPlaces, FailedAnswersFallThroughAreSaidAndAreNotRemembered) {
    const std::string nothingLearnt = "No information was obtained, so this says nothing about actual conditions.\n";
    const std::string unreadable = WebData::UnreadableText + "\n" + nothingLearnt;
    struct Case { const char* answer; FakeServices::Answer airport; std::string printed; };
    const Case cases[] = {
        {"500", Reply(500, "oops"), "The weather service returned an error (HTTP 500): oops.\n" + nothingLearnt},
        {"blank", Reply(200, "  "), ""},
        {"not JSON", Reply(200, "not json"), unreadable},
        {"an object", Reply(200, R"({"error":"bad ids"})"), unreadable},
        {"a list of numbers", Reply(200, "[1, 2]"), unreadable},
        {"an empty list", Reply(200, "[]"), ""},
    };
    // The station service knows nothing of it here, so only the airport answer can place it.
    services.Route(data + "stationinfo?format=json&ids=KTRI", {Reply(200, "[]")});
    // Connection state and cache are reset for each case so that each failure is reported afresh
    // (see AFailureIsSaidOnceALine). A blank body and an empty list print nothing; the others
    // print the error or the unreadable text and the note that nothing was learnt.
    for (const Case& c : cases) {
        WebData::ResetConnectionState();
        WebData::ClearCache();
        services.Route(data + "airport?format=json&ids=KTRI", {c.airport});
        const Resolved resolved = Resolve("KTRI");
        EXPECT_FALSE(resolved.found) << c.answer;
        EXPECT_EQ(resolved.printed, c.printed) << c.answer;
    }
    WebData::ClearCache();
    // A good answer after the failures is found, so none of the failures was kept as the place's
    // result.
    services.Route(data + "airport?format=json&ids=KTRI", {Reply(200, row(R"("lat":36.4752,"lon":-82.4074)"))});
    EXPECT_TRUE(Resolve("KTRI").found);
}

TEST_F(GeoToolsPlaces, AFailedLookUpIsNotSaidWhenALaterOneFindsThePlace) {
    services.Route(data + "airport?format=json&ids=KTRI", {Reply(200, "<html><body>Sign in</body></html>")});
    services.Route(data + "stationinfo?format=json&ids=KTRI", {Reply(200, row(R"("lat":36.4797,"lon":-82.3989)"))});
    const Resolved resolved = Resolve("KTRI");
    EXPECT_TRUE(resolved.found);
    EXPECT_EQ(resolved.lat, 36.4797);
    // The unreadable airport answer goes unsaid because stationinfo found the place.
    EXPECT_EQ(resolved.printed, "");
}

TEST_F(GeoToolsPlaces, AFailureIsSaidOnceALine) {
    services.Otherwise(Reply(200, "<html><body>Sign in</body></html>"));
    EXPECT_EQ(Resolve("KWWW").printed, WebData::UnreadableText +
                                           "\nNo information was obtained, so this says nothing about actual conditions.\n");
    // The second failure on the same line prints nothing; only after ResetConnectionState is a
    // failure said again.
    EXPECT_EQ(Resolve("KVVV").printed, "");
    WebData::ResetConnectionState();
    EXPECT_NE(Resolve("KVVV").printed, "");
}

TEST_F(GeoToolsPlaces, TheStationListComesFirst) {
    UseStations({"'KTRI', 'TRI', 'TRI', 36.4752, -82.4074, 'US'"});
    // The station list is searched with the trimmed, upper-cased text and answers without any
    // request.
    Resolved resolved = Resolve(" ktri ");
    EXPECT_TRUE(resolved.found);
    EXPECT_EQ(resolved.lat, 36.4752);
    EXPECT_EQ(resolved.lon, -82.4074);
    EXPECT_EQ(resolved.label, "KTRI");
    EXPECT_EQ(resolved.printed, "");
    resolved = Resolve("tri");
    EXPECT_TRUE(resolved.found);
    // "tri" matches the row's IATA or FAA column, and the label stays the typed identifier TRI,
    // not the station_id.
    EXPECT_EQ(resolved.label, "TRI");
    EXPECT_TRUE(Targets().empty());
}

TEST_F(GeoToolsPlaces, SeveralStationsAreRankedAndNamed) {
    UseStations({"'EGLL', 'XYZ', 'ABC', 51.47, -0.45, 'GB'", "'KXYZ', 'ABC', 'XYZ', 40, -80, 'US'",
                 "'CXYZ', 'XYZ', NULL, 50, -100, 'CA'", "'XYZ', NULL, NULL, 10, 10, 'FR'"});
    services.Route(data + "navaid?format=json&ids=XYZ", {Reply(200, "[]")});
    // XYZ matches one row by station_id, KXYZ by FAA code, and EGLL and CXYZ by IATA code. The
    // exact station_id wins, so its position 10 is used, no navaid request is made although one is
    // routed, and the four are named in the order XYZ, KXYZ, EGLL, CXYZ.
    Resolved resolved = Resolve("XYZ");
    EXPECT_TRUE(resolved.found);
    EXPECT_EQ(resolved.lat, 10);
    EXPECT_EQ(resolved.label, "XYZ");
    // The message is wrapped on the console; replacing each line break and its two-blank indent
    // joins it back into one line.
    EXPECT_EQ(Strings::ReplaceAll(resolved.printed, "\n  ", " "),
              "'XYZ' matches 4 stations (XYZ, KXYZ, EGLL, CXYZ); using XYZ. Use the full identifier to choose "
              "another.\n");
    EXPECT_TRUE(Targets().empty());
    // Silent the second time.
    EXPECT_EQ(Resolve("xyz").printed, "");
}

TEST_F(GeoToolsPlaces, ANavaidWinsOverANonUsAirportsIataCode) {
    UseStations({"'LFPG', 'CDG', NULL, 49.01, 2.55, 'FR'"});
    services.Route(data + "navaid?format=json&ids=CDG", {Reply(200, row(R"("id":"CDG","lat":49.0,"lon":2.6)"))});
    // A non-US station matched only by its IATA code makes the navaid service be asked, and a
    // navaid with a position takes precedence over the airport.
    Resolved resolved = Resolve("cdg");
    EXPECT_TRUE(resolved.found);
    EXPECT_EQ(resolved.lat, 49.0);
    EXPECT_EQ(resolved.lon, 2.6);
    EXPECT_EQ(resolved.label, "CDG");
    EXPECT_EQ(Strings::ReplaceAll(resolved.printed, "\n  ", " "),
              "'CDG' is both a navaid and the IATA code of airport LFPG; using the navaid. Use LFPG for the "
              "airport.\n");
    resolved = Resolve("CDG");
    EXPECT_EQ(resolved.printed, "");
    EXPECT_EQ(resolved.lat, 49.0);
    // One request in all: the second look-up reuses the first result and says nothing.
    EXPECT_EQ(Targets().size(), 1u);
}

TEST_F(GeoToolsPlaces, NoNavaidLookUpForUsOrExactStations) {
    UseStations({"'KTYS', 'TYS', 'TYS', 35.81, -83.99, 'US'", "'ABC', NULL, NULL, 45, 5, 'FR'"});
    EXPECT_EQ(Resolve("TYS").lat, 35.81);
    EXPECT_EQ(Resolve("ABC").lat, 45);
    // A US station found by its IATA or FAA code, and an exact station_id even outside the US,
    // make no navaid request.
    EXPECT_TRUE(Targets().empty());
    // With no navaid of that name the airport stands.
    UseStations({"'LFPG', 'CDG', NULL, 49.01, 2.55, 'FR'"});
    RunState::ResetRunState();
    services.Route(data + "navaid?format=json&ids=CDG", {Reply(200, "[]")});
    Resolved resolved = Resolve("CDG");
    // An empty navaid answer leaves the station's own position 49.01, with nothing printed.
    EXPECT_EQ(resolved.lat, 49.01);
    EXPECT_EQ(resolved.printed, "");
}

TEST_F(GeoToolsPlaces, AnUnusableFirstRowLeavesItToTheDataService) {
    UseStations({"'KZZZ', NULL, NULL, 0, 0, 'US'", "'KZZZ', NULL, 'ZZZ', 35, -80, 'US'"});
    services.Route(data + "airport?format=json&ids=KZZZ", {Reply(200, row(R"("icaoId":"KZZZ","lat":1.5,"lon":2.5)"))});
    // The first KZZZ row at 0,0 is not used, and neither is the valid second row; the data
    // service's 1.5 is taken.
    Resolved resolved = Resolve("KZZZ");
    EXPECT_TRUE(resolved.found);
    EXPECT_EQ(resolved.lat, 1.5);
    EXPECT_EQ(resolved.printed, "");
    UseStations({"'KQQQ', NULL, NULL, 95, 10, 'US'"});
    services.Route(data + "airport?format=json&ids=KQQQ", {Reply(200, row(R"("icaoId":"KQQQ","lat":3.5,"lon":4.5)"))});
    // A row with latitude 95 is also left to the service.
    EXPECT_EQ(Resolve("KQQQ").lat, 3.5);
}

TEST_F(GeoToolsPlaces, ABrokenStationListIsPassedOver) {
    std::string error;
    // An in-memory database without a Stations table: reading the list fails.
    ASSERT_TRUE(AppDatabase::Connection().Open(":memory:", error));
    services.Route(data + "airport?format=json&ids=KTRI", {Reply(200, row(R"("icaoId":"KTRI","lat":36.4752,"lon":-82.4074)"))});
    Resolved resolved = Resolve("KTRI");
    EXPECT_TRUE(resolved.found);
    // When the service finds the place, the failed read is not reported.
    EXPECT_EQ(resolved.printed, "");
    // A place neither finds is not said unknown: the list could not be read.
    services.Route(data + "airport?format=json&ids=KZZZ", {Reply(200, "[]")});
    services.Route(data + "stationinfo?format=json&ids=KZZZ", {Reply(200, "[]")});
    // BeginLine is called before this look-up, whose output is then expected to hold the database
    // error.
    AppDatabase::BeginLine();
    resolved = Resolve("KZZZ");
    EXPECT_FALSE(resolved.found);
    // With the list unreadable, the output reports the read error instead of calling the place
    // unknown.
    EXPECT_TRUE(resolved.printed.starts_with("Could not read the stations: the database ")) << resolved.printed;
    EXPECT_TRUE(resolved.printed.ends_with("(no such table: Stations).\n")) << resolved.printed;
}

TEST(GeoToolsPlaceLists, ExpandPoints) {
    struct Case { std::vector<std::string> arguments; std::vector<std::string> places; };
    const Case cases[] = {
        {{}, {}},
        {{"KTRI", "katl"}, {"KTRI", "KATL"}},
        {{"ktri,katl"}, {"KTRI", "KATL"}},
        {{"36.5,-82.4"}, {"36.5,-82.4"}},
        {{"36.5 , -82.4"}, {"36.5 , -82.4"}},
        {{"36.5,-82.4,KTRI"}, {"36.5", "-82.4", "KTRI"}},
        {{"KTRI,,KATL,"}, {"KTRI", "KATL"}},
        {{" ktri , ", "KTRI"}, {"KTRI", "KTRI"}},
        {{",", ""}, {}},
    };
    // Commas split places except when the whole argument is one coordinate pair; three comma parts
    // are split into three. Parts are trimmed and upper-cased, and empty ones are dropped, so ","
    // and "" give nothing.
    for (const auto& c : cases) EXPECT_EQ(GeoTools::ExpandPoints(c.arguments), c.places) << Strings::Join(c.arguments, " ");
}

TEST_F(GeoToolsPlaces, ResolveNamesStopsAtTheFirstUnknownPlace) {
    UseStations({"'KTRI', NULL, NULL, 36.4752, -82.4074, 'US'", "'KATL', NULL, NULL, 33.6367, -84.4281, 'US'"});
    services.Otherwise(Reply(200, "[]"));
    std::vector<double> lats{1}, lons{2};
    std::vector<std::string> labels{"before"};
    bool all = true;
    // The vectors are appended to, not replaced, and the first unknown place ends the call with a
    // message.
    std::string printed = Printed([&] { all = GeoTools::ResolveNames({"KTRI", "XXXX", "KATL"}, lats, lons, labels); });
    EXPECT_FALSE(all);
    EXPECT_EQ(printed, "Could not locate 'XXXX'.\n");
    EXPECT_EQ(labels, (std::vector<std::string>{"before", "KTRI"}));
    EXPECT_EQ(lats, (std::vector<double>{1, 36.4752}));
    // No request names KATL, so nothing after XXXX was looked up.
    for (const auto& target : Targets()) EXPECT_EQ(target.find("KATL"), std::string::npos) << target;

    lats.clear();
    lons.clear();
    labels.clear();
    EXPECT_TRUE(GeoTools::ResolveNames({"KATL", "36.5,-82.4"}, lats, lons, labels));
    EXPECT_EQ(labels, (std::vector<std::string>{"KATL", "36.5,-82.4"}));
    // An empty list succeeds and leaves the vectors as they were.
    EXPECT_TRUE(GeoTools::ResolveNames({}, lats, lons, labels));
    EXPECT_EQ(labels.size(), 2u);
}

TEST_F(GeoToolsPlaces, ARouteThatIsNotSavedIsSaid) {
    std::string error;
    ASSERT_TRUE(AppDatabase::Connection().Open(":memory:", error)) << error;
    std::vector<double> lats{1}, lons{2};
    std::vector<std::string> labels{"before"};
    bool found = true;
    // This database has no Routes table, yet the answer is the plain not-found message and the
    // vectors keep their single entry.
    std::string printed = Printed([&] { found = GeoTools::RoutePoints("Home Run", lats, lons, labels); });
    AppDatabase::Connection().Close();
    EXPECT_FALSE(found);
    EXPECT_EQ(printed, "Route 'Home Run' not found. Use 'route list' to see saved routes.\n");
    EXPECT_EQ(labels.size(), 1u);
}

TEST_F(GeoToolsPlaces, ASavedRouteGivesItsWaypoints) {
    std::string error;
    ASSERT_TRUE(AppDatabase::Connection().Open(":memory:", error)) << error;
    ASSERT_TRUE(RouteStore::EnsureTable());
    AppDatabase::Connection().Exec("INSERT INTO Routes(name, waypoints, created) VALUES ('home', '36.5,-82.4 35,-81', '')");
    std::vector<double> lats, lons;
    std::vector<std::string> labels;
    bool found = false;
    // The route is stored as 'home' and asked for as "HOME", so the name is matched without regard
    // to case. The waypoints are split at blanks and each is resolved as a coordinate pair whose
    // text is its label.
    std::string printed = Printed([&] { found = GeoTools::RoutePoints("HOME", lats, lons, labels); });
    AppDatabase::Connection().Close();
    EXPECT_TRUE(found);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(lats, (std::vector<double>{36.5, 35}));
    EXPECT_EQ(lons, (std::vector<double>{-82.4, -81}));
    EXPECT_EQ(labels, (std::vector<std::string>{"36.5,-82.4", "35,-81"}));
}

}  // namespace
