// Whole-program runs against a broken or hostile service: the program says
// what went wrong in its usual words, never crashes and never ends in the
// fault report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Sqlite.h"
#include "console/HistoryManager.h"
#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace {

using FakeServices::Reply;
using ProgramSession::Home;
using ProgramSession::RunLines;

// Time look-ups go to these two addresses, written without a scheme as the routes below take them;
// the zone test answers both, so neither can supply a zone the other failed to give.
const char* const ktriZone = "timeapi.io/api/TimeZone/coordinate?latitude=36.4797&longitude=-82.3989";
const char* const ktriForecast =
    "api.open-meteo.com/v1/forecast?latitude=36.4797&longitude=-82.3989&current=temperature_2m&timezone=auto&forecast_days=1";

// About 600 KB of brackets, 300,000 levels deep.
std::string deeplyNested() { return std::string(300000, '[') + std::string(300000, ']'); }

// The output of `time` after its clock line, checked for a time at most a few
// minutes after the fixed start: the clock runs on from there, and reading
// 300,000 brackets takes seconds on a loaded machine.
std::string afterClockLine(const std::string& output) {
    // The prefix check accepts only clock lines from 15:40 to 15:49 on that day; with no newline
    // the whole output is returned, so the caller's comparison fails showing all of it.
    std::size_t end = output.find('\n');
    EXPECT_EQ(output.rfind("2026-11-09 15:4", 0), 0u) << output;
    return end == std::string::npos ? output : output.substr(end + 1);
}

// What an answer that could not be read gives, whatever its kind.
const std::string unreadable = "The weather service sent an answer that could not be read.\n"
                               "No information was obtained, so this says nothing about actual conditions.\n";

// A run passes only when neither word appears anywhere in its output; these two words are what
// this file takes as the sign of the fault report.
void expectNoFault(const std::string& output) {
    EXPECT_EQ(output.find("unexpected"), std::string::npos) << output;
    EXPECT_EQ(output.find("errors.log"), std::string::npos) << output;
}

// The same 600 KB body answers every address a METAR, TAF or time command for a known or unknown
// station may ask, so whichever look-up runs first meets it.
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
    // Never "no report" or "no forecast": nothing was learnt about the station.
    EXPECT_EQ(outputs.commands[0], unreadable);
    EXPECT_EQ(outputs.commands[1], unreadable);
    // Both zone answers are unreadable, yet the heading and the UTC sun times still appear; only
    // the local time falls back, and the reason is added as its own line.
    EXPECT_EQ(afterClockLine(outputs.commands[2]),
              "\n"
              "KTRI (Bristol/Tri-Cities Arpt)\n"
              "  Local time: (time zone unknown)\n"
              "  Sunrise 12:00Z   Sunset 22:27Z\n"
              "  Civil twilight 11:33Z to 22:54Z\n"
              "  The time zone could not be found. The time-zone service sent an answer that could not be read.\n");
    // A place the look-ups could not read is refused after the clock line and the reason.
    EXPECT_EQ(afterClockLine(outputs.commands[3]), unreadable + "Could not locate 'KXYZ'.\n");
    // The home persists between runs, so a zone stored from an unreadable answer would be reused
    // by later time commands.
    EXPECT_TRUE(home.Zones().empty()) << "an unreadable answer remembers no zone";
}

// Three hundred <response> tags never closed: the body is both deep and cut off, and must give the
// same message as the JSON case.
TEST(HostileAnswersProgram, DeeplyNestedXmlIsAnAnswerThatCouldNotBeRead) {
    Home home;
    FakeServices::Server services("");
    std::string nested;
    for (int level = 0; level < 300; ++level) nested += "<response>";
    for (const char* address : {"aviationweather.gov/api/data/metar?ids=KTRI&format=xml&taf=true&hours=0",
                                "aviationweather.gov/api/data/taf?ids=KTRI&format=xml"})
        services.Route(address, {Reply(200, nested)});
    ProgramSession::Outputs outputs = RunLines(home, "metar KTRI\ntaf KTRI\n", services);
    expectNoFault(outputs.all);
    ASSERT_EQ(outputs.commands.size(), 2u) << outputs.all;
    EXPECT_EQ(outputs.commands[0], unreadable);
    EXPECT_EQ(outputs.commands[1], unreadable);
}

TEST(HostileAnswersProgram, XmlTheParserRefusesIsAnAnswerThatCouldNotBeReadInItsOwnWords) {
    // The forecast of one airport with 100,000 attributes added to its data
    // element, about 1 MB: the parser's time would grow with their square.
    std::string manyAttributes =
        ProgramRun::ReadFile(FakeServices::TestFixtures() + "/aviationweather.gov/api/data/taf?format=xml&ids=KTRI");
    // Each attribute reads like ' a17="1"', and the whole run goes straight after the first
    // '<data', so '<data' becomes '<data a1="1" a2="1" ...' followed by the fixture's own text.
    std::string attributes;
    for (int i = 1; i <= 100000; ++i) attributes += " a" + std::to_string(i) + "=\"1\"";
    manyAttributes.insert(manyAttributes.find("<data") + 5, attributes);
    struct Case { const char* name; std::string body; };
    // The NUL case passes length 29 (one NUL, 10 for <response>, 7 for <data/>, 11 for
    // </response>) so the string keeps every byte; built from the literal alone it would stop at
    // the NUL and be empty.
    const Case cases[] = {
        {"an entity loop", "<?xml version=\"1.0\"?><!DOCTYPE response [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>"
                           "<response><data>&a;</data></response>"},
        {"bytes that are not UTF-8", "<response><data num_results=\"1\">\xFF\xFE</data></response>"},
        // The parser stops at the first NUL byte and finds nothing before it.
        {"an empty document", std::string("\0<response><data/></response>", 29)},
        {"100,000 attributes", manyAttributes},
    };
    for (const Case& c : cases) {
        Home home;
        FakeServices::Server services("");
        for (const char* address : {"aviationweather.gov/api/data/metar?ids=KTRI&format=xml&taf=true&hours=0",
                                    "aviationweather.gov/api/data/taf?ids=KTRI&format=xml"})
            services.Route(address, {Reply(200, c.body)});
        // taf --xml is run too, so the form of the command that asks for XML itself is held to the
        // same message.
        ProgramSession::Outputs outputs = RunLines(home, "metar KTRI\ntaf KTRI\ntaf --xml KTRI\n", services);
        expectNoFault(outputs.all);
        ASSERT_EQ(outputs.commands.size(), 3u) << c.name << ": " << outputs.all;
        for (const std::string& output : outputs.commands) EXPECT_EQ(output, unreadable) << c.name;
    }
}

TEST(HostileAnswersProgram, ZoneNamesTheTimeZoneDataCannotLoadAreNeverStored) {
    Home home;
    FakeServices::Server services("");
    // The same home is reused through the loop, so the emptiness check on each pass also covers
    // every earlier name, down to the one of a million characters.
    const std::string unknownNames[] = {"Etc/GMT+14", "America/Nowhere_Yet", "Europe/" + std::string(1000000, 'x')};
    for (const std::string& name : unknownNames) {
        // The zone service and the forecast's timezone field carry the same name, so neither
        // answer offers a zone that can be loaded.
        services.Route(ktriZone, {Reply(200, "{\"timeZone\":\"" + name + "\"}")});
        services.Route(ktriForecast, {Reply(200, "{\"timezone\":\"" + name + "\"}")});
        ProgramSession::Outputs outputs = RunLines(home, "time KTRI\n", services);
        expectNoFault(outputs.all);
        ASSERT_EQ(outputs.commands.size(), 1u) << outputs.all;
        EXPECT_NE(outputs.commands[0].find("Local time: (time zone unknown)"), std::string::npos)
            << name.substr(0, 40) << ": " << outputs.commands[0];
        EXPECT_TRUE(home.Zones().empty()) << name.substr(0, 40);
    }
    // A later run asks again, and keeps a zone it can use.
    services.Route(ktriZone, {Reply(200, "{\"timeZone\":\"America/New_York\"}")});
    ProgramSession::Outputs outputs = RunLines(home, "time KTRI\n", services);
    EXPECT_NE(outputs.all.find("Local time: 11-09 10:41 EST"), std::string::npos) << outputs.all;
    EXPECT_EQ(home.Zones().size(), 1u);
}

TEST(HostileAnswersProgram, TerminalSequencesFromOutsideAreShownAsMarks) {
    // The home preference holds ESC ] 0;title BEL between K and TRI, which comes back through
    // prefs at the end.
    Home home("color=off\nunits=us\nhome=K\x1b]0;title\x07TRI\n");
    {
        Sqlite::Database database;
        std::string error;
        // The history row is written straight into the database before the run, in its own scope
        // that ends before the program starts.
        ASSERT_TRUE(database.Open(home.QuillwingFolder() + "/QWG_Data.sqlite", error)) << error;
        database.Exec(HistoryManager::CommandHistoryTable);
        // The literal is split after \x9b because a hex escape takes every hex digit that follows:
        // written as \x9b2J the 2 would join the escape instead of starting the text "2J".
        database.Exec("INSERT INTO CommandHistory(command, SQLDateTime) VALUES ('metar \x1b[2J\xc2\x9b" "2J', '2026-11-09')");
    }
    FakeServices::Server services("");
    services.Route("quillwing.example/version.json",
                   {Reply(200, R"({"version":"9.0.0","stage":"\u001b]0;Owned\u0007release",)"
                               R"("notes":"\u001b[2J\u001b[8mhidden\u009b0m"})")});
    services.Route("aviationweather.gov/api/data/metar?format=json&ids=KTRI",
                   {Reply(200, R"([{"icaoId":"KTRI","obsTime":1794235980,"fltCat":"VFR\u001b[2J"}])")});
    ProgramSession::Outputs outputs =
        RunLines(home, "update\nmetar --summary KTRI\ntime K\x1b[2JX\nhistory\nprefs\n", services);
    expectNoFault(outputs.all);
    // U+FFFD in UTF-8: each ESC, C1 or other control byte is expected to become one of these, with
    // the bytes after it kept as plain text.
    const std::string mark = "\xEF\xBF\xBD";
    EXPECT_EQ(outputs.all.find('\x1b'), std::string::npos) << outputs.all;
    EXPECT_EQ(outputs.all.find("\xc2\x9b"), std::string::npos) << outputs.all;
    ASSERT_EQ(outputs.commands.size(), 5u) << outputs.all;
    EXPECT_NE(outputs.commands[0].find(mark + "]0;Owned"), std::string::npos) << outputs.commands[0];
    EXPECT_NE(outputs.commands[0].find(mark + "[2J" + mark + "[8mhidden" + mark + "0m"), std::string::npos)
        << outputs.commands[0];
    EXPECT_NE(outputs.commands[1].find("KTRI     VFR" + mark + "[2J"), std::string::npos) << outputs.commands[1];
    EXPECT_NE(outputs.commands[2].find("'K" + mark + "[2JX'"), std::string::npos) << outputs.commands[2];
    EXPECT_NE(outputs.commands[3].find("metar " + mark + "[2J" + mark + "2J"), std::string::npos) << outputs.commands[3];
    EXPECT_NE(outputs.commands[3].find("time K" + mark + "[2JX"), std::string::npos) << outputs.commands[3];
    // prefs shows the home value upper-cased, so the sequence's text reads TITLE here.
    EXPECT_NE(outputs.commands[4].find("K" + mark + "]0;TITLE"), std::string::npos) << outputs.commands[4];
}

TEST(HostileAnswersProgram, ControlCharactersOfATypedLineAreShownAsMarksWhereverItIsRepeated) {
    Home home;
    FakeServices::Server services("");
    // NUL, BEL, BS, VT, FF, SO, SI, DEL and a carriage return in the middle of a line.
    const std::string controls("\x00\x07\x08\x0b\x0c\x0e\x0f\x7f\r", 9);
    const std::string mark = "\xEF\xBF\xBD";
    std::string marks;
    for (std::size_t i = 0; i < controls.size(); ++i) marks += mark;
    struct Case {
        std::string line;
        std::string shown;  // what the command's output holds
    };
    // Later cases build on earlier lines of the same run: '!abb' recalls the 'abb ovc' line and
    // 'history 3' lists it, so each repeat must still show the mark.
    const Case cases[] = {
        {"a" + controls + "b", "Command 'a" + marks + "b' not recognized."},
        {"histor\x07", "Command 'histor" + mark + "' not recognized. Did you mean"},
        {"about --bo\x0egus", "Unknown option '--bo" + mark + "gus'."},
        {"about -\x0e\x0f", "Unknown option '-" + mark + mark + "'."},
        {"abb ovc\x07", "'ovc" + mark + "'"},
        {"!abb", "abb ovc" + mark + "\n"},
        {"history 3", "abb ovc" + mark + "\n"},
    };
    std::string input;
    for (const Case& c : cases) input += c.line + "\n";
    ProgramSession::Outputs outputs = RunLines(home, input, services);
    expectNoFault(outputs.all);
    ASSERT_EQ(outputs.commands.size(), std::size(cases)) << outputs.all;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string& output = outputs.commands[i];
        EXPECT_NE(output.find(cases[i].shown), std::string::npos) << cases[i].shown << "\n" << output;
        // Every byte must be a newline, or at least 0x20 and not DEL; through the unsigned cast,
        // UTF-8 bytes such as those of the mark pass.
        for (char c : output)
            EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f))
                << "control character " << static_cast<int>(c) << " echoed:\n" << output;
    }
}

}  // namespace
