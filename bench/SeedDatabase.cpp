// SeedDatabase: makes a program database for a whole-process benchmark the
// way the whole-program cases get theirs: the program's own tables, then the
// rows of an SQL file (a case's database.sql).
//
// Usage: quillwing_seed_database DATABASE_FILE SQL_FILE

#include <fstream>
#include <iostream>
#include <sstream>

#include "support/ProgramTables.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quillwing_seed_database DATABASE_FILE SQL_FILE\n";
        return 2;
    }
    std::ifstream sqlFile(argv[2], std::ios::binary);
    if (!sqlFile) {
        std::cerr << "Could not read " << argv[2] << "\n";
        return 1;
    }
    std::ostringstream sql;
    sql << sqlFile.rdbuf();
    try {
        ProgramTables::Seed(argv[1], sql.str());
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
