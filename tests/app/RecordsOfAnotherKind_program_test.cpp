// Whole-program runs in which the weather service answers a look-up with
// records of another kind, real ones: its METAR records (of 2025, which hold
// no position, or of 2026, which hold one but no facility's identifier) where
// airports, stations, navaids or forecasts were asked, or its TAF records
// where reports were. Each line says once that the answer could not be read,
// and never shows a place at 0,0, a facility without its identifier or a
// summary row without its report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"
#include "support/UnreadablePages.h"

namespace {

const std::string unreadable = "The weather service sent an answer that could not be read.";

std::string fixture(const std::string& path) {
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/" + path);
}

FakeServices::Answer json(const std::string& body) {
    FakeServices::Answer answer = FakeServices::Reply(200, body);
    answer.Headers.emplace_back("Content-Type", "application/json");
    return answer;
}

// KMCI's reports of 2025, without their station's position.
FakeServices::Answer reportsWithoutPosition() { return json(fixture("records/metar_KMCI_hours12_2025-03-26.json")); }
// KTYS's report of 2026, with its station's position and name.
FakeServices::Answer reportWithPosition() {
    return json(fixture("services/aviationweather.gov/api/data/metar?format=json&ids=KTYS"));
}
// The forecasts of KORD, KBOS and KMCI.
FakeServices::Answer forecasts() {
    return json(fixture("services/aviationweather.gov/api/data/taf?format=json&ids=KORD,KBOS,KMCI"));
}

// The station table of the tests with the stations of those records.
class StationsHome : public ProgramSession::Home {
public:
    StationsHome() {
        Exec("INSERT INTO Stations(station_id, iata_id, faa_id, latitude, longitude, site, state, country, METAR, "
             "TAF) VALUES ('KMCI', 'MCI', 'MCI', 39.2976, -94.7139, 'Kansas City Intl', 'MO', 'US', '1', '1'), "
             "('KTYS', 'TYS', 'TYS', 35.818, -83.9857, 'Knoxville/Tyson Arpt', 'TN', 'US', '1', '1'), "
             "('KORD', 'ORD', 'ORD', 41.96017, -87.93161, 'Chicago/O''Hare Intl', 'IL', 'US', '1', '1')");
    }
};

TEST(RecordsOfAnotherKindProgram, ALookUpAnsweredWithRecordsOfAnotherKindCouldNotBeRead) {
    struct Case {
        const char* line;
        FakeServices::Answer answer;
        // Words the line would show of a record taken for what was asked.
        std::vector<std::string> never;
    };
    const Case cases[] = {
        {"info KMCI", reportsWithoutPosition(), {"Position", "00.0000N", "was not found"}},
        {"airport KMCI", reportsWithoutPosition(), {"Position", "00.0000N", "was not found"}},
        {"wx KMCI", reportsWithoutPosition(), {"Position", "00.0000N", "was not found"}},
        {"info KMCI --brief", reportsWithoutPosition(), {"00.0000N", "KMCI  "}},
        {"distance KTRI KXYZ", reportsWithoutPosition(), {"00.0000N", " nm"}},
        {"info 36.48,-82.40 --nearest", reportWithPosition(), {"( )", "Nearest navaid:  none", "Nearest fix:     none"}},
        {"info --near KTRI", reportWithPosition(), {"NAVAIDS", "FIXES", "Nothing found"}},
        {"taf KMCI --summary", reportsWithoutPosition(), {"KMCI  ", "1 station."}},
        {"taf KTYS --summary", reportWithPosition(), {"KTYS  ", "1 station."}},
        {"metar KORD --summary", forecasts(), {"KORD  ", "1 station."}},
    };
    for (const Case& c : cases) {
        StationsHome home;
        FakeServices::Server services("");
        services.Otherwise(c.answer);
        const ProgramSession::Outputs outputs = ProgramSession::RunLines(home, std::string(c.line) + "\n", services);
        ASSERT_EQ(outputs.commands.size(), 1u) << c.line << ":\n" << outputs.all;
        const std::string& output = outputs.commands[0];
        EXPECT_EQ(UnreadablePages::Occurrences(UnreadablePages::Unwrapped(output), unreadable), 1u) << c.line << ":\n"
                                                                                                    << output;
        for (const std::string& words : c.never)
            EXPECT_EQ(output.find(words), std::string::npos) << c.line << " shows '" << words << "':\n" << output;
    }
}

// The crosswinds are laid on the runways of the airport's record: a METAR
// record in its place lists none, and is said as an answer that could not be
// read, never as an airport without runways.
TEST(RecordsOfAnotherKindProgram, TheCrosswindsOfAnAirportAnsweredWithAReportSayItCouldNotBeRead) {
    const std::string cause = "The runways of KTRI are not known";
    for (const char* line : {"metar -d --runway KTRI", "taf -d --runway KTRI"}) {
        for (const FakeServices::Answer& answer : {reportsWithoutPosition(), reportWithPosition()}) {
            ProgramSession::Home home;
            FakeServices::Server services;
            services.Route("https://aviationweather.gov/api/data/airport?format=json&ids=KTRI", {answer});
            const ProgramSession::Outputs outputs =
                ProgramSession::RunLines(home, std::string(line) + "\n", services);
            ASSERT_EQ(outputs.commands.size(), 1u) << line << ":\n" << outputs.all;
            const std::string& output = outputs.commands[0];
            EXPECT_NE(output.find(cause), std::string::npos) << line << ":\n" << output;
            EXPECT_EQ(UnreadablePages::Occurrences(UnreadablePages::Unwrapped(output), unreadable), 1u) << line << ":\n"
                                                                                                       << output;
            EXPECT_EQ(output.find("No runway data found"), std::string::npos) << line << ":\n" << output;
        }
    }
}

}  // namespace
