#include "common/AppDatabase.h"

namespace AppDatabase {

Sqlite::Database& Connection() {
    static Sqlite::Database connection;
    return connection;
}

void Optimize() {
    Sqlite::Database& database = Connection();
    if (!database.IsOpen()) return;
    try {
        database.Exec("VACUUM");
        database.Exec("ANALYZE");
        Sqlite::Transaction transaction(database);
        database.Exec("PRAGMA optimize");
        transaction.Commit();
    } catch (const Sqlite::Error&) {
        // Upkeep that fails (a file locked by another program) is tried again next time.
    }
}

}  // namespace AppDatabase
