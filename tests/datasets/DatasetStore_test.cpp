/*
 * Tests the dataset store: how placeholders in steps are filled, how steps and names are checked,
 * and how records are saved, loaded, listed, renamed and removed in a database file. The
 * DatasetDatabase helper opens the program's shared connection on a file in a temporary home and
 * starts a console capture. Its Printed call ends that capture and starts a new one, so each call
 * returns only the text since the last. The destructor closes the connection and resets the test
 * clock, so later tests see neither. The last test closes the connection itself to check how the
 * store behaves without a database.
 */
#include "datasets/DatasetStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "platform/Clock.h"
#include "support/ProgramRun.h"

namespace {

// The program's connection opened on a database file of its own, with the
// console text caught meanwhile and the clock standing at a given local time.
class DatasetDatabase {
public:
    DatasetDatabase() {
        std::string error;
        EXPECT_TRUE(AppDatabase::Connection().Open(home.Path() + "/datasets.sqlite", error)) << error;
        ConsoleOut::BeginCapture(true);
    }
    ~DatasetDatabase() {
        AppDatabase::Connection().Close();
        Clock::ResetNowForTests();
    }
    // Fixes the program clock at a Unix time, so the Created and Modified stamps of a save are
    // predictable.
    static void SetClock(std::int64_t unixSeconds) {
        Clock::SetNowForTests(std::chrono::system_clock::from_time_t(unixSeconds));
    }
    // The console text since the last call, long yellow lines joined again.
    std::string Printed() {
        std::string text = ConsoleOut::EndCapture();
        ConsoleOut::BeginCapture(true);
        return Strings::ReplaceAll(text, "\n  ", " ");
    }
    static DatasetRecord Record(const std::string& name, std::vector<std::string> steps,
                                const std::string& description = "") {
        DatasetRecord record;
        record.Name = name;
        record.Description = description;
        record.Steps = std::move(steps);
        return record;
    }

    // Declared last, but built before the constructor body runs, so its Path is ready when the
    // database is opened.
    ProgramRun::TempHome home;
};

}  // namespace

TEST(DatasetStore, PlaceholdersAreFilledFromTheValues) {
    struct Case {
        const char* step;
        std::vector<std::string> values;
        const char* expanded;
        std::int64_t highest, missing;
    };
    // highest is the largest placeholder number seen, and missing is the number of the first
    // placeholder without a value. For example, '$1 $2' with only KTRI fills $1, leaves $2 empty
    // and gives highest 2, missing 2. A ${N:...} default counts toward highest but never sets
    // missing, and an empty value falls back to the default. Only one digit from 1 to 9 is read
    // after $: '$12' becomes the value followed by '2', while '${10:x}' and '$0' stay as typed. In
    // '$$1' the first $ stays because no digit follows it.
    const Case cases[] = {
        {"metar $1 $2", {"KTRI", "KATL"}, "metar KTRI KATL", 2, 0},
        {"metar $1 $2", {}, "metar  ", 2, 1},
        {"metar $1 $2", {"KTRI"}, "metar KTRI ", 2, 2},
        {"taf ${1:KTRI}", {}, "taf KTRI", 1, 0},
        {"taf ${1:KTRI}", {"KATL"}, "taf KATL", 1, 0},
        {"taf ${1:KTRI}", {""}, "taf KTRI", 1, 0},
        {"metar $1", {""}, "metar ", 1, 0},  // the plain form inserts a present empty value
        {"${1:}x", {}, "x", 1, 0},
        {"${2:a b$1{}", {}, "a b$1{", 2, 0},  // a default is taken unchanged
        {"${1}", {"A"}, "${1}", 0, 0},
        {"$0", {"A"}, "$0", 0, 0},
        {"$x", {"A"}, "$x", 0, 0},
        {"ends in $", {"A"}, "ends in $", 0, 0},
        {"${1:KTRI", {"A"}, "${1:KTRI", 0, 0},
        {"${1:KTRI $2", {"A", "B"}, "${1:KTRI B", 2, 0},  // the scan goes on after an unclosed brace
        {"${10:x}", {"A"}, "${10:x}", 0, 0},
        {"$12", {"A"}, "A2", 1, 0},
        {"$$1", {"A"}, "$A", 1, 0},
        {"metar KTRI", {"A"}, "metar KTRI", 0, 0},
    };
    for (const auto& c : cases) {
        std::int64_t highest = 0, missing = 0;
        EXPECT_EQ(DatasetStore::Expand(c.step, c.values, highest, missing), c.expanded) << c.step;
        EXPECT_EQ(highest, c.highest) << c.step;
        EXPECT_EQ(missing, c.missing) << c.step;
    }
}

TEST(DatasetStore, CountersCarryOverSteps) {
    // Both counters are passed in and out. highest keeps the maximum across calls, so 3 survives
    // the later $1, and the caller clears missing between runs.
    std::int64_t highest = 0, missing = 0;
    DatasetStore::Expand("metar $3", {}, highest, missing);
    missing = 0;
    DatasetStore::Expand("taf $1", {}, highest, missing);
    EXPECT_EQ(highest, 3);
    EXPECT_EQ(missing, 1);
    DatasetStore::Expand("taf $2", {}, highest, missing);
    EXPECT_EQ(missing, 1) << "missing is set only while it is 0";
}

TEST(DatasetStore, StepRules) {
    struct Case { const char* step; const char* problem; };
    // The refusal quotes the step without its outer blanks, as ' !3 ' shows. The delete word is
    // still found after double blanks or a tab and in any case, as with 'RM'. A misspelt command
    // gets the nearest command as a suggestion, while a word far from all commands gets none. exit
    // and quit share one refusal, as do cls and clear.
    const Case cases[] = {
        {"metar KTRI", ""},
        {"route show home", ""},
        {"route", ""},
        {"aircraft show c172", ""},
        {"   ", "A step cannot be empty."},
        {"!!", "'!!': history recalls (!) cannot be used in a dataset. Give the command itself."},
        {" !3 ", "'!3': history recalls (!) cannot be used in a dataset. Give the command itself."},
        {"metr KTRI", "'metr KTRI': 'metr' is not a command. Did you mean 'metar'?"},
        {"qqqqqqqqqq", "'qqqqqqqqqq': 'qqqqqqqqqq' is not a command."},
        {"exit", "'exit': exit cannot be used in a dataset."},
        {"quit", "'quit': exit cannot be used in a dataset."},
        {"cls", "'cls': clear cannot be used in a dataset."},
        {"dataset run morning", "'dataset run morning': dataset cannot be used in a dataset."},
        {"route delete home",
         "'route delete home': a dataset runs without anyone watching, so it cannot delete a route. Delete it "
         "yourself."},
        {"route  delete home",
         "'route  delete home': a dataset runs without anyone watching, so it cannot delete a route. Delete it "
         "yourself."},
        {"route\tdelete home",
         "'route\tdelete home': a dataset runs without anyone watching, so it cannot delete a route. Delete it "
         "yourself."},
        {"route rm home",
         "'route rm home': a dataset runs without anyone watching, so it cannot delete a route. Delete it yourself."},
        {"aircraft RM c172",
         "'aircraft RM c172': a dataset runs without anyone watching, so it cannot delete a aircraft. Delete it "
         "yourself."},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(DatasetStore::ValidateStep(c.step, problem), std::string(c.problem).empty()) << c.step;
        EXPECT_EQ(problem, c.problem) << c.step;
    }
}

TEST(DatasetStore, StepLongerThanAnyLineIsRefusedByItsLength) {
    // One more character than a typed line may have: every run would refuse it.
    const std::string step = "metar KTRI" + std::string(7990, ' ') + "K";
    std::string problem;
    EXPECT_FALSE(DatasetStore::ValidateStep(step, problem));
    EXPECT_EQ(problem, "A step has 8,001 characters; the program takes at most 8,000.");
    std::string longest = step.substr(0, step.size() - 2) + "K";
    EXPECT_TRUE(DatasetStore::ValidateStep(longest, problem)) << "a step of 8,000 characters runs";
}

TEST(DatasetStore, UsableNames) {
    struct Case { const char* name; const char* problem; };
    // 20 letters pass and 21 fail. A name of blanks only counts as no name at all, and a dot or an
    // inner blank makes a name unusable.
    const Case cases[] = {
        {"Morning-Brief_2", ""},
        {"abcdefghijklmnopqrst", ""},
        {"", "A dataset needs a name, for example morning or briefing."},
        {"   ", "A dataset needs a name, for example morning or briefing."},
        {"my set",
         "'my set' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no spaces."},
        {"abcdefghijklmnopqrstu",
         "'abcdefghijklmnopqrstu' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no "
         "spaces."},
        {"a.b", "'a.b' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no spaces."},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(DatasetStore::ValidName(c.name, problem), std::string(c.problem).empty()) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
    // Normalize trims outer blanks and lowercases, which is why Load, Rename and Remove below
    // accept names in any case with blanks around them.
    EXPECT_EQ(DatasetStore::Normalize("  Morning-Brief_2 "), "morning-brief_2");
}

TEST(DatasetStore, ASecondSaveKeepsCreatedAndReplacesTheSteps) {
    DatasetDatabase db;
    // The second save comes 600 seconds later, so Modified must change while Created stays from
    // the first save.
    db.SetClock(1793000000);
    ASSERT_TRUE(DatasetStore::Save(db.Record("morning", {"metar KTRI", "taf KTRI", "pirep"}, "first")));
    const DatasetRecord first = DatasetStore::Load("morning").value();
    db.SetClock(1793000600);
    ASSERT_TRUE(DatasetStore::Save(db.Record("morning", {"taf KATL", "metar KATL"}, "second")));
    // ' Morning ' finds the record saved as morning, because the name is normalized before the
    // lookup.
    const DatasetRecord second = DatasetStore::Load(" Morning ").value();
    EXPECT_EQ(second.Created, first.Created);
    EXPECT_NE(second.Modified, first.Modified);
    EXPECT_EQ(second.Description, "second");
    EXPECT_EQ(second.Steps, (std::vector<std::string>{"taf KATL", "metar KATL"}));
    // The store accepts a record with no steps and loads it back with an empty list.
    ASSERT_TRUE(DatasetStore::Save(db.Record("morning", {})));
    EXPECT_TRUE(DatasetStore::Load("morning").value().Steps.empty());
    // None of the saves above printed anything.
    EXPECT_EQ(db.Printed(), "");
}

TEST(DatasetStore, AllListsByStoredNameInByteOrder) {
    DatasetDatabase db;
    // In byte order '-' (0x2D) comes before '1' (0x31), '_' (0x5F) and 'b' (0x62). This gives a-1,
    // a1, a_1, ab whatever the order of saving.
    for (const char* name : {"ab", "a_1", "a1", "a-1"}) ASSERT_TRUE(DatasetStore::Save(db.Record(name, {"abb ovc"})));
    std::vector<std::string> names;
    for (const DatasetRecord& record : DatasetStore::All()) names.push_back(record.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"a-1", "a1", "a_1", "ab"}));
}

TEST(DatasetStore, RenameAndRemove) {
    DatasetDatabase db;
    ASSERT_TRUE(DatasetStore::Save(db.Record("morning", {"metar KTRI"})));
    ASSERT_TRUE(DatasetStore::Save(db.Record("evening", {"taf KTRI", "pirep"})));
    // Renaming onto an existing name fails with a printed reason and leaves both records and their
    // steps as they were.
    EXPECT_FALSE(DatasetStore::Rename("morning", "evening"));
    EXPECT_EQ(db.Printed().rfind("Could not rename the dataset: ", 0), 0u);
    EXPECT_EQ(DatasetStore::Load("morning").value().Steps, std::vector<std::string>{"metar KTRI"});
    EXPECT_EQ(DatasetStore::Load("evening").value().Steps, (std::vector<std::string>{"taf KTRI", "pirep"}));
    // Renaming a name that does not exist counts as success and creates nothing.
    EXPECT_TRUE(DatasetStore::Rename("nosuch", "other"));
    EXPECT_FALSE(DatasetStore::Load("other").has_value());
    EXPECT_TRUE(DatasetStore::Rename(" Evening", "Night "));
    EXPECT_FALSE(DatasetStore::Load("evening").has_value());
    EXPECT_EQ(DatasetStore::Load("night").value().Steps, (std::vector<std::string>{"taf KTRI", "pirep"}));
    // Removing a missing name also counts as success.
    EXPECT_TRUE(DatasetStore::Remove("nosuch"));
    EXPECT_TRUE(DatasetStore::Remove("NIGHT"));
    EXPECT_FALSE(DatasetStore::Load("night").has_value());
    // The removal must also delete the dataset's rows in DatasetSteps, not only the dataset
    // itself.
    Sqlite::Statement steps(AppDatabase::Connection(), "SELECT COUNT(*) FROM DatasetSteps WHERE dataset = 'night'");
    ASSERT_TRUE(steps.Step());
    EXPECT_EQ(steps.Int(0), 0);
    EXPECT_EQ(db.Printed(), "");
}

TEST(DatasetStore, NotFoundNamesTheSavedDatasets) {
    DatasetDatabase db;
    // The name is quoted as typed, not normalized. With nothing saved, the message shows how to
    // add a dataset instead of listing any.
    DatasetStore::PrintNotFound(" Morning");
    EXPECT_EQ(db.Printed(),
              "No dataset named ' Morning' (none are saved yet). Save one with: dataset add NAME \"metar KTRI\" "
              "\"taf KTRI\". See 'man dataset'.\n");
    ASSERT_TRUE(DatasetStore::Save(db.Record("b2", {"abb ovc"})));
    ASSERT_TRUE(DatasetStore::Save(db.Record("a1", {"abb ovc"})));
    // Saved names are listed sorted, a1 before b2, although b2 was saved first.
    DatasetStore::PrintNotFound("x");
    EXPECT_EQ(db.Printed(), "No dataset named 'x'. Saved datasets: a1, b2.\n");
}

TEST(DatasetStore, WithoutADatabaseNothingIsRead) {
    ConsoleOut::BeginCapture(true);
    // With the connection closed, All gives an empty list and Save fails. Exactly two 'not
    // available' notices are expected across the three calls, so the not-found message does not
    // claim that nothing is saved.
    AppDatabase::Connection().Close();
    EXPECT_TRUE(DatasetStore::All().empty());
    EXPECT_FALSE(DatasetStore::Save(DatasetRecord{}));
    DatasetStore::PrintNotFound("x");
    EXPECT_EQ(Strings::ReplaceAll(ConsoleOut::EndCapture(), "\n  ", " "),
              "The database is not available.\nThe database is not available.\n")
        << "a read that failed says no store is empty";
}
