/*
 * Tests the history command's listing, counting, searching and clearing against HistoryManager's
 * in-memory history. Each run closes the app database connection and reloads, so the history
 * starts empty. It then adds numbered entries and, as the shell does, the command line itself
 * before running that line. Standard output is captured and its colours are stripped. entryLine
 * and entries build the expected rows, so the tests pin the exact layout and numbering.
 */
#include "command/historyCommand.h"

#include <gtest/gtest.h>

#include "common/AppDatabase.h"
#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "console/ConsoleOut.h"
#include "console/HistoryManager.h"
#include "support/PseudoTerminal.h"

namespace {

// What the command line prints, run on the history as it stands.
std::string printedBy(const std::string& line) {
    PseudoTerminal::PipedInput input("");
    testing::internal::CaptureStdout();
    historyCommand::InterpretHistoryCommand(CommandParser::Parse(line));
    // Flushes so that any text ConsoleOut still holds reaches the captured stdout before the
    // capture is taken.
    ConsoleOut::Flush();
    return testing::internal::GetCapturedStdout();
}

// Every third entry is a taf line, so searches have a subset to find: stored(3) is "taf k3" and
// stored(4) is "metar k4".
std::string stored(int number) { return (number % 3 == 0 ? "taf k" : "metar k") + std::to_string(number); }

// Runs the line as the shell does (stored first, then run) on a history of
// count entries "metar k1" and so on, and returns what it printed.
std::string run(int count, const std::string& line) {
    AppDatabase::Connection().Close();
    HistoryManager::Load();
    for (int i = 1; i <= count; ++i) HistoryManager::Add(stored(i));
    HistoryManager::Add(line);
    return ConsoleOut::StripColors(printedBy(line));
}

std::string entryLine(int number, const std::string& text) {
    std::string digits = std::to_string(number);
    // Numbers from 1000 up get a thousands comma, so 1000 becomes "1,000". The number is
    // right-aligned in five columns and followed by two spaces, so 3 prints as four spaces then 3.
    if (number >= 1000) digits.insert(digits.size() - 3, ",");
    return std::string(5 - digits.size(), ' ') + digits + "  " + text + "\n";
}

std::string entries(int from, int to, int total, const std::string& last) {
    std::string text;
    // Entry number total is the command line itself, so it is printed in place of a stored line.
    for (int i = from; i <= to; ++i) text += entryLine(i, i == total ? last : stored(i));
    return text;
}

}  // namespace

// With 131 stored entries plus the command, plain history shows the newest 50 (83 to 132) and a
// footer; a count at or above the total lists everything with no footer.
TEST(historyCommand, ListsSearchesAndClears) {
    struct Case {
        const char* name;
        int count;  // entries before the line
        std::string line;
        std::string expected;
    };
    // Counts are parsed strictly: only the first argument is read and a fraction is truncated (2.9
    // gives 2). However, 0, 0.9, "1,5" and words are refused, and "--" only lets -4 reach the
    // check that refuses it.
    const Case cases[] = {
        {"the newest fifty of 132",
         131,
         "history",
         entries(83, 132, 132, "history") + "Showing the last 50 of 132. Use 'history N' to show more.\n"},
        {"more than there are", 131, "history 200", entries(1, 132, 132, "history 200")},
        {"a given count", 131, "history 3", entries(130, 132, 132, "history 3") +
                                                 "Showing the last 3 of 132. Use 'history N' to show more.\n"},
        {"only the first argument counts", 9, "history 2 x",
         entries(9, 10, 10, "history 2 x") + "Showing the last 2 of 10. Use 'history N' to show more.\n"},
        {"zero is refused", 5, "history 0", "'0' is not a number of commands. See 'man history'.\n"},
        {"a fraction is dropped", 9, "history 2.9",
         entries(9, 10, 10, "history 2.9") + "Showing the last 2 of 10. Use 'history N' to show more.\n"},
        {"under one whole entry is refused", 5, "history 0.9", "'0.9' is not a number of commands. See 'man history'.\n"},
        {"a comma only groups thousands", 5, "history 1,5", "'1,5' is not a number of commands. See 'man history'.\n"},
        {"words are refused", 5, "history ten", "'ten' is not a number of commands. See 'man history'.\n"},
        {"negative counts are refused", 5, "history -- -4",
         "'-4' is not a number of commands. See 'man history'.\n"},
        {"search ignores case and keeps numbers", 7, "history -s TAF",
         entryLine(3, "taf k3") + entryLine(6, "taf k6") + entryLine(8, "history -s TAF")},
        {"search by the long name", 4, "history --search k4",
         entryLine(4, "metar k4") + entryLine(5, "history --search k4")},
        {"clear", 4, "history --clear", "Command history cleared.\n"},
        {"clear wins over everything", 4, "history -c -s metar 5", "Command history cleared.\n"},
        {"numbers of a thousand entries", 999, "history 2",
         entryLine(999, "taf k999") + entryLine(1000, "history 2") +
             "Showing the last 2 of 1,000. Use 'history N' to show more.\n"},
    };
    // run rebuilds the history for each case, so a clear in one case cannot affect the next.
    for (const auto& c : cases) EXPECT_EQ(run(c.count, c.line), c.expected) << c.name;
}

TEST(historyCommand, SaysWhenTheSearchFindsNothing) {
    // As in a dataset run, where the searching line is not stored first.
    AppDatabase::Connection().Close();
    HistoryManager::Load();
    HistoryManager::Add("metar ktri");
    struct Case {
        const char* line;
        std::string expected;
    };
    // A search with no hits names the term as typed, while -s with no term lists every entry with
    // its number.
    const Case cases[] = {
        {"history --search WX", "No commands in the history contain 'WX'.\n"},
        {"history -s", entryLine(1, "metar ktri")},
    };
    for (const auto& c : cases) EXPECT_EQ(printedBy(c.line), c.expected) << c.line;
}

TEST(historyCommand, AnEmptyHistorySaysSo) {
    AppDatabase::Connection().Close();
    HistoryManager::Load();
    EXPECT_EQ(printedBy("history"), "No commands in the history yet.\n");
}

// After a clear, numbering restarts, so the next added line is number 1.
TEST(historyCommand, AfterClearingOnlyTheNextLineIsListed) {
    run(10, "history --clear");
    HistoryManager::Add("history");
    EXPECT_EQ(printedBy("history"), entryLine(1, "history"));
}
