// The taf command in whole-program runs against the fake services, at the
// instant of the manual's stored examples (11-09 15:40Z, New York).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Sqlite.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "support/ProgramSession.h"

namespace {

using FakeServices::Reply;
using ProgramSession::Home;
using ProgramSession::RunLines;

// Request the program sends to learn KTRI's time zone from its coordinates; SetUp answers it, and
// katlZone, with the New York reply.
const char* const ktriZone = "timeapi.io/api/TimeZone/coordinate?latitude=36.4797&longitude=-82.3989";
const char* const katlZone = "timeapi.io/api/TimeZone/coordinate?latitude=33.6297&longitude=-84.4422";
// The reply's offset of -18000 s is -5 h, so 12:00Z prints as local 07:00 EST in ktriDecoded.
const char* const newYork = R"({"timeZone":"America/New_York","currentUtcOffset":{"seconds":-18000}})";

// The stored outputs of the manual's taf examples, one line each.
const std::string ktriRaw =
    "TAF KTRI 091123Z 0912/1012 27006KT P6SM SKC\n"
    "  Issued 4 h 18 min ago; valid 11-09 12:00Z to 11-10 12:00Z.\n";

// Decoded view of KTRI: the name line, the issue line and the category summary, then one block per
// forecast period, with "<- now" on the period that holds the run's instant.
const std::string ktriDecoded =
    "KTRI (Bristol/Tri-Cities Arpt)\n"
    "  Issued 4 h 18 min ago; valid 11-09 12:00Z to 11-10 12:00Z.\n"
    "\n"
    "  Flight category now: VFR. VFR throughout the forecast.\n"
    "\n"
    "  11-09 12:00Z until 11-10 12:00Z (local 11-09 07:00 until 11-10 07:00 EST)  VFR   <- now\n"
    "      Winds:     270 deg at 6 kt\n"
    "      Vis:       6+ sm\n"
    "      Clouds:    Sky clear\n";

// Shared by the full decoded view and the --at view of KATL, which differ only from the category
// line on.
const std::string katlHeader =
    "KATL (Atlanta/Hartsfield-Jackson Intl)\n"
    "  Issued 1 h 49 min ago; valid 11-09 14:00Z to 11-10 18:00Z.\n"
    "\n";

// Ends before the marker, which is "<- now" in the plain decoded view and "<- then" under --at.
// Both local ends fall on 11-09 (14:00Z - 5 h = 09:00, and 02:00Z on 11-10 - 5 h = 21:00), and the
// expected text gives them without dates. The second period crosses local midnight and keeps its
// dates.
const std::string katlFirstPeriod =
    "  11-09 14:00Z until 11-10 02:00Z (local 09:00 until 21:00 EST)  VFR";
const std::string katlFirstDetails =
    "      Winds:     320 deg at 8 kt\n"
    "      Vis:       6+ sm\n"
    "      Clouds:    Few at 20,000 agl\n";

// Two periods, split at 11-10 02:00Z by the FM100200 group of the raw forecast; only the first is
// marked as now.
const std::string katlDecoded = katlHeader + "  Flight category now: VFR. VFR throughout the forecast.\n\n" +
                                katlFirstPeriod + "   <- now\n" + katlFirstDetails +
                                "\n"
                                "  11-10 02:00Z until 11-10 18:00Z (local 11-09 21:00 until 11-10 13:00 EST)  VFR\n"
                                "      Winds:     310 deg at 5 kt\n"
                                "      Vis:       6+ sm\n"
                                "      Clouds:    Few at 25,000 agl\n";

// Each test builds its own home and fake server, so routes, request counts and database rows don't
// carry over between tests.
class TafProgram : public ::testing::Test {
protected:
    // The home whose folder holds the database that SetUp opens and that RunLines runs against.
    Home home;
    // Fake server: holds the routed replies and counts the requests made to it.
    FakeServices::Server services;

    // The time-zone routes are set before any line runs. The KDEN row goes into the Stations
    // table, and the summary line of the first test names KDEN.
    void SetUp() override {
        services.Route(ktriZone, {Reply(200, newYork)});
        services.Route(katlZone, {Reply(200, newYork)});
        Sqlite::Database database;
        std::string error;
        // ASSERT inside SetUp stops the fixture before the insert when the database can't be
        // opened, and the streamed error says why.
        ASSERT_TRUE(database.Open(home.QuillwingFolder() + "/QWG_Data.sqlite", error)) << error;
        database.Exec(
            "INSERT INTO Stations(station_id, iata_id, faa_id, latitude, longitude, site, state, country) VALUES "
            "('KDEN', 'DEN', 'DEN', 39.8466, -104.6562, 'Denver Intl', 'CO', 'US')");
    }
};

TEST_F(TafProgram, StoredExamplesOfTheManual) {
    // RunLines runs the lines in one session against the home and the fake services; commands
    // holds what each line printed, in order.
    std::vector<std::string> outputs = RunLines(home,
                                                "taf KTRI\n"
                                                "taf -d KTRI KATL\n"
                                                "taf -d KATL --at 1800\n"
                                                "taf --summary KTRI KATL KDEN\n",
                                                services)
                                           .commands;
    // One output per line; asserting the count keeps the indexing below inside the vector.
    ASSERT_EQ(outputs.size(), 4u);
    EXPECT_EQ(outputs[0], ktriRaw + "\n");
    // The decoded view opens with a blank line, and two blank lines separate the stations.
    EXPECT_EQ(outputs[1], "\n" + ktriDecoded + "\n\n" + katlDecoded + "\n");
    // With --at 1800 the category line names that time, and only the period in force then is
    // shown. 18:00Z falls in 14:00Z to 02:00Z, so the later period is left out and the shown one
    // is marked "<- then".
    EXPECT_EQ(outputs[2], "\n" + katlHeader + "  Flight category at 11-09 18:00Z: VFR.\n\n" + katlFirstPeriod +
                              "   <- then\n" + katlFirstDetails + "\n");
    // One row per station, in the order given. KATL's row has empty now columns and instead names
    // the time its lowest category begins; the last line counts the stations.
    EXPECT_EQ(outputs[3],
              "STATION  ISSUED AGO  CAT NOW  WIND NOW       LOWEST IN FORECAST\n"
              "KTRI     4 h 18 min  VFR      270 deg 6 kt   same as now\n"
              "KATL          1 min                          VFR from 11-09 16:00Z\n"
              "KDEN         45 min  VFR      210 deg 10 kt  same as now\n"
              "3 stations.\n");
}

TEST_F(TafProgram, OrderOfStationsViewsAndRefusals) {
    // Flags may follow the station. For -r 9, the true wind of 270 with 7.2 W variation is 277.2
    // magnetic, which is 187.2 deg off runway 090. That gives 6 kt × sin 7.2 deg ≈ 0.75 kt,
    // printed as a 1 kt crosswind from the left, and 6 kt × cos 7.2 deg ≈ 6 kt tailwind.
    std::vector<std::string> outputs = RunLines(home,
                                                "taf KTRI KATL\n"
                                                "taf KTRI -d\n"
                                                "taf KTRI --at 1800\n"
                                                "taf KTRI -r 9 --limit 15\n"
                                                "taf --summary TRI KXYZ\n"
                                                "taf\n"
                                                "taf KTRI --near KATL\n"
                                                "taf KTRI --at 25:00 --runway 40\n",
                                                services)
                                           .commands;
    ASSERT_EQ(outputs.size(), 8u);
    // Raw views follow the order the stations were typed; the FM group continues on its own
    // indented line.
    EXPECT_EQ(outputs[0], ktriRaw + "\n" +
                              "TAF KATL 091352Z 0914/1018 32008KT P6SM FEW200\n"
                              "     FM100200 31005KT P6SM FEW250\n"
                              "  Issued 1 h 49 min ago; valid 11-09 14:00Z to 11-10 18:00Z.\n\n");
    // -d after the station gives the same view as -d before it.
    EXPECT_EQ(outputs[1], "\n" + ktriDecoded + "\n");
    // --at alone gives the decoded view of the period in force then.
    EXPECT_EQ(outputs[2], "\n" +
                              Strings::ReplaceAll(Strings::ReplaceAll(ktriDecoded, "now: VFR. VFR throughout the forecast.",
                                                                      "at 11-09 18:00Z: VFR."),
                                                  "<- now", "<- then") +
                              "\n");
    // The runway header names the runway as typed; the true wind from 270 meets runway 09 from behind.
    EXPECT_EQ(outputs[3],
              "\nKTRI (Bristol/Tri-Cities Arpt)\n"
              "  Issued 4 h 18 min ago; valid 11-09 12:00Z to 11-10 12:00Z.\n"
              "\n"
              "  Flight category now: VFR. VFR throughout the forecast.\n"
              "  Crosswind for runway 9 (090 deg magnetic). Forecast winds are true; the magnetic variation here, "
              "7.2 W, is applied.\n"
              "\n"
              "  11-09 12:00Z until 11-10 12:00Z (local 11-09 07:00 until 11-10 07:00 EST)  VFR   <- now\n"
              "      Winds:     270 deg at 6 kt\n"
              "      Crosswind: 1 kt from the left, tailwind 6 kt\n"
              "      Vis:       6+ sm\n"
              "      Clouds:    Sky clear\n\n");
    // Identifiers outside the station table are named and nothing is fetched.
    EXPECT_EQ(outputs[4],
              "Station 'TRI' not found in the station list. If it is outside the countries loaded, load its country\n"
              "  with 'airportdata --load XX' (see 'airportdata --current'), or check the identifier.\n"
              "Station 'KXYZ' not found in the station list. Check the identifier.\n");
    // A bare taf prints only how to name stations.
    EXPECT_EQ(outputs[5], "Specify one or more stations, for example: taf KTRI. See 'man taf'.\n");
    // Stations together with --near are refused as a mixture.
    EXPECT_EQ(outputs[6], "Give stations, or --route, or --near, not a mixture. See 'man taf'.\n");
    // The line holds two bad values, 25:00 and runway 40, yet only one refusal is printed: the one
    // for --at.
    EXPECT_EQ(outputs[7],
              "--at needs a Zulu time such as 1800 or 18:00, a day and time such as 02/1800, or a window such as\n"
              "  1800-2100. See 'man taf'.\n");
    // The identifiers travel in the request.
    EXPECT_GE(services.CountOf("aviationweather.gov/api/data/taf?ids=KTRI,KATL&format=xml"), 1);
}

// The decoded metar report names the forecast in force at its observation time.
TEST_F(TafProgram, MetarReportsAreComparedWithTheForecast) {
    // The report fixture of 14:53Z lies inside the KTRI forecast of the same day.
    std::vector<std::string> outputs = RunLines(home, "metar KTRI -d\n", services).commands;
    // One line in, one output out.
    ASSERT_EQ(outputs.size(), 1u);
    // Looks for the forecast comparison anywhere in the metar output, and prints the whole output
    // when it is missing.
    EXPECT_NE(outputs[0].find("  TAF:       VFR forecast (winds 270 deg at 6 kt, vis 6+ sm, no ceiling)\n"
                              "             Conditions are as forecast.\n"),
              std::string::npos)
        << outputs[0];
}

}  // namespace
