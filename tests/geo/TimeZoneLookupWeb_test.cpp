/*
 * Tests TimeZoneLookup against NetTest's fake server, which sends saved answers: reading zone
 * names from JSON, asking the time-zone service first and the forecast service second, keeping
 * zones by rounded cell both for the run and in the Timezones table, and how failures, slowness
 * and Ctrl+C inside one command line decide which services are asked again.
 * WebData::ResetConnectionState stands for a new command line and RunState::ResetRunState for a
 * new run; Targets lists the requests in order, so every test checks exactly who was asked. SetUp
 * and TearDown close the app database, so only tests that call UseDatabase have one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/AppDatabase.h"
#include "common/RunState.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/Busy.h"
#include "console/Cancel.h"
#include "console/ScopedValue.h"
#include "net/NetTest.h"
#include "net/WebData.h"
#include "geo/TimeZoneLookup.h"
#include "support/HeldRequests.h"
#include "support/ProgramRun.h"
#include "support/PseudoTerminal.h"
#include "support/ScreenOutput.h"

namespace {

using FakeServices::Reply;

std::string fixture(const std::string& name) {
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/timezone/" + name);
}

// The fixtures are read once, while the test program starts, and shared by every test.
const std::string saoPaulo = fixture("timeapi_America-Sao_Paulo_2023-01-23.json");
const std::string utcOnly = fixture("timeapi_UTC_2023-02-02.json");
const std::string zurich = fixture("v1_forecast_timezone_auto_Zurich_2026-08.json");
// The forecast service's answer at sea, where no zone holds the place.
const std::string atSea = Strings::ReplaceAll(
    Strings::ReplaceAll(Strings::ReplaceAll(zurich, "Europe/Zurich", "GMT"), "GMT+2", "GMT"), ":7200,", ":0,");
// A network's sign-in page, sent for any address.
const std::string signInPage =
    ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/unreadable/sign_in_page.html");
// The forecast service's error answer, which holds no zone member.
const std::string forecastError =
    ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) +
                         "/fixtures/gfs/v1_forecast_error_reason_first_2026-09_elided_transcribed.json");

// Targets are given without a scheme, and the coordinate texts must match the form ZoneFor sends,
// e.g. 36.0 goes out as "36".
std::string timeApi(const std::string& lat, const std::string& lon) {
    return "timeapi.io/api/TimeZone/coordinate?latitude=" + lat + "&longitude=" + lon;
}
std::string forecast(const std::string& lat, const std::string& lon) {
    return "api.open-meteo.com/v1/forecast?latitude=" + lat + "&longitude=" + lon +
           "&current=temperature_2m&timezone=auto&forecast_days=1";
}

// Holds the requests whose targets begin with a text on the server until
// Open, as a service that answers only after a long while. Waited for
// tells that the program would not go on without it: a hold ended by the
// fail-safe instead of by Open.
class SlowService {
public:
    // The handler runs on the server's thread for every request; blocking there in hold delays the
    // reply to that request.
    SlowService(FakeServices::Server& server, std::string targetStart)
        : server(server), targetStart(std::move(targetStart)) {
        server.OnRequest([this](const std::string& target) { hold(target); });
    }
    // Open comes first so no request stays blocked once the test ends; the handler is then removed
    // because it captures this.
    ~SlowService() {
        Open();
        server.OnRequest(nullptr);
    }
    SlowService(const SlowService&) = delete;
    SlowService& operator=(const SlowService&) = delete;

    void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    bool WaitedFor() const {
        std::lock_guard<std::mutex> lock(mutex);
        return waitedFor;
    }

private:
    FakeServices::Server& server;
    const std::string targetStart;
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool waitedFor = false;

    void hold(const std::string& target) {
        if (!target.starts_with(targetStart)) return;
        std::unique_lock<std::mutex> lock(mutex);
        // wait_for returns false only when ten seconds pass while open is still false, so
        // waitedFor records a hold that ended by timeout rather than by Open.
        if (!changed.wait_for(lock, std::chrono::seconds(10), [this] { return open; })) waitedFor = true;
    }
};

class TimeZoneLookupWeb : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // Closing here keeps a connection left by another test from carrying over; the tests that
        // want a table call UseDatabase.
        AppDatabase::Connection().Close();
    }
    void TearDown() override {
        AppDatabase::Connection().Close();
        NetTest::TearDown();
    }
    void UseDatabase() {
        std::string error;
        // ":memory:" gives each such test an empty database of its own.
        ASSERT_TRUE(AppDatabase::Connection().Open(":memory:", error)) << error;
    }
    // Every row of the table, "key=zone".
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        // Ordering by key makes Rows independent of the order of inserts; as text, "0.5,9.99"
        // sorts before "35.04,-85.2".
        Sqlite::Statement select(AppDatabase::Connection(), "SELECT key, zone FROM Timezones ORDER BY key");
        while (select.Step()) rows.push_back(select.Text(0) + "=" + select.Text(1));
        return rows;
    }
    std::vector<std::string> Targets() {
        std::vector<std::string> targets;
        for (const auto& request : services.Requests()) targets.push_back(request.Target);
        return targets;
    }
};

TEST(TimeZoneLookupAnswers, ZoneNamesFromJsonAnswers) {
    struct Case { std::string body; const char* member; const char* zone; };
    // Only zone names with a slash and no blanks or ".." parts are taken: "GMT" and "/Chicago" are
    // refused, "Etc/GMT+5" and three-part names pass. The UTC-only fixture gives "", and a body
    // that is not a JSON object gives "".
    const Case cases[] = {
        {saoPaulo, "timeZone", "America/Sao_Paulo"},
        {utcOnly, "timeZone", ""},
        {zurich, "timezone", "Europe/Zurich"},
        {zurich, "timeZone", "Europe/Zurich"},  // members match ignoring case
        {"", "timeZone", ""},
        {"  \r\n", "timeZone", ""},
        {"not json", "timeZone", ""},
        {R"(["America/Chicago"])", "timeZone", ""},
        {R"("America/Chicago")", "timeZone", ""},
        {"42", "timeZone", ""},
        {"{}", "timeZone", ""},
        {R"({"timeZone":null})", "timeZone", ""},
        {R"({"timeZone":"GMT"})", "timeZone", ""},
        {R"({"timeZone":"/Chicago"})", "timeZone", ""},
        {R"({"timeZone":"Etc/GMT+5"})", "timeZone", "Etc/GMT+5"},
        {R"({"timeZone":"America/Argentina/Buenos_Aires"})", "timeZone", "America/Argentina/Buenos_Aires"},
        {R"({"timeZone":"America/New York"})", "timeZone", ""},
        {R"({"timeZone":"../../etc/passwd"})", "timeZone", ""},
        {R"({"timeZone":"a/../../b"})", "timeZone", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeZoneLookup::ZoneFromJson(c.body, c.member), c.zone) << c.body;
}

TEST_F(TimeZoneLookupWeb, TheTimeZoneServiceIsAskedFirst) {
    services.Route(timeApi("-23.55", "-46.63"), {Reply(200, saoPaulo)});
    EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.55, -46.63), "America/Sao_Paulo");
    EXPECT_EQ(Targets(), (std::vector<std::string>{timeApi("-23.55", "-46.63")}));
}

TEST_F(TimeZoneLookupWeb, TheForecastServiceAnswersWhenTheFirstCannot) {
    struct Case { FakeServices::Answer first; };
    // None of these gives a usable zone: a UTC-only answer, a 404, an empty object, an array, and
    // a 400 even when its body names a zone.
    const Case cases[] = {{Reply(200, utcOnly)}, {Reply(404, "")}, {Reply(200, "{}")}, {Reply(200, "[1]")},
                          {Reply(400, R"({"timeZone":"Europe/Zurich"})")}};
    for (const auto& c : cases) {
        // A new run per case keeps the cell found by the previous case from answering without any
        // request.
        RunState::ResetRunState();
        services.ClearRequests();
        services.Route(timeApi("47.38", "8.54"), {c.first});
        services.Route(forecast("47.38", "8.54"), {Reply(200, zurich)});
        EXPECT_EQ(TimeZoneLookup::ZoneFor(47.38, 8.54), "Europe/Zurich") << c.first.Body;
        EXPECT_EQ(Targets(), (std::vector<std::string>{timeApi("47.38", "8.54"), forecast("47.38", "8.54")}))
            << c.first.Body;
    }
}

TEST_F(TimeZoneLookupWeb, OneLookUpPerCell) {
    // Latitude and longitude are both rounded to two decimals, so 35.041,-85.204 and
    // 35.044,-85.196 share the cell 35.04,-85.2 and only one request goes out.
    services.Route(timeApi("35.041", "-85.204"), {Reply(200, R"({"timeZone":"America/New_York"})")});
    EXPECT_EQ(TimeZoneLookup::ZoneFor(35.041, -85.204), "America/New_York");
    EXPECT_EQ(TimeZoneLookup::ZoneFor(35.044, -85.196), "America/New_York");
    EXPECT_EQ(Targets().size(), 1u);
}

TEST_F(TimeZoneLookupWeb, NothingIsRememberedWhenBothFail) {
    // No routes are set for this place, so both services fail.
    UseDatabase();
    EXPECT_EQ(TimeZoneLookup::ZoneFor(10.5, 20.25), "");
    WebData::ResetConnectionState();  // the next command line
    // Both services are asked again in the next line, showing the failed lookup was kept neither
    // in memory nor in the table.
    EXPECT_EQ(TimeZoneLookup::ZoneFor(10.5, 20.25), "");
    EXPECT_EQ(Targets(), (std::vector<std::string>{timeApi("10.5", "20.25"), forecast("10.5", "20.25"),
                                                   timeApi("10.5", "20.25"), forecast("10.5", "20.25")}));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(TimeZoneLookupWeb, OnceBothServicesFailedTheCommandAsksThemNoMore) {
    services.Route(timeApi("-23.55", "-46.63"), {Reply(200, saoPaulo)});
    // After both services failed for one place, the other place of the same line is not asked for
    // at all, although it has a route.
    EXPECT_EQ(TimeZoneLookup::ZoneFor(10.5, 20.25), "");
    EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.55, -46.63), "");
    EXPECT_EQ(Targets(), (std::vector<std::string>{timeApi("10.5", "20.25"), forecast("10.5", "20.25")}));
    WebData::ResetConnectionState();  // the next command line
    EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.55, -46.63), "America/Sao_Paulo");
}

TEST_F(TimeZoneLookupWeb, APlaceWithoutAZoneOrACancelIsNoFailureOfTheServices) {
    struct Case { const char* name; FakeServices::Answer first, second; bool cancel; };
    // A place without a zone, a second service failing after the first answered without a zone,
    // and a cancel all leave the services usable, so São Paulo is asked and answered right after.
    const Case cases[] = {
        {"both answer without a zone", Reply(200, utcOnly), Reply(200, atSea), false},
        {"only the second fails", Reply(200, utcOnly), Reply(404, ""), false},
        {"Ctrl+C while the first is asked", Reply(404, "", 300), Reply(404, ""), true},
    };
    for (const auto& c : cases) {
        RunState::ResetRunState();
        WebData::ResetConnectionState();
        services.ClearRequests();
        services.Route(timeApi("10.5", "20.25"), {c.first});
        services.Route(forecast("10.5", "20.25"), {c.second});
        services.Route(timeApi("-23.55", "-46.63"), {Reply(200, saoPaulo)});
        // The server's thread stands in for the key press, which the wait for the answer then sees.
        services.OnRequest([&](const std::string& target) {
            // Setting the flag on the server's thread when the first request arrives makes the
            // lookup see the cancel while it waits.
            if (c.cancel && target == timeApi("10.5", "20.25")) Cancel::Requested = true;
        });
        if (c.cancel)
            EXPECT_THROW(TimeZoneLookup::ZoneFor(10.5, 20.25), CancelledException) << c.name;
        else
            EXPECT_EQ(TimeZoneLookup::ZoneFor(10.5, 20.25), "") << c.name;
        services.OnRequest(nullptr);
        // Cleared so the São Paulo lookup below is not cancelled too.
        Cancel::Requested = false;
        EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.55, -46.63), "America/Sao_Paulo") << c.name;
    }
}

TEST_F(TimeZoneLookupWeb, AZoneNotFoundIsToldWhyOnceALine) {
    // What is told begins with these words; "" when nothing is told.
    struct Case { const char* name; FakeServices::Answer first, second; std::string told; };
    const Case cases[] = {
        {"both answer 404", Reply(404, ""), Reply(404, ""),
         "The time zone could not be found. The time-zone service returned an error (HTTP 404)."},
        {"the first knows no zone, the second answers 500", Reply(200, utcOnly), Reply(500, ""),
         "The time zone could not be found. The forecast service returned an error (HTTP 500)."},
        {"the first answers 400 with a detail, the second knows no zone", Reply(400, R"({"error":"bad place"})"),
         Reply(200, atSea), "The time zone could not be found. The time-zone service returned an error (HTTP 400): bad place."},
        {"both send a network's sign-in page", Reply(200, signInPage), Reply(200, signInPage),
         "The time zone could not be found. The time-zone service sent an answer that could not be read."},
        {"both send an empty answer", Reply(200, ""), Reply(200, ""),
         "The time zone could not be found. The time-zone service sent an answer that could not be read."},
        {"the first knows no zone, the second sends JSON without a zone", Reply(200, utcOnly),
         Reply(200, forecastError),
         "The time zone could not be found. The forecast service sent an answer that could not be read."},
        {"neither can be reached", FakeServices::Dropped(), FakeServices::Dropped(),
         "The time zone could not be found. There is no internet connection, or the time-zone service cannot be "
         "reached. Check your connection and try again."},
        {"both know no zone", Reply(200, utcOnly), Reply(200, atSea), ""},
    };
    for (const auto& c : cases) {
        RunState::ResetRunState();
        // Two command lines per case, without a new run between them, show the cause is told once
        // in each line, not once a run.
        for (int line = 0; line < 2; ++line) {
            WebData::ResetConnectionState();
            // Both places get the same answers, so the second lookup fails for the same cause.
            for (const auto& [lat, lon] : {std::pair{"10.5", "20.25"}, std::pair{"-23.55", "-46.63"}}) {
                services.Route(timeApi(lat, lon), {c.first});
                services.Route(forecast(lat, lon), {c.second});
            }
            EXPECT_EQ(TimeZoneLookup::ZoneFor(10.5, 20.25), "") << c.name;
            // TakeFailure hands over the text and clears it, as the second call below relies on.
            const std::string told = TimeZoneLookup::TakeFailure();
            EXPECT_EQ(told.substr(0, c.told.size()), c.told) << c.name << ", line " << line;
            EXPECT_EQ(told.empty(), c.told.empty()) << c.name << ", line " << line << ": " << told;
            // A second place of the line finds no zone for the same cause, told already.
            EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.55, -46.63), "") << c.name;
            EXPECT_EQ(TimeZoneLookup::TakeFailure(), "") << c.name << ", line " << line;
        }
    }
}

TEST_F(TimeZoneLookupWeb, AServiceThatFailedBeforeTheOtherGaveTheZoneHidNoLocalTime) {
    // A forecast answer for São Paulo is made by renaming the zone in the Zurich answer.
    const std::string saoPauloForecast = Strings::ReplaceAll(zurich, "Europe/Zurich", "America/Sao_Paulo");
    RunState::ResetRunState();
    WebData::ResetConnectionState();
    services.Route(timeApi("-23.55", "-46.63"), {Reply(404, "")});
    services.Route(forecast("-23.55", "-46.63"), {Reply(200, saoPauloForecast)});
    services.Route(forecast("10.5", "20.25"), {Reply(404, "")});
    EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.55, -46.63), "America/Sao_Paulo");
    // The 404 of the time-zone service is not told while a zone was found, but it is kept and told
    // first when a later place of the line finds none.
    EXPECT_EQ(TimeZoneLookup::TakeFailure(), "");
    // A later place of the line that finds none is told why, the first failure first.
    EXPECT_EQ(TimeZoneLookup::ZoneFor(10.5, 20.25), "");
    EXPECT_EQ(TimeZoneLookup::TakeFailure(),
              "The time zone could not be found. The time-zone service returned an error (HTTP 404).");
}

TEST_F(TimeZoneLookupWeb, AServiceThatFailedIsPassedOverForTheRestOfTheLine) {
    const std::string saoPauloForecast = Strings::ReplaceAll(zurich, "Europe/Zurich", "America/Sao_Paulo");
    struct Case {
        const char* name;
        FakeServices::Answer first, second;
        // The services asked for the next place of the line, which both know.
        std::vector<std::string> nextAsked;
    };
    const Case cases[] = {
        {"the first answers 503", Reply(503, "Service Unavailable"), Reply(200, zurich), {forecast("-23.55", "-46.63")}},
        {"the first closes the connection", FakeServices::Dropped(), Reply(200, zurich), {forecast("-23.55", "-46.63")}},
        {"the first answers 404", Reply(404, ""), Reply(200, atSea), {forecast("-23.55", "-46.63")}},
        {"the second closes the connection", Reply(200, utcOnly), FakeServices::Dropped(), {timeApi("-23.55", "-46.63")}},
    };
    for (const auto& c : cases) {
        RunState::ResetRunState();
        WebData::ResetConnectionState();
        services.Route(timeApi("47.38", "8.54"), {c.first});
        services.Route(forecast("47.38", "8.54"), {c.second});
        services.Route(timeApi("-23.55", "-46.63"), {Reply(200, saoPaulo)});
        services.Route(forecast("-23.55", "-46.63"), {Reply(200, saoPauloForecast)});
        // This lookup only makes one service fail; its result is not checked.
        TimeZoneLookup::ZoneFor(47.38, 8.54);
        // Clearing here leaves Targets with the requests for the second place alone.
        services.ClearRequests();
        EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.55, -46.63), "America/Sao_Paulo") << c.name;
        EXPECT_EQ(Targets(), c.nextAsked) << c.name;
        // The next command line asks the failed service again.
        WebData::ResetConnectionState();
        services.ClearRequests();
        // No routes exist for this place, so both are asked and both fail, giving "".
        EXPECT_EQ(TimeZoneLookup::ZoneFor(-33.87, 151.21), "") << c.name;
        EXPECT_EQ(Targets(), (std::vector<std::string>{timeApi("-33.87", "151.21"), forecast("-33.87", "151.21")}))
            << c.name;
    }
}

TEST_F(TimeZoneLookupWeb, ASlowFirstServiceHasTheSecondAskedBesideIt) {
    services.Route(timeApi("47.38", "8.54"), {Reply(200, R"({"timeZone":"Europe/Zurich"})")});
    services.Route(forecast("47.38", "8.54"), {Reply(200, zurich)});
    // Both requests are held, and Together is expected true: the forecast service is asked while
    // the first request is still pending.
    HeldRequests held(services, {timeApi("47.38", "8.54"), forecast("47.38", "8.54")});
    EXPECT_EQ(TimeZoneLookup::ZoneFor(47.38, 8.54), "Europe/Zurich");
    EXPECT_TRUE(held.Together());
    EXPECT_EQ(services.CountOf(timeApi("47.38", "8.54")), 1);
    EXPECT_EQ(services.CountOf(forecast("47.38", "8.54")), 1);
}

TEST_F(TimeZoneLookupWeb, ASlowFirstServiceIsNotWaitedForOnceTheSecondHasAnswered) {
    const std::pair<const char*, const char*> places[] = {{"47.38", "8.54"}, {"46.2", "6.15"}, {"47.05", "8.31"}};
    for (const auto& [lat, lon] : places) {
        services.Route(timeApi(lat, lon), {Reply(200, R"({"timeZone":"Europe/Zurich"})")});
        services.Route(forecast(lat, lon), {Reply(200, zurich)});
    }
    // Every time-zone request is held on the server's thread for up to ten seconds unless Open
    // comes first.
    SlowService slow(services, "timeapi.io/");
    // Two places in one line, the third in the next line.
    EXPECT_EQ(TimeZoneLookup::ZoneFor(47.38, 8.54), "Europe/Zurich");
    EXPECT_EQ(TimeZoneLookup::ZoneFor(46.2, 6.15), "Europe/Zurich");
    WebData::ResetConnectionState();
    EXPECT_EQ(TimeZoneLookup::ZoneFor(47.05, 8.31), "Europe/Zurich");
    // Open releases the held requests before WaitedFor is read; a hold that had already ended by
    // timeout has set it.
    slow.Open();
    EXPECT_FALSE(slow.WaitedFor()) << "a place waited for the slow service though the other had answered";
    for (const auto& [lat, lon] : places) {
        // Each place asked each service exactly once, so no lookup asked the slow service again.
        EXPECT_EQ(services.CountOf(timeApi(lat, lon)), 1) << lat << "," << lon;
        EXPECT_EQ(services.CountOf(forecast(lat, lon)), 1) << lat << "," << lon;
    }
}

TEST_F(TimeZoneLookupWeb, TwoSilentServicesCostOneWaitAndAreNotAskedByTheNextLines) {
    // Attempts are cut to two seconds, shorter than the five-second delay of every answer, so both
    // services time out; ScopedValue restores the setting afterwards.
    ScopedValue attempt(WebData::AttemptSeconds, 2.0);
    for (const auto& [lat, lon] : {std::pair{"10.5", "20.25"}, std::pair{"-23.55", "-46.63"}}) {
        services.Route(timeApi(lat, lon), {Reply(200, saoPaulo, 5000)});
        services.Route(forecast(lat, lon), {Reply(200, zurich, 5000)});
    }
    HeldRequests held(services, {timeApi("10.5", "20.25"), forecast("10.5", "20.25")});
    EXPECT_EQ(TimeZoneLookup::ZoneFor(10.5, 20.25), "");
    EXPECT_TRUE(held.Together()) << "the second service is waited for beside the first";
    services.ClearRequests();
    for (int line = 0; line < 2; ++line) {
        WebData::ResetConnectionState();
        // Unlike a service that answered with an error, services that timed out are not asked by
        // the next two lines either, as the empty Targets shows.
        EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.55, -46.63), "");
    }
    EXPECT_TRUE(Targets().empty()) << Strings::Join(Targets(), " ");
}

TEST_F(TimeZoneLookupWeb, TheNoticeNamesTheTimeZonesItWaitsFor) {
    const std::string weather = "https://aviationweather.gov/api/data/metar?ids=KTRI";
    services.Route(weather, {Reply(200, "[]")});
    // Longer than the half second after which the notice shows.
    services.Route(timeApi("-23.55", "-46.63"), {Reply(200, saoPaulo, 800)});
    PseudoTerminal::PipedInput input("");
    std::string shown;
    {
        ScreenOutput screen(100);
        Busy::Period line("Working");
        EXPECT_EQ(WebData::FetchPlain(weather).Body, "[]");
        EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.55, -46.63), "America/Sao_Paulo");
        ConsoleOut::Flush();
        // Colors are stripped so the comparison sees plain text only.
        shown = ConsoleOut::StripColors(screen.Take());
    }
    EXPECT_EQ(shown, "Looking up time zones...\n") << "the weather service has answered by then";
}

TEST_F(TimeZoneLookupWeb, ZonesAreKeptInTheTableForLaterRuns) {
    UseDatabase();
    struct Case { double lat, lon; const char* latText; const char* lonText; const char* zone; const char* key; };
    // Keys round to two decimals and drop trailing zeros: 36.0 gives "36", -120.0479 gives
    // "-120.05", 9.994 gives "9.99".
    const Case cases[] = {
        {35.0392, -85.2036, "35.0392", "-85.2036", "America/New_York", "35.04,-85.2"},
        {36.0, -120.0479, "36", "-120.0479", "America/Los_Angeles", "36,-120.05"},
        {0.5, 9.994, "0.5", "9.994", "Africa/Libreville", "0.5,9.99"},
    };
    for (const auto& c : cases)
        services.Route(timeApi(c.latText, c.lonText), {Reply(200, std::string(R"({"timeZone":")") + c.zone + "\"}")});
    for (const auto& c : cases) EXPECT_EQ(TimeZoneLookup::ZoneFor(c.lat, c.lon), c.zone) << c.key;
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0.5,9.99=Africa/Libreville", "35.04,-85.2=America/New_York",
                                                "36,-120.05=America/Los_Angeles"}));
    // A new run reads the table and asks nobody.
    RunState::ResetRunState();
    services.ClearRequests();
    // Adding 0.001 keeps each place in its cell (35.0402 to 35.04, 36.001 to 36, 0.501 to 0.5), so
    // the table answers and no request goes out.
    for (const auto& c : cases) EXPECT_EQ(TimeZoneLookup::ZoneFor(c.lat + 0.001, c.lon), c.zone) << c.key;
    EXPECT_TRUE(Targets().empty());
}

TEST_F(TimeZoneLookupWeb, AStoredZoneIsTakenAsStored) {
    UseDatabase();
    AppDatabase::Connection().Exec(TimeZoneLookup::TimezonesTable);
    // The stored "EST" has no slash, yet it is returned as stored: the checks ZoneFromJson makes
    // are not applied to table rows. 1.001,2.004 rounds to the key "1,2".
    AppDatabase::Connection().Exec("INSERT INTO Timezones(key, zone) VALUES ('1,2', 'EST')");
    EXPECT_EQ(TimeZoneLookup::ZoneFor(1.001, 2.004), "EST");
    EXPECT_TRUE(Targets().empty());
}

TEST_F(TimeZoneLookupWeb, AnUnreadableTableIsPassedOverQuietly) {
    UseDatabase();
    // A table without the expected columns makes reading and writing the zone fail; the zone still
    // comes from the service and is kept for the run, so the nearby second place (-23.551 to
    // -23.55, -46.629 to -46.63) makes no second request.
    AppDatabase::Connection().Exec("CREATE TABLE Timezones(other TEXT)");
    services.Route(timeApi("-23.55", "-46.63"), {Reply(200, saoPaulo)});
    std::string zone;
    std::string printed = Printed([&] { zone = TimeZoneLookup::ZoneFor(-23.55, -46.63); });
    EXPECT_EQ(zone, "America/Sao_Paulo");
    EXPECT_EQ(printed, "");
    EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.551, -46.629), "America/Sao_Paulo");
    EXPECT_EQ(Targets().size(), 1u);
}

TEST_F(TimeZoneLookupWeb, WithoutADatabaseTheRunStillRemembers) {
    // UseDatabase is not called, so the connection stays closed from SetUp and only the run's
    // memory keeps the zone.
    services.Route(timeApi("-23.55", "-46.63"), {Reply(200, saoPaulo)});
    EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.55, -46.63), "America/Sao_Paulo");
    EXPECT_EQ(TimeZoneLookup::ZoneFor(-23.55, -46.63), "America/Sao_Paulo");
    EXPECT_EQ(Targets().size(), 1u);
}

}  // namespace
