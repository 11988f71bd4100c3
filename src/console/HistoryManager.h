#pragma once
// HistoryManager: the command lines typed at the prompt, oldest first, at most
// 1000, kept in the table CommandHistory of the program's database so they
// outlive the run. Without an open database the history lives in memory only.

#include <cstdint>
#include <string>

namespace HistoryManager {

// The most entries kept in memory, kept in the table and loaded at start-up.
inline constexpr std::int64_t HistoryLimit = 1000;
// The statement that makes the CommandHistory table when it is missing.
inline constexpr const char* CommandHistoryTable =
    "CREATE TABLE IF NOT EXISTS CommandHistory(command TEXT, SQLDateTime TEXT)";

// The number of entries.
std::int64_t Count();
// The entry at the 0-based index, oldest first; "" outside 0 to Count - 1.
std::string Entry(std::int64_t index);
// Stores a line run at the prompt (trimmed; not when empty or the same as the last one).
void Add(const std::string& line);
// The entry a "!" line names (!!, !N, !text), or "" when it names none.
std::string Recall(const std::string& line);
// Loads the newest entries from the table; once at start-up, after the database is open.
void Load();
// Forgets every entry, in memory and in the table.
void Clear();
// Why the entries saved before this run could not be loaded ("" when they
// were, or were erased since), for the places that would otherwise take
// their absence for an empty history.
std::string LoadFailure();

// Whether the program's database connection is open.
bool DatabaseReady();

}  // namespace HistoryManager
