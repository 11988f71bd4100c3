/*
 * Tests for the station cache and for finding states and forecast airports under an outline.
 * AreaDatabase supplies a database that Station fills with rows, and LoadStations reads that table
 * into StationCache.all. Add puts stations into a cache directly, without the database.
 * ScanStations appends the states, airport ids and airport longitudes it finds under an area or
 * near a line, and AreaLines turns those lists into the Area lines of an entry.
 */
#include <gtest/gtest.h>

#include "advisories/gairmetCommandParts.h"
#include "common/AppDatabase.h"
#include "console/ConsoleOut.h"
#include "geo/AreaTestSupport.h"
#include "advisories/GairmetStationCache.h"

namespace {

using namespace gairmetCommand;

using GairmetStationCache::Add;

TEST(GairmetStations, CacheLoadsNorthAmericanStations) {
    AreaDatabase db;
    StationCache stations;
    // With the table still empty, the result is None rather than Failed.
    EXPECT_EQ(LoadStations(stations), AreaFilter::StationsRead::None) << "an empty table";
    db.Station("KTRI", 36.48, -82.41, "TN", "US", "1", "1");
    db.Station("CYUL", 45.47, -73.74, "QC", "CA", "1", "1");
    db.Station("CYYZ", 43.68, -79.63, "", "CA", "1", "0");
    db.Station("KXYZ", 40.0, -100.0, "", "us", "1", "1");
    db.Station("EDDF", 50.03, 8.57, "", "DE", "1", "1");
    db.Station("SOUTH", 4.99, -80.0, "", "CO", "1", "0");
    db.Station("NORTH", 85.0, -40.0, "", "GL", "1", "0");
    db.Station("WEST", 60.0, -180.0, "AK", "US", "1", "0");
    // EDDF (8.57E) and SOUTH (4.99N) are left out, while NORTH at 85N and WEST at 180W are kept.
    // The lowercase "us" still marks a US station. The last flag passed to Station becomes hasTAF.
    // A non-US station with no state takes its country code (CYYZ gives "CA"), while a US station
    // keeps its empty state.
    ASSERT_EQ(LoadStations(stations), AreaFilter::StationsRead::Some);
    struct Expected { const char* id; const char* state; bool us, taf; };
    const Expected expected[] = {{"KTRI", "TN", true, true},   {"CYUL", "QC", false, true},
                                 {"CYYZ", "CA", false, false}, {"KXYZ", "", true, true},
                                 {"NORTH", "GL", false, false}, {"WEST", "AK", true, false}};
    // Kept stations stay in the order they were inserted.
    ASSERT_EQ(stations.all.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const CachedStation& station = stations.all[i];
        EXPECT_EQ(station.id, expected[i].id);
        EXPECT_EQ(station.state, expected[i].state) << station.id;
        EXPECT_EQ(station.isUS, expected[i].us) << station.id;
        EXPECT_EQ(station.hasTAF, expected[i].taf) << station.id;
    }
    EXPECT_EQ(stations.all[0].lat, 36.48);
    EXPECT_EQ(stations.all[0].lon, -82.41);
}

TEST(GairmetStations, AnUnreadableTableLeavesTheCacheEmptyAndSaysSo) {
    AreaDatabase db;
    db.Station("KTRI", 36.48, -82.41, "TN", "US", "1", "1");
    // With the table renamed, the read fails with "no such table: Stations".
    AppDatabase::Connection().Exec("ALTER TABLE Stations RENAME TO OldStations");
    AppDatabase::BeginLine();
    StationCache stations;
    // A station already in the cache is cleared by the failed load, not kept.
    Add(stations, "KOLD", 36.0, -82.0, "TN");
    EXPECT_EQ(LoadStations(stations), AreaFilter::StationsRead::Failed);
    EXPECT_TRUE(stations.all.empty());
    const std::string printed = db.PrintedFlat();
    EXPECT_TRUE(printed.starts_with("Could not read the stations: the database '")) << printed;
    EXPECT_TRUE(printed.ends_with("could not be used (no such table: Stations).")) << printed;
}

// The closed square runs from 40N to 41N and from 100W to 99W. States are returned sorted,
// skipping the empty one, and CXXX contributes its "CA". Only US stations with forecasts count as
// airports, listed in cache order, with idLons parallel to ids. KOUT at 42N lies outside the
// square.
TEST(GairmetStations, ScanOfAreasAndLines) {
    StationCache stations;
    Add(stations, "KBBB", 40.5, -99.2, "NE", true, true);
    Add(stations, "KAAA", 40.5, -99.8, "KS", true, true);
    Add(stations, "KNOS", 40.2, -99.5, "", true, true);     // a US station without a state
    Add(stations, "CXXX", 40.8, -99.5, "CA", false, true);  // a Canadian station without a province
    Add(stations, "KOUT", 42.0, -99.5, "SD", true, true);
    Add(stations, "KNEAR", 41.4, -95.0, "IA", true, false);   // 24 NM north of the line
    Add(stations, "KFAR", 41.43, -95.0, "MN", true, false);   // 25.8 NM north of the line
    Add(stations, "CLINE", 40.6, -94.0, "ON", false, false);  // beside the line, but not in the US
    const std::vector<double> lats{40, 40, 41, 41, 40}, lons{-100, -99, -99, -100, -100};
    std::vector<std::string> states, ids;
    std::vector<double> idLons;
    ScanStations(stations, false, lats, lons, states, ids, idLons);
    EXPECT_EQ(states, (std::vector<std::string>{"CA", "KS", "NE"}));
    EXPECT_EQ(ids, (std::vector<std::string>{"KBBB", "KAAA", "KNOS"})) << "US forecast airports in cache order";
    EXPECT_EQ(idLons, (std::vector<double>{-99.2, -99.8, -99.5}));
    states.clear();
    ids.clear();
    idLons.clear();
    // Lines only collect US states near them. KNEAR at 24 NM counts, and KFAR at 25.8 NM does not.
    // The second call appends to the same lists, and IA is not added again.
    ScanStations(stations, true, {41.0, 40.0}, {-96.0, -94.0}, states, ids, idLons);
    ScanStations(stations, true, {41.0, 41.0}, {-96.0, -94.0}, states, ids, idLons);
    EXPECT_EQ(states, (std::vector<std::string>{"IA"})) << "a line collects US states only, each once";
    EXPECT_TRUE(ids.empty()) << "a line has no airports";
}

// Longitudes 170 to -170 are taken the short way across 180. PADK and PASY lie inside, PACD lies
// east of 170W, and KTRI would only be inside if the area ran the long way round.
TEST(GairmetStations, ScanOfAnAreaAcrossTheAntimeridian) {
    StationCache stations;
    Add(stations, "PADK", 51.878, -176.646, "AK");
    Add(stations, "PASY", 52.72, 174.12, "AK");
    Add(stations, "PACD", 55.206, -162.726, "AK");  // east of the area
    Add(stations, "KTRI", 36.48, -82.41, "TN");     // under the area drawn the long way round
    Add(stations, "EXXX", 52.0, 10.0, "XX");
    std::vector<std::string> states, ids;
    std::vector<double> idLons;
    ScanStations(stations, false, {50, 50, 54, 54}, {170, -170, -170, 170}, states, ids, idLons);
    EXPECT_EQ(states, (std::vector<std::string>{"AK"}));
    EXPECT_EQ(ids, (std::vector<std::string>{"PADK", "PASY"}));
    ASSERT_EQ(idLons.size(), 2u);
    // Adak's longitude, -176.646, is given on the same side as the area, above Shemya's 174.12.
    EXPECT_GT(idLons[0], idLons[1]) << "Adak lies east of Shemya";
    // AreaLines prints the states with the bounds, then the airports sorted west to east with
    // their count.
    EXPECT_EQ(AreaLines(false, {50, 50, 54, 54}, {170, -170, -170, 170}, states, ids, idLons, false),
              "      Area: AK (50.0N-54.0N, 170.0E-170.0W)" + std::string(ConsoleOut::LineEnd) +
                  "      Airports with forecasts inside (2, west to east): PASY PADK");
    states.clear();
    ids.clear();
    idLons.clear();
    // This line runs from 178E to 176W, crossing 180 the short way.
    ScanStations(stations, true, {51.6, 51.6}, {178, -176}, states, ids, idLons);
    EXPECT_EQ(states, (std::vector<std::string>{"AK"})) << "Adak lies 17 NM from a line across the meridian";
}

}  // namespace
