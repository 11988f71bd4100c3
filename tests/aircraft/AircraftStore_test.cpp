/*
 * Exercises AircraftStore against a real SQLite file opened by AircraftDatabase, checking both the
 * stored rows and the console text each call prints. Most tests seed rows with
 * AircraftDatabase::Save, which writes straight into the table, then read them back through Load,
 * All and DefaultAircraft, so the read path is checked apart from Insert. Name lookups are
 * expected to trim blanks and ignore case, and stored numbers outside the accepted ranges are
 * expected to read as zero. Failures print one line and return false, while successes print
 * nothing. The last tests run with no database open and with a table that cannot be used.
 */
#include "aircraft/AircraftStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "aircraft/AircraftTestSupport.h"
#include "platform/Clock.h"

namespace {

// Shared tail of the not-found message when rows exist; the text before it holds the name exactly
// as typed, blanks included, then the closing quote.
const std::string notSaved = "'. Saved aircraft: ";

std::vector<std::string> columnsOf(Sqlite::Database& database) {
    std::vector<std::string> names;
    Sqlite::Statement columns(database, "PRAGMA table_info(Aircraft)");
    while (columns.Step()) names.push_back(columns.Text(1));
    return names;
}

std::string defaultName() {
    auto record = AircraftStore::DefaultAircraft();
    // Gives "(none)" when there is no default, so one string comparison covers both cases.
    return record ? record->Name : "(none)";
}

// Makes the next update of isdefault to the given value fail, as a locked or
// broken database would.
void refuseDefaultFlag(AircraftDatabase& db, int value) {
    // The trigger aborts only updates that set isdefault to value, while updates to the other
    // value still run, so a change made of two updates can fail at its second step.
    db.Connection().Exec("CREATE TRIGGER refuse BEFORE UPDATE OF isdefault ON Aircraft WHEN NEW.isdefault = " +
                         std::to_string(value) + " BEGIN SELECT RAISE(ABORT, 'disk is busy'); END");
}

}  // namespace

// Calling All on a fresh database creates the table as a side effect; climb is expected after
// modified, the same place the added column ends up in the next test.
TEST(AircraftStore, FirstUseMakesTheTableWithClimbLast) {
    AircraftDatabase db;
    EXPECT_FALSE(db.Connection().TableExists("Aircraft"));
    EXPECT_TRUE(AircraftStore::All().empty());
    const std::vector<std::string> expected{"name",    "typename", "speed",     "burn",     "fuel",
                                            "reserve", "taxi",     "ceiling",   "altitude", "notes",
                                            "isdefault", "created", "modified", "climb"};
    EXPECT_EQ(columnsOf(db.Connection()), expected);
    // A second check finds climb and adds nothing (a second ALTER would fail).
    EXPECT_TRUE(AircraftStore::EnsureTable());
    EXPECT_EQ(columnsOf(db.Connection()), expected);
    // Success prints nothing, and every test that ends with this check holds the store to that.
    EXPECT_EQ(db.Printed(), "");
}

// The table has every column but climb; loading upper-case "N55" finds the lower-case row, adds
// climb, and the existing row reads Climb as 0 while its other values come through unchanged.
TEST(AircraftStore, AnOldTableGainsClimbAndItsRowsReadZero) {
    AircraftDatabase db;
    db.Connection().Exec(
        "CREATE TABLE Aircraft(name TEXT PRIMARY KEY, typename TEXT, speed REAL, burn REAL, fuel REAL, reserve REAL, "
        "taxi REAL, ceiling REAL, altitude REAL, notes TEXT, isdefault INTEGER, created TEXT, modified TEXT);"
        "INSERT INTO Aircraft VALUES ('n55', 'Beech Baron', 190, 28, 136, 0, 0, 0, 10000, 'old', 1, "
        "'2020-01-02 03:04:05', '2020-01-02 03:04:05')");
    auto record = AircraftStore::Load("N55");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Climb, 0);
    EXPECT_EQ(record->Speed, 190);
    EXPECT_EQ(record->Notes, "old");
    EXPECT_TRUE(record->IsDefault);
    EXPECT_EQ(columnsOf(db.Connection()).back(), "climb");
    EXPECT_EQ(db.Printed(), "");
}

TEST(AircraftStore, SavesAndReadsEveryField) {
    AircraftDatabase db;
    // Fixes Clock for the insert; resetting right after Load means a failing assertion below
    // cannot leave later tests on the fixed time.
    Clock::SetNowForTests(std::chrono::system_clock::from_time_t(1793367360));
    AircraftRecord r = Skyhawk();
    r.Taxi = 1.5;
    r.Ceiling = 14000;
    r.Notes = "club aircraft";
    // Insert is expected to ignore this: the read-back Created is 19 characters, the width of a
    // YYYY-MM-DD HH:MM:SS stamp, and equals Modified.
    r.Created = "ignored";
    ASSERT_TRUE(AircraftStore::Insert(r));
    auto loaded = AircraftStore::Load("n172sp");
    Clock::ResetNowForTests();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name, "n172sp");
    EXPECT_EQ(loaded->TypeName, "Cessna 172S");
    EXPECT_EQ(loaded->Speed, 120);
    EXPECT_EQ(loaded->Burn, 9);
    EXPECT_EQ(loaded->Fuel, 53);
    EXPECT_EQ(loaded->Reserve, 45);
    EXPECT_EQ(loaded->Taxi, 1.5);
    EXPECT_EQ(loaded->Ceiling, 14000);
    EXPECT_EQ(loaded->Altitude, 8000);
    EXPECT_EQ(loaded->Climb, 700);
    EXPECT_EQ(loaded->Notes, "club aircraft");
    EXPECT_TRUE(loaded->IsDefault);
    EXPECT_EQ(loaded->Created.size(), 19u);
    EXPECT_EQ(loaded->Created, loaded->Modified);
    EXPECT_EQ(db.Printed(), "");
}

TEST(AircraftStore, NumbersEditedOutsideTheProgramReadAsNotRecorded) {
    // Each SQL value written into each number column of a saved row; only those the options accept read back.
    struct Case { const char* column; const char* value; double read; };
    // Each case starts from a fresh database and writes one raw SQL value into one column,
    // expecting the value back or 0 for not recorded. Edges pinned here: speed 1999 reads but 0.5
    // and 3e15 do not; burn 0.1 reads but 0.05 does not; ceiling 60000 reads but 60001 and -5 do
    // not; climb 20000 reads but 49 does not; fuel 100001, reserve 0.5 and 601, taxi -1 and 1001
    // all read 0. 9e999, which SQLite reads as infinity, the text 'nan', NULL and -0.0 also read
    // 0.
    const Case cases[] = {
        {"speed", "1e300", 0},     {"speed", "-1e300", 0},   {"speed", "1e-300", 0},  {"speed", "9e999", 0},
        {"speed", "'nan'", 0},     {"speed", "NULL", 0},     {"speed", "-0.0", 0},    {"speed", "3e15", 0},
        {"speed", "0.5", 0},       {"speed", "1999", 1999},  {"burn", "1e-300", 0},   {"burn", "0.05", 0},
        {"burn", "-9e999", 0},     {"burn", "0.1", 0.1},     {"fuel", "1e300", 0},    {"fuel", "100001", 0},
        {"reserve", "0.5", 0},     {"reserve", "601", 0},    {"taxi", "-1", 0},       {"taxi", "1001", 0},
        {"ceiling", "1e300", 0},   {"ceiling", "60001", 0},  {"ceiling", "-5", 0},    {"ceiling", "60000", 60000},
        {"altitude", "3e15", 0},   {"altitude", "1e-300", 1e-300}, {"climb", "49", 0}, {"climb", "20000", 20000},
    };
    for (const auto& c : cases) {
        AircraftDatabase db;
        db.Save(Skyhawk());
        // No WHERE is needed because the fresh database holds only the one Skyhawk row.
        db.Connection().Exec(std::string("UPDATE Aircraft SET ") + c.column + " = " + c.value);
        const std::optional<AircraftRecord> loaded = AircraftStore::Load("n172sp");
        ASSERT_TRUE(loaded) << c.column << " " << c.value;
        // Picks the field for the case's column; any column not named falls through to Climb, so a
        // case for another field needs its own branch here.
        const double read = std::string(c.column) == "speed"      ? loaded->Speed
                            : std::string(c.column) == "burn"     ? loaded->Burn
                            : std::string(c.column) == "fuel"     ? loaded->Fuel
                            : std::string(c.column) == "reserve"  ? loaded->Reserve
                            : std::string(c.column) == "taxi"     ? loaded->Taxi
                            : std::string(c.column) == "ceiling"  ? loaded->Ceiling
                            : std::string(c.column) == "altitude" ? loaded->Altitude
                                                                  : loaded->Climb;
        EXPECT_EQ(read, c.read) << c.column << " " << c.value;
        // Burn checks the rest of the row for every other column: one bad value must not blank the
        // others, and 9 is Skyhawk's burn.
        if (std::string(c.column) != "burn") {
            EXPECT_EQ(loaded->Burn, 9) << "the other numbers stay";
        }
    }
}

TEST(AircraftStore, FindsNamesInAnyCaseAndWithBlanks) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    // Leading and trailing blanks, tabs included, and letter case are ignored.
    for (const char* name : {"n172sp", "N172SP", "  N172sp  ", "\tn172sp"}) {
        auto record = AircraftStore::Load(name);
        ASSERT_TRUE(record) << "'" << name << "'";
        EXPECT_EQ(record->Name, "n172sp");
    }
    // A prefix, a longer name, an empty name and a name with an inner space all miss.
    for (const char* name : {"n172", "n172sp2", "", "n172 sp"}) EXPECT_FALSE(AircraftStore::Load(name)) << name;
    EXPECT_EQ(db.Printed(), "");
}

TEST(AircraftStore, ListsByStoredName) {
    AircraftDatabase db;
    EXPECT_TRUE(AircraftStore::All().empty());
    AircraftRecord a = Baron(), b = Baron(), c = Baron();
    a.Name = "skyhawk", b.Name = "baron", c.Name = "a-1";
    db.Save(a), db.Save(b), db.Save(c);
    std::vector<std::string> names;
    for (const auto& r : AircraftStore::All()) names.push_back(r.Name);
    // All orders rows by the stored lower-case name.
    EXPECT_EQ(names, (std::vector<std::string>{"a-1", "baron", "skyhawk"}));
    EXPECT_EQ(db.Printed(), "");
}

TEST(AircraftStore, OnlyTheValueOneMarksTheDefault) {
    AircraftDatabase db;
    db.Save(Baron());
    // Only isdefault = 1 counts as the flag: with 2, the row loads with IsDefault false and
    // DefaultAircraft finds nothing.
    db.Connection().Exec("UPDATE Aircraft SET isdefault = 2");
    EXPECT_FALSE(AircraftStore::Load("n55")->IsDefault);
    EXPECT_FALSE(AircraftStore::DefaultAircraft());
}

TEST(AircraftStore, NamesThatMayBeSaved) {
    struct Case { const char* name; bool valid; const char* message; };
    const std::string tooLong(21, 'a');
    // On success ValidName leaves message as it was, which the "untouched" seed proves; on failure
    // it replaces it. Blank-only input gets the needs-a-name text, and other failures quote the
    // trimmed input: 20 letters pass, 21 fail, and dots, inner spaces and bytes outside ASCII are
    // refused.
    const Case cases[] = {
        {"N123AB", true, "untouched"},
        {"  N123AB  ", true, "untouched"},
        {"sky_hawk-2", true, "untouched"},
        {"aaaaaaaaaaaaaaaaaaaa", true, "untouched"},
        {"", false, "An aircraft needs a name, for example N123AB or skyhawk."},
        {"   ", false, "An aircraft needs a name, for example N123AB or skyhawk."},
        {" my plane ", false,
         "'my plane' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no spaces."},
        {tooLong.c_str(), false,
         "'aaaaaaaaaaaaaaaaaaaaa' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no "
         "spaces."},
        {"n172.sp", false,
         "'n172.sp' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no spaces."},
        {"\xc3\xa9t\xc3\xa9", false,
         "'\xc3\xa9t\xc3\xa9' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no "
         "spaces."},
    };
    for (const auto& c : cases) {
        std::string message = "untouched";
        EXPECT_EQ(AircraftStore::ValidName(c.name, message), c.valid) << "'" << c.name << "'";
        EXPECT_EQ(message, c.message) << "'" << c.name << "'";
    }
}

TEST(AircraftStore, DescriptionsAndPlanningValues) {
    AircraftRecord r = Skyhawk();
    r.Taxi = 1.5;
    r.Ceiling = 14000;
    // Describe upper-cases the name and adds the type in parentheses only when a type is set.
    EXPECT_EQ(AircraftStore::Describe(r), "N172SP (Cessna 172S)");
    r.TypeName = "";
    EXPECT_EQ(AircraftStore::Describe(r), "N172SP");
    EXPECT_EQ(AircraftStore::Normalize("  N172Sp \t"), "n172sp");
    struct Case { const char* key; double value; };
    // ValueOf keys are exact and lower-case: "capacity" gives Fuel (53), while "fuel", "climb",
    // "notes" and "Speed" give 0 even though Climb is 700 here.
    const Case cases[] = {
        {"speed", 120}, {"altitude", 8000}, {"burn", 9}, {"reserve", 45}, {"taxi", 1.5},
        {"capacity", 53}, {"ceiling", 14000}, {"fuel", 0}, {"climb", 0}, {"notes", 0}, {"Speed", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(AircraftStore::ValueOf(r, c.key), c.value) << c.key;
}

TEST(AircraftStore, ASavedNameIsRefusedByTheTable) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    AircraftRecord copy = Baron();
    EXPECT_FALSE(AircraftStore::Insert(copy));
    EXPECT_EQ(db.Printed(), "Could not save the aircraft: that name is already saved. Nothing was saved.\n");
    AppDatabase::BeginLine();
    // Rename folds and trims the new name before the clash check, so " N172SP " collides with
    // n172sp and n55 keeps its values.
    EXPECT_FALSE(AircraftStore::Rename("n55", " N172SP "));
    EXPECT_EQ(db.Printed(), "Could not rename the aircraft: that name is already saved. Nothing was changed.\n");
    EXPECT_EQ(AircraftStore::Load("n55")->Speed, 190);
}

// Update writes the changed burn but ignores the record's IsDefault and Created and stamps
// Modified anew; a name with no row is not an error.
TEST(AircraftStore, UpdateWritesValuesButNeverTheFlagOrCreatedTime) {
    AircraftDatabase db;
    db.Save(Skyhawk(), "2020-01-01 00:00:00");
    AircraftRecord r = *AircraftStore::Load("n172sp");
    r.Burn = 8.5;
    r.IsDefault = false;
    r.Created = "2000-01-01 00:00:00";
    EXPECT_TRUE(AircraftStore::Update(r));
    auto loaded = AircraftStore::Load("n172sp");
    EXPECT_EQ(loaded->Burn, 8.5);
    EXPECT_TRUE(loaded->IsDefault);
    EXPECT_EQ(loaded->Created, "2020-01-01 00:00:00");
    EXPECT_NE(loaded->Modified, "2020-01-01 00:00:00");
    r.Name = "ghost";
    EXPECT_TRUE(AircraftStore::Update(r));  // no row matches, nothing changes
    EXPECT_EQ(AircraftStore::All().size(), 1u);
    EXPECT_EQ(db.Printed(), "");
}

TEST(AircraftStore, RenameKeepsTheDefaultAndTheCreatedTime) {
    AircraftDatabase db;
    db.Save(Skyhawk(), "2020-01-01 00:00:00");
    // The old name is trimmed and folded, the new one stored lower-case, and the default flag and
    // Created stay with the row; renaming an absent aircraft returns true.
    EXPECT_TRUE(AircraftStore::Rename(" N172SP ", "Skyhawk"));
    EXPECT_FALSE(AircraftStore::Load("n172sp"));
    auto renamed = AircraftStore::DefaultAircraft();
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->Name, "skyhawk");
    EXPECT_EQ(renamed->Created, "2020-01-01 00:00:00");
    EXPECT_NE(renamed->Modified, "2020-01-01 00:00:00");
    EXPECT_TRUE(AircraftStore::Rename("nobody", "other"));
    EXPECT_EQ(db.Printed(), "");
}

TEST(AircraftStore, RemovingTheDefaultLeavesNone) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    // Removing the default row does not promote the remaining one; removing an absent name still
    // returns true.
    EXPECT_TRUE(AircraftStore::Remove("N172SP "));
    EXPECT_FALSE(AircraftStore::DefaultAircraft());
    EXPECT_EQ(AircraftStore::All().size(), 1u);
    EXPECT_TRUE(AircraftStore::Remove("nobody"));
    EXPECT_EQ(db.Printed(), "");
}

TEST(AircraftStore, SetDefaultMakesOneAircraftTheOnlyDefault) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    // Afterwards exactly one row has isdefault = 1.
    EXPECT_TRUE(AircraftStore::SetDefault(" N55"));
    EXPECT_EQ(defaultName(), "n55");
    EXPECT_EQ(db.Query("SELECT COUNT(*) FROM Aircraft WHERE isdefault = 1"), "1");
    // Naming an absent aircraft returns true and leaves no default at all.
    EXPECT_TRUE(AircraftStore::SetDefault("nobody"));
    EXPECT_EQ(defaultName(), "(none)");
    EXPECT_TRUE(AircraftStore::SetDefault("n172sp"));
    EXPECT_TRUE(AircraftStore::ClearDefault());
    EXPECT_EQ(defaultName(), "(none)");
    EXPECT_EQ(db.Printed(), "");
}

TEST(AircraftStore, AFailedSetDefaultKeepsTheOldDefault) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    // After the failure the old default is expected back, so the clearing step and the refused
    // step must be undone together; the message is wrapped, hence Unwrapped.
    refuseDefaultFlag(db, 1);  // the first update runs, the second fails
    EXPECT_FALSE(AircraftStore::SetDefault("n55"));
    const std::string printed = Unwrapped(db.Printed());
    // rfind from position 0 matches only at the start, so this checks the message begins with that
    // text.
    EXPECT_EQ(printed.rfind("Could not change the default aircraft: ", 0), 0u) << printed;
    EXPECT_NE(printed.find("refused the change. Nothing was changed."), std::string::npos) << printed;
    EXPECT_EQ(defaultName(), "n172sp");
}

TEST(AircraftStore, AFailedClearDefaultSaysSo) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    refuseDefaultFlag(db, 0);
    EXPECT_FALSE(AircraftStore::ClearDefault());
    EXPECT_EQ(db.Printed().rfind("Could not change the default aircraft: ", 0), 0u);
    EXPECT_EQ(defaultName(), "n172sp");
}

TEST(AircraftStore, NotFoundNamesTheSavedAircraft) {
    AircraftDatabase db;
    AircraftStore::PrintNotFound("Cub");
    EXPECT_EQ(db.Printed(),
              "No aircraft named 'Cub' (none are saved yet). Save one with: aircraft add NAME --speed KT --burn\n"
              "  GPH. See 'man aircraft'.\n");
    AircraftRecord a = Baron(), b = Baron();
    a.Name = "skyhawk", b.Name = "baron";
    db.Save(a), db.Save(b);
    AircraftStore::PrintNotFound(" Cub ");
    EXPECT_EQ(db.Printed(), "No aircraft named ' Cub " + notSaved + "BARON, SKYHAWK.\n");
}

TEST(AircraftStore, WithoutADatabaseEveryOperationFails) {
    // No AircraftDatabase is made here, so no connection is open; each of the nine calls prints
    // the unavailable line once and returns empty, false or no record.
    ConsoleOut::BeginCapture(true);
    const std::string unavailable = "The database is not available.\n";
    EXPECT_TRUE(AircraftStore::All().empty());
    EXPECT_FALSE(AircraftStore::Load("n55"));
    EXPECT_FALSE(AircraftStore::DefaultAircraft());
    EXPECT_FALSE(AircraftStore::Insert(Baron()));
    EXPECT_FALSE(AircraftStore::Update(Baron()));
    EXPECT_FALSE(AircraftStore::Rename("n55", "baron"));
    EXPECT_FALSE(AircraftStore::Remove("n55"));
    EXPECT_FALSE(AircraftStore::SetDefault("n55"));
    EXPECT_FALSE(AircraftStore::ClearDefault());
    std::string expected;
    for (int i = 0; i < 9; ++i) expected += unavailable;
    EXPECT_EQ(ConsoleOut::EndCapture(), expected);
    // The failed read has said its line: no store is said to be empty.
    ConsoleOut::BeginCapture(true);
    AircraftStore::PrintNotFound("n55");
    EXPECT_EQ(ConsoleOut::EndCapture(), "");
}

TEST(AircraftStore, AnUnreadableTableIsReported) {
    AircraftDatabase db;
    // A view of that name cannot be altered, so the table cannot be made usable.
    db.Connection().Exec("CREATE VIEW Aircraft AS SELECT 1 AS name");
    // Both EnsureTable and All fail here, and what they print starts with the open-table error.
    EXPECT_FALSE(AircraftStore::EnsureTable());
    EXPECT_TRUE(AircraftStore::All().empty());
    const std::string printed = db.Printed();
    EXPECT_EQ(printed.rfind("Could not open the aircraft table: ", 0), 0u) << printed;
}
