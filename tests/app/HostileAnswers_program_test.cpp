// Whole-program runs against a broken or hostile service: the program says
// what went wrong in its usual words, never crashes and never ends in the
// fault report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "prefs/ProgramSession.h"

namespace {

using FakeServices::Reply;
using ProgramSession::Home;
using ProgramSession::RunLines;

const char* const ktriZone = "timeapi.io/api/TimeZone/coordinate?latitude=36.4797&longitude=-82.3989";
const char* const ktriForecast =
    "api.open-meteo.com/v1/forecast?latitude=36.4797&longitude=-82.3989&current=temperature_2m&timezone=auto&forecast_days=1";

// About 600 KB of brackets, 300,000 levels deep.
std::string deeplyNested() { return std::string(300000, '[') + std::string(300000, ']'); }

void expectNoFault(const std::string& output) {
    EXPECT_EQ(output.find("unexpected"), std::string::npos) << output;
    EXPECT_EQ(output.find("errors.log"), std::string::npos) << output;
}

TEST(HostileAnswersProgram, DeeplyNestedJsonIsAnAnswerThatCouldNotBeRead) {
    Home home;
    FakeServices::Server services("");
    const std::string nested = deeplyNested();
    for (const char* address :
         {"aviationweather.gov/api/data/metar?format=json&ids=KTRI", "aviationweather.gov/api/data/taf?format=json&ids=KTRI",
          ktriZone, ktriForecast, "aviationweather.gov/api/data/airport?format=json&ids=KXYZ",
          "aviationweather.gov/api/data/navaid?format=json&ids=KXYZ", "aviationweather.gov/api/data/fix?format=json&ids=KXYZ",
          "aviationweather.gov/api/data/stationinfo?format=json&ids=KXYZ"})
        services.Route(address, {Reply(200, nested)});
    ProgramSession::Outputs outputs =
        RunLines(home, "metar --summary KTRI\ntaf --summary KTRI\ntime KTRI\ntime KXYZ\n", services);
    expectNoFault(outputs.all);
    ASSERT_EQ(outputs.commands.size(), 4u) << outputs.all;
    EXPECT_EQ(outputs.commands[0],
              "STATION  CAT        AGE  WIND  VIS  CEILING  TEMP / DEW C  ALT\n"
              "KTRI          no report                                       \n"
              "1 station.\n");
    EXPECT_EQ(outputs.commands[1],
              "STATION   ISSUED AGO  CAT NOW  WIND NOW  LOWEST IN FORECAST\n"
              "KTRI     no forecast                   \n"
              "1 station.\n");
    EXPECT_EQ(outputs.commands[2],
              "2026-11-09 15:40:43Z\n"
              "\n"
              "KTRI (Bristol/Tri-Cities Arpt)\n"
              "  Local time: (time zone unknown)\n"
              "  Sunrise 12:00Z   Sunset 22:27Z\n"
              "  Civil twilight 11:33Z to 22:54Z\n");
    EXPECT_EQ(outputs.commands[3], "2026-11-09 15:40:43Z\nCould not locate 'KXYZ'.\n");
    EXPECT_TRUE(home.Zones().empty()) << "an unreadable answer remembers no zone";
}

}  // namespace
