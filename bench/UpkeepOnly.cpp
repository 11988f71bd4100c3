// The database upkeep of one session and nothing else: open the program's
// database file, do the upkeep of the start and of the exit, close. Beside
// the empty main it shows how much of the start-up figure is that upkeep,
// which every start and every exit does whatever the program's own speed.
#include <cstdio>
#include <string>

#include "common/AppDatabase.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quillwing_upkeep_only DATABASE_FILE\n", stderr);
        return 2;
    }
    bool created = false;
    if (!AppDatabase::Open(argv[1], created)) return 1;
    AppDatabase::Optimize();
    AppDatabase::Optimize();
    AppDatabase::Connection().Close();
    return 0;
}
