/*
 * Tests for matching G-AIRMET advisories to an altitude and to places. Rows are built as JSON
 * advisories and passed to runOver, which fills a GairmetRun and calls CollectValidTimes. The test
 * then sets a place mode and adds places with addPlace. MatchAdvisories then fills entries,
 * matchedAdvisories and the issue and expiry notes. Checks cover the altitude filter
 * (AltitudeIncluded), outline reading (ParsePolygon), and each place mode ("points", "route",
 * "near", "state"), looking at the entry text, sort key and leg set each one produces.
 */
#include <gtest/gtest.h>

#include "advisories/gairmetCommandParts.h"
#include "advisories/GairmetStationCache.h"

namespace {

using namespace gairmetCommand;
using nlohmann::json;

// A closed ring through the corners, as the service sends areas.
json ring(std::vector<std::pair<double, double>> corners) {
    // Repeating the first corner closes the ring. A later test leaves a ring open to show that its
    // closing side is still measured.
    corners.push_back(corners.front());
    json coords = json::array();
    // Each point is an object with lat and lon members, which is the form ParsePolygon reads.
    for (const auto& [lat, lon] : corners) coords.push_back({{"lat", lat}, {"lon", lon}});
    return coords;
}

// Every row gets geometryType AREA, forecast hour 0 and one shared valid time. The extra members
// are merged last, so a test can override any of these.
json advisory(const std::string& hazard, const std::string& tag, json coords, json extra = json::object()) {
    json row = {{"hazard", hazard}, {"tag", tag}, {"geometryType", "AREA"}, {"forecastHour", 0},
                {"validTime", "2025-11-09T15:00:00.000Z"}, {"coords", std::move(coords)}};
    // update replaces keys that are already present, so an extra {"geometryType", "LINE"} wins
    // over "AREA".
    row.update(extra);
    return row;
}

// The square from (lat0, lon0) to (lat0 + 1, lon0 + 1).
json square(double lat0, double lon0) {
    // For example, square(30, -100) spans 30N to 31N and 100W to 99W, and its Area line prints as
    // "30.0N-31.0N, 100.0W-99.0W".
    return ring({{lat0, lon0}, {lat0, lon0 + 1}, {lat0 + 1, lon0 + 1}, {lat0 + 1, lon0}});
}

// CollectValidTimes runs before any place fields are set. MatchAdvisories is left for each test to
// call after it has set them.
GairmetRun runOver(std::vector<json> rows) {
    GairmetRun run;
    run.advisories = std::move(rows);
    CollectValidTimes(run);
    return run;
}

// placeLats, placeLons and placeNames are parallel lists, so all three are pushed together to keep
// them the same length.
void addPlace(GairmetRun& run, double lat, double lon, const std::string& name) {
    run.placeLats.push_back(lat);
    run.placeLons.push_back(lon);
    run.placeNames.push_back(name);
}

// Base and top are hundreds of feet: "040" to "080" covers 4,000 through 8,000 ft inclusive, so
// 3,999 and 8,001 fall outside. A base of SFC, missing or empty counts as the surface. FZL takes
// fzlbase when it is present ("060" gives 6,000 ft) and the surface otherwise. A missing, null,
// unreadable or "UNK" top keeps the advisory. JSON numbers are read as well: 9,000 ft lies above a
// top of 80 and is excluded.
TEST(GairmetMatching, AltitudeFilterOnlyForLayeredHazards) {
    struct Case { json row; double feet; bool expected; };
    const Case cases[] = {
        {{{"base", "040"}, {"top", "080"}}, 4000, true},
        {{{"base", "040"}, {"top", "080"}}, 8000, true},
        {{{"base", "040"}, {"top", "080"}}, 3999, false},
        {{{"base", "040"}, {"top", "080"}}, 8001, false},
        {{{"base", "SFC"}, {"top", "080"}}, 0, true},
        {{{"top", "080"}}, 0, true},
        {{{"base", ""}, {"top", "080"}}, 0, true},
        {{{"base", "FZL"}, {"top", "120"}, {"fzlbase", "060"}}, 5999, false},
        {{{"base", "FZL"}, {"top", "120"}, {"fzlbase", "060"}}, 6000, true},
        {{{"base", "FZL"}, {"top", "120"}}, 0, true},
        {{{"base", "FZL"}, {"top", "120"}, {"fzlbase", "SFC"}}, 100, true},
        {{{"base", "040"}}, 60000, true},
        {{{"base", "040"}, {"top", nullptr}}, 0, true},
        {{{"base", "040"}, {"top", "UNK"}}, 0, true},
        {{{"base", 40}, {"top", 80}}, 9000, false},
    };
    // "turb-lo" behaves like TURB-LO, so hazard names are matched ignoring case. These four are
    // the hazards the filter applies to.
    for (const char* hazard : {"ICE", "TURB-HI", "turb-lo", "M_FZLVL"})
        for (const auto& c : cases)
            EXPECT_EQ(AltitudeIncluded(c.row, hazard, c.feet), c.expected) << hazard << " " << c.row << " " << c.feet;
    // For any other hazard, including an empty name, 20,000 ft still passes, even above a top of
    // "080".
    for (const char* hazard : {"IFR", "FZLVL", "MT_OBSC", ""})
        EXPECT_TRUE(AltitudeIncluded({{"base", "040"}, {"top", "080"}}, hazard, 20000)) << hazard;
}

// Numbers no altitude can be count as missing, in text as in numbers: a base
// as the surface, a top as unknown (so the advisory is kept).
TEST(GairmetMatching, AltitudesNoAdvisoryCanHaveCountAsMissing) {
    // "3E+15" and 3e15 both count as a surface base, so 4,000 ft is kept. "1001" is also read as
    // missing, while "1000" is still read: base and top "1000" admit exactly 100,000 ft and not
    // 99,999 ft. A negative top counts as unknown.
    struct Case { json row; double feet; bool expected; };
    const Case cases[] = {
        {{{"base", "3E+15"}, {"top", "080"}}, 4000, true},
        {{{"base", 3e15}, {"top", "080"}}, 4000, true},
        {{{"base", "1001"}, {"top", "080"}}, 4000, true},
        {{{"base", "040"}, {"top", "-10"}}, 9000, true},
        {{{"base", "FZL"}, {"top", "120"}, {"fzlbase", "1e300"}}, 100, true},
        {{{"base", "FZL"}, {"top", "120"}, {"fzlbase", "nan"}}, 100, true},
        {{{"base", "1000"}, {"top", "1000"}}, 100000, true},
        {{{"base", "1000"}, {"top", "1000"}}, 99999, false},
    };
    // Only ICE is checked here, because the previous test shows that all four layered hazards
    // follow one rule.
    for (const auto& c : cases)
        EXPECT_EQ(AltitudeIncluded(c.row, "ICE", c.feet), c.expected) << c.row << " " << c.feet;
}

// An unusable value drops its wording rather than printing a number. Icing loses its "from ... to"
// range, the fzltop sentence disappears, and the freezing level sentence is left with nothing
// after "at". Readable codes are worded: "140" as feet, "1000" and "FL200" as flight levels, and
// SFC as the surface.
TEST(GairmetMatching, AltitudeCodesBeyondAnyAltitudeAreNotShown) {
    // A code of 301 nines, a far larger number than any altitude.
    const std::string huge = std::string(301, '9');
    struct Case { json value; const char* icing; const char* freezingLevel; };
    const Case cases[] = {
        {"1E+300", "Moderate icing.", "Freezing level at ."},
        {1e300, "Moderate icing.", "Freezing level at ."},
        {"3E+15", "Moderate icing.", "Freezing level at ."},
        {"nan", "Moderate icing.", "Freezing level at ."},
        {"INF", "Moderate icing.", "Freezing level at ."},
        {"0x1p3", "Moderate icing.", "Freezing level at ."},
        {"-1e300", "Moderate icing.", "Freezing level at ."},
        {huge, "Moderate icing.", "Freezing level at ."},
        {"-10", "Moderate icing.", "Freezing level at ."},
        {"1001", "Moderate icing.", "Freezing level at ."},
        {"1000", "Moderate icing from FL1000 to FL230.", "Freezing level at FL1000."},
        {"140", "Moderate icing from 14,000 ft to FL230.", "Freezing level at 14,000 ft."},
        {"SFC", "Moderate icing from the surface to FL230.", "Freezing level at the surface (below freezing at ground level)."},
        {"FL200", "Moderate icing from FL200 to FL230.", "Freezing level at FL200."},
    };
    for (const auto& c : cases) {
        // The same value is read three ways on one square: as an icing base, as an fzltop, and as
        // a freezing level.
        GairmetRun run = runOver({
            advisory("ICE", "1C", square(30, -100), {{"severity", "MOD"}, {"base", c.value}, {"top", "230"}}),
            advisory("ICE", "2C", square(30, -100), {{"severity", "MOD"}, {"base", "SFC"}, {"top", "050"}, {"fzltop", c.value}}),
            advisory("FZLVL", "3C", square(30, -100), {{"level", c.value}}),
        });
        MatchAdvisories(run);
        // No place or altitude is set, so all three advisories apply and keep their row order.
        ASSERT_EQ(run.entries.size(), 3u) << c.value;
        // Entries also carry an Area line after the description, so only the first line is
        // compared.
        auto firstLine = [](const std::string& entry) { return entry.substr(0, entry.find('\n')); };
        EXPECT_EQ(firstLine(run.entries[0].text), std::string("  1C: ") + c.icing) << c.value;
        // The fzltop note should appear exactly when the value is readable, which the icing
        // wording already tells.
        const bool shown = std::string(c.icing) != "Moderate icing.";
        EXPECT_EQ(run.entries[1].text.find("Freezing") != std::string::npos, shown) << c.value;
        EXPECT_EQ(firstLine(run.entries[2].text), std::string("  3C: ") + c.freezingLevel) << c.value;
    }
}

TEST(GairmetMatching, OutlinesReadFromCoords) {
    // Both lists start with one element, 9, so the test can see whether a call left them
    // untouched.
    std::vector<double> lats{9}, lons{9};
    // With no coords member, ParsePolygon returns false and leaves the lists as they were.
    EXPECT_FALSE(ParsePolygon(json{{"tag", "1C"}}, lats, lons));
    EXPECT_EQ(lats, std::vector<double>{9}) << "no coords member leaves the lists alone";
    lats.clear();
    lons.clear();
    // Points the answer does not give are left out, never put at 0.
    EXPECT_TRUE(ParsePolygon(json::parse(R"({"Coords":[{"lat":"35.5","lon":"-82.4"},{"lat":36,"lon":null},{"lat":1},)"
                                         R"({"lat":318.683,"lon":-82},{"lat":36,"lon":-82},{"lat":36.5,"lon":-83}]})"),
                             lats, lons));
    // The member name "Coords" is still found, and the string "35.5" is read as a number. Points
    // with a null or missing lon, or with the latitude 318.683, are dropped, which leaves three
    // points.
    EXPECT_EQ(lats, (std::vector<double>{35.5, 36, 36.5}));
    EXPECT_EQ(lons, (std::vector<double>{-82.4, -82, -83}));
    lats.clear();
    lons.clear();
    // Dropping the out-of-range point leaves an area with two points, so the call fails and both
    // lists are emptied.
    EXPECT_FALSE(ParsePolygon(json::parse(R"({"coords":[{"lat":35,"lon":-82},{"lat":318.683,"lon":-82},{"lat":36,"lon":-83}]})"),
                              lats, lons))
        << "an area of two points left is no area";
    EXPECT_TRUE(lats.empty() && lons.empty());
    // For geometryType LINE, two points are enough.
    EXPECT_TRUE(ParsePolygon(json::parse(R"({"geometryType":"LINE","coords":[{"lat":35,"lon":-82},{"lat":318.683,)"
                                         R"("lon":-82},{"lat":36,"lon":182.667}]})"),
                             lats, lons))
        << "a line of two points is a line";
    EXPECT_EQ(lats, (std::vector<double>{35, 36}));
    // Longitude 182.667 is brought back into range by subtracting 360, which gives -177.333.
    EXPECT_EQ(lons, (std::vector<double>{-82, 182.667 - 360}));
    // Coords that are a string, that hold a non-object point, or that are null all fail. Each of
    // them empties lists that held data beforehand.
    for (const char* bad : {R"({"coords":"35,-82"})", R"({"coords":[{"lat":1,"lon":2},[3,4]]})", R"({"coords":null})"}) {
        lats.assign({7});
        lons.assign({7});
        EXPECT_FALSE(ParsePolygon(json::parse(bad), lats, lons)) << bad;
        EXPECT_TRUE(lats.empty() && lons.empty()) << "an unreadable outline empties the lists: " << bad;
    }
    lats.clear();
    lons.clear();
    // An empty coords array gives no outline.
    EXPECT_FALSE(ParsePolygon(json::parse(R"({"coords":[]})"), lats, lons));
}

// With no place mode set, both rows match, even the one without coords.
TEST(GairmetMatching, WithoutAPlaceEveryAdvisoryApplies) {
    GairmetRun run = runOver({advisory("ICE", "3C", square(30, -100)), advisory("IFR", "1E", json())});
    // The null coords passed to advisory are removed altogether, so this row has no coords member.
    run.advisories[1].erase("coords");
    MatchAdvisories(run);
    ASSERT_EQ(run.matchedAdvisories.size(), 2u);
    EXPECT_EQ(run.entries[1].text, "  1E: IFR conditions.") << "an advisory without points has no area lines";
}

// The time notes are taken over every row, not only the rows that apply. newestIssue is the
// largest issueTime (300), latestExpiry the largest expireTime (900), and firstExpiry the smallest
// non-zero expireTime (700). Only 2E applies: 1C's base of 10,000 ft lies above 5,000 ft, and 1E
// lies 20 degrees north of KAAA.
TEST(GairmetMatching, TimesForTheNotesComeFromEveryAdvisory) {
    GairmetRun run = runOver({
        advisory("ICE", "1C", square(30, -100), {{"issueTime", 100}, {"expireTime", 0}, {"base", "100"}, {"top", "120"}}),
        advisory("IFR", "1E", square(50, -100), {{"issueTime", 300}, {"expireTime", 900}}),
        advisory("IFR", "2E", square(30, -100), {{"issueTime", 200}, {"expireTime", 700}}),
    });
    run.altitudeFeet = 5000;
    addPlace(run, 30.5, -99.5, "KAAA");
    run.placeMode = "points";
    MatchAdvisories(run);
    EXPECT_EQ(run.newestIssue, 300);
    EXPECT_EQ(run.latestExpiry, 900);
    EXPECT_EQ(run.firstExpiry, 700) << "an expiry of 0 is none";
    ASSERT_EQ(run.entries.size(), 1u);
    // The key is split by "|": the group order 04 (IFR), then TagSortKey("2E") = "0022E", and it
    // ends with the 1-based row number 003, even though rows before it were filtered out.
    EXPECT_EQ(run.entries[0].sortKey, "04|00|0022E|000|003") << "the third advisory keeps its number";
}

// In points mode an area applies when some place lies inside it. KBBB lies outside, and the places
// inside are listed in the order they were added.
TEST(GairmetMatching, AirportsInsideAnArea) {
    json line = advisory("FZLVL", "1C", json::array({{{"lat", 29}, {"lon", -101}}, {{"lat", 32}, {"lon", -98}}}),
                         {{"geometryType", "line"}});
    GairmetRun run = runOver({advisory("ICE", "3C", square(30, -100)), line});
    run.placeMode = "points";
    addPlace(run, 30.5, -99.5, "KAAA");
    addPlace(run, 40, -80, "KBBB");
    addPlace(run, 30.2, -99.8, "KCCC");
    MatchAdvisories(run);
    ASSERT_EQ(run.entries.size(), 1u) << "a line never applies to airports";
    EXPECT_EQ(run.entries[0].text, "  3C: Icing.\n      Area: 30.0N-31.0N, 100.0W-99.0W\n      Applies to: KAAA, KCCC");
}

TEST(GairmetMatching, RouteLegsTouched) {
    GairmetRun run = runOver({
        advisory("ICE", "1C", square(35.5, -81.5)),
        advisory("FZLVL", "2C", json::array({{{"lat", 36}, {"lon", -81}}, {{"lat", 37}, {"lon", -80}}}),
                 {{"geometryType", "LINE"}}),
        advisory("FZLVL", "3C", json::array({{{"lat", 35}, {"lon", -83}}, {{"lat", 36}, {"lon", -83}}}),
                 {{"geometryType", "LINE"}}),
        advisory("IFR", "4E", json::array({{{"lat", 34}, {"lon", -84}}, {{"lat", 34}, {"lon", -83}}, {{"lat", 35}, {"lon", -83}}})),
    });
    run.placeMode = "route";
    // A leg that reaches a line meets it, at an end of the line as anywhere else.
    addPlace(run, 36, -83, "AAA");   // where line 3C ends
    addPlace(run, 36, -81, "BBB");   // inside area 1C, where line 2C starts
    addPlace(run, 36, -79, "CCC");
    MatchAdvisories(run);
    EXPECT_TRUE(run.legMode);
    ASSERT_EQ(run.entries.size(), 3u) << "area 4E lies south of every leg";
    EXPECT_EQ(run.entries[0].legSet, "|1|2|");
    // In route mode each entry's text begins with its group title.
    EXPECT_TRUE(run.entries[0].text.starts_with("  ICING 1C: Icing.")) << run.entries[0].text;
    EXPECT_EQ(run.entries[1].legSet, "|1|2|");
    EXPECT_TRUE(run.entries[1].text.starts_with("  FREEZING LEVEL 2C:")) << run.entries[1].text;
    EXPECT_EQ(run.entries[2].legSet, "|1|");
    EXPECT_TRUE(run.entries[2].text.starts_with("  FREEZING LEVEL 3C:")) << run.entries[2].text;
}

// At the equator, 0.41 degrees of longitude is 0.41 × 60 = 24.6 NM, so the radius takes the edge
// inclusively: 24.6 NM admits the area and 24 NM does not. The distance prints rounded to 25 NM.
// The sort key starts with group 03 (TURB-LO), and its distance field is the same for both radii
// that admit the area.
TEST(GairmetMatching, NearPlacesWithinTheRadius) {
    // An area whose western edge lies 24.6 NM east of the place at 0,0.
    const json area = advisory("TURB-LO", "3W", ring({{-1, 0.41}, {1, 0.41}, {1, 2}, {-1, 2}}));
    struct Case { double radius; bool applies; };
    for (const Case c : {Case{25, true}, Case{24.6, true}, Case{24, false}}) {
        GairmetRun run = runOver({area});
        run.placeMode = "near";
        run.radiusNM = c.radius;
        addPlace(run, 0, 0, "HERE");
        MatchAdvisories(run);
        ASSERT_EQ(run.entries.size(), c.applies ? 1u : 0u) << c.radius;
        if (!c.applies) continue;
        EXPECT_EQ(run.entries[0].sortKey, "03|002500|0033W|000|001");
        EXPECT_EQ(run.entries[0].legSet, "|1|");
        EXPECT_TRUE(run.entries[0].text.ends_with("\n      The edge of the area is 25 NM E of HERE.")) << run.entries[0].text;
    }
}

// An AREA is measured to its implied closing side. Read as a LINE, the same points have no such
// side, and the place no longer matches.
TEST(GairmetMatching, NearPlacesMeasuredToAnAreasClosingSide) {
    // Corners not repeated at the end: the western side runs from the last
    // corner back to the first, 0.2 degrees east of the place (about 10 NM).
    const std::vector<std::pair<double, double>> corners{{35, -85}, {35, -83}, {37, -83}, {37, -85}};
    json open = json::array();
    for (const auto& [lat, lon] : corners) open.push_back({{"lat", lat}, {"lon", lon}});
    struct Case { const char* geometry; bool applies; const char* line; };
    const Case cases[] = {
        {"AREA", true, "      The edge of the area is 10 NM E of HERE."},
        {"LINE", false, ""},
    };
    for (const Case& c : cases) {
        GairmetRun run = runOver({advisory("IFR", "1E", open, {{"geometryType", c.geometry}})});
        run.placeMode = "near";
        addPlace(run, 36, -85.2, "HERE");
        MatchAdvisories(run);
        ASSERT_EQ(run.entries.size(), c.applies ? 1u : 0u) << c.geometry;
        if (!c.applies) continue;
        EXPECT_TRUE(run.entries[0].text.ends_with(c.line)) << run.entries[0].text;
    }
}

// A single place inside the area gives a zero distance field, and the text ends with the inside
// line. With two places, legSet holds the 1-based number of the matching place (|2|). The place
// line moves into placeLines with a leading tab instead of being added to the text. The distance
// field is shortened to "00".
TEST(GairmetMatching, NearPlaceInsideAndSecondPlaceOnly) {
    const json area = advisory("ICE", "1C", square(10, 10));
    GairmetRun inside = runOver({area});
    inside.placeMode = "near";
    addPlace(inside, 10.5, 10.5, "MID");
    MatchAdvisories(inside);
    ASSERT_EQ(inside.entries.size(), 1u);
    EXPECT_EQ(inside.entries[0].sortKey, "01|000000|0011C|000|001");
    EXPECT_TRUE(inside.entries[0].text.ends_with("\n      MID is inside this area.")) << inside.entries[0].text;

    GairmetRun two = runOver({area});
    two.placeMode = "near";
    addPlace(two, 40, 40, "FAR");
    addPlace(two, 10.5, 10.5, "MID");
    MatchAdvisories(two);
    ASSERT_EQ(two.entries.size(), 1u);
    EXPECT_EQ(two.entries[0].legSet, "|2|");
    EXPECT_EQ(two.entries[0].placeLines, "\t      MID is inside this area.");
    EXPECT_EQ(two.entries[0].sortKey, "01|00|0011C|000|001") << "no distance key with two places";
    EXPECT_EQ(two.entries[0].text, "  ICING 1C: Icing.\n      Area: 10.0N-11.0N, 10.0E-11.0E");
}

TEST(GairmetMatching, StatesThroughTheStationsInsideOrNearALine) {
    json noPoints = advisory("IFR", "1E", json::array());
    json line = advisory("FZLVL", "1C", json::array({{{"lat", 36.7}, {"lon", -84}}, {{"lat", 36.7}, {"lon", -81}}}),
                         {{"geometryType", "LINE"}, {"level", "080"}});
    json area = advisory("IFR", "2E", square(35.5, -80.5));
    GairmetRun run = runOver({noPoints, line, area});
    GairmetStationCache::Add(run.stations, "KTRI", 36.48, -82.41, "TN", true, true);
    GairmetStationCache::Add(run.stations, "KGSO", 36.10, -79.94, "NC", true, true);
    run.placeMode = "state";
    run.stateCodes = {"TN"};
    // This is set by hand because the two stations come from Add rather than from LoadStations.
    run.stationsLoaded = true;
    MatchAdvisories(run);
    ASSERT_EQ(run.entries.size(), 1u);
    EXPECT_EQ(run.entries[0].text, "  1C: Freezing level at 8,000 ft.\n      Line from 36.7N 84.0W to 36.7N 81.0W. Passes near: TN.");
}

}  // namespace
