#pragma once
// DamagedPages: a database file whose table or index has its first page
// overwritten, as a failing disk may leave it: SQLite finds it damaged when a
// statement reads that page, and everything else of the file still reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "common/Sqlite.h"

namespace DamagedPages {

// Overwrites the first page of the table or index so named in the file, which
// no connection may hold open meanwhile.
inline void Damage(const std::string& file, const std::string& name) {
    std::int64_t page = 0, pageSize = 0;
    {
        Sqlite::Database database;
        std::string error;
        ASSERT_TRUE(database.Open(file, error)) << error;
        Sqlite::Statement root(database, "SELECT rootpage FROM sqlite_master WHERE name = ?");
        root.Bind(1, name);
        ASSERT_TRUE(root.Step()) << name;
        page = root.Int(0);
        Sqlite::Statement size(database, "PRAGMA page_size");
        ASSERT_TRUE(size.Step());
        pageSize = size.Int(0);
    }
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp((page - 1) * pageSize);
    const std::string junk(static_cast<std::size_t>(pageSize), '\xff');
    stream.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    ASSERT_TRUE(stream.good()) << file;
}

}  // namespace DamagedPages
