// An airport report whose helpers never answer: the time zone, the airspace
// and the community frequency file are asked side by side, cost the line one
// wait, and are not asked by the next lines, which show the report without them.
// The FAA's data host, whose lists are downloaded one after another, costs the
// lines one wait in all, beside the other helpers' wait, and leaves them
// asked. A time zone that neither service gives is said why, once a line.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "airports/InfoTestSupport.h"
#include "console/ScopedValue.h"
#include "faa/FaaData.h"
#include "geo/TimeZoneLookup.h"
#include "geo/timeCommand.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "support/HeldRequests.h"
#include "support/ProgramRun.h"

namespace {

using InfoTest::api;

const std::string ktriAirport =
    R"([{"icaoId":"KTRI","iataId":"TRI","faaId":"TRI","name":"TRI-CITIES ","type":"ARP","lat":36.4752,)"
    R"("lon":-82.4074,"elev":463,"tower":"T","freqs":"LCL/P,118.25","runways":[{"id":"05/23"}]}])";

const std::string timeApi = "https://timeapi.io/api/TimeZone/coordinate?latitude=36.4752&longitude=-82.4074";
const std::string forecast =
    "https://api.open-meteo.com/v1/forecast?latitude=36.4752&longitude=-82.4074"
    "&current=temperature_2m&timezone=auto&forecast_days=1";
const std::string airspace =
    "https://services6.arcgis.com/ssFJjBXIUyZDrSYZ/arcgis/rest/services/Class_Airspace/FeatureServer/0/query"
    "?where=1%3D1&geometry=-82.4074%2C36.4752&geometryType=esriGeometryPoint&inSR=4326"
    "&spatialRel=esriSpatialRelIntersects&outFields=NAME%2CCLASS%2CLOCAL_TYPE%2CICAO_ID%2CLOWER_VAL%2CLOWER_UOM"
    "%2CLOWER_CODE%2CUPPER_VAL%2CUPPER_UOM%2CUPPER_CODE&returnGeometry=false&f=json";
const std::string frequencies = Services::AirportFrequencies;
const std::string dataHost = "nfdc.faa.gov";

std::string hostOf(const std::string& target) { return target.substr(0, target.find('/')); }

// The archives of the FAA's lists, of the cycle in force and the one before.
std::vector<std::string> listArchives() {
    std::vector<std::string> archives;
    for (const char* cycle : {"29_Oct_2026", "01_Oct_2026"})
        for (const char* list : {"APT", "AWOS", "FRQ"})
            archives.push_back(std::string("https://nfdc.faa.gov/webContent/28DaySub/extra/") + cycle + "_" + list +
                               "_CSV.zip");
    return archives;
}

class InfoHelpers : public InfoTest::Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        // Past the moment the second time-zone service joins the first.
        WebData::AttemptSeconds = 3;
        Answer("airport?format=json&ids=KTRI", ktriAirport);
        Answer("stationinfo?format=json&ids=KTRI", "[]");
        // Answers that come after every attempt has given up.
        for (const std::string& address : {timeApi, forecast, airspace, frequencies})
            services.Route(address, {FakeServices::Reply(200, "{}", 6000)});
    }
    void TearDown() override {
        WebData::AttemptSeconds = 60;
        Frame::TearDown();
    }
    // The attempt each helper request was, in the order they came.
    std::vector<int> HelperAttempts() const {
        std::map<std::string, int> made;
        std::vector<int> attempts;
        for (const auto& request : services.Requests()) {
            const std::string key = FakeServices::MatchKey(request.Target);
            for (const std::string& address : {timeApi, forecast, airspace, frequencies})
                if (key == FakeServices::MatchKey(address)) attempts.push_back(++made[key]);
        }
        return attempts;
    }
    // The lists of the cycle are not kept: each is asked for, this cycle's and the one before.
    void ForgetTheLists() {
        for (const char* name :
             {"faa_frq_frq_20261029.csv", "faa_apt_apt_con_20261029.csv", "faa_awos_awos_20261029.csv"})
            std::filesystem::remove(home.Folder() + "/" + name);
    }
    int HelperRequests() const {
        int count = 0;
        for (const std::string& address : {timeApi, forecast, airspace, frequencies}) count += services.CountOf(address);
        return count;
    }
};

}  // namespace

TEST_F(InfoHelpers, SilentHelpersAreWaitedForTogetherOnceAndTheNextLinesGoWithoutThem) {
    std::string first;
    {
        HeldRequests held(services, {timeApi, forecast, airspace, frequencies});
        first = Run("info KTRI");
        EXPECT_TRUE(held.Together()) << "every helper of the line is in flight at once";
    }
    for (const std::string& address : {timeApi, forecast, airspace, frequencies})
        EXPECT_EQ(services.CountOf(address), 1) << address;

    services.ClearRequests();
    for (int line = 0; line < 2; ++line) {
        WebData::ResetConnectionState();
        const std::string next = Run("info KTRI");
        EXPECT_EQ(next, first) << "the same report, without what the helpers add";
    }
    EXPECT_EQ(HelperRequests(), 0);

    EXPECT_NE(first.find("TRI-CITIES"), std::string::npos) << first;
    EXPECT_EQ(first.find("Time zone"), std::string::npos) << first;
    EXPECT_NE(first.find("Airspace data could not be retrieved."), std::string::npos) << first;
    EXPECT_NE(first.find("118.250  Tower"), std::string::npos) << "the record's frequencies stay:\n" << first;
    EXPECT_NE(Strings::ReplaceAll(first, "\n  ", " ").find("The airport frequency list could not be downloaded."),
              std::string::npos)
        << first;
}

TEST_F(InfoHelpers, FailingHelpersAreRetriedSideBySideNotOneAfterAnother) {
    struct Case {
        const char* name;
        FakeServices::Answer answer;
    };
    const Case cases[] = {{"answering 503", FakeServices::Reply(503, "")}, {"closing the connection", FakeServices::Dropped()}};
    for (const Case& c : cases) {
        WebData::ResetConnectionState();
        services.ClearRequests();
        for (const std::string& address : {timeApi, forecast, airspace, frequencies}) services.Route(address, {c.answer});
        const std::string report = Run("info KTRI");
        EXPECT_NE(report.find("TRI-CITIES"), std::string::npos) << c.name << "\n" << report;
        EXPECT_NE(report.find("Airspace data could not be retrieved."), std::string::npos) << c.name << "\n" << report;
        for (const std::string& address : {timeApi, forecast, airspace, frequencies})
            EXPECT_EQ(services.CountOf(address), 3) << c.name << " " << address;
        // Every helper's second attempt comes before any helper's third: one
        // helper's retries after another's would come as 1 2 3 1 2 3 ...
        const std::vector<int> attempts = HelperAttempts();
        EXPECT_TRUE(std::is_sorted(attempts.begin(), attempts.end())) << c.name;
    }
}

TEST_F(InfoHelpers, ASilentFaaDataHostIsAskedOnceAcrossLinesAndTheOtherHelpersStillAre) {
    ForgetTheLists();
    ScopedValue stall(FaaData::StallSeconds, 1L);
    for (const std::string& archive : listArchives()) services.Route(archive, {FakeServices::Reply(200, "", 3000)});
    for (const std::string& address : {timeApi, forecast, airspace, frequencies})
        services.Route(address, {FakeServices::Reply(404, "")});

    for (int line = 0; line < 2; ++line) {
        WebData::ResetConnectionState();
        services.ClearRequests();
        const std::string report = Run("info KTRI");
        // The hosts of the helpers in the order they were asked.
        std::vector<std::string> asked;
        for (const auto& request : services.Requests())
            if (hostOf(request.Target) != "aviationweather.gov") asked.push_back(hostOf(request.Target));
        const auto dataHostAsked = std::count(asked.begin(), asked.end(), dataHost);
        EXPECT_EQ(dataHostAsked, line == 0 ? 1 : 0) << "line " << line << ": " << Strings::Join(asked, " ");
        for (const char* helper : {"timeapi.io", "services6.arcgis.com"})
            EXPECT_NE(std::find(asked.begin(), asked.end(), helper), asked.end())
                << "line " << line << ": " << helper << " is still asked: " << Strings::Join(asked, " ");
        EXPECT_NE(Strings::ReplaceAll(report, "\n  ", " ")
                      .find(" The FAA contact data could not be retrieved. The FAA's site did not answer in time, so "
                            "it is not asked again for a few minutes."),
                  std::string::npos)
            << "line " << line << "\n" << report;
    }
}

// With every helper host silent, the FAA's data host too, the location's
// helpers and the community file are asked before the lists are downloaded,
// so that the line waits one stall limit for them all; each says from this
// first line on what the next lines say.
TEST_F(InfoHelpers, SilentListsAndHelpersAreWaitedForTogether) {
    ForgetTheLists();
    ScopedValue stall(FaaData::StallSeconds, 3L);
    for (const std::string& archive : listArchives()) services.Route(archive, {FakeServices::Reply(200, "", 6000)});
    std::string first;
    {
        // The list asked first, the contacts' of the cycle in force, is held
        // for less than its stall limit: helpers asked only once it has been
        // given up do not count as beside it.
        HeldRequests held(services, {timeApi, forecast, airspace, frequencies, listArchives().front()},
                          std::chrono::seconds(2));
        first = Run("info KTRI");
        EXPECT_TRUE(held.Together()) << "every helper is in flight while the first list downloads";
    }
    const std::string unwrapped = Strings::ReplaceAll(first, "\n  ", " ");
    const std::string resting = " did not answer in time, so it is not asked again for a few minutes.";
    for (const std::string& said :
         {"The FAA contact data could not be retrieved. The FAA's site" + resting,
          "Airspace data could not be retrieved. The FAA's airspace service" + resting,
          "The airport frequency list could not be downloaded. The community frequency file's site" + resting})
        EXPECT_NE(unwrapped.find(said), std::string::npos) << said << "\n" << first;
    EXPECT_EQ(first.find("There is no internet connection"), std::string::npos) << first;

    services.ClearRequests();
    WebData::ResetConnectionState();
    EXPECT_EQ(Run("info KTRI"), first) << "the next line says the same";
    std::vector<std::string> asked;
    for (const auto& request : services.Requests())
        if (hostOf(request.Target) != "aviationweather.gov") asked.push_back(request.Target);
    EXPECT_TRUE(asked.empty()) << Strings::Join(asked, " ");
}

TEST_F(InfoHelpers, AZoneThatCannotBeFoundSaysWhyOnceALine) {
    Answer("stationinfo?format=json&ids=KTRI",
           R"([{"id":"KTRI","icaoId":"KTRI","site":"Bristol/Tri-Cities Arpt","lat":36.4797,"lon":-82.3989,)"
           R"("elev":456,"siteType":["METAR","TAF"]}])");
    const std::string station = "https://timeapi.io/api/TimeZone/coordinate?latitude=36.4797&longitude=-82.3989";
    const std::string stationForecast = "https://api.open-meteo.com/v1/forecast?latitude=36.4797&longitude=-82.3989"
                                        "&current=temperature_2m&timezone=auto&forecast_days=1";
    const std::string notFound = "The time zone could not be found. ";
    const std::string refused = "The time-zone service returned an error (HTTP 404).";
    const std::string resting = "The time-zone service did not answer in time, so it is not asked again for a few minutes.";
    const std::string unreadable = "The time-zone service sent an answer that could not be read.";
    const std::string unreachable =
        "There is no internet connection, or the time-zone service cannot be reached. Check your connection and try again.";
    const FakeServices::Answer signInPage = FakeServices::Reply(
        200, ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/unreadable/sign_in_page.html"));
    struct Case {
        const char* line;
        const char* fault;
        FakeServices::Answer answer;
        // The cause each of two lines in a row names.
        std::string cause;
        // What the line shows without a zone.
        const char* unknown;
    };
    const Case cases[] = {
        {"time KTRI", "both answer 404", FakeServices::Reply(404, ""), refused, "Local time: (time zone unknown)"},
        {"time KTRI 36.5,-82.5", "both answer 404", FakeServices::Reply(404, ""), refused,
         "Local time: (time zone unknown)"},
        {"wx KTRI --sun", "both answer 404", FakeServices::Reply(404, ""), refused, "Sun today"},
        {"info KTRI --sun", "both answer 404", FakeServices::Reply(404, ""), refused, "Sun today"},
        {"time KTRI", "both send a network's sign-in page", signInPage, unreadable, "Local time: (time zone unknown)"},
        {"info KTRI --sun", "both send a network's sign-in page", signInPage, unreadable, "Sun today"},
        {"wx KTRI --sun", "both send a network's sign-in page", signInPage, unreadable, "Sun today"},
        {"time KTRI", "neither can be reached", FakeServices::Dropped(), unreachable, "Local time: (time zone unknown)"},
        {"info KTRI --sun", "neither can be reached", FakeServices::Dropped(), unreachable, "Sun today"},
        // The whole report: the cause stands under the sun rows, before the rows that follow them.
        {"wx KTRI", "both answer 404", FakeServices::Reply(404, ""), refused, "Sun today"},
        // Answers that come after every attempt has given up.
        {"time KTRI", "both silent", FakeServices::Reply(200, "{}", 6000), resting,
         "Local time: (time zone unknown)"},
        {"wx KTRI --sun", "both silent", FakeServices::Reply(200, "{}", 6000), resting, "Sun today"},
    };
    for (const Case& c : cases) {
        WebData::ForgetSilentHelpers();
        TimeZoneLookup::DropCache();
        // The weather station's position, which wx asks at, and the airport's, which time KTRI asks at.
        for (const std::string& address : {station, stationForecast, timeApi, forecast})
            services.Route(address, {c.answer});
        for (int next = 0; next < 2; ++next) {
            WebData::ResetConnectionState();
            const std::string line = std::string(c.line) + ", " + c.fault + ", line " + std::to_string(next + 1);
            const std::string printed = Strings::ReplaceAll(
                Plain(ShellTest::Printed([&] {
                    ParsedCommand command = CommandParser::Parse(c.line);
                    if (command.Name == "time")
                        timeCommand::PrintPlaces(command);
                    else if (command.Name == "info")
                        infoCommand::InterpretInfoCommand(command);
                    else
                        infoCommand::InterpretKindCommand(command, "station");
                })),
                "\n  ", " ");
            EXPECT_NE(printed.find(c.unknown), std::string::npos) << line << "\n" << printed;
            const std::size_t said = printed.find(notFound);
            ASSERT_NE(said, std::string::npos) << line << "\n" << printed;
            EXPECT_EQ(said, printed.rfind(notFound)) << line << ": once a line\n" << printed;
            // The cause ends its line; a row under it is joined to it above.
            const std::size_t from = said + notFound.size();
            EXPECT_EQ(printed.substr(from, c.cause.size()), c.cause) << line << "\n" << printed;
            const std::size_t end = from + c.cause.size();
            EXPECT_TRUE(end == printed.size() || printed[end] == '\n' || printed[end] == ' ') << line << "\n" << printed;
            EXPECT_GT(said, printed.find(c.unknown)) << line << ": under what it stands for\n" << printed;
            const std::size_t office = printed.find("Forecast office");
            if (office != std::string::npos) {
                EXPECT_LT(said, office) << line << ": with the sun rows\n" << printed;
            }
        }
    }
}
