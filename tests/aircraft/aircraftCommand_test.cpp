/*
 * Checks the top-level aircraft command: which subcommand a word runs, its synonyms, and how a
 * database locked by another connection is reported. All lines in a test run against one fixture
 * store. In the synonym test each line relies on rows made by earlier lines.
 */
#include "aircraft/aircraftCommand.h"

#include <gtest/gtest.h>

#include <string>

#include "aircraft/AircraftTestSupport.h"

TEST(AircraftCommand, ChoosesTheSubcommandByItsWord) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    const std::string usage = "Usage: aircraft add|edit|show|list|delete|rename|copy|default. See 'man aircraft'.\n";
    const std::string list =
        "NAME      TYPE         TAS KT  BURN GPH  FUEL GAL  RES MIN  ALT FT\n"
        "N172SP *  Cessna 172S     120       9.0      53.0       45   8,000\n"
        "N55       Beech Baron     190      28.0     136.0        -  10,000\n"
        "* = default aircraft\n";
    struct Case { const char* line; std::string printed; };
    // Subcommand words ignore case and list ignores words after it. An option with no word brings
    // the usage line, and default with no name reports the current default.
    const Case cases[] = {
        {"aircraft", usage},
        {"aircraft --speed 100", usage},
        {"aircraft list", list},
        {"aircraft LIST", list},
        {"aircraft ls", list},
        {"aircraft list these words too", list},
        {"aircraft Fly", "Unknown aircraft command 'Fly'. Use add, edit, show, list, delete, rename, copy or default.\n"},
        {"aircraft Default", "The default aircraft is N172SP (Cessna 172S).\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(db.Run(c.line), c.printed) << c.line;
}

TEST(AircraftCommand, SynonymsRunTheirMainWord) {
    AircraftDatabase db;
    struct Case { const char* line; const char* start; };
    // Order matters: a1, made first in an empty store, is the default that view shows; b1 is
    // copied, renamed to c1 and then deleted, and each delete carries --yes.
    const Case cases[] = {
        {"aircraft save a1", "Aircraft A1 saved."},
        {"aircraft create a2", "Aircraft A2 saved."},
        {"aircraft new a3", "Aircraft A3 saved."},
        {"aircraft ADD a4", "Aircraft A4 saved."},
        {"aircraft set a1 --speed 90", "Aircraft A1 updated."},
        {"aircraft modify a1 --speed 90", "Aircraft A1 updated."},
        {"aircraft update a1 --speed 90", "Aircraft A1 updated."},
        {"aircraft edit a1 --speed 90", "Aircraft A1 updated."},
        {"aircraft view a1", "AIRCRAFT A1  (default)"},
        {"aircraft display a1", "AIRCRAFT A1  (default)"},
        {"aircraft cp a1 b1", "Aircraft A1 copied to B1."},
        {"aircraft copy a1 b2", "Aircraft A1 copied to B2."},
        {"aircraft mv b1 c1", "Aircraft B1 is now called C1."},
        {"aircraft rm c1 --yes", "Aircraft C1 deleted."},
        {"aircraft remove b2 --yes", "Aircraft B2 deleted."},
        {"aircraft delete a4 --yes", "Aircraft A4 deleted."},
    };
    for (const auto& c : cases) {
        const std::string printed = db.Run(c.line);
        EXPECT_EQ(printed.rfind(c.start, 0), 0u) << c.line << "\n" << printed;
    }
}

// Another program holds the whole file (a file not in write-ahead logging, as
// the sqlite3 tool makes one, in the middle of its write): every read fails.
// Each line says the refusal once, and never as a store with no aircraft.
TEST(AircraftCommand, ALockedDatabaseIsSaidOnceALineAndNeverAsAnEmptyStore) {
    AircraftDatabase db;
    AircraftRecord n9 = Baron();
    n9.Name = "n9";
    db.Save(n9);
    // Asks SQLite for the main database's file path so a second connection can open the same file.
    const std::string file = db.Query("SELECT file FROM pragma_database_list WHERE name = 'main'");
    Sqlite::Database other;
    std::string error;
    ASSERT_TRUE(other.Open(file, error)) << error;
    // The exclusive transaction keeps its lock until the rollback below.
    other.Exec("BEGIN EXCLUSIVE");
    const std::string locked =
        "Could not open the aircraft table: the database '" + file + "' is locked by another program.\n";
    for (const char* line : {"aircraft list", "aircraft edit n9 --speed 200", "aircraft show n9",
                             "aircraft delete n9 --yes", "aircraft rename n9 n10", "aircraft default"}) {
        // Each run counts as its own command line, which is what the once-a-line rule is counted
        // against.
        AppDatabase::BeginLine();
        EXPECT_EQ(Unwrapped(db.Run(line)), locked) << line;
    }
    other.Exec("ROLLBACK");
    // After the lock is released the speed is still 190, so the locked edit to 200 never reached
    // the table.
    EXPECT_EQ(db.Query("SELECT speed FROM Aircraft WHERE name = 'n9'"), "190.0");
}
