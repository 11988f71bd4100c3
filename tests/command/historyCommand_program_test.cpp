// Whole-program runs on a saved command history that cannot be read: what
// the history command, a recall and a dataset made of the last commands find
// is only this run's part of it, and each says so rather than take the
// unread entries for none.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/HistoryManager.h"
#include "fakes/FakeServices.h"
#include "support/DamagedPages.h"
#include "support/ProgramSession.h"

namespace {

using ProgramSession::Home;

std::string databaseOf(const Home& home) { return home.QuillwingFolder() + "/QWG_Data.sqlite"; }

// A history saved by an earlier run.
void saveHistory(Sqlite::Database& database) {
    database.Exec(HistoryManager::CommandHistoryTable);
    database.Exec("INSERT INTO CommandHistory VALUES ('metar KTRI', '2026-11-01 12:00:00'), "
                  "('taf KTRI', '2026-11-01 12:01:00')");
}

// A saved history whose table a failing disk has damaged.
void damageTheHistory(const Home& home) {
    {
        Sqlite::Database database;
        std::string error;
        ASSERT_TRUE(database.Open(databaseOf(home), error)) << error;
        saveHistory(database);
    }
    DamagedPages::Damage(databaseOf(home), "CommandHistory");
}

// A table an older program made with other columns.
void historyOfAnotherLayout(const Home& home) {
    Sqlite::Database database;
    std::string error;
    ASSERT_TRUE(database.Open(databaseOf(home), error)) << error;
    database.Exec("CREATE TABLE CommandHistory(line TEXT, SQLDateTime TEXT)");
    database.Exec("INSERT INTO CommandHistory VALUES ('metar KTRI', '2026-11-01 12:00:00')");
}

// The lines a long path wrapped read as one, the database file as FILE.
std::string unwrapped(const Home& home, std::string text) {
    text = Strings::ReplaceAll(text, "\n  ", " ");
    return Strings::ReplaceAll(text, databaseOf(home), "FILE");
}

TEST(HistoryProgram, AHistoryThatCannotBeReadIsNotTakenForAnEmptyOne) {
    struct Case { const char* kind; std::function<void(const Home&)> make; std::string reason; };
    const Case cases[] = {
        {"a damaged table", damageTheHistory, "the database 'FILE' is damaged"},
        {"a table of another layout", historyOfAnotherLayout,
         "the database 'FILE' could not be used (no such column: command)"},
    };
    for (const Case& c : cases) {
        Home home;
        c.make(home);
        FakeServices::Server services("");
        const ProgramSession::Outputs outputs = ProgramSession::RunLines(
            home, "dataset add morning --last 3\nhistory\nhistory -s metar\n!metar\n", services);
        const std::string unread =
            "Could not read the saved command history: " + c.reason + ". Only this run's commands are in the history.\n";
        ASSERT_EQ(outputs.commands.size(), 4u) << c.kind << "\n" << outputs.all;
        std::vector<std::string> said;
        for (const std::string& output : outputs.commands) said.push_back(unwrapped(home, output));
        // The first line also says that its own entry could not be saved.
        EXPECT_TRUE(said[0].ends_with(
            "There are no usable commands in your history to save. Nothing was saved.\n" + unread))
            << c.kind << "\n" << said[0];
        // The listing's indented rows are unwrapped as the warning's lines are.
        EXPECT_EQ(said[1], unwrapped(home, "    1  dataset add morning --last 3\n    2  history\n") + unread) << c.kind;
        EXPECT_EQ(said[2], "    3  history -s metar\n" + unread) << c.kind;
        EXPECT_EQ(said[3], "No matching command in the history.\n" + unread) << c.kind;
    }
}

// A history read whole says nothing more, and its entries are recalled.
TEST(HistoryProgram, AHistoryReadWholeSaysNothingOfReading) {
    Home home;
    {
        Sqlite::Database database;
        std::string error;
        ASSERT_TRUE(database.Open(databaseOf(home), error)) << error;
        saveHistory(database);
    }
    FakeServices::Server services("");
    const ProgramSession::Outputs outputs = ProgramSession::RunLines(home, "history\n!zzz\n", services);
    ASSERT_EQ(outputs.commands.size(), 2u) << outputs.all;
    EXPECT_EQ(outputs.commands[0], "    1  metar KTRI\n    2  taf KTRI\n    3  history\n");
    EXPECT_EQ(outputs.commands[1], "No matching command in the history.\n");
}

}  // namespace
