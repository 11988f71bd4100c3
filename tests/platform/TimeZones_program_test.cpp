// Whole-program runs on a computer whose time-zone data cannot be read (its
// zoneinfo folder holds nothing, in a mount namespace of the run's own): a
// zone the program knows from an earlier run is then no zone "not known", and
// the failure of the data is said instead, wherever a local time would stand.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"
#include "support/UnreadablePages.h"

namespace {

// The command that runs the program with an empty folder in place of the system's time-zone data.
const char* const withoutZoneData = "unshare -Urm sh -c 'mount --bind \"$0\" /usr/share/zoneinfo && exec \"$1\"'";

// Runs the command lines and exit with the program given, at the instant the tests use.
ProgramRun::Result runLines(const ProgramSession::Home& home, const FakeServices::Server& services,
                            const std::string& lines, const std::string& program = QUILLWING_BINARY) {
    return ProgramRun::Run(home, lines + "exit\n",
                           {{"QUILLWING_NOW", "2026-11-09T15:40:43Z"},
                            {"QUILLWING_SERVICE_ROOT", services.Root()},
                            {"TZ", "America/New_York"}},
                           {}, program);
}

// A script in the home that runs the program without the system's time-zone data.
std::string programWithoutZoneData(const ProgramSession::Home& home) {
    const std::string empty = home.Path() + "/zoneinfo";
    std::filesystem::create_directories(empty);
    home.WriteFile("bin/quillwing-without-zone-data", "#!/bin/sh\nexec " + std::string(withoutZoneData) + " '" +
                                                          empty + "' '" + QUILLWING_BINARY + "'\n");
    const std::string program = home.Path() + "/bin/quillwing-without-zone-data";
    chmod(program.c_str(), 0755);
    return program;
}

// Hiding the zone data needs a mount namespace of the program's own; a
// machine that forbids one cannot show the failure at all.
bool namespacesForbidden() { return std::system("unshare -Urm true") != 0; }

TEST(TimeZonesProgram, TimeZoneDataThatCannotBeReadIsSaidNeverAZoneNotKnown) {
    if (namespacesForbidden()) GTEST_SKIP() << "the system lets no mount namespace be made";
    ProgramSession::Home home;
    FakeServices::Server services;
    // An earlier run, on the computer's own time-zone data, keeps the zone of KTRI.
    const ProgramRun::Result earlier = runLines(home, services, "time KTRI\n");
    ASSERT_NE(earlier.output.find("Local time: 11-09 10:41 EST"), std::string::npos) << earlier.output;

    const std::string program = programWithoutZoneData(home);
    const ProgramRun::Result result = runLines(
        home, services, "route add home KTRI KATL\nroute show home --depart 1430L --altitude 5500 --speed 110\n",
        program);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    ASSERT_EQ(outputs.size(), 2u) << result.output;
    EXPECT_EQ(outputs[1], "ROUTE HOME: 1 KTRI > 2 KATL\n"
                          "The route could not be planned (TimeZoneDataException): The computer's time-zone data "
                          "could not be\n  read.\n");
}

// Every line that would show a local time says once why it shows none, with
// its cause: the decoded report and forecast (never Zulu alone without a
// word), the time and the sun's times, which are then given in Zulu. So it is
// whether an earlier run kept the places' zones or the services are asked for them.
TEST(TimeZonesProgram, LocalTimesTheZoneDataCannotGiveAreSaidMissingWhereTheyWouldStand) {
    if (namespacesForbidden()) GTEST_SKIP() << "the system lets no mount namespace be made";
    const std::string said = "Local times cannot be shown. The computer's time-zone data could not be read.";
    const std::string lines = "metar -d KTRI\ntaf -d KTRI\ntime KTRI\nwx KTRI --sun\n";
    for (const bool kept : {true, false}) {
        ProgramSession::Home home;
        FakeServices::Server services;
        if (kept) {
            const ProgramRun::Result earlier = runLines(home, services, lines);
            ASSERT_NE(earlier.output.find("(local "), std::string::npos) << earlier.output;
        }
        const ProgramRun::Result result = runLines(home, services, lines, programWithoutZoneData(home));
        const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
        ASSERT_EQ(outputs.size(), 4u) << result.output;
        for (const std::string& output : outputs) {
            EXPECT_EQ(UnreadablePages::Occurrences(UnreadablePages::Unwrapped(output), said), 1u)
                << (kept ? "zones kept:\n" : "zones asked for:\n") << output;
            EXPECT_EQ(output.find("(local "), std::string::npos) << output;
        }
        for (const std::size_t sun : {2, 3})
            EXPECT_NE(outputs[sun].find("Sunrise 12:00Z   Sunset 22:27Z"), std::string::npos) << outputs[sun];
        EXPECT_NE(outputs[2].find(kept ? "Local time: (time zone error)" : "Local time: (time zone unknown)"),
                  std::string::npos)
            << outputs[2];
    }
}

}  // namespace
