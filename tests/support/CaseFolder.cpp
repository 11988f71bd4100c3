/*
 * Prepares a whole-program case from its folder under tests/e2e/cases. The files of home/ are
 * copied into the temporary home and database.sql seeds the program's database. services.txt and
 * each nasr/ subfolder become routes on the fake services, and env.txt overrides a default clock.
 * SetUp runs these steps in that order and stops at the first failure, leaving the environment
 * unset in that case.
 */
#include "support/CaseFolder.h"

#include <algorithm>
#include <sstream>

#include "common/Regex.h"
#include "support/ProgramTables.h"
#include "support/ZipFiles.h"

namespace fs = std::filesystem;

namespace CaseFolder {

fs::path Root() { return fs::path(QUILLWING_TESTS_DIR) / "e2e" / "cases"; }

fs::path Of(const std::string& name) { return Root() / name; }

std::vector<std::string> Names() {
    std::vector<std::string> names;
    if (fs::exists(Root()))
        for (const auto& entry : fs::directory_iterator(Root()))
            if (entry.is_directory()) names.push_back(entry.path().filename().string());
    // Sorted so cases run in a fixed order; a missing root gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> Environment(const fs::path& folder) {
    // QUILLWING_NOW has a default so a case without env.txt still runs at a fixed instant; env.txt
    // may override it.
    std::map<std::string, std::string> environment{{"QUILLWING_NOW", "2025-11-09T15:00:00Z"}};
    std::istringstream lines(ProgramRun::ReadFile((folder / "env.txt").string()));
    for (std::string line; std::getline(lines, line);) {
        std::size_t equals = line.find('=');
        // Lines that start with '#' or lack '=' are skipped; only the first '=' splits, so "A=b=c"
        // sets A to "b=c", and a later line with the same key wins.
        if (equals != std::string::npos && line[0] != '#') environment[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return environment;
}

void CopyHome(const fs::path& folder, const ProgramRun::TempHome& home) {
    fs::path source = folder / "home";
    if (!fs::exists(source)) return;
    for (const auto& entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file())
            home.WriteFile(fs::relative(entry.path(), source).string(), ProgramRun::ReadFile(entry.path().string()));
}

bool MakesOnlyExplainedTables(const std::string& sql) {
    static const Regex makesTable(R"(\bCREATE\s+(UNIQUE\s+)?(TABLE|INDEX)\b)", true);
    // The explanation must open a line and have text after the colon.
    static const Regex explanation(R"((^|\n)-- Own layout: \S)");
    return !makesTable.IsMatch(sql) || explanation.IsMatch(sql);
}

bool SeedDatabase(const fs::path& folder, const ProgramRun::TempHome& home, std::string& error) {
    fs::path script = folder / "database.sql";
    if (!fs::exists(script)) return true;
    const std::string sql = ProgramRun::ReadFile(script.string());
    if (!MakesOnlyExplainedTables(sql)) {
        error = script.string() + " makes a table: leave that to the program's own statements, or say why on a "
                "line \"-- Own layout: WHY\" (as for a table of an older layout)";
        return false;
    }
    ProgramTables::Seed(home.QuillwingFolder() + "/QWG_Data.sqlite", sql);
    return true;
}

bool SetUp(const fs::path& folder, const ProgramRun::TempHome& home, FakeServices::Server& services,
           std::map<std::string, std::string>& environment, std::string& error) {
    CopyHome(folder, home);
    if (!SeedDatabase(folder, home, error)) return false;
    if (fs::exists(folder / "services.txt") && !services.LoadRoutes((folder / "services.txt").string(), error))
        return false;
    environment = Environment(folder);
    // emplace leaves in place a QUILLWING_SERVICE_ROOT that env.txt already set.
    environment.emplace("QUILLWING_SERVICE_ROOT", services.Root());
    const fs::path archives = folder / "nasr";
    if (!fs::exists(archives)) return true;
    // Each subfolder is zipped from its files, stored under CSV_Data/, and served at the FAA
    // address ending in the subfolder's name.
    for (const auto& archive : fs::directory_iterator(archives)) {
        std::vector<std::pair<std::string, std::string>> members;
        for (const auto& member : fs::directory_iterator(archive.path()))
            members.emplace_back("CSV_Data/" + member.path().filename().string(),
                                 ProgramRun::ReadFile(member.path().string()));
        services.Route("https://nfdc.faa.gov/webContent/28DaySub/extra/" + archive.path().filename().string(),
                       {FakeServices::Reply(200, ZipFiles::Make(members, false))});
    }
    return true;
}

}  // namespace CaseFolder
