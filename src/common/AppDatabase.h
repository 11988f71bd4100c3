#pragma once
// AppDatabase: the program's one connection to its database file. The
// application object opens it at start-up and closes it at the stop; every
// store and command reaches the database through here, never through the
// application object.

#include <string>

#include "common/Sqlite.h"

namespace AppDatabase {

// The one connection; open from start-up until the stop, closed otherwise.
Sqlite::Database& Connection();
// Opens the connection on the file (created when missing, then set to
// write-ahead logging); false when it cannot be opened.
bool Open(const std::string& file, bool& created);
// The same, with "FILE: the system's reason" in error, FILE the database or a side file that failed.
bool Open(const std::string& file, bool& created, std::string& error);
// Maintenance of the whole database file; failures are ignored.
void Optimize();

// Starts a command line: no refusal to write has been said in it yet.
void BeginLine();
// Whether a failure is to be said: a refusal of the database, whatever its
// reason, is said once a command line, however many steps of the command meet it.
bool FirstSaying();

// Why the database refused a statement, in the program's words and naming
// its file ("the database '/home/pat/.local/share/.../QWG_Data.sqlite' is
// read-only"); SQLite's own words follow in parentheses only where no plain
// reason fits.
std::string Refusal(const Sqlite::Error& failure);
// The message of a statement the database refused: "FAILED: REASON.".
std::string Failed(const std::string& failed, const Sqlite::Error& failure);
// The same, followed by what the refusal left: a save that stored nothing,
// and a change (a rename, a delete, a default) that changed nothing.
std::string NotSaved(const std::string& failed, const Sqlite::Error& failure);
std::string NotChanged(const std::string& failed, const Sqlite::Error& failure);

}  // namespace AppDatabase
