/*
 * Tests ReportGroups::Cursor, which walks the blank-separated groups of a report. readAll drives
 * Has, Peek and Skip in a loop, and the tests check several behaviours: runs of blanks yield no
 * empty groups, a tab stays inside its group, Peek and Has look ahead by offset, NextIs matches
 * without regard to case, and Return goes back to a place saved with Place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wxdecode/ReportGroups.h"

namespace {

// The groups the cursor reads one after another.
std::vector<std::string> readAll(const std::string& text) {
    std::vector<std::string> groups;
    ReportGroups::Cursor cursor(text);
    while (cursor.Has()) {
        groups.push_back(cursor.Peek());
        cursor.Skip();
    }
    return groups;
}

}  // namespace

TEST(ReportGroupsCursor, ReadsTheGroupsBetweenBlanksLeavingOutEmptyOnes) {
    using Groups = std::vector<std::string>;
    struct Case { const char* text; Groups groups; };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"AO2", {"AO2"}},
        {"AO2 SLP310", {"AO2", "SLP310"}},
        {"  AO2   SLP310  ", {"AO2", "SLP310"}},
        {"PK\tWND 1", {"PK\tWND", "1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(readAll(c.text), c.groups) << "'" << c.text << "'";
}

TEST(ReportGroupsCursor, LooksAheadAndComesBack) {
    const std::string text = " PK  WND 28045/1955 ";
    ReportGroups::Cursor cursor(text);
    // The text holds three groups (PK, WND, 28045/1955), so Has(3) holds and Has(4) fails; Peek(2)
    // is the third group, counting from zero.
    EXPECT_TRUE(cursor.Has(3));
    EXPECT_FALSE(cursor.Has(4));
    EXPECT_EQ(cursor.Peek(2), "28045/1955");
    EXPECT_TRUE(cursor.NextIs("pk"));
    const std::size_t start = cursor.Place();
    cursor.Skip(2);
    EXPECT_EQ(cursor.Peek(), "28045/1955");
    EXPECT_FALSE(cursor.NextIs("WND"));
    // Only one group is left, yet skipping five is expected to just empty the cursor; after that
    // NextIs fails even for empty text.
    cursor.Skip(5);
    EXPECT_FALSE(cursor.Has());
    EXPECT_FALSE(cursor.NextIs(""));
    cursor.Return(start);
    EXPECT_EQ(cursor.Peek(1), "WND");
}
