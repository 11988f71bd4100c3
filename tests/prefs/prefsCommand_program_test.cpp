// The prefs and convert commands and the first-run units in whole-program runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "support/ProgramSession.h"

namespace {

using ProgramSession::Home;
using ProgramSession::RunLines;

const char* const defaultTable =
    "Your preferences:\n"
    "  units     us (inHg, statute miles, inches, Celsius and Fahrenheit)\n"
    "            (the default)\n"
    "  time      Zulu with local time beside it\n"
    "  clock     24-hour local times\n"
    "  color     off\n"
    "  home      none\n"
    "  pager     on; a page is the height of the window\n"
    "\n"
    "Altitudes are in feet, winds in knots, distances in nautical miles.\n";

const char* const changedTable =
    "Your preferences:\n"
    "  units     metric (hPa, km and m, mm, Celsius)\n"
    "            (chosen by you)\n"
    "  time      Zulu with local time beside it\n"
    "  clock     12-hour local times\n"
    "  color     off\n"
    "  home      KTRI\n"
    "  pager     on; a page is the height of the window\n"
    "\n"
    "Altitudes are in feet, winds in knots, distances in nautical miles.\n";

const char* const germanNotice =
    "Preferences set from this computer's region (DE): metric units (hectopascals, kilometers and\n"
    "  meters). Change them with 'prefs units us' or 'prefs units metric'; see 'man prefs'.\n\n";

TEST(PrefsProgram, ChangesAreShownAndKeptForTheNextRun) {
    Home home;
    FakeServices::Server services("");
    std::vector<std::string> outputs =
        RunLines(home, "prefs\nprefs units metric\nprefs clock 12\nprefs home ktri\nprefs\n", services).commands;
    const std::vector<std::string> expected{
        defaultTable,
        "Units set to metric (hPa, km and m, mm, Celsius).\n",
        "Local times use a 12-hour clock (for example 2:51PM). Zulu stays 24-hour.\n",
        "Your home airport is KTRI. Commands such as metar, taf, wx, info, airport, windtemp and pirep use it when "
        "you give no station.\n",
        changedTable,
    };
    EXPECT_EQ(outputs, expected);
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/prefs.txt"),
              "clock=12\ncolor=off\nhome=KTRI\nunits=metric\nunits.source=chosen\n");

    // The next run reads them back, and a station command typed without a station gets the home airport.
    outputs = RunLines(home, "prefs\nmetar\nmetar KATL\n", services).commands;
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_EQ(outputs[0], changedTable);
    EXPECT_EQ(outputs[1].rfind("Using your home airport, KTRI.\n", 0), 0u) << outputs[1];
    EXPECT_EQ(outputs[2].find("home airport"), std::string::npos) << outputs[2];
}

TEST(PrefsProgram, ResetPutsTheDefaultsBack) {
    Home home("color=off\nunits=us\nunits.source=chosen\nclock=12\nhome=KTRI\ntime=zulu\n");
    FakeServices::Server services("");
    std::vector<std::string> outputs = RunLines(home, "prefs reset\n", services, {{"LANG", "de_DE.UTF-8"}}).commands;
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0], std::string(germanNotice) +
                              "The preferences are back to their defaults. (The pager is kept; change it with prefs "
                              "pager.)\n");
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/prefs.txt"), "region=DE\nunits=metric\nunits.source=detected\n");
}

TEST(PrefsProgram, TheFirstRunChoosesUnitsFromTheRegion) {
    struct Case { const char* lang; const char* notice; const char* file; };
    const Case cases[] = {
        {"de_DE.UTF-8", germanNotice, "region=DE\nunits=metric\nunits.source=detected\n"},
        {"en_US.UTF-8",
         "Preferences set from this computer's region (US): U.S. units (inches of mercury, statute miles).\n"
         "  Change them with 'prefs units us' or 'prefs units metric'; see 'man prefs'.\n\n",
         "region=US\nunits=us\nunits.source=detected\n"},
        {"C",
         "The region of this computer could not be found, so U.S. units are used. Change them with 'prefs\n"
         "  units metric'; see 'man prefs'.\n\n",
         "region=\nunits=us\nunits.source=default\n"},
    };
    for (const auto& c : cases) {
        Home home(nullptr);
        FakeServices::Server services("");
        ProgramSession::Outputs outputs = RunLines(home, "", services, {{"LANG", c.lang}});
        EXPECT_NE(outputs.all.find(c.notice), std::string::npos) << c.lang << "\n" << outputs.all;
        EXPECT_EQ(home.ReadFile(".local/share/Quillwing/prefs.txt"), c.file) << c.lang;
        // Announced once: the next run is no first run.
        outputs = RunLines(home, "", services, {{"LANG", c.lang}});
        EXPECT_EQ(outputs.all.find(c.notice), std::string::npos) << c.lang;
    }
}

TEST(PrefsProgram, ConvertPrintsTheManualsExamples) {
    Home home;
    FakeServices::Server services("");
    std::vector<std::string> outputs =
        RunLines(home, "convert -f 20\nconvert -km 100\nconvert -kt 120\nconvert -sm -km 50\nconvert 20\n", services)
            .commands;
    const std::vector<std::string> expected{
        "20 celsius = 68.0 fahrenheit\n",
        "100 statute miles = 160.93 kilometers\n100 nautical miles = 185.20 kilometers\n",
        "120 miles per hour = 104.28 knots\n120 meters per second = 233.26 knots\n",
        "50 nautical miles = 57.54 statute miles\n50 kilometers = 31.07 statute miles\n"
        "50 statute miles = 80.47 kilometers\n50 nautical miles = 92.60 kilometers\n",
        "Usage: convert -UNIT VALUE, for example: convert -f 20. See 'man convert'.\n",
    };
    EXPECT_EQ(outputs, expected);
}

}  // namespace
