/*
 * Drives the rename, delete and default subcommands through AircraftDatabase::Run, which parses
 * one command line and returns everything it printed. Rows are seeded directly, and after each
 * command the store is read back to check that a refusal or a failure left the table as it was.
 * Wrapped output is joined with Unwrapped before comparison.
 */
#include "aircraft/aircraftCommand.h"

#include <gtest/gtest.h>

#include <string>

#include "aircraft/AircraftTestSupport.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"

namespace {

// Shared tail of the message for an extra word on a line; the word itself goes between "Unexpected
// text '" and this text.
const std::string stray =
    "'. A value with spaces needs quotes, for example --type \"Cessna 172S\". Nothing was changed.\n";

// Makes every update of isdefault to the value fail, as a locked database would.
void refuseDefaultFlag(AircraftDatabase& db, int value) {
    // Aborts any update that sets isdefault to value, while updates to the other value still run.
    db.Connection().Exec("CREATE TRIGGER refuse BEFORE UPDATE OF isdefault ON Aircraft WHEN NEW.isdefault = " +
                         std::to_string(value) + " BEGIN SELECT RAISE(ABORT, 'database is locked'); END");
}

}  // namespace

TEST(AircraftRename, MovesTheAircraftWithItsDefaultFlag) {
    AircraftDatabase db;
    db.Save(Skyhawk(), "2020-01-01 00:00:00");
    db.Save(Baron());
    // Messages show names upper-case whatever case was typed.
    EXPECT_EQ(db.Run("aircraft rename n55 baron"), "Aircraft N55 is now called BARON.\n");
    // "mv" works as rename, the quoted new name is trimmed to "skyhawk", and the default flag and
    // Created travel with the row.
    EXPECT_EQ(db.Run("aircraft mv N172SP \" skyhawk \""), "Aircraft N172SP is now called SKYHAWK.\n");
    EXPECT_EQ(db.Run("aircraft default"), "The default aircraft is SKYHAWK (Cessna 172S).\n");
    auto renamed = AircraftStore::Load("skyhawk");
    EXPECT_EQ(renamed->Created, "2020-01-01 00:00:00");
    // The same name in other letters is no clash; the row keeps its name and gets a new modified time.
    db.Connection().Exec("UPDATE Aircraft SET modified = '2020-01-01 00:00:00'");
    EXPECT_EQ(db.Run("aircraft rename skyhawk SKYHAWK"), "Aircraft SKYHAWK is now called SKYHAWK.\n");
    EXPECT_EQ(AircraftStore::Load("skyhawk")->Name, "skyhawk");
    EXPECT_NE(AircraftStore::Load("skyhawk")->Modified, "2020-01-01 00:00:00");
}

TEST(AircraftRename, Refusals) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    struct Case { const char* line; std::string printed; };
    // Fewer than two names give the usage line, and a third word gives the stray-text error. The
    // clash message quotes the new name upper-cased but keeps its trailing blank.
    const Case cases[] = {
        {"aircraft rename", "Usage: aircraft rename NAME NEWNAME\n"},
        {"aircraft rename n55", "Usage: aircraft rename NAME NEWNAME\n"},
        {"aircraft rename n55 baron two", "Unexpected text 'two" + stray},
        {"aircraft rename cub baron", "No aircraft named 'cub'. Saved aircraft: N172SP, N55.\n"},
        {"aircraft rename n55 \"the baron\"",
         "'the baron' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no spaces.\n"},
        {"aircraft rename n55 \"N172sp \"", "Aircraft 'N172SP ' already exists. Nothing was renamed.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Unwrapped(db.Run(c.line)), c.printed) << c.line;
    // All cases run against the same two rows, and n55 survives every refusal.
    EXPECT_TRUE(AircraftStore::Load("n55"));
}

TEST(AircraftDelete, AsksFirstAndTellsWhatWasRemoved) {
    AircraftDatabase db;
    AircraftRecord skyhawk = Skyhawk();
    skyhawk.Name = "skyhawk";
    skyhawk.Burn = 8.5;
    skyhawk.IsDefault = false;
    db.Save(skyhawk);
    AircraftRecord empty;
    empty.Name = "glider";
    db.Save(empty);
    {
        // Live manual examples (like a script) answer no by themselves.
        ScopedValue live(RunFlags::LiveExamples, true);
        // With live examples on and no --yes, the prompt answers n by itself and nothing is
        // deleted; --yes skips the prompt, and rm and remove are taken as delete.
        EXPECT_EQ(db.Run("aircraft delete skyhawk"),
                  "Delete aircraft SKYHAWK (Cessna 172S)? (y/n): n (script run: add --yes to confirm)\n"
                  "Nothing was deleted.\n");
        EXPECT_TRUE(AircraftStore::Load("skyhawk"));
        EXPECT_EQ(db.Run("aircraft rm SKYHAWK --yes"),
                  "Aircraft SKYHAWK (Cessna 172S) deleted.\n"
                  "  It had: 120 kt, 8.5 gal/hr, 53.0 gal usable, 45 min reserve, cruise 8,000 ft, 700 ft/min climb\n");
    }
    EXPECT_FALSE(AircraftStore::Load("skyhawk"));
    // glider has only a name, so there is no type in parentheses and the summary reads "no values
    // recorded".
    EXPECT_EQ(db.Run("aircraft remove glider --yes"),
              "Aircraft GLIDER deleted.\n  It had: no values recorded\n");
}

TEST(AircraftDelete, TheDefaultLeavesNoneBehind) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    const std::string printed = db.Run("aircraft delete n172sp --yes");
    // Burn 9 prints as 9.0 in the summary, and the notice appears because n55 remains.
    EXPECT_EQ(printed,
              "Aircraft N172SP (Cessna 172S) deleted.\n"
              "  It had: 120 kt, 9.0 gal/hr, 53.0 gal usable, 45 min reserve, cruise 8,000 ft, 700 ft/min climb\n"
              "It was your default aircraft, so there is none now. Choose one with: aircraft default NAME\n");
    EXPECT_FALSE(AircraftStore::DefaultAircraft());
    // The last aircraft goes without the notice, default or not.
    AircraftStore::SetDefault("n55");
    EXPECT_EQ(db.Run("aircraft delete n55 --yes"),
              "Aircraft N55 (Beech Baron) deleted.\n"
              "  It had: 190 kt, 28.0 gal/hr, 136.0 gal usable, cruise 10,000 ft\n");
}

TEST(AircraftDelete, Refusals) {
    AircraftDatabase db;
    db.Save(Baron());
    struct Case { const char* line; std::string printed; };
    const Case cases[] = {
        {"aircraft delete", "Usage: aircraft delete NAME\n"},
        {"aircraft delete --yes", "Usage: aircraft delete NAME\n"},
        {"aircraft delete n55 now --yes", "Unexpected text 'now" + stray},
        {"aircraft delete Cub --yes", "No aircraft named 'Cub'. Saved aircraft: N55.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Unwrapped(db.Run(c.line)), c.printed) << c.line;
    EXPECT_TRUE(AircraftStore::Load("n55"));
}

TEST(AircraftDefault, ShowsChoosesAndClearsTheDefault) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    struct Case { const char* line; std::string printed; const char* defaultAfter; };
    // Cases run in order on one database, and each checks the default after it, so each row starts
    // from the previous one's default. "off" without dashes is looked up as a name, an extra name
    // is stray text, and once cleared the bare command suggests choosing one.
    const Case cases[] = {
        {"aircraft default", "The default aircraft is N172SP (Cessna 172S).\n", "n172sp"},
        {"aircraft default N55", "The default aircraft is now N55 (Beech Baron).\n", "n55"},
        {"aircraft default n55", "The default aircraft is now N55 (Beech Baron).\n", "n55"},
        {"aircraft default off", "No aircraft named 'off'. Saved aircraft: N172SP, N55.\n", "n55"},
        {"aircraft default n172sp n55", "Unexpected text 'n55" + stray, "n55"},
        {"aircraft default cub", "No aircraft named 'cub'. Saved aircraft: N172SP, N55.\n", "n55"},
        // Plain words beside --off are ignored.
        {"aircraft default whatever --off", "There is no default aircraft now.\n", ""},
        {"aircraft default --off", "There is no default aircraft now.\n", ""},
        {"aircraft default", "There is no default aircraft. Choose one with: aircraft default NAME\n", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Unwrapped(db.Run(c.line)), c.printed) << c.line;
        auto current = AircraftStore::DefaultAircraft();
        EXPECT_EQ(current ? current->Name : "", c.defaultAfter) << c.line;
    }
    // With Explaining set and --explain given, each message gains a sentence on how fuel and route
    // show use the default.
    std::string off, set;
    {
        ScopedValue explaining(RunFlags::Explaining, true);
        off = Unwrapped(db.Run("aircraft default --off --explain"));
        set = Unwrapped(db.Run("aircraft default n55 --explain"));
    }
    EXPECT_EQ(off, "There is no default aircraft now. fuel and route show use only the values you type, or --aircraft "
                   "NAME.\n");
    EXPECT_EQ(set, "The default aircraft is now N55 (Beech Baron). fuel and route show use it when you do not give a "
                   "speed or fuel burn.\n");
}

TEST(AircraftDefault, AFailedChangeKeepsTheDefaultAndClaimsNothing) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    // Choosing n55 needs an update to 1, which the trigger refuses; the output must hold the error
    // and not the success line, and n172sp stays the default.
    refuseDefaultFlag(db, 1);
    std::string printed = Unwrapped(db.Run("aircraft default n55"));
    EXPECT_EQ(printed.rfind("Could not change the default aircraft: ", 0), 0u) << printed;
    EXPECT_EQ(printed.find("The default aircraft is now"), std::string::npos) << printed;
    EXPECT_EQ(AircraftStore::DefaultAircraft()->Name, "n172sp");
}

TEST(AircraftDefault, AFailedClearPrintsOnlyTheError) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    // Clearing needs an update to 0, refused here, so only the error prints and the default is
    // kept.
    refuseDefaultFlag(db, 0);
    const std::string printed = Unwrapped(db.Run("aircraft default --off"));
    EXPECT_EQ(printed.rfind("Could not change the default aircraft: ", 0), 0u) << printed;
    EXPECT_NE(printed.find("refused the change. Nothing was changed."), std::string::npos) << printed;
    EXPECT_EQ(printed.find("There is no default aircraft now."), std::string::npos) << printed;
    EXPECT_EQ(AircraftStore::DefaultAircraft()->Name, "n172sp");
}
