/*
 * Tests AirspaceLookup::Describe, which asks a feature service for the areas over a point, turns
 * them into a summary line and a lowest-first list, and keeps the lines for each 0.01-degree cell
 * in the AirspaceCache table. The Airspace fixture opens the app database and creates that table
 * before each test, then closes the connection after. StoreRow plants rows of a chosen age, and
 * FakeServices routes the one expected query address and counts its requests. Cases cover altitude
 * wording, the choice of summary, the 28-day row life, unreadable or busy answers, failed fetches,
 * and lookups without a database.
 */
#include "airports/AirspaceLookup.h"

#include <gtest/gtest.h>

#include "airports/InfoTestSupport.h"
#include "common/AppDatabase.h"
#include "console/Busy.h"
#include "support/UnreadablePages.h"

namespace {

// The exact request expected for the test point, with the geometry given as longitude then
// latitude; sessions route and count this address.
const std::string query =
    "https://services6.arcgis.com/ssFJjBXIUyZDrSYZ/arcgis/rest/services/Class_Airspace/FeatureServer/0/query"
    "?where=1%3D1&geometry=-82.4074%2C36.4752&geometryType=esriGeometryPoint&inSR=4326"
    "&spatialRel=esriSpatialRelIntersects&outFields=NAME%2CCLASS%2CLOCAL_TYPE%2CICAO_ID%2CLOWER_VAL%2CLOWER_UOM"
    "%2CLOWER_CODE%2CUPPER_VAL%2CUPPER_UOM%2CUPPER_CODE&returnGeometry=false&f=json";

// Builds one feature's attributes; the lower bound is always in feet, while the upper unit and
// reference default to FT and MSL.
std::string area(const std::string& name, const std::string& areaClass, int lower, const std::string& lowerCode,
                 int upper, const std::string& upperUnit = "FT", const std::string& upperCode = "MSL") {
    return R"({"attributes":{"NAME":")" + name + R"(","CLASS":")" + areaClass + R"(","LOWER_VAL":)" +
           std::to_string(lower) + R"(,"LOWER_UOM":"FT","LOWER_CODE":")" + lowerCode + R"(","UPPER_VAL":)" +
           std::to_string(upper) + R"(,"UPPER_UOM":")" + upperUnit + R"(","UPPER_CODE":")" + upperCode + R"("}})";
}

std::string answer(const std::vector<std::string>& areas) {
    std::string body = R"({"features":[)";
    for (std::size_t i = 0; i < areas.size(); ++i) body += (i ? "," : "") + areas[i];
    return body + "]}";
}

// The last area repeats TRI-CITIES CLASS D, and the expected lists carry it once.
const std::string triCities = answer({
    area("CONTIGUOUS UNITED STATES CLASS A", "A", 18000, "MSL", 600, "FL", "STD"),
    area("TENNESSEE CLASS E5", "E", 1200, "SFC", -9998),
    area("TRI-CITIES CLASS D", "D", 0, "SFC", 4000),
    area("TRI-CITIES CLASS E2", "E", 0, "SFC", -9998),
    area("TRI-CITIES CLASS E5", "E", 700, "SFC", -9998),
    area("TRI-CITIES CLASS D", "D", 0, "SFC", 4000),
});

// The service's answer in a web page's media type, as a proxy's page may carry it.
FakeServices::Answer webPageOf(const std::string& body) {
    // The body is valid service JSON, so only the text/html type can make it unreadable.
    FakeServices::Answer answer = FakeServices::Reply(200, body);
    answer.Headers.emplace_back("Content-Type", "text/html");
    return answer;
}

class Airspace : public InfoTest::Frame {
protected:
    // The cache table is created before each test so that the DELETE and SELECT statements below
    // have a table; TearDown closes this connection.
    void SetUp() override {
        Frame::SetUp();
        ASSERT_TRUE(ShellTest::OpenDatabase());
        AppDatabase::Connection().Exec(AirspaceLookup::CreateCacheTable);
    }
    void TearDown() override {
        AppDatabase::Connection().Close();
        Frame::TearDown();
    }
    std::vector<std::string> Describe(std::string& error) { return AirspaceLookup::Describe(36.4752, -82.4074, error); }
    // The key "v2:36.48,-82.41" is the test point rounded to 0.01 degree, and the timestamp lies
    // age seconds before InfoTest::novemberMorning, so age sets how stale the row looks.
    void StoreRow(const std::string& lines, double age) {
        AirspaceLookup::EnsureCache();
        Sqlite::Statement insert(AppDatabase::Connection(), "INSERT INTO AirspaceCache VALUES (?, ?, ?)");
        insert.BindAll(std::string("v2:36.48,-82.41"), lines, static_cast<double>(InfoTest::novemberMorning) - age);
        insert.Run();
    }
};

}  // namespace

// Codes are matched ignoring case, an empty code reads as MSL, feet get thousands separators,
// flight levels are padded to three digits, and STD on a feet value is shown as it is.
TEST(AirspaceHeights, Texts) {
    struct Case { double value; const char* unit; const char* code; const char* text; };
    const Case cases[] = {{0, "FT", "SFC", "the surface"},  {1200, "FT", "sfc", "1,200 ft AGL"},
                          {18000, "FT", "", "18,000 ft MSL"}, {4000, "FT", "msl", "4,000 ft MSL"},
                          {180, "fl", "MSL", "FL180"},        {45, "FL", "STD", "FL045"},
                          {10000, "FT", "STD", "10,000 ft STD"}};
    for (const auto& c : cases) EXPECT_EQ(AirspaceLookup::AltitudeText(c.value, c.unit, c.code), c.text) << c.text;
}

TEST_F(Airspace, ClassesLowestFirstAndKeptForTheCell) {
    services.Route(query, {FakeServices::Reply(200, triCities)});
    std::string error;
    // A summary line, a header, then the areas by rising floor; the duplicate Class D area is
    // listed once.
    const std::vector<std::string> expected = {
        "Class D at the surface up to 4,000 ft MSL  (TRI-CITIES CLASS D)",
        "All the classes over this position, lowest first:",
        "  Class D: the surface up to 4,000 ft MSL  (TRI-CITIES CLASS D)",
        "  Class E: the surface and above  (TRI-CITIES CLASS E2)",
        "  Class E: 700 ft AGL and above  (TRI-CITIES CLASS E5)",
        "  Class E: 1,200 ft AGL and above  (TENNESSEE CLASS E5)",
        "  Class A: 18,000 ft MSL up to FL600  (CONTIGUOUS UNITED STATES CLASS A)",
    };
    EXPECT_EQ(Describe(error), expected);
    EXPECT_EQ(error, "");
    // Another point of the same 0.01-degree cell is answered from the table.
    EXPECT_EQ(AirspaceLookup::Describe(36.4790, -82.4120, error), expected);
    // 36.4790,-82.4120 rounds to the same 36.48,-82.41 as the first point, so the count stays at
    // one request.
    EXPECT_EQ(services.CountOf(query), 1);
}

TEST_F(Airspace, SummaryLines) {
    struct Case { const char* name; std::vector<std::string> areas; const char* summary; };
    // Without a surface area the summary is Class G, capped at the lowest Class E floor when there
    // is one (700 beats 1,200); a Class E surface area reads "surface area"; Class B wins over E
    // at the same floor; an OTHER class never becomes the summary.
    const Case cases[] = {
        {"class G below E", {area("X CLASS E5", "E", 1200, "SFC", -9998), area("Y CLASS E5", "E", 700, "SFC", -9998)},
         "Class G at the surface (no controlled airspace there) up to 700 ft AGL, where Class E begins"},
        {"bare class G", {area("CLASS A", "A", 18000, "MSL", 600, "FL", "STD")},
         "Class G at the surface (no controlled airspace there)"},
        {"class E surface area", {area("X CLASS E2", "E", 0, "SFC", -9998)},
         "Class E at the surface surface area  (X CLASS E2)"},
        {"class B wins over E", {area("X CLASS E2", "E", 0, "SFC", -9998), area("ATL CLASS B", "b", 0, "SFC", 12500)},
         "Class B at the surface up to 12,500 ft MSL  (ATL CLASS B)"},
        {"other", {area("MODE C", "OTHER", 0, "SFC", 10000)}, "Class G at the surface (no controlled airspace there)"},
    };
    for (const auto& c : cases) {
        AppDatabase::Connection().Exec("DELETE FROM AirspaceCache");
        services.Route(query, {FakeServices::Reply(200, answer(c.areas))});
        std::string error;
        const std::vector<std::string> lines = Describe(error);
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.front(), c.summary) << c.name;
    }
    std::string error;
    // The last case's lines stay in the cache, so this call returns them, with the OTHER area
    // listed under "Other".
    EXPECT_EQ(Describe(error).back(), "  Other: the surface up to 10,000 ft MSL  (MODE C)");
}

TEST_F(Airspace, KeptRowsLastTwentyEightDays) {
    struct Case { const char* name; double age; bool asked; };
    // 2,419,200 seconds is 28 days: a row younger than that is served, and one exactly that old is
    // asked again.
    const Case cases[] = {{"28 days less a second", 2'419'199, false}, {"28 days", 2'419'200, true}};
    for (const auto& c : cases) {
        AppDatabase::Connection().Exec("DELETE FROM AirspaceCache");
        StoreRow("Kept line", c.age);
        services.ClearRequests();
        services.Route(query, {FakeServices::Reply(200, triCities)});
        std::string error;
        const std::vector<std::string> lines = Describe(error);
        EXPECT_EQ(services.CountOf(query), c.asked ? 1 : 0) << c.name;
        EXPECT_EQ(lines.front(), c.asked ? "Class D at the surface up to 4,000 ft MSL  (TRI-CITIES CLASS D)" : "Kept line")
            << c.name;
    }
    AppDatabase::Connection().Exec("DELETE FROM AirspaceCache");
    // A kept empty string means no area over the point, so an empty list comes back.
    StoreRow("", 10);
    std::string error;
    EXPECT_TRUE(Describe(error).empty()) << "a kept empty answer";
}

TEST_F(Airspace, Failures) {
    struct Case { std::string name; std::vector<FakeServices::Answer> answers; int requests; const char* error; bool kept; };
    // A 429 error object inside a 200 reply counts as busy: the query is asked up to three times,
    // and a good answer on the second try is used.
    const std::string busy = R"({"error":{"code":429,"message":"Unable to perform query. Too many requests."}})";
    std::vector<Case> cases = {
        {"error object three times", {FakeServices::Reply(200, busy)}, 3,
         "The airspace service is busy or unavailable right now.", false},
        {"error object once", {FakeServices::Reply(200, busy), FakeServices::Reply(200, triCities)}, 2, "", true},
        {"not JSON", {FakeServices::Reply(200, "<html>maintenance</html>")}, 1, "The airspace data could not be read.",
         false},
        {"nested 300,000 levels deep",
         {FakeServices::Reply(200, std::string(300000, '[') + std::string(300000, ']'))}, 1,
         "The airspace data could not be read.", false},
        {"features not a list", {FakeServices::Reply(200, R"({"features":{}})")}, 1,
         "The airspace data could not be read.", false},
        // A valid document that is no answer of the service is no point without airspace.
        {"no features", {FakeServices::Reply(200, R"({"fields":[]})")}, 1, "The airspace data could not be read.",
         false},
        {"not an object", {FakeServices::Reply(200, "[1]")}, 1, "The airspace data could not be read.", false},
        {"an answer sent as a web page", {webPageOf(R"({"features":[]})")}, 1, "The airspace data could not be read.",
         false},
        {"an empty answer", {FakeServices::Reply(200, "")}, 1, "The airspace data could not be read.", false},
        {"no area over the point", {FakeServices::Reply(200, R"({"features":[]})")}, 1, "", true},
    };
    // Every shared unreadable page shape must give the read error after one request and leave the
    // stale row.
    for (const UnreadablePages::Shape& shape : UnreadablePages::Shapes())
        cases.push_back({shape.name, {shape.answer}, 1, "The airspace data could not be read.", false});
    for (const auto& c : cases) {
        AppDatabase::Connection().Exec("DELETE FROM AirspaceCache");
        // 3,000,000 seconds is past the 28-day life, so each case asks; on failure the stale row
        // must remain, and a successful answer replaces it, even one with no areas.
        StoreRow("Stale line", 3'000'000);
        services.ClearRequests();
        // Clears connection state so that a failure in one case does not change how the next case
        // is asked.
        WebData::ResetConnectionState();
        services.Route(query, c.answers);
        std::string error;
        const std::vector<std::string> lines = Describe(error);
        EXPECT_EQ(error, c.error) << c.name;
        if (c.requests >= 0) {
            EXPECT_EQ(services.CountOf(query), c.requests) << c.name;
        }
        // Only the case answered on its second try returns lines; "no area over the point"
        // succeeds with none.
        EXPECT_EQ(lines.empty(), c.requests != 2) << c.name;
        Sqlite::Statement row(AppDatabase::Connection(), "SELECT lines FROM AirspaceCache");
        ASSERT_TRUE(row.Step());
        EXPECT_EQ(row.Text(0) != "Stale line", c.kept) << c.name << ": a failed look-up leaves the stale row";
        EXPECT_EQ(Busy::Context, "") << c.name;
    }
}

// A request that fails says why, in the fetch's words: also on the next line,
// where a host that kept the last one waiting past its time-out is not asked.
TEST_F(Airspace, AFailedRequestSaysWhy) {
    const std::string unreachable =
        "Airspace data could not be retrieved. There is no internet connection, or the FAA's airspace service cannot "
        "be reached. Check your connection and try again.";
    struct Case { const char* name; FakeServices::Answer answer; int lines; std::string error; };
    const Case cases[] = {
        {"a 404", FakeServices::Reply(404, ""), 1,
         "Airspace data could not be retrieved. The FAA's airspace service returned an error (HTTP 404)."},
        {"a silent host", FakeServices::Reply(200, triCities, 2000), 2,
         "Airspace data could not be retrieved. The FAA's airspace service did not answer in time, so it is not asked "
         "again for a few minutes."},
        {"a network failure", FakeServices::Dropped(), 1, unreachable + " (Empty reply from server)"},
    };
    // A one-second attempt makes the held-back reply time out; the value goes back to 60 at the
    // end for later tests.
    WebData::AttemptSeconds = 1;
    for (const Case& c : cases) {
        WebData::ForgetSilentHelpers();
        services.Route(query, {c.answer});
        std::string error;
        // The silent-host case runs two lines: the second must not reach the host, yet it still
        // reports the time-out cause.
        for (int line = 0; line < c.lines; ++line) {
            WebData::ResetConnectionState();
            EXPECT_TRUE(Describe(error).empty()) << c.name;
        }
        EXPECT_EQ(error, c.error) << c.name;
    }
    WebData::AttemptSeconds = 60;
}

TEST_F(Airspace, WithoutTheDatabaseEveryLookupAsks) {
    // With the connection closed nothing is kept, so both calls fetch; the seven lines are the
    // summary, the header and five distinct areas.
    AppDatabase::Connection().Close();
    services.Route(query, {FakeServices::Reply(200, triCities)});
    std::string error;
    EXPECT_EQ(Describe(error).size(), 7u);
    EXPECT_EQ(Describe(error).size(), 7u);
    EXPECT_EQ(services.CountOf(query), 2);
}
