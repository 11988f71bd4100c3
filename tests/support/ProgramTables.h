#pragma once
// ProgramTables: the tables of the program's database, made with the program's
// own statements, so a test database has exactly the layout the program makes
// and a table's layout is written in one place only.

#include <string>

#include "common/Sqlite.h"

namespace ProgramTables {

// Makes every table of the program's database (as after the program has used
// each of them once) in a database that has none of them yet.
void Create(Sqlite::Database& database);

// Makes the file (when missing) with the program's tables, then runs the SQL
// (the rows a test starts from) on it.
void Seed(const std::string& file, const std::string& sql);

}  // namespace ProgramTables
