// Whole-program runs of the manual's export with live examples: the examples
// change saved routes, aircraft and datasets and write files, yet the user's
// database and Documents folder are exactly as they were afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Sqlite.h"
#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace fs = std::filesystem;

namespace {

// Every row of every table of the user's data, in table order.
std::string savedData(const std::string& file) {
    Sqlite::Database database;
    std::string error;
    if (!database.Open(file, error)) return "cannot open: " + error;
    std::vector<std::string> tables;
    {
        Sqlite::Statement list(database, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (list.Step()) tables.push_back(list.Text(0));
    }
    std::string all;
    for (const std::string& table : tables) {
        // The history holds the export's own line, and start-up statistics are SQLite's upkeep.
        if (table == "CommandHistory" || table.rfind("sqlite_", 0) == 0) continue;
        all += "[" + table + "]\n";
        // Table and column names come from the database itself, quoted as identifiers.
        std::string row;
        {
            Sqlite::Statement columns(database, "SELECT name FROM pragma_table_info(?)");
            columns.Bind(1, table);
            while (columns.Step()) row += (row.empty() ? "" : " || '|' || ") + ("quote(\"" + columns.Text(0) + "\")");
        }
        Sqlite::Statement rows(database, "SELECT " + row + " FROM \"" + table + "\" ORDER BY rowid");
        while (rows.Step()) all += rows.Text(0) + "\n";
    }
    return all;
}

// Every file under the folder with a hash of its bytes.
std::string filesOf(const fs::path& folder) {
    std::vector<std::string> lines;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::string bytes{std::istreambuf_iterator<char>(in), {}};
                lines.push_back(entry.path().string() + " " + std::to_string(std::hash<std::string>{}(bytes)));
            }
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST(ManualExportProgram, LiveExamplesLeaveTheUsersDatabaseAndDocumentsAsTheyWere) {
    ProgramSession::Home home;
    home.WriteFile("Documents/mine.txt", "the user's own file\n");
    const std::string database = home.QuillwingFolder() + "/QWG_Data.sqlite";
    const std::string before = savedData(database);
    const std::string documentsBefore = filesOf(home.Path() + "/Documents");
    ASSERT_NE(before.find("KTRI"), std::string::npos);

    FakeServices::Server services;
    const std::string manual = home.Path() + "/out/manual.txt";
    fs::create_directories(home.Path() + "/out");
    ProgramRun::Result result = ProgramRun::Run(home, "export --man --live -o " + manual + "\nexit\n",
                                                {{"QUILLWING_NOW", "2026-11-09T15:40:00Z"},
                                                 {"QUILLWING_SERVICE_ROOT", services.Root()},
                                                 {"PATH", "/usr/bin:/bin"}});
    const std::string output = result.output;
    EXPECT_NE(output.find("Running the examples of every command to show their output; this takes a few minutes."),
              std::string::npos);
    EXPECT_NE(output.find("  running the examples of metar..."), std::string::npos);
    EXPECT_NE(output.find("Saved to " + manual), std::string::npos) << output.substr(output.size() - 2000);

    const std::string text = ProgramRun::ReadFile(manual);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    std::size_t pages = 0;
    for (std::size_t at = text.find(std::string(72, '-')); at != std::string::npos;
         at = text.find(std::string(72, '-'), at + 72))
        ++pages;
    EXPECT_EQ(pages, 39u);
    // The route example ran against the scratch copy: it saved a route there.
    EXPECT_NE(text.find("route add home KTRI KCLT KATL"), std::string::npos);

    EXPECT_EQ(savedData(database), before);
    EXPECT_EQ(filesOf(home.Path() + "/Documents"), documentsBefore);
}

}  // namespace

namespace {

TEST(ManualExportProgram, ThePdfManualIsSavedAndReadable) {
    ProgramSession::Home home;
    const std::string file = home.Path() + "/out/manual.pdf";
    fs::create_directories(home.Path() + "/out");
    ProgramRun::Result result = ProgramRun::Run(home, "export --man --pdf -o " + file + "\nexit\n",
                                                {{"QUILLWING_NOW", "2026-11-09T15:40:00Z"}, {"PATH", "/usr/bin:/bin"}});
    EXPECT_NE(result.output.find("Saved to " + file), std::string::npos);
    std::string info;
    FILE* pipe = popen(("pdfinfo '" + file + "' 2>&1").c_str(), "r");
    char buffer[4096];
    for (std::size_t n; pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) info.append(buffer, n);
    if (pipe != nullptr) pclose(pipe);
    EXPECT_NE(info.find("Title:           Quillwing - Command reference manual"), std::string::npos) << info;
    EXPECT_NE(info.find("Subject:         Command reference manual, generated 2026-11-09 15:40Z"), std::string::npos)
        << info;
}

}  // namespace

namespace {

// The live examples need a scratch folder in the temporary folder: without a
// usable one the export says so as the chart downloads of a PDF do, runs
// nothing and saves nothing, text and PDF alike.
TEST(ManualExportProgram, LiveExamplesWithoutATemporaryFolderSaveNothingAndSaySo) {
    ProgramSession::Home home;
    home.WriteFile("not-a-folder", "a file where the temporary folder would be");
    fs::create_directories(home.Path() + "/out");
    for (const std::string& temporary : {home.Path() + "/missing", home.Path() + "/not-a-folder"}) {
        ProgramRun::Result result = ProgramRun::Run(
            home, "export --man --live -o " + home.Path() + "/out/manual.txt\nexport --man --live --pdf -o " +
                      home.Path() + "/out/manual.pdf\n",
            {{"QUILLWING_NOW", "2026-11-09T15:40:00Z"}, {"TMPDIR", temporary}, {"PATH", "/usr/bin:/bin"}});
        EXPECT_EQ(ProgramSession::CommandOutputs(result.output),
                  std::vector<std::string>(2, "No temporary folder is available. Nothing was saved.\n"))
            << temporary << "\n" << result.output;
        EXPECT_EQ(result.exitCode, 0) << temporary;
        EXPECT_TRUE(fs::is_empty(home.Path() + "/out")) << temporary;
    }
}

}  // namespace
