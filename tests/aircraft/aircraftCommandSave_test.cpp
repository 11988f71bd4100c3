/*
 * Runs whole aircraft add, edit and copy lines through the AircraftDatabase fixture and checks
 * both the printed text and what the store holds afterwards. Refusal tables end by counting stored
 * aircraft or reading the modified time, so a refusal that wrote a row would show there. Several
 * tests depend on which aircraft was saved first, because that one becomes the default.
 */
#include "aircraft/aircraftCommand.h"

#include <gtest/gtest.h>

#include <string>

#include "aircraft/AircraftTestSupport.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"

namespace {

// True when text begins with start; rfind from position 0 can only match there.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// Expected after an add that leaves speed or burn unset; it names cub because every case below
// adds an aircraft by that name.
const std::string missingNote =
    "Note: the cruise speed and fuel burn are what the other commands use most. Add what is missing with: aircraft "
    "edit cub --speed KT --burn GPH\n";

}  // namespace

TEST(AircraftAdd, RefusalsSaveNothing) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    const std::string usage =
        "Usage: aircraft add NAME [--type TEXT] [--speed KT] [--burn GPH] [--fuel GAL] ... See 'man aircraft'.\n";
    const std::string exists =
        "Aircraft 'N172SP' already exists. To change it use: aircraft edit n172sp --speed KT ... See 'man aircraft'.\n";
    struct Case { const char* line; std::string printed; };
    // Giving no name, or options only, brings the usage line, and a quoted blank name trims to
    // nothing. Names compare ignoring case and surrounding spaces, so ' n172Sp ' through the 'new'
    // synonym still finds N172SP.
    const Case cases[] = {
        {"aircraft add", usage},
        {"aircraft add --speed 100", usage},
        {"aircraft add cub extra --speed 100",
         "Unexpected text 'extra'. A value with spaces needs quotes, for example --type \"Cessna 172S\". Nothing was "
         "changed.\n"},
        {"aircraft add \"my plane\"",
         "'my plane' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no spaces.\n"},
        {"aircraft add \"  \"", "An aircraft needs a name, for example N123AB or skyhawk.\n"},
        {"aircraft add N172SP", exists},
        {"aircraft new \" n172Sp \"", exists},
        {"aircraft add cub --speed 100 --burn 0",
         "The fuel burn (gallons per hour) must be between 0.1 and 1000, but 0 was given. Nothing was changed.\n"},
    };
    // All cases run in order on one store that already holds N172SP, and none may add a row.
    for (const auto& c : cases) EXPECT_EQ(Unwrapped(db.Run(c.line)), c.printed) << c.line;
    EXPECT_EQ(AircraftStore::All().size(), 1u);
}

TEST(AircraftAdd, OnlyTheFirstAircraftBecomesTheDefault) {
    AircraftDatabase db;
    std::string first;
    {
        // The flag is set only inside the braces; with it and --explain, the first save also
        // prints the lines about being the default.
        ScopedValue explaining(RunFlags::Explaining, true);
        first = db.Run("aircraft add N172SP -y \"Cessna 172S\" -s 120 -b 9 --explain");
    }
    EXPECT_TRUE(startsWith(first,
                           "Aircraft N172SP (Cessna 172S) saved.\n"
                           "It is your default aircraft. fuel and route show use it when you do not give a speed or "
                           "fuel burn.\n"
                           "  Change that with 'aircraft default NAME'.\n"
                           "AIRCRAFT N172SP  (default)\n"))
        << first;
    EXPECT_TRUE(AircraftStore::Load("n172sp")->IsDefault);
    // With no default left, the next save still stays ordinary, so only the first aircraft in the
    // store becomes the default, not any aircraft saved while none is.
    db.Run("aircraft default --off");
    const std::string second = db.Run("aircraft save n55 -y \"Beech Baron\" -s 190 -b 28");
    EXPECT_TRUE(startsWith(second, "Aircraft N55 (Beech Baron) saved.\nAIRCRAFT N55\n")) << second;
    EXPECT_FALSE(AircraftStore::Load("n55")->IsDefault);
    EXPECT_FALSE(AircraftStore::DefaultAircraft());
}

// The store already holds one aircraft, so cub is never the default and its output starts without
// the default lines. The note is expected unless both speed and burn are given. Cub is removed
// after each case so the next add is not refused as existing.
TEST(AircraftAdd, AskForWhatTheOtherCommandsUseMost) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    struct Case { const char* line; bool note; };
    const Case cases[] = {
        {"aircraft add cub", true},
        {"aircraft create cub --speed 80", true},
        {"aircraft add cub --burn 5", true},
        {"aircraft add cub --speed 80 --burn 5", false},
    };
    for (const auto& c : cases) {
        const std::string raw = db.Run(c.line);
        EXPECT_TRUE(startsWith(raw, "Aircraft CUB saved.\nAIRCRAFT CUB\n")) << c.line << "\n" << raw;
        const std::string printed = Unwrapped(raw);
        // Checks that the note is the very end of the unwrapped output; the size test comes first
        // so the offset cannot underflow.
        const bool endsWithNote = printed.size() >= missingNote.size() &&
                                  printed.compare(printed.size() - missingNote.size(), missingNote.size(),
                                                  missingNote) == 0;
        EXPECT_EQ(endsWithNote, c.note) << c.line << "\n" << printed;
        AircraftStore::Remove("cub");
    }
}

TEST(AircraftEdit, ChangesOnlyWhatIsGiven) {
    AircraftDatabase db;
    // A fixed creation time lets the test tell the kept Created value from a freshly written
    // Modified one.
    db.Save(Skyhawk(), "2020-01-01 00:00:00");
    const std::string printed = db.Run("aircraft edit N172SP --burn 8.5 --taxi 1.5");
    EXPECT_TRUE(startsWith(printed, "Aircraft N172SP (Cessna 172S) updated.\nAIRCRAFT N172SP  (default)\n"))
        << printed;
    // Edit prints the full profile after its headline, including the newly set taxi line.
    EXPECT_NE(printed.find("  Taxi / start fuel:   1.5 gal\n"), std::string::npos);
    auto record = AircraftStore::Load("n172sp");
    EXPECT_EQ(record->Burn, 8.5);
    EXPECT_EQ(record->Speed, 120);
    EXPECT_TRUE(record->IsDefault);
    EXPECT_EQ(record->Created, "2020-01-01 00:00:00");
    EXPECT_NE(record->Modified, "2020-01-01 00:00:00");
    EXPECT_TRUE(startsWith(db.Run("aircraft modify n172sp --clear taxi"), "Aircraft N172SP (Cessna 172S) updated."));
    EXPECT_EQ(AircraftStore::Load("n172sp")->Taxi, 0);
}

TEST(AircraftEdit, RefusalsChangeNothing) {
    AircraftDatabase db;
    db.Save(Skyhawk(), "2020-01-01 00:00:00");
    struct Case { const char* line; std::string printed; };
    const Case cases[] = {
        {"aircraft edit",
         "Usage: aircraft edit NAME [--type TEXT] [--speed KT] [--burn GPH] [--fuel GAL] ... [--clear FIELD,FIELD]. "
         "See 'man aircraft'.\n"},
        {"aircraft edit n172sp",
         "Nothing to change: give at least one of --type, --speed, --burn, --fuel, --reserve, --taxi, --ceiling, "
         "--altitude, --climb, --notes or --clear. See 'man aircraft'.\n"},
        {"aircraft set N99 --speed 100", "No aircraft named 'N99'. Saved aircraft: N172SP.\n"},
        {"aircraft update \"my plane\" --speed 100", "No aircraft named 'my plane'. Saved aircraft: N172SP.\n"},
        {"aircraft edit n172sp --speed 100 --altitude 0",
         "'0' is not an altitude for --altitude. Use feet (8000) or a flight level (FL080). Nothing was changed.\n"},
        {"aircraft edit n172sp 100",
         "Unexpected text '100'. A value with spaces needs quotes, for example --type \"Cessna 172S\". Nothing was "
         "changed.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Unwrapped(db.Run(c.line)), c.printed) << c.line;
    // Reading modified straight from the table shows that no refusal wrote the row, including the
    // one with a valid speed and a bad altitude.
    EXPECT_EQ(db.Query("SELECT modified FROM Aircraft"), "2020-01-01 00:00:00");
    EXPECT_EQ(AircraftStore::Load("n172sp")->Speed, 120);
}

// The copy takes every value but neither the default flag nor the source's times, and the source
// keeps the default.
TEST(AircraftCopy, CopiesTheValuesButNotTheFlagOrTimes) {
    AircraftDatabase db;
    AircraftRecord source = Skyhawk();
    source.Notes = "club";
    source.Ceiling = 14000;
    db.Save(source, "2020-01-01 00:00:00");
    EXPECT_EQ(Unwrapped(db.Run("aircraft copy N172SP Skyhawk")),
              "Aircraft N172SP copied to SKYHAWK. Change the copy with 'aircraft edit skyhawk ...'.\n");
    auto copy = AircraftStore::Load("skyhawk");
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->IsDefault);
    EXPECT_EQ(copy->TypeName, "Cessna 172S");
    EXPECT_EQ(copy->Notes, "club");
    EXPECT_EQ(copy->Ceiling, 14000);
    EXPECT_EQ(copy->Climb, 700);
    EXPECT_NE(copy->Created, "2020-01-01 00:00:00");
    EXPECT_EQ(AircraftStore::DefaultAircraft()->Name, "n172sp");
}

TEST(AircraftCopy, Refusals) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    struct Case { const char* line; std::string printed; };
    const Case cases[] = {
        {"aircraft copy n172sp", "Usage: aircraft copy NAME NEWNAME\n"},
        {"aircraft cp a b c",
         "Unexpected text 'c'. A value with spaces needs quotes, for example --type \"Cessna 172S\". Nothing was "
         "changed.\n"},
        {"aircraft copy cub new", "No aircraft named 'cub'. Saved aircraft: N172SP, N55.\n"},
        {"aircraft copy n172sp \"new one\"",
         "'new one' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no spaces.\n"},
        {"aircraft copy n172sp N172sp", "Aircraft 'N172SP' already exists. Nothing was copied.\n"},
        {"aircraft copy n172sp \" n55\"", "Aircraft ' N55' already exists. Nothing was copied.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Unwrapped(db.Run(c.line)), c.printed) << c.line;
    // The store still holds only the two aircraft saved above.
    EXPECT_EQ(AircraftStore::All().size(), 2u);
}
