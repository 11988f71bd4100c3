/*
 * Tests the time command's parts in-process: the prompt's two clocks, in UTC and in the computer's
 * own zone, the UTC time line with seconds, and the per-place blocks of local time and sun times.
 * ComputerZone sets TZ for a scope and makes the C library reread it, so PromptTimes sees the zone
 * under test. Before each test, the timeCommandPlaces fixture opens a test database holding two
 * stations and routes the time-zone service's answers for them. It closes the database connection
 * again afterwards.
 */
#include "geo/timeCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "command/CommandParser.h"
#include "common/AppDatabase.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "geo/GeoTools.h"
#include "geo/TimeZoneLookup.h"
#include "net/NetTest.h"
#include "platform/Clock.h"
#include "prefs/PrefsHome.h"
#include "prefs/TimeTools.h"
#include "support/ShellTestSupport.h"
#include "net/WebData.h"

namespace {

using FakeServices::Reply;

// Sets TZ (the computer's own zone) for one scope.
class ComputerZone {
public:
    // tzset makes the C library reread TZ, so local-time conversions after this point use the zone
    // under test.
    explicit ComputerZone(const char* zone) : scope({{"TZ", zone}}) { tzset(); }
    ~ComputerZone() { tzset(); }

private:
    EnvironmentScope scope;
};

// Formats a Unix time as MM-DD HH:MMZ, the form of the prompt's Zulu clock, dropping the seconds.
std::string zuluOf(std::int64_t unix) {
    std::int64_t year, month, day, hour, minute, second;
    TimeTools::UnixToCivil(static_cast<double>(unix), year, month, day, hour, minute, second);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld-%02lld %02lld:%02lldZ", static_cast<long long>(month),
                  static_cast<long long>(day), static_cast<long long>(hour), static_cast<long long>(minute));
    return text;
}

}  // namespace

TEST(timeCommand, PromptClocksOfTheComputersZone) {
    // The minutes by which the local clock runs ahead of UTC, modulo a day.
    struct Case { const char* tz; std::vector<int> aheadBy; const char* abbreviations; };
    // New York is 5 hours behind UTC in standard time and 4 in daylight time, which modulo a day
    // is 1140 or 1200 minutes ahead. The POSIX rule <+0530>-5:30 names its zone +0530 and puts it
    // 5:30 east of UTC, while ABCDEF+5 lies 5 hours west.
    const Case cases[] = {
        {"UTC", {0}, "UTC"},
        {"America/New_York", {19 * 60, 20 * 60}, "EST|EDT"},
        {"Asia/Kolkata", {330}, "IST"},
        {"<+0530>-5:30", {330}, "\\+0530"},
        // A name longer than five letters is not shown as it is.
        {"ABCDEF+5", {19 * 60}, "UTC-05:00"},
    };
    // Groups 3 and 4 hold the local hour and minute, and group 5 the abbreviation.
    static const Regex localForm(R"(^\((\d\d)-(\d\d) (\d\d):(\d\d) (.+)\)$)");
    for (const auto& c : cases) {
        ComputerZone zone(c.tz);
        std::string zulu, local;
        std::int64_t before, after;
        // PromptTimes is called again until the minute is the same before and after it, so a
        // minute that turns over during the call cannot throw the expected Zulu text off.
        do {
            before = Clock::UnixNow();
            timeCommand::PromptTimes(zulu, local);
            after = Clock::UnixNow();
        } while (zuluOf(before) != zuluOf(after));
        EXPECT_EQ(zulu, zuluOf(before)) << c.tz;
        RegexMatch match;
        ASSERT_TRUE(localForm.Search(local, match)) << c.tz << ": " << local;
        // The abbreviations form an alternation anchored at both ends, so EST|EDT accepts either;
        // the plus of +0530 is escaped for the regex.
        EXPECT_TRUE(Regex("^(" + std::string(c.abbreviations) + ")$").IsMatch(match.Group(5))) << c.tz << ": " << local;
        // The local clock is the Zulu clock moved by the zone's offset.
        int zuluMinutes = std::stoi(zulu.substr(6, 2)) * 60 + std::stoi(zulu.substr(9, 2));
        int localMinutes = std::stoi(match.Group(3)) * 60 + std::stoi(match.Group(4));
        // The double modulo keeps the difference in 0 to 1439 even when the local clock reads less
        // than UTC. For example, 10:00 EST against 15:00Z gives -300, which becomes 1140.
        int aheadBy = ((localMinutes - zuluMinutes) % 1440 + 1440) % 1440;
        EXPECT_NE(std::find(c.aheadBy.begin(), c.aheadBy.end(), aheadBy), c.aheadBy.end())
            << c.tz << ": " << zulu << " " << local;
    }
}

TEST(timeCommand, TheTimeLineShowsSeconds) {
    PrefsHome home;
    static const Regex form(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\dZ$)");
    // ProvideTime returns the line as text. PrintTime writes the same form, wrapped in a colour
    // sequence and followed by the line end and a reset.
    std::string provided = timeCommand::ProvideTime();
    EXPECT_TRUE(form.IsMatch(provided)) << provided;
    // The raw capture keeps the colour sequences; they are checked at both ends and cut off before
    // the form is matched.
    ConsoleOut::BeginCapture(true);
    timeCommand::PrintTime();
    std::string raw = ConsoleOut::EndCaptureRaw();
    const std::string before = "\x1b[36;40;22;24m", after = std::string(ConsoleOut::LineEnd) + "\x1b[0m";
    ASSERT_GT(raw.size(), before.size() + after.size()) << raw;
    EXPECT_EQ(raw.substr(0, before.size()), before);
    EXPECT_EQ(raw.substr(raw.size() - after.size()), after);
    const std::string printed = raw.substr(before.size(), raw.size() - before.size() - after.size());
    EXPECT_TRUE(form.IsMatch(printed)) << printed;
}

class timeCommandPlaces : public NetTest {
protected:
    PrefsHome home;

    void SetUp() override {
        NetTest::SetUp();
        // Any connection left open earlier is closed before the test database is opened.
        AppDatabase::Connection().Close();
        ASSERT_TRUE(ShellTest::OpenDatabase());
        AppDatabase::Connection().Exec(
            "INSERT INTO Stations(station_id, latitude, longitude, site, country) VALUES "
            "('KTRI', 36.4797, -82.3989, 'Bristol/Tri-Cities Arpt', 'US'), "
            "('KATL', 33.6297, -84.4422, 'Atlanta/Hartsfield-Jackson Intl', 'US')");
        // These answers name only the zone and give no offset.
        services.Route("https://timeapi.io/api/TimeZone/coordinate?latitude=36.4797&longitude=-82.3989",
                       {Reply(200, R"({"timeZone":"America/New_York"})")});
        services.Route("https://timeapi.io/api/TimeZone/coordinate?latitude=33.6297&longitude=-84.4422",
                       {Reply(200, R"({"timeZone":"America/New_York"})")});
    }
    void TearDown() override {
        // The connection is closed before NetTest tears down.
        AppDatabase::Connection().Close();
        NetTest::TearDown();
    }
    std::string Run(const std::string& line) {
        ParsedCommand command = CommandParser::Parse(line);
        // Printed returns what PrintPlaces writes while the lambda runs.
        return Printed([&] { timeCommand::PrintPlaces(command); });
    }
    // The output without its first line, the UTC time of the moment.
    static std::string Places(const std::string& output) { return output.substr(output.find("\n") + 1); }
};

TEST_F(timeCommandPlaces, ABlockPerPlace) {
    std::string output = Run("time KTRI KATL");
    double now = TimeTools::NowUnix();
    std::string local = TimeZoneLookup::LocalText(now, "America/New_York");
    // 12 is the length of 'Local time: '. The slice takes the printed local text at the length of
    // the text computed here.
    std::string printedLocal = output.substr(output.find("Local time: ") + 12, local.size());
    // Only the minute can have moved on between the command and this check.
    EXPECT_EQ(printedLocal.substr(0, 5), local.substr(0, 5));
    // Line ends are folded to \n first, since the console's line end may be \r\n.
    std::vector<std::string> lines = Strings::Split(Strings::ReplaceAll(output, "\r\n", "\n"), '\n');
    // The time line, then for each place a blank line, the heading, and the local time, sunrise
    // and twilight lines, then the empty piece after the final line end: 1 + 2 × 5 + 1 = 12.
    ASSERT_EQ(lines.size(), 12u) << output;
    EXPECT_TRUE(Regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\dZ$)").IsMatch(lines[0])) << lines[0];
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "KTRI (Bristol/Tri-Cities Arpt)");
    // 29 is the 14 characters of '  Local time: ' plus the 15 of a text such as 11-09 10:41 EST.
    EXPECT_TRUE(lines[3].rfind("  Local time: ", 0) == 0 && lines[3].size() == 29) << lines[3];
    EXPECT_TRUE(lines[4].rfind("  Sunrise ", 0) == 0) << lines[4];
    EXPECT_TRUE(lines[5].rfind("  Civil twilight ", 0) == 0) << lines[5];
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "KATL (Atlanta/Hartsfield-Jackson Intl)");
    EXPECT_EQ(lines[11], "");
    // The same places typed as one list give the same blocks.
    EXPECT_EQ(Places(Run("time KTRI,KATL")), Places(output));
}

TEST_F(timeCommandPlaces, HeadingsAndPlacesThatCannotBeFound) {
    // The time line comes first; a place that cannot be found is refused in its turn.
    const std::string end = ConsoleOut::LineEnd;
    const std::string refusal = "Could not locate 'XXXXX'." + end;
    std::string output = Run("time XXXXX KTRI");
    // afterTime begins at the line after the time line.
    std::string afterTime = output.substr(output.find(end) + end.size());
    EXPECT_TRUE(Regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\dZ\n)").IsMatch(output)) << output;
    ASSERT_EQ(afterTime.rfind(refusal, 0), 0u) << output;
    EXPECT_EQ(afterTime.substr(refusal.size()).rfind(end + "KTRI (Bristol/Tri-Cities Arpt)" + end, 0), 0u) << output;
    // When none can be found, the time line still comes before the refusals.
    ++WebData::CommandLine;
    output = Run("time XXXXX KXYZ");
    EXPECT_EQ(output.substr(output.find(end) + end.size()), refusal + "Could not locate 'KXYZ'." + end);
    // A typed position serves as its own heading.
    output = Places(Run("time 36.5,-82.4"));
    EXPECT_EQ(output.rfind("\n36.5,-82.4\n  Local time: ", 0), 0u) << output;
    // The heading is bold green.
    ParsedCommand command = CommandParser::Parse("time KATL");
    ConsoleOut::BeginCapture(true);
    timeCommand::PrintPlaces(command);
    std::string raw = ConsoleOut::EndCaptureRaw();
    // Only the station id is coloured; the site name follows in plain text.
    EXPECT_NE(raw.find("\x1b[32;40;1;24mKATL\x1b[0m (Atlanta/Hartsfield-Jackson Intl)\n"), std::string::npos) << raw;
}

TEST_F(timeCommandPlaces, AnUnknownZoneGivesUtcSunTimes) {
    // No time-zone answer is routed for 10,20, and the forecast answers with no timezone field, so
    // the zone stays unknown.
    services.Route("https://api.open-meteo.com/v1/forecast?latitude=10&longitude=20&current=temperature_2m&timezone=auto&forecast_days=1",
                   {Reply(200, "{}")});
    std::string output = Places(Run("time 10,20"));
    EXPECT_EQ(output.rfind("\n10,20\n  Local time: (time zone unknown)\n  Sunrise ", 0), 0u) << output;
    // With a known zone each Zulu time follows in brackets, as in 07:00 EST (12:00Z). Here only
    // bare Zulu times appear, so ' (1' must not be found.
    EXPECT_EQ(output.find(" (1"), std::string::npos) << "no local clock in the sun times: " << output;
}
