// Whole-program runs on a computer whose time-zone data cannot be read (its
// zoneinfo folder holds nothing, in a mount namespace of the run's own): a
// zone the program knows from an earlier run is then no zone "not known", and
// the failure of the data is said instead.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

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

TEST(TimeZonesProgram, TimeZoneDataThatCannotBeReadIsSaidNeverAZoneNotKnown) {
    // Hiding the zone data needs a mount namespace of the program's own; a
    // machine that forbids one cannot show the failure at all.
    if (std::system("unshare -Urm true") != 0) GTEST_SKIP() << "the system lets no mount namespace be made";
    ProgramSession::Home home;
    FakeServices::Server services;
    // An earlier run, on the computer's own time-zone data, keeps the zone of KTRI.
    const ProgramRun::Result earlier = runLines(home, services, "time KTRI\n");
    ASSERT_NE(earlier.output.find("Local time: 11-09 10:41 EST"), std::string::npos) << earlier.output;

    const std::string empty = home.Path() + "/zoneinfo";
    std::filesystem::create_directories(empty);
    home.WriteFile("bin/quillwing-without-zone-data", "#!/bin/sh\nexec " + std::string(withoutZoneData) + " '" +
                                                          empty + "' '" + QUILLWING_BINARY + "'\n");
    const std::string program = home.Path() + "/bin/quillwing-without-zone-data";
    chmod(program.c_str(), 0755);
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

}  // namespace
