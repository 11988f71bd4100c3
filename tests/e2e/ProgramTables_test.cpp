#include "support/ProgramTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "common/Regex.h"

namespace {

namespace fs = std::filesystem;

// The text of every header and source file of the program.
std::string programSources() {
    std::ostringstream all;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUILLWING_REPO_DIR) / "src")) {
        const std::string ending = entry.path().extension().string();
        if (!entry.is_regular_file() || (ending != ".h" && ending != ".cpp")) continue;
        // Read as a range: inserting an empty file's buffer would fail the
        // stream and silently drop every file after it.
        std::ifstream file(entry.path(), std::ios::binary);
        all << std::string(std::istreambuf_iterator<char>(file), {}) << "\n";
    }
    return all.str();
}

std::set<std::string> rowsOf(Sqlite::Database& database, const std::string& query) {
    std::set<std::string> rows;
    Sqlite::Statement statement(database, query);
    while (statement.Step()) rows.insert(statement.Text(0));
    return rows;
}

// A table or column the program makes and the test databases lack would fail
// only in the cases that happen to use it, with a puzzling "no such table".
TEST(ProgramTables, HoldEveryTableAndAddedColumnOfTheProgramsStatements) {
    Sqlite::Database database;
    std::string error;
    ASSERT_TRUE(database.Open(":memory:", error)) << error;
    ProgramTables::Create(database);

    const std::string sources = programSources();
    const Regex createTable(R"(CREATE TABLE (?:IF NOT EXISTS )?(\w+))");
    std::set<std::string> inSources;
    for (const RegexMatch& match : createTable.FindAll(sources)) inSources.insert(match.Group(1));
    EXPECT_EQ(rowsOf(database, "SELECT name FROM sqlite_master WHERE type = 'table'"), inSources);

    const Regex addColumn(R"(ALTER TABLE (\w+) ADD COLUMN (\w+))");
    for (const RegexMatch& match : addColumn.FindAll(sources)) {
        const std::set<std::string> columns =
            rowsOf(database, "SELECT name FROM pragma_table_info('" + match.Group(1) + "')");
        EXPECT_EQ(columns.count(match.Group(2)), 1u) << match.Group(0);
    }
}

}  // namespace
