// The time command and the prompt in whole-program runs, with the time-zone and
// forecast services played by the fake services.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/Regex.h"
#include "fakes/FakeServices.h"
#include "support/ProgramSession.h"

namespace {

using FakeServices::Reply;
using ProgramSession::Home;
using ProgramSession::RunLines;

// Time-zone service targets for each airport's position; each Route call below answers requests
// for one of these exact texts.
const char* const ktriZone = "timeapi.io/api/TimeZone/coordinate?latitude=36.4797&longitude=-82.3989";
const char* const katlZone = "timeapi.io/api/TimeZone/coordinate?latitude=33.6297&longitude=-84.4422";
// Forecast service targets for the same positions; the replies given for them carry a timezone
// field.
const char* const ktriForecast =
    "api.open-meteo.com/v1/forecast?latitude=36.4797&longitude=-82.3989&current=temperature_2m&timezone=auto&forecast_days=1";
const char* const katlForecast =
    "api.open-meteo.com/v1/forecast?latitude=33.6297&longitude=-84.4422&current=temperature_2m&timezone=auto&forecast_days=1";
// A time-zone answer with the zone name and a current offset of -18000 seconds, five hours behind
// UTC.
const char* const newYork = R"({"timeZone":"America/New_York","currentUtcOffset":{"seconds":-18000}})";

// KTRI and KATL both lie in New York's zone, so the blocks show the same local time. Each sun time
// has its Zulu time in brackets, 07:00 EST being 12:00Z.
const char* const ktriKatlBlocks =
    "\n"
    "KTRI (Bristol/Tri-Cities Arpt)\n"
    "  Local time: 11-09 10:41 EST\n"
    "  Sunrise 07:00 EST (12:00Z)   Sunset 17:27 EST (22:27Z)\n"
    "  Civil twilight 06:33 EST (11:33Z) to 17:54 EST (22:54Z)\n"
    "\n"
    "KATL (Atlanta/Hartsfield-Jackson Intl)\n"
    "  Local time: 11-09 10:41 EST\n"
    "  Sunrise 07:03 EST (12:03Z)   Sunset 17:40 EST (22:40Z)\n"
    "  Civil twilight 06:37 EST (11:37Z) to 18:06 EST (23:06Z)\n";

// The time line shows the seconds of a clock that runs on from the start.
std::string withoutTimeLine(const std::string& output) {
    // Only the minute 15:40 or 15:41 on 2026-11-09 is accepted, with any seconds.
    static const Regex timeLine(R"(^2026-11-09 15:4[01]:\d\dZ\n)");
    EXPECT_TRUE(timeLine.IsMatch(output)) << output;
    // The tests compare the rest of the output, from the line after the time line.
    return output.substr(output.find('\n') + 1);
}

TEST(TimeProgram, TimeOfTwoAirports) {
    Home home;
    FakeServices::Server services("");
    services.Route(ktriZone, {Reply(200, newYork)});
    services.Route(katlZone, {Reply(200, newYork)});
    // Three command lines in one run; the third is only counted, not compared.
    std::vector<std::string> outputs = RunLines(home, "time KTRI KATL\ntime ktri,katl\ntime KTRI\n", services).commands;
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_EQ(withoutTimeLine(outputs[0]), ktriKatlBlocks);
    EXPECT_EQ(withoutTimeLine(outputs[1]), ktriKatlBlocks);
    // One request per place and run; nothing asked of the other services.
    EXPECT_EQ(services.CountOf(ktriZone), 1);
    EXPECT_EQ(services.CountOf(katlZone), 1);
    // Two requests across three commands show that a zone found by one command is reused by the
    // later ones in the same run.
    EXPECT_EQ(services.Requests().size(), 2u);
}

TEST(TimeProgram, TheForecastServiceIsAskedWhenTheTimeZoneServiceFails) {
    Home home;
    FakeServices::Server services("");
    services.Route(ktriZone, {Reply(500, "Internal Server Error")});
    // This KATL answer of UTC would change the blocks, so matching ktriKatlBlocks also shows it
    // was never used.
    services.Route(katlZone, {Reply(200, R"({"timeZone":"UTC"})")});
    services.Route(ktriForecast, {Reply(200, R"({"latitude":36.48,"timezone":"America/New_York"})")});
    services.Route(katlForecast, {Reply(200, R"({"latitude":33.63,"timezone":"America/New_York"})")});
    std::vector<std::string> outputs = RunLines(home, "time KTRI KATL\n", services).commands;
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(withoutTimeLine(outputs[0]), ktriKatlBlocks);
    std::vector<std::string> targets;
    for (const auto& request : services.Requests()) targets.push_back(request.Target);
    // Once the time-zone service failed for KTRI, KATL goes straight to the forecast service.
    EXPECT_EQ(targets, (std::vector<std::string>{ktriZone, ktriForecast, katlForecast}));
}

TEST(TimeProgram, AZoneFoundOnceIsKeptForTheNextRun) {
    Home home;
    {
        FakeServices::Server services("");
        services.Route(ktriZone, {Reply(200, newYork)});
        services.Route(katlZone, {Reply(200, newYork)});
        RunLines(home, "time KTRI KATL\n", services);
    }
    // Zones are kept in the home keyed by position rounded to two decimals with trailing zeros
    // dropped: 36.4797,-82.3989 becomes 36.48,-82.4.
    EXPECT_EQ(home.Zones(), (std::vector<std::string>{"33.63,-84.44=America/New_York", "36.48,-82.4=America/New_York"}));
    // A server with no routes; any request made to it would show in Requests.
    FakeServices::Server nobody("");
    std::vector<std::string> outputs = RunLines(home, "time KTRI KATL\n", nobody).commands;
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(withoutTimeLine(outputs[0]), ktriKatlBlocks);
    EXPECT_TRUE(nobody.Requests().empty());
}

TEST(TimeProgram, PlacesThatCannotBeFoundOrHaveNoZone) {
    Home home;
    FakeServices::Server services("");
    services.Route(ktriZone, {Reply(200, newYork)});
    // The weather service knows no XXXXX and no KXYZ.
    services.Otherwise(Reply(200, "[]"));
    // Both services answer for 10,20, neither with a zone: nothing failed, so no cause is told.
    services.Route("timeapi.io/api/TimeZone/coordinate?latitude=10&longitude=20", {Reply(200, R"({"timeZone":"UTC"})")});
    services.Route("api.open-meteo.com/v1/forecast?latitude=10&longitude=20&current=temperature_2m&timezone=auto&forecast_days=1",
                   {Reply(200, R"({"timezone":"GMT"})")});
    // time with no places, and now, print the time line alone, which the empty strings compared
    // below confirm.
    std::vector<std::string> outputs =
        RunLines(home, "time XXXXX KTRI\ntime 10,20\ntime\nnow\ntime KXYZ\n", services).commands;
    ASSERT_EQ(outputs.size(), 5u);
    // The time line comes first, then each place in turn: the refusal, then the block found.
    EXPECT_EQ(withoutTimeLine(outputs[0]),
              "Could not locate 'XXXXX'.\n"
              "\n"
              "KTRI (Bristol/Tri-Cities Arpt)\n"
              "  Local time: 11-09 10:41 EST\n"
              "  Sunrise 07:00 EST (12:00Z)   Sunset 17:27 EST (22:27Z)\n"
              "  Civil twilight 06:33 EST (11:33Z) to 17:54 EST (22:54Z)\n");
    // 10,20 has no zone, so its local time is unknown and the sun times are given in Zulu only,
    // with no local clock.
    EXPECT_EQ(withoutTimeLine(outputs[1]),
              "\n"
              "10,20\n"
              "  Local time: (time zone unknown)\n"
              "  Sunrise 04:33Z   Sunset 16:15Z\n"
              "  Civil twilight 04:11Z to 16:37Z\n");
    EXPECT_EQ(withoutTimeLine(outputs[2]), "");
    EXPECT_EQ(withoutTimeLine(outputs[3]), "");
    EXPECT_EQ(withoutTimeLine(outputs[4]), "Could not locate 'KXYZ'.\n");
}

TEST(TimeProgram, ThePromptShowsUtcInCyanAndLocalTimeInGray) {
    Home home("units=us\n");
    FakeServices::Server services("");
    // Colours reach a terminal only.
    const ProgramRun::TerminalSize terminal{30, 102};
    // QUILLWING_NOW fixes the program's clock and TZ names the computer's zone. At 19:07Z New York
    // is at UTC-5, so the gray part reads 14:07 EST.
    ProgramRun::Result result = ProgramRun::Run(
        home, "exit\n", {{"QUILLWING_NOW", "2026-03-05T19:07:00Z"}, {"TZ", "America/New_York"}}, terminal);
    EXPECT_NE(result.output.find("\x1b[36;40;22;24m03-05 19:07Z\x1b[0m \x1b[90;40;22;24m(03-05 14:07 EST)\x1b[0m > "),
              std::string::npos)
        << result.output;
    // At 23:59:59Z the prompt shows 23:59Z, with the seconds dropped rather than rounded. Kolkata
    // at UTC+5:30 is already 05:29 on the next day.
    result = ProgramRun::Run(home, "exit\n", {{"QUILLWING_NOW", "2026-07-05T23:59:59Z"}, {"TZ", "Asia/Kolkata"}},
                             terminal);
    EXPECT_NE(result.output.find("\x1b[36;40;22;24m07-05 23:59Z\x1b[0m \x1b[90;40;22;24m(07-06 05:29 IST)\x1b[0m > "),
              std::string::npos)
        << result.output;
}

}  // namespace
