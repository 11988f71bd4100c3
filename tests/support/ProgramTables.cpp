/*
 * Builds the program's database layout from the program's own table statements, then lets a test
 * add its starting rows on top of it.
 */
#include "support/ProgramTables.h"

#include <stdexcept>

#include "aircraft/AircraftStore.h"
#include "airports/AirspaceLookup.h"
#include "console/StationTable.h"
#include "console/HistoryManager.h"
#include "datasets/DatasetStore.h"
#include "geo/RouteStore.h"
#include "geo/TimeZoneLookup.h"

namespace ProgramTables {

void Create(Sqlite::Database& database) {
    // The Aircraft table gains its climb column the way the program adds it.
    const char* const statements[] = {
        StationTable::StationsTable, HistoryManager::CommandHistoryTable, TimeZoneLookup::TimezonesTable,
        RouteStore::RoutesTable,        DatasetStore::CreateDatasets,        DatasetStore::CreateDatasetSteps,
        AircraftStore::CreateTableSql,  AircraftStore::AddClimbSql,          AirspaceLookup::CreateCacheTable,
    };
    // Commit is reached only after every statement has run, so all the tables are committed
    // together.
    Sqlite::Transaction transaction(database);
    for (const char* statement : statements) database.Exec(statement);
    transaction.Commit();
}

void Seed(const std::string& file, const std::string& sql) {
    Sqlite::Database database;
    std::string error;
    if (!database.Open(file, error)) throw std::runtime_error("Could not open " + file + ": " + error);
    Create(database);
    database.Exec(sql);
}

}  // namespace ProgramTables
