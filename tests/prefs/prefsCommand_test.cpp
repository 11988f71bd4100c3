/*
 * Tests the prefs command within the test process: each line is parsed by `CommandParser` and
 * handed to `prefsCommand::InterpretPrefsCommand`, with output captured both through `ConsoleOut`
 * and straight from standard output. `PrefsHome` gives a home whose prefs.txt and pager.txt the
 * tests write before a command and read after it, so both the printed text and the stored file are
 * checked. Later tests count replacements of the file per setting, force refused saves and files
 * past `TextFiles::SettingsLimit`, and start other program instances in the same folder between
 * commands. Tests that touch the pager call `ConsoleOut::ForgetPagerSettings` before and after, so
 * pager state held from one case does not reach the next.
 */
#include "prefs/prefsCommand.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "command/CommandParser.h"
#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "common/TextFiles.h"
#include "prefs/PrefsHome.h"
#include "support/FileReplacements.h"
#include "support/ProgramRun.h"
#include "support/ShellTestSupport.h"

namespace {

// What one command printed, split by the path it took, so a test can demand that a message uses
// one path and not the other.
struct Output {
    std::string console;  // through the console output path, colours removed
    std::string direct;   // straight to standard output
};

// Parses a line, expecting no parse errors, and runs it with both captures active.
Output run(const std::string& line) {
    ParsedCommand command = CommandParser::Parse(line);
    EXPECT_TRUE(command.Errors.empty()) << line;
    // Both captures start before the command runs, so nothing it prints is lost.
    testing::internal::CaptureStdout();
    ConsoleOut::BeginCapture(true);
    prefsCommand::InterpretPrefsCommand(command);
    Output output;
    // The console capture ends first. Standard output is then flushed so text still buffered in
    // stdio reaches gtest's capture before it is read.
    output.console = ConsoleOut::EndCapture();
    std::fflush(stdout);
    output.direct = testing::internal::GetCapturedStdout();
    return output;
}

// Long warnings are wrapped to the console width with an indent; the tables
// compare the message as one line.
std::string unwrapped(const std::string& text) { return Strings::ReplaceAll(text, "\n  ", " "); }

// Printed straight to standard output, not through the console path, as the reset test checks with
// `output.direct`.
const char* const germanNotice =
    "Preferences set from this computer's region (DE): metric units (hectopascals, kilometers and\n"
    "  meters). Change them with 'prefs units us' or 'prefs units metric'; see 'man prefs'.\n\n";

}  // namespace

// Each file shows how stored values are read. `color=SAFE` and `units.source=Chosen` match
// regardless of case, `home=ktri` is shown as KTRI, the region is named whenever stored, and an
// empty region with source default shows only "the default".
TEST(prefsCommand, ShowsEveryPreference) {
    struct Case { const char* file; const char* table; };
    const Case cases[] = {
        {"",
         "Your preferences:\n"
         "  units     us (inHg, statute miles, inches, Celsius and Fahrenheit)\n"
         "            (the default)\n"
         "  time      Zulu with local time beside it\n"
         "  clock     24-hour local times\n"
         "  color     on\n"
         "  home      none\n"},
        {"units=metric\nunits.source=detected\nregion=DE\ntime=zulu\nclock=12\ncolor=SAFE\nhome=ktri\n",
         "Your preferences:\n"
         "  units     metric (hPa, km and m, mm, Celsius)\n"
         "            (detected from this computer's region; region DE)\n"
         "  time      Zulu only\n"
         "  clock     12-hour local times\n"
         "  color     safe\n"
         "  home      KTRI\n"},
        {"units=us\nunits.source=Chosen\nregion=DE\n",
         "Your preferences:\n"
         "  units     us (inHg, statute miles, inches, Celsius and Fahrenheit)\n"
         "            (chosen by you; region DE)\n"
         "  time      Zulu with local time beside it\n"
         "  clock     24-hour local times\n"
         "  color     on\n"
         "  home      none\n"},
        {"units=us\nunits.source=default\nregion=\n",
         "Your preferences:\n"
         "  units     us (inHg, statute miles, inches, Celsius and Fahrenheit)\n"
         "            (the default)\n"
         "  time      Zulu with local time beside it\n"
         "  clock     24-hour local times\n"
         "  color     on\n"
         "  home      none\n"},
    };
    // One home for all cases; each `WritePrefs` replaces the file before the command reads it.
    PrefsHome home;
    for (const auto& c : cases) {
        home.WritePrefs(c.file);
        Output shown = run("prefs");
        // The table is cut before the pager row, whose text comes from the pager's own settings.
        std::string table = shown.console.substr(0, shown.console.find("  pager     "));
        EXPECT_EQ(table, c.table) << c.file;
        std::string tail = shown.console.substr(table.size());
        EXPECT_TRUE(tail.rfind("  pager     ", 0) == 0) << tail;
        // The pager row is followed by a blank line and the fixed line on altitudes, winds and
        // distances.
        EXPECT_TRUE(tail.find("\n\nAltitudes are in feet, winds in knots, distances in nautical miles.\n") !=
                    std::string::npos)
            << tail;
        // `show`, `LIST` in any case and trailing words print the same listing as bare prefs.
        for (const char* same : {"prefs show", "prefs LIST", "prefs show extra words"})
            EXPECT_EQ(run(same).console, shown.console) << same;
    }
}

// The file column is what the command saved, "" where nothing was. The cases include aliases (USA,
// si, UTC, local, 24h, colour, colourblind, plain), values that are refused (Kelvin, later, 13,
// blue), and home codes: 12345 is accepted, while K1, ABCDEF and K-TR are not.
TEST(prefsCommand, ChangesOnePreferenceAtATime) {
    struct Case { const char* line; const char* printed; const char* file; };
    const Case cases[] = {
        {"prefs units metric", "Units set to metric (hPa, km and m, mm, Celsius).\n",
         "units=metric\nunits.source=chosen\n"},
        {"PREFS UNITS Metric", "Units set to metric (hPa, km and m, mm, Celsius).\n",
         "units=metric\nunits.source=chosen\n"},
        {"prefs units USA", "Units set to us (inHg, statute miles, inches, Celsius and Fahrenheit).\n",
         "units=us\nunits.source=chosen\n"},
        {"prefs units si", "Units set to metric (hPa, km and m, mm, Celsius).\n", "units=metric\nunits.source=chosen\n"},
        {"prefs units", "Say which units: prefs units us or prefs units metric. See 'man prefs'.\n", ""},
        {"prefs units Kelvin",
         "'Kelvin' is not a set of units. Use us (inches of mercury, statute miles) or metric (hectopascals, "
         "kilometers and meters). See 'man prefs'.\n",
         ""},
        {"prefs time", "Times are shown in Zulu with the local time beside it (both).\n", ""},
        {"prefs time UTC", "Times are shown in Zulu only.\n", "time=zulu\n"},
        {"prefs time local", "Times are shown in Zulu with the local time beside it.\n", "time=both\n"},
        {"prefs time later", "Use prefs time zulu or prefs time both. See 'man prefs'.\n", ""},
        {"prefs clock", "Local times use a 24-hour clock.\n", ""},
        {"prefs clock 12", "Local times use a 12-hour clock (for example 2:51PM). Zulu stays 24-hour.\n", "clock=12\n"},
        {"prefs clock 24h", "Local times use a 24-hour clock.\n", "clock=24\n"},
        {"prefs clock 13", "Use prefs clock 12 or prefs clock 24. See 'man prefs'.\n", ""},
        {"prefs color", "Color is on. Use prefs color on, prefs color off or prefs color safe.\n", ""},
        {"prefs color safe", "Color is safe (green is shown as cyan and red as bold white; LIFR stays magenta).\n",
         "color=safe\n"},
        {"prefs colour colourblind",
         "Color is safe (green is shown as cyan and red as bold white; LIFR stays magenta).\n", "color=safe\n"},
        {"prefs color plain", "Color is off (plain text).\n", "color=off\n"},
        {"prefs color on", "Color is on.\n", "color=on\n"},
        {"prefs color blue",
         "Use prefs color on, prefs color off or prefs color safe (colors that do not depend on telling red from "
         "green). See 'man prefs'.\n",
         ""},
        {"prefs home", "No home airport is set. Use prefs home KTRI.\n", ""},
        {"prefs home ktri",
         "Your home airport is KTRI. Commands such as metar, taf, wx, info, airport, windtemp and pirep use it when "
         "you give no station.\n",
         "home=KTRI\n"},
        {"prefs home \"  ktri  \"",
         "Your home airport is KTRI. Commands such as metar, taf, wx, info, airport, windtemp and pirep use it when "
         "you give no station.\n",
         "home=KTRI\n"},
        {"prefs home 12345",
         "Your home airport is 12345. Commands such as metar, taf, wx, info, airport, windtemp and pirep use it when "
         "you give no station.\n",
         "home=12345\n"},
        {"prefs home K1", "'K1' does not look like an airport code. Use the ICAO code, for example prefs home KTRI.\n", ""},
        {"prefs home ABCDEF",
         "'ABCDEF' does not look like an airport code. Use the ICAO code, for example prefs home KTRI.\n", ""},
        {"prefs home K-TR", "'K-TR' does not look like an airport code. Use the ICAO code, for example prefs home KTRI.\n",
         ""},
        {"prefs home Off", "No home airport is set now.\n", ""},
        {"prefs home none", "No home airport is set now.\n", ""},
        {"prefs frobnicate",
         "'frobnicate' is not a preference. They are: units, time, clock, color, home and pager (and prefs detect, "
         "prefs reset). See 'man prefs'.\n",
         ""},
        {"prefs reset colour", "'colour' cannot be reset. Use prefs reset for all, or one of units, time, clock, color, home.\n",
         ""},
        {"prefs reset home", "The home preference is back to its default.\n", ""},
    };
    // A fresh home per case, so the file holds only what that one line saved.
    for (const auto& c : cases) {
        PrefsHome home;
        Output output = run(c.line);
        EXPECT_EQ(unwrapped(output.console), c.printed) << c.line;
        // Every message of these commands goes through the console path; nothing is written
        // straight to standard output.
        EXPECT_EQ(output.direct, "") << c.line;
        EXPECT_EQ(home.ReadPrefs(), c.file) << c.line;
    }
}

// Values saved by one line are what later lines show, and removing the last of them leaves the
// file empty.
TEST(prefsCommand, TheStoredValuesAreThoseShownLater) {
    PrefsHome home;
    run("prefs clock 12");
    run("prefs home katl");
    // prefs home with no value only shows the home; it does not clear it.
    run("prefs home");
    EXPECT_EQ(run("prefs home").console, "Your home airport is KATL.\n");
    EXPECT_EQ(run("prefs clock").console, "Local times use a 12-hour clock.\n");
    run("prefs home off");
    // `home off` removes the key rather than storing a value for none.
    EXPECT_EQ(home.ReadPrefs(), "clock=12\n");
    run("prefs reset clock");
    // After clock is reset nothing is left, and the file holds a single newline.
    EXPECT_EQ(home.ReadPrefs(), "\n");
}

TEST(prefsCommand, ThePagerWordsGoToThePager) {
    PrefsHome home;
    // The program's folder is made first, since the pager saves its file there.
    std::filesystem::create_directories(home.DataFolder() + "/Quillwing");
    // Forgets pager settings held by earlier tests, so the 30 lines come from this command alone.
    ConsoleOut::ForgetPagerSettings();
    std::string set = run("prefs pager lines 30").console;
    EXPECT_EQ(set.rfind("The pager is on; a page is 30 lines.", 0), 0u) << set;
    std::string shown = run("prefs pager").console;
    EXPECT_EQ(shown.rfind("The pager is on; a page is 30 lines.", 0), 0u) << shown;
    // The pager keeps its settings in a file of its own.
    EXPECT_FALSE(std::filesystem::exists(home.PrefsPath()));
    EXPECT_TRUE(std::filesystem::exists(home.DataFolder() + "/Quillwing/pager.txt"));
    ConsoleOut::ForgetPagerSettings();
}

// `prefs detect` replaces chosen units with the region's, marked as detected; with no region the
// file is kept as it was.
TEST(prefsCommand, DetectsTheRegionAgain) {
    struct Case { const char* lang; const char* printed; const char* file; };
    const Case cases[] = {
        {"en_CA.UTF-8", "Region CA detected: us (inHg, statute miles, inches, Celsius and Fahrenheit).\n",
         "region=CA\nunits=us\nunits.source=detected\n"},
        {"de_DE.UTF-8", "Region DE detected: metric (hPa, km and m, mm, Celsius).\n",
         "region=DE\nunits=metric\nunits.source=detected\n"},
        {"C",
         "The region of this computer could not be found, so nothing was changed. Use prefs units us or prefs units "
         "metric.\n",
         "units=us\nunits.source=chosen\n"},
    };
    for (const auto& c : cases) {
        PrefsHome home;
        home.WritePrefs("units=us\nunits.source=chosen\n");
        // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared to let each case's
        // LANG decide the region.
        EnvironmentScope scope({{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", c.lang}});
        EXPECT_EQ(unwrapped(run("prefs detect").console), c.printed) << c.lang;
        EXPECT_EQ(home.ReadPrefs(), c.file) << c.lang;
    }
}

TEST(prefsCommand, ResetPutsTheDefaultsBackAndAnnouncesTheRegion) {
    PrefsHome home;
    EnvironmentScope scope({{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", "de_DE.UTF-8"}});
    // `theme=dark` is a key the program does not know; the reset must keep it.
    home.WritePrefs("units=us\nunits.source=chosen\nregion=US\ntime=zulu\nclock=12\ncolor=off\nhome=KTRI\ntheme=dark\n");
    Output output = run("prefs reset");
    // The German notice goes straight to standard output, and the reset message through the
    // console.
    EXPECT_EQ(output.direct, germanNotice);
    EXPECT_EQ(output.console,
              "The preferences are back to their defaults. (The pager is kept; change it with prefs pager.)\n");
    // Known keys are dropped, the unknown theme is kept, and region and units are re-detected. The
    // file is written sorted.
    EXPECT_EQ(home.ReadPrefs(), "region=DE\ntheme=dark\nunits=metric\nunits.source=detected\n");

    home.WritePrefs("units=us\nunits.source=chosen\nclock=12\n");
    // The key name is matched regardless of case, and words after it are ignored. Resetting units
    // prints nothing on the console but the notice, and keeps the clock.
    output = run("prefs reset UNITS extra");
    EXPECT_EQ(output.direct, germanNotice);
    EXPECT_EQ(output.console, "");
    EXPECT_EQ(home.ReadPrefs(), "clock=12\nregion=DE\nunits=metric\nunits.source=detected\n");
}

// A setting of several keys (the units with where they came from, a reset
// with the region's units) is one save: a signal that ends the program
// between two saves would leave half of it, such as units the user never chose.
TEST(prefsCommand, EachSettingIsOneSaveOfTheFile) {
    // Each case changes several keys at once; `before` and `after` are the whole file.
    struct Case { const char* line; const char* lang; const char* before; const char* after; };
    const Case cases[] = {
        {"prefs units metric", "en_US.UTF-8", "region=US\nunits=us\nunits.source=detected\n",
         "region=US\nunits=metric\nunits.source=chosen\n"},
        {"prefs units us", "de_DE.UTF-8", "region=DE\nunits=metric\nunits.source=detected\n",
         "region=DE\nunits=us\nunits.source=chosen\n"},
        {"prefs detect", "de_DE.UTF-8", "units=us\nunits.source=chosen\n",
         "region=DE\nunits=metric\nunits.source=detected\n"},
        {"prefs reset", "de_DE.UTF-8",
         "clock=12\ncolor=off\nhome=KTRI\nregion=US\ntime=zulu\nunits=us\nunits.source=chosen\n",
         "region=DE\nunits=metric\nunits.source=detected\n"},
        {"prefs reset units", "de_DE.UTF-8", "clock=12\nunits=us\nunits.source=chosen\n",
         "clock=12\nregion=DE\nunits=metric\nunits.source=detected\n"},
        {"prefs clock 12", "de_DE.UTF-8", "units=us\n", "clock=12\nunits=us\n"},
    };
    for (const Case& c : cases) {
        PrefsHome home;
        home.WritePrefs(c.before);
        EnvironmentScope scope({{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", c.lang}});
        // Counts replacements of each file in the program's folder while the command runs.
        FileReplacements saves(home.DataFolder() + "/Quillwing");
        run(c.line);
        // Exactly one replacement per command, however many keys it changes, so no half-written
        // state is ever on disk.
        EXPECT_EQ(saves.Of("prefs.txt"), 1) << c.line;
        EXPECT_EQ(home.ReadPrefs(), c.after) << c.line;
    }
    // The first run's units and region, with where they came from.
    PrefsHome home;
    // The folder must exist, since no command has created it in this home.
    std::filesystem::create_directories(home.DataFolder() + "/Quillwing");
    EnvironmentScope scope({{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", "de_DE.UTF-8"}});
    FileReplacements saves(home.DataFolder() + "/Quillwing");
    // Captures the first-run notice so it does not reach the test log; the text itself is not
    // checked here.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Prefs::ApplyFirstRunDefaults());
    testing::internal::GetCapturedStdout();
    // The first-run defaults write region, units and source in one save as well.
    EXPECT_EQ(saves.Of("prefs.txt"), 1);
    EXPECT_EQ(home.ReadPrefs(), "region=DE\nunits=metric\nunits.source=detected\n");
}

// Each case removes or changes a key while prefs.txt is a folder; the warning must come first even
// when the change only deletes.
TEST(prefsCommand, FailedSavesAreSaidEvenForRemovals) {
    struct Case { const char* line; const char* printed; };
    const Case cases[] = {
        {"prefs clock 12", "Local times use a 12-hour clock (for example 2:51PM). Zulu stays 24-hour.\n"},
        {"prefs units metric", "Units set to metric (hPa, km and m, mm, Celsius).\n"},
        {"prefs home off", "No home airport is set now.\n"},
        {"prefs reset home", "The home preference is back to its default.\n"},
        {"prefs reset", "The preferences are back to their defaults. (The pager is kept; change it with prefs pager.)\n"},
    };
    for (const auto& c : cases) {
        PrefsHome home;
        home.WritePrefs("units=us\nhome=KTRI\n");
        // The file is loaded while it is still a file, so the run holds `units=us` and `home=KTRI`
        // when the folder takes its place.
        Prefs::EnsureLoaded();
        // A folder in the file's place cannot be replaced by a file, whatever the rights.
        std::filesystem::remove(home.PrefsPath());
        // A folder with an entry inside stands at the file's path.
        std::filesystem::create_directories(home.PrefsPath() + "/inside");
        // LC_ALL=C leaves no region to detect, so a reset prints no region notice.
        EnvironmentScope scope({{"LC_ALL", "C"}});
        Output output = run(c.line);
        const std::string file = home.PrefsPath();
        const std::string warning = "The preference could not be saved to '" + file +
                                    "': it could not be read, and a save would lose what it holds, so it lasts only "
                                    "until you quit.\n";
        // The warning precedes the usual confirmation; the command does not stop at the failed
        // save.
        EXPECT_EQ(unwrapped(output.console), warning + c.printed) << c.line;
    }
    // The value lasts for the run.
    PrefsHome home;
    // Here the folder is there before anything is loaded.
    std::filesystem::create_directories(home.PrefsPath() + "/inside");
    // Drops values loaded by earlier cases, so the run starts from the unreadable path alone.
    Prefs::ForgetForTests();
    run("prefs clock 12");
    // The refused value still holds in memory for the rest of the run.
    EXPECT_TRUE(Prefs::Clock12());
}

// The note is given only when a station list holds stations and the home is not among them.
TEST(prefsCommand, AHomeMissingFromALoadedStationListGetsANote) {
    const std::string stored =
        "Your home airport is KXYZ. Commands such as metar, taf, wx, info, airport, windtemp and pirep use it when "
        "you give no station.\n";
    const std::string note =
        "It is not in the station list, so it can be used for airport and info but not for weather reports.\n";
    PrefsHome home;
    // With the database closed there is no station list, so no note is possible.
    AppDatabase::Connection().Close();
    // Without a station list there is nothing to check against.
    EXPECT_EQ(unwrapped(run("prefs home kxyz").console), stored);
    ASSERT_TRUE(ShellTest::OpenDatabase());
    // An opened database with no station rows still gives no note.
    EXPECT_EQ(unwrapped(run("prefs home kxyz").console), stored);
    // One station makes the list non-empty, so KXYZ is now found missing from it.
    AppDatabase::Connection().Exec("INSERT INTO Stations(station_id, site) VALUES ('KTRI', 'Bristol/Tri-Cities Arpt')");
    EXPECT_EQ(unwrapped(run("prefs home kxyz").console), stored + note);
    // The home is saved even when the note is given.
    EXPECT_EQ(home.ReadPrefs(), "home=KXYZ\n");
    EXPECT_EQ(unwrapped(run("prefs home ktri").console),
              "Your home airport is KTRI. Commands such as metar, taf, wx, info, airport, windtemp and pirep use it "
              "when you give no station.\n");
    // Closes the database, so later tests start without a station list.
    AppDatabase::Connection().Close();
}

namespace {

// The warning of a save refused for the reason, naming the file in the program's folder ({Q} in the reason too).
std::string notSaved(const char* file, const std::string& reason) {
    // The path is left as {Q}, because the home's folder is only known once the case runs;
    // `inHome` fills it in.
    return "The preference could not be saved to '{Q}/" + std::string(file) + "': " + reason +
           ", so it lasts only until you quit.\n";
}
// The reasons of refused saves.
const char* const writeProtected = "it is write-protected";
// The same reason as in the whole-program test, with the limit of `TextFiles::SettingsLimit`.
const char* const notReadWhole = "it is larger than the 4194304 bytes read whole, and a save would lose the rest";

// Puts the program's folder of this home in place of {Q}.
std::string inHome(const PrefsHome& home, const std::string& text) {
    // Every {Q} is replaced, including those inside a reason.
    return Strings::ReplaceAll(text, "{Q}", home.DataFolder() + "/Quillwing");
}

const char* const notHere = "It is not used here, because the program is not being typed at in a console.\n";

// The listing of prefs with these units and times, the other preferences at their defaults.
std::string listing(const char* units, const char* source, const char* time) {
    // The units row is followed by its source in parentheses; clock, color, home and pager are
    // fixed at this test's defaults.
    return std::string("Your preferences:\n") + "  units     " + units + "\n            (" + source + ")\n" +
           "  time      " + time + "\n  clock     24-hour local times\n  color     on\n  home      none\n"
           "  pager     on; a page is the height of the window\n\n"
           "Altitudes are in feet, winds in knots, distances in nautical miles.\n";
}

// Another instance of the program, started while this run goes on, runs the line in the same folder.
std::function<void(const PrefsHome&)> otherInstance(const std::string& line) {
    // Runs a whole program in the same home with the line and `exit`, and expects it to end with
    // code 0, so its save is on disk before the next lines of this run.
    return [line](const PrefsHome& home) {
        const ProgramRun::Result result = ProgramRun::Run(home.Home(), line + "\nexit\n");
        EXPECT_EQ(result.exitCode, 0) << line << "\n" << result.output;
    };
}

// Makes the file in the program's folder longer than the largest settings file read whole.
std::function<void(const PrefsHome&)> growPastTheLimit(const char* name) {
    // Pads the named file with zero bytes to one byte past the limit.
    return [name](const PrefsHome& home) {
        std::filesystem::resize_file(home.DataFolder() + "/Quillwing/" + name, TextFiles::SettingsLimit + 1);
    };
}

// prefs.txt holding units=us and an unknown key that makes it so many bytes long.
std::string prefsOfSize(std::size_t size) {
    // For example, size 100 gives "#=", 88 x's, a newline and "units=us\n": 2 + 88 + 1 + 9 = 100
    // bytes.
    const std::string units = "units=us\n";
    // A key the program does not know; it is kept when the file is rewritten.
    const std::string key = "#=";
    return key + std::string(size - key.size() - 1 - units.size(), 'x') + "\n" + units;
}

}  // namespace

// Each case runs lines in this process, changes the files meanwhile, then runs more lines,
// checking what is printed and what the files hold.
TEST(prefsCommand, AValueSetInARunLastsUntilQuitAndNoSaveLosesAnother) {
    struct Step { const char* line; std::string printed; };
    struct Case {
        const char* kind;
        // `pager` "" means no pager.txt is written for the case.
        std::string prefs, pager;  // the files as the run finds them ("" for none)
        std::vector<Step> first;
        // What happens to the files after the first lines, before the others.
        std::function<void(const PrefsHome&)> meanwhile;
        std::vector<Step> then;
        // The files at the end; none: as they were before the later lines.
        std::optional<std::string> prefsAfter, pagerAfter;
    };
    const std::string unitsSet = "Units set to metric (hPa, km and m, mm, Celsius).\n";
    const std::string zuluSet = "Times are shown in Zulu only.\n";
    const std::string metricZulu = listing("metric (hPa, km and m, mm, Celsius)", "chosen by you", "Zulu only");
    // Leaves only owner read, so the file is write-protected but still readable.
    const auto protect = [](const char* name) {
        return [name](const PrefsHome& home) {
            std::filesystem::permissions(home.DataFolder() + "/Quillwing/" + name, std::filesystem::perms::owner_read);
        };
    };
    const auto noChange = [](const PrefsHome&) {};
    // "time=zulu\n" is 10 bytes: the change takes the one file past the limit, the other up to it.
    const std::string pastTheLimit = prefsOfSize(TextFiles::SettingsLimit - 9);
    // Limit − 10 + 10 = Limit exactly, which may still be saved.
    const std::string upToTheLimit = prefsOfSize(TextFiles::SettingsLimit - 10);
    // The pager line when its file holds `on` and a page length of 0, which is shown as the height
    // of the window.
    const std::string pagerShown = "The pager is on; a page is the height of the window.\n" + std::string(notHere);
    const std::string pager30 = "The pager is on; a page is 30 lines.\n" + std::string(notHere);
    const std::string noHomeNow = "No home airport is set now.\n";
    const std::string backToDefaults =
        "The preferences are back to their defaults. (The pager is kept; change it with prefs pager.)\n";
    // Other instances' values stand in the file, while this run's own choices hold in its memory.
    // After `home off`, this run still shows no home, yet after `reset home` it shows the other
    // instance's KTRI. The up-to-the-limit file is rewritten as its head without the trailing
    // `units=us` line, then `time` and `units` in sorted order.
    const Case cases[] = {
        {"a failed save, then another change: prefs.txt write-protected", "units=us\n", "", {}, protect("prefs.txt"),
         {{"prefs units metric", notSaved("prefs.txt", writeProtected) + unitsSet},
          {"prefs time zulu", notSaved("prefs.txt", writeProtected) + zuluSet},
          {"prefs", metricZulu}},
         std::nullopt, ""},
        {"a failed save, then another change: prefs.txt past the limit", "units=us\n", "", {},
         growPastTheLimit("prefs.txt"),
         {{"prefs units metric", notSaved("prefs.txt", notReadWhole) + unitsSet},
          {"prefs time zulu", notSaved("prefs.txt", notReadWhole) + zuluSet},
          {"prefs", metricZulu}},
         std::nullopt, ""},
        {"a save that would take prefs.txt past the limit", pastTheLimit, "", {}, noChange,
         {{"prefs time zulu", notSaved("prefs.txt", "it would grow past the 4194304 bytes read whole") + zuluSet},
          {"prefs time", zuluSet}},
         std::nullopt, ""},
        {"a save that takes prefs.txt up to the limit", upToTheLimit, "", {}, noChange,
         {{"prefs time zulu", zuluSet}},
         upToTheLimit.substr(0, upToTheLimit.size() - 9) + "time=zulu\nunits=us\n", ""},
        {"another instance's preference survives this run's change", "units=us\n", "",
         {{"prefs units metric", unitsSet}}, otherInstance("prefs time zulu"),
         {{"prefs clock 24", "Local times use a 24-hour clock.\n"}, {"prefs", metricZulu}},
         "clock=24\ntime=zulu\nunits=metric\nunits.source=chosen\n", ""},
        // The other instance changes a key this run changed too: the file keeps
        // the other instance's value, and this run's choices hold in its memory.
        {"another instance's value of a key this run set stays in prefs.txt", "units=us\n", "",
         {{"prefs units metric", unitsSet}}, otherInstance("prefs units us"),
         {{"prefs time zulu", zuluSet}, {"prefs", metricZulu}}, "time=zulu\nunits=us\nunits.source=chosen\n", ""},
        {"another instance's home stays in prefs.txt after this run removed it", "home=KABC\nunits=us\n", "",
         {{"prefs home off", noHomeNow}}, otherInstance("prefs home KTRI"),
         {{"prefs time zulu", zuluSet}, {"prefs home", "No home airport is set. Use prefs home KTRI.\n"}},
         "home=KTRI\ntime=zulu\nunits=us\n", ""},
        {"another instance's home stays in prefs.txt after this run reset it", "home=KABC\nunits=us\n", "",
         {{"prefs reset home", "The home preference is back to its default.\n"}}, otherInstance("prefs home KTRI"),
         {{"prefs time zulu", zuluSet}, {"prefs home", "Your home airport is KTRI.\n"}},
         "home=KTRI\ntime=zulu\nunits=us\n", ""},
        {"another instance's units stay in prefs.txt after this run's first-run defaults", "", "",
         {{"prefs reset units", ""}}, otherInstance("prefs units metric"),
         {{"prefs time zulu", zuluSet}, {"prefs", metricZulu}},
         "region=\ntime=zulu\nunits=metric\nunits.source=chosen\n", ""},
        {"another instance's units stay in prefs.txt after this run's reset", "clock=12\nunits=us\n", "",
         {{"prefs reset", backToDefaults}}, otherInstance("prefs units metric"),
         {{"prefs time zulu", zuluSet}, {"prefs", metricZulu}},
         "region=\ntime=zulu\nunits=metric\nunits.source=chosen\n", ""},
        {"another instance's page length stays in pager.txt after this run set it", "units=us\n", "on\n0\n",
         {{"prefs pager lines 45", "The pager is on; a page is 45 lines.\n" + std::string(notHere)}},
         otherInstance("prefs pager lines 20"),
         {{"prefs pager off", "The pager is off; a page is 45 lines.\n" + std::string(notHere)}}, "units=us\n",
         "off\n20\n"},
        {"another instance's switch stays in pager.txt after this run set it", "units=us\n", "on\n0\n",
         {{"prefs pager off", "The pager is off; a page is the height of the window.\n" + std::string(notHere)}},
         otherInstance("prefs pager on"),
         {{"prefs pager 30", "The pager is off; a page is 30 lines.\n" + std::string(notHere)}}, "units=us\n",
         "on\n30\n"},
        {"a failed pager save, then another change: pager.txt write-protected", "units=us\n", "on\n0\n",
         {{"prefs pager 30", pager30}}, protect("pager.txt"),
         {{"prefs pager off", notSaved("pager.txt", writeProtected) +
                                  "The pager is off; a page is 30 lines.\n" + notHere},
          {"prefs pager 20", notSaved("pager.txt", writeProtected) +
                                 "The pager is off; a page is 20 lines.\n" + notHere}},
         "units=us\n", std::nullopt},
        {"pager.txt grown past the limit after the run read it", "units=us\n", "on\n0\n", {{"prefs pager", pagerShown}},
         growPastTheLimit("pager.txt"), {{"prefs pager 30", notSaved("pager.txt", notReadWhole) + pager30}}, "units=us\n",
         std::nullopt},
        {"another instance's page length survives this run's switch", "units=us\n", "on\n0\n",
         {{"prefs pager", pagerShown}}, otherInstance("prefs pager 45"),
         {{"prefs pager off", "The pager is off; a page is 45 lines.\n" + std::string(notHere)}}, "units=us\n",
         "off\n45\n"},
        {"another instance's switch survives this run's page length", "units=us\n", "on\n0\n",
         {{"prefs pager 30", pager30}}, otherInstance("prefs pager off"),
         {{"prefs pager 20", "The pager is off; a page is 20 lines.\n" + std::string(notHere)}}, "units=us\n",
         "off\n20\n"},
    };
    // The first-run defaults of this run find no region.
    EnvironmentScope locale({{"LC_ALL", "C"}});
    for (const Case& c : cases) {
        PrefsHome home;
        // {Q} in the expected text becomes this home's folder, and both sides are unwrapped before
        // comparing.
        const auto runSteps = [&](const std::vector<Step>& steps) {
            for (const Step& step : steps)
                EXPECT_EQ(unwrapped(run(step.line).console), unwrapped(inHome(home, step.printed)))
                    << c.kind << ": " << step.line;
        };
        // The other instance, a whole-program run, is started in this home, so the home first gets
        // the terms_accepted.txt line that `ProgramRun` supplies.
        home.Home().WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
        home.WritePrefs(c.prefs);
        if (!c.pager.empty()) home.Home().WriteFile(".local/share/Quillwing/pager.txt", c.pager);
        // Pager settings from the previous case must not carry over into this run.
        ConsoleOut::ForgetPagerSettings();
        runSteps(c.first);
        // Changes the files after the first lines, as another instance, a resize or a permission
        // change would.
        c.meanwhile(home);
        // Taken after `meanwhile`: a case without an expected file demands that the later lines
        // leave the file as this.
        const std::string prefsBefore = home.ReadPrefs();
        const std::string pagerBefore = home.Home().ReadFile(".local/share/Quillwing/pager.txt");
        runSteps(c.then);
        // `value_or` picks the snapshot for cases that expect no change.
        EXPECT_TRUE(home.ReadPrefs() == c.prefsAfter.value_or(prefsBefore)) << c.kind << ": prefs.txt";
        EXPECT_EQ(home.Home().ReadFile(".local/share/Quillwing/pager.txt"), c.pagerAfter.value_or(pagerBefore))
            << c.kind << ": pager.txt";
        ConsoleOut::ForgetPagerSettings();
    }
}

// A change refused while the file was write-protected goes into the file with
// the next change once it may be written, unless another instance saved the
// file since: then that save stands, even when it stored the value the file held.
TEST(prefsCommand, AFailedSaveGivesWayToAnotherInstancesLaterSaveEvenOfTheValueTheFileHeld) {
    // One file is write-protected for a change, then made writable again, optionally saved by
    // another instance, and then changed again by this run.
    struct Case {
        const char* kind;
        const char* name;  // the file the refused change and the other instance's save go to
        std::string prefs, pager;
        const char* refused;
        std::string refusedPrinted;
        const char* other;  // nullptr: no other instance saves meanwhile
        const char* next;
        std::string prefsAfter, pagerAfter;
    };
    const std::string unitsUs = "Units set to us (inHg, statute miles, inches, Celsius and Fahrenheit).\n";
    const std::string pagerOn = "The pager is on; a page is the height of the window.\n" + std::string(notHere);
    // In the first case, the other instance saves `units=metric`, the very value the file held.
    // The next save keeps it rather than this run's refused `us`; only with no other save does the
    // refused value go in.
    const Case cases[] = {
        {"prefs.txt: another instance stores the units it held", "prefs.txt", "units=metric\n", "on\n0\n",
         "prefs units us", unitsUs, "prefs units metric", "prefs color off",
         "color=off\nunits=metric\nunits.source=chosen\n", "on\n0\n"},
        {"prefs.txt: no other instance saves", "prefs.txt", "units=metric\n", "on\n0\n", "prefs units us", unitsUs,
         nullptr, "prefs color off", "color=off\nunits=us\nunits.source=chosen\n", "on\n0\n"},
        {"pager.txt: another instance stores the switch it held", "pager.txt", "units=us\n", "off\n0\n",
         "prefs pager on", pagerOn, "prefs pager off", "prefs pager 30", "units=us\n", "off\n30\n"},
        {"pager.txt: no other instance saves", "pager.txt", "units=us\n", "off\n0\n", "prefs pager on", pagerOn,
         nullptr, "prefs pager 30", "units=us\n", "on\n30\n"},
    };
    for (const Case& c : cases) {
        PrefsHome home;
        home.Home().WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
        home.WritePrefs(c.prefs);
        home.Home().WriteFile(".local/share/Quillwing/pager.txt", c.pager);
        ConsoleOut::ForgetPagerSettings();
        const std::string file = home.DataFolder() + "/Quillwing/" + c.name;
        // 0400 leaves the owner read only, so the first change is refused as write-protected.
        ASSERT_EQ(chmod(file.c_str(), 0400), 0);
        const std::string warning =
            "The preference could not be saved to '" + file + "': it is write-protected, so it lasts only until you quit.\n";
        EXPECT_EQ(unwrapped(run(c.refused).console), warning + c.refusedPrinted) << c.kind;
        // Write rights return, so the next change can be saved.
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        // The other instance's save, if any, comes between the refused change and the next.
        if (c.other != nullptr) otherInstance(c.other)(home);
        run(c.next);
        // Both files are checked, since a change to one must not write the other.
        EXPECT_EQ(home.ReadPrefs(), c.prefsAfter) << c.kind;
        EXPECT_EQ(home.Home().ReadFile(".local/share/Quillwing/pager.txt"), c.pagerAfter) << c.kind;
        // Forgets pager settings, so the next case starts from its own pager.txt.
        ConsoleOut::ForgetPagerSettings();
    }
}
