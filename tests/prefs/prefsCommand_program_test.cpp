// The prefs and convert commands and the first-run units in whole-program runs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "common/TextFiles.h"
#include "fakes/FakeServices.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramSession.h"

namespace {

using ProgramSession::Home;
using ProgramSession::RunLines;

// The listing `prefs` prints in a whole-program run when nothing has been chosen. It is compared
// whole, so any change of wording, column or blank line in the table breaks the first test.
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

// The same listing after the first test's changes: metric units chosen by the user, a 12-hour
// clock and home KTRI. Only the units, its source, clock and home rows differ from defaultTable.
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

// Relative to the home folder; `Home::ReadFile` and `Home::WriteFile` take it this way, and
// `notSaved` joins it to `home.Path()`.
const char* const prefsFile = ".local/share/Quillwing/prefs.txt";
// The pager keeps its switch and page length in a file of its own, next to prefs.txt.
const char* const pagerFile = ".local/share/Quillwing/pager.txt";
// The warning of a save refused for the reason, naming the file in the program's folder of the home.
std::string notSaved(const Home& home, const char* file, const std::string& reason) {
    // Joins `home.Path()`, a slash and the relative path, so the text matches the absolute path
    // the program prints in the warning.
    return "The preference could not be saved to '" + home.Path() + "/" + file + "': " + reason +
           ", so it lasts only until you quit.\n";
}
// Long warnings are wrapped to the console width with an indent; compared as one line.
std::string unwrapped(const std::string& text) { return Strings::ReplaceAll(text, "\n  ", " "); }
// The reason given when a settings file is longer than the limit read whole; the tests that make a
// file `TextFiles::SettingsLimit + 1` bytes long expect this wording.
const char* const notReadWhole = "it is larger than the 4194304 bytes read whole, and a save would lose the rest";
// The reason given when the file is there but cannot be read, whether it is write-only, a folder,
// a pipe or a looping link.
const char* const notRead = "it could not be read, and a save would lose what it holds";
// Follows every pager message in these runs, since the program's input is fed from the test and
// not typed at a console.
const char* const notHere = "It is not used here, because the program is not being typed at in a console.\n";
// A comment line longer than the head of a file read in part.
const std::string longComment = "#" + std::string(70000, 'x') + "\n";

// Printed at the start of a first run, or after a reset, when LANG names region DE. It is wrapped
// with a two-space indent and ends in a blank line.
const char* const germanNotice =
    "Preferences set from this computer's region (DE): metric units (hectopascals, kilometers and\n"
    "  meters). Change them with 'prefs units us' or 'prefs units metric'; see 'man prefs'.\n\n";

// One run of five commands, then a second run in the same home, shows that what `prefs` sets is
// saved and read back.
TEST(PrefsProgram, ChangesAreShownAndKeptForTheNextRun) {
    Home home;
    FakeServices::Server services("");
    // The lines are fed as if typed; `.commands` holds each command's output separately, without
    // the start-up text.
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
    // Keys are written sorted by name, the home upper-cased although typed as ktri, and
    // `units.source=chosen` is added because the user set the units.
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/prefs.txt"),
              "clock=12\ncolor=off\nhome=KTRI\nunits=metric\nunits.source=chosen\n");

    // The next run reads them back, and a station command typed without a station gets the home airport.
    outputs = RunLines(home, "prefs\nmetar\nmetar KATL\n", services).commands;
    // `metar` with no station, then `metar KATL`, gives exactly three outputs after the listing.
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_EQ(outputs[0], changedTable);
    // `rfind` at position 0 tests a prefix: a station command without a station first names the
    // home airport it uses.
    EXPECT_EQ(outputs[1].rfind("Using your home airport, KTRI.\n", 0), 0u) << outputs[1];
    // Given a station, the command says nothing of the home airport.
    EXPECT_EQ(outputs[2].find("home airport"), std::string::npos) << outputs[2];
}

TEST(PrefsProgram, ResetPutsTheDefaultsBack) {
    // A home whose prefs.txt already holds every preference with non-default values.
    Home home("color=off\nunits=us\nunits.source=chosen\nclock=12\nhome=KTRI\ntime=zulu\n");
    FakeServices::Server services("");
    // LANG de_DE makes the reset detect region DE, so the German notice comes before the reset
    // message in the same command output.
    std::vector<std::string> outputs = RunLines(home, "prefs reset\n", services, {{"LANG", "de_DE.UTF-8"}}).commands;
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0], std::string(germanNotice) +
                              "The preferences are back to their defaults. (The pager is kept; change it with prefs "
                              "pager.)\n");
    // Every chosen key is dropped; only the region and the units it gives are written, marked as
    // detected.
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/prefs.txt"), "region=DE\nunits=metric\nunits.source=detected\n");
}

TEST(PrefsProgram, TheFirstRunChoosesUnitsFromTheRegion) {
    // Each case is a locale, the notice expected at start and the prefs.txt the first run writes.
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
        // A home with no preferences given, which each case expects to start as a first run.
        Home home(nullptr);
        FakeServices::Server services("");
        // No input lines: only the start-up text is printed, and `outputs.all` holds everything,
        // including the notice outside any command.
        ProgramSession::Outputs outputs = RunLines(home, "", services, {{"LANG", c.lang}});
        EXPECT_NE(outputs.all.find(c.notice), std::string::npos) << c.lang << "\n" << outputs.all;
        // For "C" no region is found, so the region key is written empty and the units source is
        // `default`.
        EXPECT_EQ(home.ReadFile(".local/share/Quillwing/prefs.txt"), c.file) << c.lang;
        // Announced once: the next run is no first run.
        outputs = RunLines(home, "", services, {{"LANG", c.lang}});
        EXPECT_EQ(outputs.all.find(c.notice), std::string::npos) << c.lang;
    }
}

// Each example's result follows from the usual factors, e.g. 20 °C × 9/5 + 32 = 68.0 °F, 100
// statute miles × 1.609344 = 160.93 km, 120 m/s × 1.943844 = 233.26 kt.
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

// Both settings files hold what matters beyond 64 KiB, so a reader stopping at a head would miss
// it.
TEST(PrefsProgram, SettingsFilesAreReadWholeAndRewrittenFromAllTheyHold) {
    struct Case { const char* kind; std::string prefs; std::string changed; };
    // In the first case the 70000-byte comment comes before every setting; in the second, units
    // comes first and the rest lie past the comment.
    const Case cases[] = {
        {"first line past 64 KiB", longComment + "units=metric\nhome=KATL\nclock=12\ncolor=off\n",
         "clock=12\ncolor=off\nhome=KATL\ntime=zulu\nunits=metric\n"},
        {"settings past 64 KiB", "units=metric\n" + longComment + "home=KATL\nclock=12\ncolor=off\n",
         "clock=12\ncolor=off\nhome=KATL\ntime=zulu\nunits=metric\n"},
    };
    for (const Case& c : cases) {
        Home home(c.prefs.c_str());
        // The pager's settings lie past 64 KiB too (blanks around the content are not read).
        const std::string pager = std::string(70000, ' ') + "\noff\n30\n";
        home.WriteFile(pagerFile, pager);
        FakeServices::Server services("");
        ProgramSession::Outputs outputs = RunLines(home, "prefs\n", services, {{"LANG", "en_US.UTF-8"}});
        // The existing file makes this no first run, so no notice is printed even with a region in
        // LANG.
        EXPECT_EQ(outputs.all.find("Preferences set"), std::string::npos) << c.kind << "\n" << outputs.all;
        ASSERT_EQ(outputs.commands.size(), 1u) << c.kind;
        EXPECT_NE(outputs.commands[0].find("units     metric"), std::string::npos) << c.kind << outputs.commands[0];
        EXPECT_NE(outputs.commands[0].find("home      KATL"), std::string::npos) << c.kind << outputs.commands[0];
        EXPECT_NE(outputs.commands[0].find("pager     off; a page is 30 lines"), std::string::npos)
            << c.kind << outputs.commands[0];
        // Starting and showing must leave the file byte for byte. `==` inside `EXPECT_TRUE` keeps
        // a failure from printing both 70 KB texts.
        EXPECT_TRUE(home.ReadFile(prefsFile) == c.prefs) << c.kind << ": the start changed the file";

        // Changes rewrite the files: the long comment line is gone, the keys come sorted and
        // `time=zulu` is added beside the values read from past 64 KiB.
        outputs = RunLines(home, "prefs time zulu\nprefs pager on\n", services, {{"LANG", "en_US.UTF-8"}});
        const std::vector<std::string> expected{"Times are shown in Zulu only.\n",
                                                std::string("The pager is on; a page is 30 lines.\n") + notHere};
        EXPECT_EQ(outputs.commands, expected) << c.kind;
        EXPECT_EQ(home.ReadFile(prefsFile), c.changed) << c.kind;
        // The rewritten pager file holds only the switch and the page length, without the leading
        // blanks.
        EXPECT_EQ(home.ReadFile(pagerFile), "on\n30\n") << c.kind;
    }
}

TEST(PrefsProgram, SettingsFilesPastTheLimitAreNeverReplaced) {
    // The files are first given small, readable heads: metric units and the pager off.
    Home home("color=off\nunits=metric\n");
    home.WriteFile(pagerFile, "off\n0\n");
    for (const char* file : {prefsFile, pagerFile})
        std::filesystem::resize_file(home.Path() + "/" + file, TextFiles::SettingsLimit + 1);
    // Kept to prove below that neither file was touched by the refused saves.
    const std::string prefs = home.ReadFile(prefsFile), pager = home.ReadFile(pagerFile);
    FakeServices::Server services("");
    // Their heads still hold for the run: the units stay metric and no first run is made.
    const ProgramSession::Outputs outputs = RunLines(home, "prefs time zulu\nprefs pager 30\n", services);
    // No "region" anywhere means no first-run detection: the heads of the files were read and the
    // run treats them as present.
    EXPECT_EQ(outputs.all.find("region"), std::string::npos) << outputs.all;
    // Each change is still printed after its warning. The pager line shows `off` from the file's
    // head with this run's 30 lines.
    const std::vector<std::string> expected{
        notSaved(home, prefsFile, notReadWhole) + "Times are shown in Zulu only.\n",
        notSaved(home, pagerFile, notReadWhole) + "The pager is off; a page is 30 lines.\n" + notHere,
    };
    ASSERT_EQ(outputs.commands.size(), expected.size());
    // The warnings are wrapped to the console width, so both sides are compared with the wrap
    // removed.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(unwrapped(outputs.commands[i]), expected[i]);
    EXPECT_TRUE(home.ReadFile(prefsFile) == prefs);
    EXPECT_TRUE(home.ReadFile(pagerFile) == pager);
}

TEST(PrefsProgram, APreferencesFileThatCannotBeReadIsNeverReplacedByTheDefaults) {
    const std::string prefs = "color=off\nunits=metric\nhome=KATL\n";
    Home home(prefs.c_str());
    // As root, permissions would not bind: the program runs as an ordinary user, who may write the file but not read it.
    const std::string program = OrdinaryUser::Program(home);
    const std::string path = home.Path() + "/" + prefsFile;
    // 0200 leaves the owner write but not read, so the program can open the file for writing but
    // cannot learn its contents.
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    const ProgramRun::Result result = ProgramRun::Run(home, "prefs units us\nexit\n", {{"LANG", "C"}}, {}, program);
    // Read permission is restored before the checks, so `ReadFile` below can read the file.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The save is refused with the "could not be read" reason rather than writing the default
    // values over the unreadable file.
    EXPECT_NE(unwrapped(result.output).find(notSaved(home, prefsFile, notRead)), std::string::npos) << result.output;
    // The file still holds the three settings it was made with.
    EXPECT_EQ(home.ReadFile(prefsFile), prefs);
}

// The warning that the settings in the file could not be read, naming the file in the program's folder of the home.
std::string standingIn(const Home& home, const char* file, const std::string& settings) {
    // Names the absolute file and the kind of settings (preferences or pager settings) that fall
    // back to defaults.
    return "The " + settings + " in '" + home.Path() + "/" + file +
           "' could not be read, so the defaults stand in for them.\n";
}

// Settings files that are there but cannot be read are no first run and no
// unset values: the start, every view of a value and a station command that
// would take the home airport say that the defaults stand in for them.
TEST(PrefsProgram, SettingsThatCannotBeReadAreNotShownAsUnset) {
    // Each case turns an existing settings file into one the program cannot read, given its full
    // path.
    struct Case { const char* kind; std::function<void(const std::string&)> make; };
    const Case cases[] = {
        {"a folder in their place", [](const std::string& path) {
             // The file is removed and a folder of the same name made, so the path exists but is
             // no file.
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         }},
        {"write-only", [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0200), 0); }},
    };
    for (const Case& c : cases) {
        const std::string prefs = "color=off\nunits=metric\nhome=KATL\n";
        Home home(prefs.c_str());
        home.WriteFile(pagerFile, "off\n30\n");
        // Both prefs.txt and pager.txt are made unreadable the same way.
        for (const char* file : {prefsFile, pagerFile}) c.make(home.Path() + "/" + file);
        // As root, permissions would not bind: the program runs as an ordinary user, who owns the files.
        const std::string program = OrdinaryUser::Program(home);
        FakeServices::Server services("");
        const ProgramRun::Result result =
            ProgramRun::Run(home, "prefs\nprefs home\nprefs pager\nprefs clock\nmetar\nexit\n",
                            {{"LANG", "de_DE.UTF-8"}, {"QUILLWING_SERVICE_ROOT", services.Root()}}, {}, program);
        const std::string unreadPrefs = standingIn(home, prefsFile, "preferences");
        const std::string unreadPager = standingIn(home, pagerFile, "pager settings");
        // The text before the first " > ", taken as the start-up output printed before the first
        // prompt.
        const std::string startUp = unwrapped(result.output.substr(0, result.output.find(" > ")));
        EXPECT_NE(startUp.find(unreadPrefs), std::string::npos) << c.kind << "\n" << result.output;
        // No "region" at start: unreadable files are not treated as absent, so no first-run
        // detection runs.
        EXPECT_EQ(startUp.find("region"), std::string::npos) << c.kind << "\n" << result.output;
        const std::vector<std::string> commands = ProgramSession::CommandOutputs(result.output);
        // The five commands are prefs, prefs home, prefs pager, prefs clock and metar; `exit`
        // prints nothing counted.
        ASSERT_EQ(commands.size(), 5u) << c.kind << "\n" << result.output;
        // The home is shown as none although the file holds KATL, because the defaults are all the
        // program has.
        EXPECT_NE(commands[0].find("  home      none\n"), std::string::npos) << c.kind << "\n" << commands[0];
        // The full listing ends with both warnings, preferences before pager settings.
        EXPECT_TRUE(unwrapped(commands[0]).ends_with(unreadPrefs + unreadPager)) << c.kind << "\n" << commands[0];
        EXPECT_EQ(unwrapped(commands[1]), "No home airport is set. Use prefs home KTRI.\n" + unreadPrefs) << c.kind;
        EXPECT_EQ(unwrapped(commands[2]),
                  "The pager is on; a page is the height of the window.\n" + std::string(notHere) + unreadPager)
            << c.kind;
        EXPECT_EQ(unwrapped(commands[3]), "Local times use a 24-hour clock.\n" + unreadPrefs) << c.kind;
        // `metar` without a station would take the home airport, so its output starts with the
        // preferences warning.
        EXPECT_TRUE(unwrapped(commands[4]).starts_with(unreadPrefs)) << c.kind << "\n" << commands[4];
        // Only write-only files can be read back; in the folder case there is no file left to
        // compare.
        if (std::string(c.kind) == "write-only") {
            for (const char* file : {prefsFile, pagerFile})
                ASSERT_EQ(chmod((home.Path() + "/" + file).c_str(), 0600), 0);
            EXPECT_EQ(home.ReadFile(prefsFile), prefs) << c.kind;
            EXPECT_EQ(home.ReadFile(pagerFile), "off\n30\n") << c.kind;
        }
    }
}

// Each case puts something at pager.txt that cannot be read as a file before the run starts.
TEST(PrefsProgram, APagerSettingThatCannotBeSavedSaysSo) {
    struct Case { const char* kind; std::function<void(const std::string&)> make; };
    const Case cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"looping link", [](const std::string& path) { std::filesystem::create_symlink("pager.txt", path); }},
    };
    for (const Case& c : cases) {
        Home home;
        c.make(home.Path() + "/" + pagerFile);
        FakeServices::Server services("");
        // Setting the pager off and then showing it: the first output carries the save warning,
        // the second only the status.
        const std::vector<std::string> outputs = RunLines(home, "prefs pager off\nprefs pager\n", services).commands;
        // The switch in use is this run's choice; the page length stands in for the unread file's.
        const std::string status = "The pager is off; a page is the height of the window.\n" + std::string(notHere) +
                                   standingIn(home, pagerFile, "pager settings");
        ASSERT_EQ(outputs.size(), 2u) << c.kind;
        // The save is refused for the "could not be read" reason, whatever stands at the path.
        EXPECT_EQ(unwrapped(outputs[0]), notSaved(home, pagerFile, notRead) + status) << c.kind;
        EXPECT_EQ(unwrapped(outputs[1]), status) << c.kind;
    }
}

}  // namespace
