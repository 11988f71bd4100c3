/*
 * Exercises the preferences store against a real prefs.txt under a temporary data folder from
 * PrefsHome. It covers parsing of key=value lines, the typed accessors over them, rewrites that
 * merge what another running instance wrote, first-run defaults from the locale, and how the home
 * airport fills station commands. Each test makes its own PrefsHome, so the cached store is
 * forgotten around it. WritePrefs writes the file and drops the cache, while anotherInstanceWrites
 * only writes it, so the store still holds its older read.
 */
#include "prefs/Prefs.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>

#include "command/CommandParser.h"
#include "common/TextFiles.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "prefs/PrefsHome.h"

namespace {

// Another running instance rewrites prefs.txt after this one read it.
void anotherInstanceWrites(const PrefsHome& home, const std::string& text) {
    // No ForgetForTests call follows this write, so the store's next change must notice and merge
    // this newer file.
    std::string error;
    ASSERT_TRUE(TextFiles::ReplaceWhole(home.PrefsPath(), text, error)) << error;
}

}  // namespace

// With no file, each accessor shown returns its default and IsFirstRun is true. Reading creates
// the Quillwing folder but not prefs.txt.
TEST(Prefs, NoFileGivesEveryDefaultAndMakesTheFolder) {
    PrefsHome home;
    EXPECT_FALSE(Prefs::IsMetric());
    EXPECT_TRUE(Prefs::ShowLocalTime());
    EXPECT_FALSE(Prefs::Clock12());
    EXPECT_EQ(Prefs::ColorMode(), "on");
    EXPECT_EQ(Prefs::Home(), "");
    EXPECT_TRUE(Prefs::IsFirstRun());
    EXPECT_TRUE(std::filesystem::is_directory(home.DataFolder() + "/Quillwing"));
    EXPECT_FALSE(std::filesystem::exists(home.PrefsPath()));
}

TEST(Prefs, TypedAccessorsReadStoredWords) {
    struct Case {
        const char* file;
        bool metric, localTime, clock12;
        const char* color;
        const char* home;
    };
    // Keys and values are trimmed and matched without case, and the words map to typed results.
    // Unknown or empty values fall back to the default: kelvin gives US units, blue gives color
    // on, and 12h gives a 24-hour clock. home is upper-cased. The last case mixes CRLF, a lone CR
    // and LF, and each of them ends a line.
    const Case cases[] = {
        {"  Units =  METRIC  \n", true, true, false, "on", ""},
        {"units=us\n", false, true, false, "on", ""},
        {"units=\n", false, true, false, "on", ""},
        {"units=kelvin\n", false, true, false, "on", ""},
        {"color=SAFE\n", false, true, false, "safe", ""},
        {"color=Off\n", false, true, false, "off", ""},
        {"color=blue\n", false, true, false, "on", ""},
        {"color=\n", false, true, false, "on", ""},
        {"time=ZULU\n", false, false, false, "on", ""},
        {"time=local\n", false, true, false, "on", ""},
        {"time=\n", false, true, false, "on", ""},
        {"clock=12\n", false, true, true, "on", ""},
        {"clock=12h\n", false, true, false, "on", ""},
        {"home=ktri\n", false, true, false, "on", "KTRI"},
        {"home=\n", false, true, false, "on", ""},
        {"units=metric\r\nclock=12\rcolor=off\r\n", true, true, true, "off", ""},
    };
    // One PrefsHome serves every case because WritePrefs drops the cached store each time.
    PrefsHome home;
    for (const auto& c : cases) {
        home.WritePrefs(c.file);
        EXPECT_EQ(Prefs::IsMetric(), c.metric) << c.file;
        EXPECT_EQ(Prefs::ShowLocalTime(), c.localTime) << c.file;
        EXPECT_EQ(Prefs::Clock12(), c.clock12) << c.file;
        EXPECT_EQ(Prefs::ColorMode(), c.color) << c.file;
        // The console's colours follow the stored preference.
        EXPECT_EQ(ShellFormat::Formatted("IFR", false, false, ShellColor::Red, ShellColor::Black),
                  ShellFormat::FormattedInMode(c.color, "IFR", false, false, ShellColor::Red, ShellColor::Black))
            << c.file;
        EXPECT_EQ(Prefs::Home(), c.home) << c.file;
    }
}

TEST(Prefs, LoadingSkipsMalformedLinesAndKeepsTheLastOfTwo) {
    PrefsHome home;
    // The line with an empty key and the line with no equals sign are dropped. A value keeps every
    // equals sign after the first, '# note' is an ordinary key rather than a comment, and the
    // later of the two clock lines wins. SaveAll then writes only the surviving keys, sorted, one
    // per line.
    home.WritePrefs("=nokey\nno equals here\n\n# note=x\nhome=a=b\nclock=24\nclock=12\n");
    EXPECT_EQ(Prefs::Value("# note", "missing"), "x");
    EXPECT_EQ(Prefs::Value("HOME", "missing"), "a=b");
    EXPECT_EQ(Prefs::Value("clock", "missing"), "12");
    EXPECT_EQ(Prefs::Value("", "missing"), "missing");
    EXPECT_EQ(Prefs::Value("no equals here", "missing"), "missing");
    ASSERT_TRUE(Prefs::SaveAll());
    EXPECT_EQ(home.ReadPrefs(), "# note=x\nclock=12\nhome=a=b\n");
}

// An empty value still counts as stored. It ends the first run, and Value returns it rather than
// the default.
TEST(Prefs, AnEmptyValueIsStoredAndIsNotAFirstRun) {
    PrefsHome home;
    home.WritePrefs("units=\n");
    EXPECT_FALSE(Prefs::IsFirstRun());
    EXPECT_EQ(Prefs::Value("units", "us"), "");
}

// SetValue stores the key lower-cased, so Color becomes color, but keeps the value's case. Every
// change rewrites the whole file sorted by key and keeps keys the accessors do not know, such as
// theme. ColorMode still reports the stored Safe as safe.
TEST(Prefs, ChangesRewriteTheFileSortedAndKeepUnknownKeys) {
    PrefsHome home;
    home.WritePrefs("units=metric\ntheme=dark\nclock=12\n");
    ASSERT_TRUE(Prefs::SetValue("Color", "Safe"));
    EXPECT_EQ(home.ReadPrefs(), "clock=12\ncolor=Safe\ntheme=dark\nunits=metric\n");
    EXPECT_EQ(Prefs::Value("COLOR", ""), "Safe");
    ASSERT_TRUE(Prefs::Remove("clock"));
    EXPECT_EQ(home.ReadPrefs(), "color=Safe\ntheme=dark\nunits=metric\n");
    // What a run wrote is what the next run reads.
    Prefs::ForgetForTests();
    EXPECT_EQ(Prefs::ColorMode(), "safe");
    EXPECT_TRUE(Prefs::IsMetric());
}

// Each change rereads the file and lays only this run's own change over it. Setting units keeps
// the other instance's clock=12 and color=off, and removing color keeps the time=zulu that
// appeared meanwhile. The in-memory view follows the reread, so Clock12 becomes true.
TEST(Prefs, AChangeKeepsWhatAnotherInstanceWroteMeanwhile) {
    PrefsHome home;
    home.WritePrefs("units=us\nclock=24\n");
    EXPECT_FALSE(Prefs::Clock12());
    // Another running instance rewrites the file after this one read it.
    std::string error;
    ASSERT_TRUE(TextFiles::ReplaceWhole(home.PrefsPath(), "units=us\nclock=12\ncolor=off\n", error)) << error;
    ASSERT_TRUE(Prefs::SetValue("units", "metric"));
    EXPECT_EQ(home.ReadPrefs(), "clock=12\ncolor=off\nunits=metric\n");
    EXPECT_TRUE(Prefs::Clock12());
    ASSERT_TRUE(TextFiles::ReplaceWhole(home.PrefsPath(), "units=metric\nclock=12\ncolor=off\ntime=zulu\n", error));
    ASSERT_TRUE(Prefs::Remove("color"));
    EXPECT_EQ(home.ReadPrefs(), "clock=12\ntime=zulu\nunits=metric\n");
}

// Detected first-run units give way: once another instance stores units.source=chosen with US
// units, the next change here writes that choice and the store reports it.
TEST(Prefs, FirstRunDefaultsGiveWayToAChoiceMadeInAnotherInstance) {
    PrefsHome home;
    EnvironmentScope scope({{"LC_ALL", "de_DE.UTF-8"}});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Prefs::ApplyFirstRunDefaults());
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(Prefs::IsMetric());
    // Another instance, started meanwhile, has the user choose US units.
    anotherInstanceWrites(home, "region=DE\nunits=us\nunits.source=chosen\n");
    ASSERT_TRUE(Prefs::SetValue("clock", "12"));
    EXPECT_EQ(home.ReadPrefs(), "clock=12\nregion=DE\nunits=us\nunits.source=chosen\n");
    EXPECT_FALSE(Prefs::IsMetric());
    EXPECT_EQ(Prefs::Value("units.source", ""), "chosen");
}

// Two windows opened on a fresh folder: this one reads it at the terms
// question, the other agrees first, makes its first run and has the user
// choose metric units; this one's first run, when agreed to, keeps them.
TEST(Prefs, AFirstRunKeepsWhatAnotherInstancesFirstRunAndChoiceStoredSince) {
    // ProgramRun::Run starts the program as a separate process on the same home, with the terms
    // already agreed. Its 'prefs units metric' reaches prefs.txt while this process holds only its
    // first read, which found no file.
    PrefsHome home;
    EnvironmentScope scope({{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", "C"}});
    ASSERT_TRUE(Prefs::IsFirstRun());
    home.Home().WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
    const ProgramRun::Result other = ProgramRun::Run(home.Home(), "prefs units metric\nexit\n", {{"LANG", "C"}});
    ASSERT_EQ(other.exitCode, 0) << other.output;
    const std::string stored = "region=\nunits=metric\nunits.source=chosen\n";
    ASSERT_EQ(home.ReadPrefs(), stored);
    testing::internal::CaptureStdout();
    // ApplyFirstRunDefaults rereads the file, finds units already stored, and returns false
    // without printing or writing. The other instance's metric choice and empty region therefore
    // survive.
    EXPECT_FALSE(Prefs::ApplyFirstRunDefaults());
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(home.ReadPrefs(), stored);
    EXPECT_TRUE(Prefs::IsMetric());
    EXPECT_EQ(Prefs::Value("units.source", ""), "chosen");
}

// This run's SetValue of units and Remove of home hold in memory, as metric and no home, even
// after the other instance's later file wins on disk. The next change writes the other instance's
// home=KTRI and units=us.
TEST(Prefs, AChoiceOfThisRunHoldsInMemoryButNotOverAnotherInstancesLaterValue) {
    PrefsHome home;
    home.WritePrefs("home=KABC\nunits=us\n");
    ASSERT_TRUE(Prefs::SetValue("units", "metric"));
    ASSERT_TRUE(Prefs::Remove("home"));
    anotherInstanceWrites(home, "home=KTRI\nunits=us\n");
    ASSERT_TRUE(Prefs::SetValue("clock", "12"));
    EXPECT_EQ(home.ReadPrefs(), "clock=12\nhome=KTRI\nunits=us\n");
    EXPECT_TRUE(Prefs::IsMetric());
    EXPECT_EQ(Prefs::Home(), "");
    // A reset is no choice: the other instance's home is taken up at the next change.
    ASSERT_TRUE(Prefs::Reset("home"));
    EXPECT_EQ(home.ReadPrefs(), "clock=12\nunits=us\n");
    anotherInstanceWrites(home, "clock=12\nhome=KXYZ\nunits=us\n");
    ASSERT_TRUE(Prefs::SetValue("time", "zulu"));
    EXPECT_EQ(home.ReadPrefs(), "clock=12\nhome=KXYZ\ntime=zulu\nunits=us\n");
    EXPECT_EQ(Prefs::Home(), "KXYZ");
}

// Removing an absent key returns true and leaves the file byte for byte, spaces included. Removing
// the last key leaves a file holding a single newline.
TEST(Prefs, RemovingAnAbsentKeyLeavesTheFileAlone) {
    PrefsHome home;
    home.WritePrefs("units = us \n");
    EXPECT_TRUE(Prefs::Remove("home"));
    EXPECT_EQ(home.ReadPrefs(), "units = us \n");
    EXPECT_TRUE(Prefs::Remove("units"));
    EXPECT_EQ(home.ReadPrefs(), "\n");
}

// After two saves the folder holds exactly one entry, prefs.txt, so nothing used while writing may
// remain beside it.
TEST(Prefs, SavingLeavesNoTemporaryFileBehind) {
    PrefsHome home;
    ASSERT_TRUE(Prefs::SetValue("units", "us"));
    ASSERT_TRUE(Prefs::SetValue("clock", "12"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.DataFolder() + "/Quillwing")) {
        EXPECT_EQ(entry.path().filename(), "prefs.txt");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A directory at the prefs.txt path makes every save fail. SetValue and Remove return false, yet
// their effect holds in memory for the run, and the directory is the only entry left in the
// folder.
TEST(Prefs, AFailedSaveKeepsTheValueForTheRun) {
    PrefsHome home;
    // A folder in the file's place cannot be replaced by a file, whatever the rights.
    std::filesystem::create_directories(home.PrefsPath() + "/inside");
    Prefs::ForgetForTests();
    EXPECT_FALSE(Prefs::SetValue("clock", "12"));
    EXPECT_TRUE(Prefs::Clock12());
    EXPECT_FALSE(Prefs::Remove("clock"));
    EXPECT_FALSE(Prefs::Clock12());
    EXPECT_FALSE(Prefs::SaveAll());
    EXPECT_TRUE(std::filesystem::is_directory(home.PrefsPath() + "/inside"));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home.DataFolder() + "/Quillwing"))
        ++files;
    EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

// When XDG_DATA_HOME names a regular file, FileFor gives no location. The store then reports a
// first run and refuses to save, but still keeps metric in memory.
TEST(Prefs, AnUnusableDataFolderGivesNoLocation) {
    PrefsHome home;
    home.Home().WriteFile("blocker", "a file where a folder should be");
    EnvironmentScope scope({{"XDG_DATA_HOME", (home.Home().Path() + "/blocker").c_str()}});
    Prefs::ForgetForTests();
    EXPECT_FALSE(Prefs::FileFor().has_value());
    EXPECT_TRUE(Prefs::IsFirstRun());
    EXPECT_FALSE(Prefs::SetValue("units", "metric"));
    EXPECT_TRUE(Prefs::IsMetric());
}

TEST(Prefs, CountryComesFromTheLocaleTerritory) {
    struct Case { const char* all; const char* messages; const char* lang; const char* country; };
    const Case cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", "US"},
        {nullptr, nullptr, "de_DE", "DE"},
        {nullptr, nullptr, "de_DE.UTF-8@euro", "DE"},
        {nullptr, nullptr, "sr_RS@latin", "RS"},
        {nullptr, nullptr, "zh-Hans-CN", "CN"},
        {nullptr, nullptr, "de", ""},
        {nullptr, nullptr, "sr-Latn", ""},
        {nullptr, nullptr, "C", ""},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "POSIX", ""},
        {nullptr, nullptr, nullptr, ""},
        {"fr_CA.UTF-8", "de_DE", "en_US", "CA"},
        {"", "de_DE", "en_US", "DE"},
        {nullptr, "", "en_GB.UTF-8", "GB"},
        {"C", "de_DE", "en_US", ""},
    };
    // Country comes from the first non-empty of LC_ALL, LC_MESSAGES and LANG, and an empty LC_ALL
    // falls through. It is the territory after the language, joined by '_' or '-', with encoding
    // and @modifier removed. C, POSIX, a bare language or a script subtag give '', and a C in
    // LC_ALL gives '' even though the later variables carry territories.
    for (const auto& c : cases) {
        EnvironmentScope scope({{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}});
        EXPECT_EQ(Prefs::DetectCountry(), c.country)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(Prefs, UnitsForCountry) {
    struct Case { const char* country; const char* units; };
    const Case cases[] = {{"US", "us"}, {"ca", "us"}, {"PR", "us"}, {"GU", "us"}, {"VI", "us"}, {"AS", "us"},
                          {"MP", "us"}, {"UM", "us"}, {"", "us"},   {"MX", "metric"}, {"GB", "metric"},
                          {"DE", "metric"}, {" US", "metric"}};
    // US units go to US, the territories listed, Canada matched without case, and an unknown
    // country. Anything else is metric, and ' US' is not trimmed.
    for (const auto& c : cases) EXPECT_EQ(Prefs::UnitsForCountry(c.country), c.units) << "'" << c.country << "'";
}

TEST(Prefs, FirstRunStoresAndAnnouncesTheRegionUnits) {
    struct Case { const char* lang; const char* file; const char* notice; };
    const Case cases[] = {
        {"de_DE.UTF-8", "region=DE\nunits=metric\nunits.source=detected\n",
         "Preferences set from this computer's region (DE): metric units (hectopascals, kilometers and\n"
         "  meters). Change them with 'prefs units us' or 'prefs units metric'; see 'man prefs'.\n\n"},
        {"en_CA.UTF-8", "region=CA\nunits=us\nunits.source=detected\n",
         "Preferences set from this computer's region (CA): U.S. units (inches of mercury, statute miles).\n"
         "  Change them with 'prefs units us' or 'prefs units metric'; see 'man prefs'.\n\n"},
        {"C", "region=\nunits=us\nunits.source=default\n",
         "The region of this computer could not be found, so U.S. units are used. Change them with 'prefs\n"
         "  units metric'; see 'man prefs'.\n\n"},
    };
    // A fresh PrefsHome per case makes every run a first run. The file records region, units and
    // whether they were detected or defaulted, and the notice wraps with a two-space indent and
    // ends in a blank line.
    for (const auto& c : cases) {
        PrefsHome home;
        EnvironmentScope scope({{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", c.lang}});
        testing::internal::CaptureStdout();
        bool stored = Prefs::ApplyFirstRunDefaults();
        std::fflush(stdout);
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(stored) << c.lang;
        EXPECT_EQ(home.ReadPrefs(), c.file) << c.lang;
        EXPECT_EQ(printed, c.notice) << c.lang;
    }
}

TEST(Prefs, FirstRunDoesNothingOnceUnitsExist) {
    // Any stored units line, even empty or unknown, stops first-run defaults despite a German
    // locale: nothing is printed and the file is unchanged.
    for (const char* file : {"units=us\n", "units=\n", "units=kelvin\n"}) {
        PrefsHome home;
        home.WritePrefs(file);
        EnvironmentScope scope({{"LC_ALL", "de_DE.UTF-8"}});
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Prefs::ApplyFirstRunDefaults()) << file;
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << file;
        EXPECT_EQ(home.ReadPrefs(), file);
    }
}

TEST(Prefs, TheHomeAirportJoinsStationCommandsTypedWithoutAStation) {
    struct Case { const char* line; const char* home; std::vector<std::string> args; bool note; };
    const Case cases[] = {
        {"metar -d", "home=KTRI\n", {"KTRI"}, true},
        {"taf", "home=KTRI\n", {"KTRI"}, true},
        {"info", "home=ktri\n", {"KTRI"}, true},
        {"wx", "home=KTRI\n", {"KTRI"}, true},
        {"airport", "home=KTRI\n", {"KTRI"}, true},
        {"windtemp", "home=KTRI\n", {"KTRI"}, true},
        {"pirep", "home=KTRI\n", {"KTRI"}, true},
        {"metar KATL", "home=KTRI\n", {"KATL"}, false},
        {"taf --route home", "home=KTRI\n", {}, false},
        {"metar --near KTRI", "home=KTRI\n", {}, false},
        {"pirep --bbox 35,-85,37,-80", "home=KTRI\n", {}, false},
        {"find", "home=KTRI\n", {}, false},
        {"metar", "", {}, false},
        {"metar", "home=\n", {}, false},
    };
    // The upper-cased home airport becomes the sole argument, with a printed note, only for a
    // station command typed without a station. A flag such as -d does not prevent this, but
    // --route, --near or --bbox does. So do an explicit station, a command like find, and a
    // missing or empty home.
    for (const auto& c : cases) {
        PrefsHome home;
        home.WritePrefs(c.home);
        ParsedCommand command = CommandParser::Parse(c.line);
        ASSERT_TRUE(command.Errors.empty()) << c.line;
        ConsoleOut::BeginCapture(true);
        Prefs::ApplyCommandDefaults(command);
        std::string printed = ConsoleOut::EndCapture();
        EXPECT_EQ(command.Args, c.args) << c.line;
        EXPECT_EQ(printed, c.note ? "Using your home airport, KTRI.\n" : "") << c.line;
    }
}
