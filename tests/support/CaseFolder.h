#pragma once
// CaseFolder: what a whole-program case folder (tests/e2e/cases/NAME) sets up
// before its run: the environment, the files of the home and the database.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"

namespace CaseFolder {

// The folder that holds every case.
std::filesystem::path Root();

// The folder of the case with that name.
std::filesystem::path Of(const std::string& name);

// The names of every case, sorted.
std::vector<std::string> Names();

// The cases' default instant with the KEY=VALUE lines of env.txt over it.
std::map<std::string, std::string> Environment(const std::filesystem::path& folder);

// Copies the files of home/ into the temporary home.
void CopyHome(const std::filesystem::path& folder, const ProgramRun::TempHome& home);

// Whether the SQL makes no table or index, or says on a line "-- Own layout:
// WHY" why it makes its own: a copy of the program's layout would go on
// passing after the program changed it.
bool MakesOnlyExplainedTables(const std::string& sql);

// Makes the program's tables with its own statements and runs the rows of
// database.sql, when there is one, on the program's database file; false with
// the error when the SQL makes a table without saying why.
bool SeedDatabase(const std::filesystem::path& folder, const ProgramRun::TempHome& home, std::string& error);

// Sets the case up for a run: its home files and database in the home, its
// scripted answers (services.txt) and FAA list archives (nasr/NAME.zip/,
// zipped here from their members) on the services, and its environment,
// which points the program at the services; false with the reason when the
// database or the answers cannot be read.
bool SetUp(const std::filesystem::path& folder, const ProgramRun::TempHome& home, FakeServices::Server& services,
           std::map<std::string, std::string>& environment, std::string& error);

}  // namespace CaseFolder
