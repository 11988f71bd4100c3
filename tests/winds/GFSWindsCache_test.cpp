/*
 * Tests the GFSWinds cache of forecast columns, keyed by position rounded to thousandths of a
 * degree. Load fetches, in one request and in the order given, only the positions whose column is
 * missing or at least 1800 s old. It keeps the old entries when the request fails. PointFor reuses
 * any cached column whatever its age and fetches a missing one alone. A place whose request
 * failed, or whose column was left out of the reply, is not asked for again until
 * WebData::CommandLine changes.
 */
#include "winds/GFSWinds.h"

#include <gtest/gtest.h>

#include "net/WebData.h"
#include "support/GfsAnswers.h"
#include "winds/WindsTest.h"

namespace {

using GfsAnswers::Item;
using GfsAnswers::RequestURL;
using GfsAnswers::StandardLevels;

class GFSWindsCache : public WindsTest {
protected:
    // Answers the positions' request with a column for each.
    void AnswerColumns(const std::vector<std::pair<double, double>>& positions) {
        // One identical item per position, so the reply's array lines up with the positions asked
        // for.
        std::vector<nlohmann::json> items(positions.size(), Item("2026-11-09T14:00", 3, StandardLevels()));
        Answer(positions, nlohmann::json(items).dump());
    }
    // Counts requests with the exact URL of these positions, in this order.
    int RequestsFor(const std::vector<std::pair<double, double>>& positions) {
        return services.CountOf(RequestURL(positions));
    }
};

const std::pair<double, double> tri{36.478, -82.396}, atl{33.635, -84.454}, bna{36.124, -86.678};

// A key is each coordinate times 1000, rounded, joined by "|". -0.8909 gives -890.9, which rounds
// to -891, the same as -0.8912; -0.0004 gives "0", without a sign.
TEST(GFSWindsKey, PositionsShareAKeyToTheThousandthOfADegree) {
    struct Case { double lat, lon; const char* key; };
    const Case cases[] = {
        {0.4567, -0.8912, "457|-891"}, {0.4571, -0.8909, "457|-891"},  {39.8617, -104.6731, "39862|-104673"},
        {39.8621, -104.6729, "39862|-104673"}, {-33.9461, 151.1772, "-33946|151177"}, {0, 0, "0|0"},
        {-0.0004, 0.0004, "0|0"},
    };
    for (const auto& c : cases) EXPECT_EQ(GFSWinds::KeyFor(c.lat, c.lon), c.key) << c.lat << "," << c.lon;
}

TEST_F(GFSWindsCache, LoadAsksOnlyForMissingOrStaleColumns) {
    AnswerColumns({tri});
    // Latitudes and longitudes go in as two parallel lists.
    ASSERT_TRUE(GFSWinds::Load({tri.first}, {tri.second}));
    EXPECT_EQ(RequestsFor({tri}), 1);

    SetClock(Now + 1799);
    AnswerColumns({atl, bna});
    // KTRI, 1799 s old, is left out; the other two go into one request in the order given.
    ASSERT_TRUE(GFSWinds::Load({atl.first, tri.first, bna.first}, {atl.second, tri.second, bna.second}));
    EXPECT_EQ(RequestsFor({tri}), 1) << "1799 s old is still fresh";
    EXPECT_EQ(RequestsFor({atl, bna}), 1) << "the others in their order, in one request";

    // At exactly 1800 s old the column counts as stale.
    SetClock(Now + 1800);
    ASSERT_TRUE(GFSWinds::Load({tri.first}, {tri.second}));
    EXPECT_EQ(RequestsFor({tri}), 2) << "1800 s old is fetched again";
    // The refetched column carries the clock time of its fetch.
    EXPECT_EQ(GFSWinds::cachedPoints.at(GFSWinds::KeyFor(tri.first, tri.second))->FetchedAt, Now + 1800);
    // Three requests in all: the first, the one for the pair, and the refetch.
    EXPECT_EQ(services.Requests().size(), 3u);
}

TEST_F(GFSWindsCache, LoadOfNothingOrOfFreshColumnsSendsNothing) {
    // An empty load succeeds without a request.
    EXPECT_TRUE(GFSWinds::Load({}, {}));
    AnswerColumns({tri, atl});
    ASSERT_TRUE(GFSWinds::Load({tri.first, atl.first}, {tri.second, atl.second}));
    services.ClearRequests();
    // Fresh columns asked for in another order still send nothing.
    EXPECT_TRUE(GFSWinds::Load({atl.first, tri.first}, {atl.second, tri.second}));
    EXPECT_TRUE(services.Requests().empty());
}

TEST_F(GFSWindsCache, APositionGivenTwiceIsAskedForTwice) {
    AnswerColumns({tri, tri});
    // Both copies stay in the request, but they share one key and so one cache entry.
    EXPECT_TRUE(GFSWinds::Load({tri.first, tri.first}, {tri.second, tri.second}));
    EXPECT_EQ(RequestsFor({tri, tri}), 1);
    EXPECT_EQ(GFSWinds::cachedPoints.size(), 1u);
}

TEST_F(GFSWindsCache, FailedLoadKeepsWhatWasCached) {
    AnswerColumns({tri});
    ASSERT_TRUE(GFSWinds::Load({tri.first}, {tri.second}));
    // before holds the entry's shared pointer, so the last check compares the same object, not
    // just equal values.
    auto before = GFSWinds::cachedPoints.at(GFSWinds::KeyFor(tri.first, tri.second));
    SetClock(Now + 4000);
    // 4000 s later KTRI is stale, so the failing request asks for both places.
    Answer({tri, atl}, "", 500);
    bool loaded = true;
    EXPECT_EQ(Printed([&] { loaded = GFSWinds::Load({tri.first, atl.first}, {tri.second, atl.second}); }),
              "Could not get the GFS forecast: The forecast service answered with status 500.\n");
    EXPECT_FALSE(loaded);
    // The failure adds nothing for KATL and leaves KTRI's old entry in place.
    EXPECT_EQ(GFSWinds::cachedPoints.size(), 1u);
    EXPECT_EQ(GFSWinds::cachedPoints.at(GFSWinds::KeyFor(tri.first, tri.second)), before);
}

TEST_F(GFSWindsCache, PointForUsesAnyCachedColumnAndFetchesAMissingOne) {
    AnswerColumns({tri});
    ASSERT_TRUE(GFSWinds::Load({tri.first}, {tri.second}));
    SetClock(Now + 5 * 3600);
    // 0.0002 deg off still rounds to KTRI's key, and the 5 h old column is used without a request.
    auto cached = GFSWinds::PointFor(tri.first + 0.0002, tri.second);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->FetchedAt, Now) << "no age test";
    EXPECT_EQ(services.Requests().size(), 1u);

    AnswerColumns({atl});
    auto fetched = GFSWinds::PointFor(atl.first, atl.second);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->FetchedAt, Now + 5 * 3600);
    EXPECT_EQ(RequestsFor({atl}), 1);

    // A 429 answer prints a message and yields a null point.
    Answer({bna}, "", 429);
    std::shared_ptr<const GFSPoint> none;
    EXPECT_NE(Printed([&] { none = GFSWinds::PointFor(bna.first, bna.second); }), "");
    EXPECT_FALSE(none);
}

TEST_F(GFSWindsCache, APlaceLeftWithoutAColumnIsAskedForOnceALine) {
    struct Case { const char* name; nlohmann::json leftOut; };
    nlohmann::json noHourly = Item("2026-11-09T14:00", 3, StandardLevels());
    noHourly.erase("hourly");
    // Two replies that leave KATL without a column: an item with no hourly data, or a null item.
    const Case cases[] = {{"an item without hourly data", noHourly}, {"an item sent as null", nullptr}};
    for (const auto& c : cases) {
        // The cache, the missed places and the request log are cleared so that each case starts
        // alike.
        GFSWinds::cachedPoints.clear();
        GFSWinds::ForgetMissedPlaces();
        services.ClearRequests();
        Answer({tri, atl}, nlohmann::json::array({Item("2026-11-09T14:00", 3, StandardLevels()), c.leftOut}).dump());
        // A route for KATL alone, so that a later request for it can be counted; its reply still
        // lacks hourly data.
        Answer({atl}, noHourly.dump());
        EXPECT_TRUE(GFSWinds::Load({tri.first, atl.first}, {tri.second, atl.second})) << c.name;
        EXPECT_FALSE(GFSWinds::cachedPoints.contains(GFSWinds::KeyFor(atl.first, atl.second))) << c.name;
        // Every leg and row of the line looks it up; none waits on a request of its own.
        for (int lookUp = 0; lookUp < 3; ++lookUp) EXPECT_FALSE(GFSWinds::PointFor(atl.first, atl.second)) << c.name;
        // Loading KATL again in the same line returns true and sends nothing.
        EXPECT_TRUE(GFSWinds::Load({atl.first}, {atl.second})) << c.name;
        EXPECT_EQ(RequestsFor({atl}), 0) << c.name;
        // The next line asks again, for that place alone.
        ++WebData::CommandLine;
        // Once the line count moves on, the first lookup asks once and the reply still gives no
        // column; the second lookup doesn't ask again.
        EXPECT_FALSE(GFSWinds::PointFor(atl.first, atl.second)) << c.name;
        EXPECT_FALSE(GFSWinds::PointFor(atl.first, atl.second)) << c.name;
        EXPECT_EQ(RequestsFor({atl}), 1) << c.name;
    }
}

TEST_F(GFSWindsCache, APlaceWhoseRequestFailedIsAskedForOnceALine) {
    Answer({bna}, "", 500);
    // Three lookups in one line.
    std::string printed = Printed([] {
        for (int lookUp = 0; lookUp < 3; ++lookUp) EXPECT_FALSE(GFSWinds::PointFor(bna.first, bna.second));
    });
    EXPECT_EQ(printed, "Could not get the GFS forecast: The forecast service answered with status 500.\n")
        << "said once, for the one request";
    EXPECT_EQ(RequestsFor({bna}), 1);

    ++WebData::CommandLine;
    AnswerColumns({bna});
    EXPECT_TRUE(GFSWinds::PointFor(bna.first, bna.second)) << "the next line asks again";
    // Two requests in all, one per line.
    EXPECT_EQ(RequestsFor({bna}), 2);
}

TEST_F(GFSWindsCache, NotesAreKeptOnceInTheOrderFirstAdded) {
    // AddNote keeps each note once, in the order it was first added.
    GFSWinds::AddNote("second");
    GFSWinds::AddNote("first");
    GFSWinds::AddNote("second");
    std::vector<std::string> notes = GFSWinds::Notes();
    EXPECT_EQ(notes, (std::vector<std::string>{"second", "first"}));
    GFSWinds::AddNote("third");
    // notes is a copy taken before "third" was added, so it doesn't grow.
    EXPECT_EQ(notes.size(), 2u) << "a copy";
    GFSWinds::ClearNotes();
    EXPECT_TRUE(GFSWinds::Notes().empty());
}

}  // namespace
