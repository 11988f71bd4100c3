#pragma once
// DatasetStore: saved datasets (named lists of command lines) in the Datasets
// and DatasetSteps tables, the rules for a line that may be a step, and the
// filling-in of a step's numbered placeholders.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One saved dataset as the store reads and writes it.
struct DatasetRecord {
    std::string Created;
    std::string Description;
    std::string Modified;
    std::string Name;
    std::vector<std::string> Steps;
};

namespace DatasetStore {

// Whether the last read (All, Load) failed: its line has been said, and its
// empty answer says nothing of what is saved.
inline bool LastReadFailed = false;

inline constexpr const char* CreateDatasets =
    "CREATE TABLE IF NOT EXISTS Datasets(name TEXT PRIMARY KEY, description TEXT, created TEXT, modified TEXT)";
inline constexpr const char* CreateDatasetSteps =
    "CREATE TABLE IF NOT EXISTS DatasetSteps(dataset TEXT, position INTEGER, command TEXT, "
    "PRIMARY KEY(dataset, position))";

// Makes sure both tables exist; false after a yellow message.
bool EnsureTables();
// Every saved dataset with its steps, in name order.
std::vector<DatasetRecord> All();
// The dataset of that name (letter case and surrounding blanks ignored), if saved.
std::optional<DatasetRecord> Load(const std::string& name);
// Creates the dataset or replaces its description and steps; false after a yellow message.
bool Save(const DatasetRecord& record);
// Gives a dataset and its steps a new name in one transaction; false after a yellow message.
bool Rename(const std::string& oldName, const std::string& newName);
// Deletes a dataset and its steps in one transaction; false after a yellow message.
bool Remove(const std::string& name);
// Whether the name may be saved; on false the message says why.
bool ValidName(const std::string& name, std::string& message);
// The stored form of a name: trimmed, lower case.
std::string Normalize(const std::string& name);
// Prints the refusal for a name that is not saved, with the saved names;
// nothing after a failed read, which said its own line.
void PrintNotFound(const std::string& name);

// Whether the line may be a step of a dataset; on false the message says why.
bool ValidateStep(const std::string& step, std::string& message);
// The step with its placeholders ($1, ${1:default}) filled from the values;
// raises highest to every placeholder number met, and sets missing to the
// first plain placeholder without a value while missing is 0.
std::string Expand(const std::string& step, const std::vector<std::string>& values, std::int64_t& highest,
                   std::int64_t& missing);

}  // namespace DatasetStore
