/*
 * Checks how FaultReport turns a caught exception into a class name, a one-line description, stack
 * lines and a printable note. Exceptions come in as exception_ptr values, made directly with
 * raised or caught from three nested functions so that a stack exists. Each kind of exception maps
 * to a fixed class name. The description adds the message after a colon only when there is one.
 */
#include "console/FaultReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "common/Errors.h"
#include "common/Regex.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "support/ProgramRun.h"

// Three nested calls, so the stack of the exception made at the bottom has
// frames to show; outside the unnamed namespace so their names are exported.
[[gnu::noinline]] void faultReportInnermost() { throw RuntimeException("NilObjectException", "nothing there"); }
[[gnu::noinline]] void faultReportMiddle() { faultReportInnermost(); }
// Returns the exception thrown two calls below; nullptr is reached only if nothing is thrown.
[[gnu::noinline]] std::exception_ptr faultReportOutermost() {
    try {
        faultReportMiddle();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

namespace {

// Wraps any thrown value as an exception_ptr, so standard, own and non-exception values go through
// the same calls.
template <typename Exception>
std::exception_ptr raised(const Exception& exception) {
    return std::make_exception_ptr(exception);
}

TEST(FaultReport, NamesTheClassOfEachKindOfException) {
    struct Case {
        std::exception_ptr error;
        const char* expectedClass;
        const char* expectedDescription;
    };
    // Sqlite and standard exceptions map to fixed names, and bad_alloc and bad_cast keep the
    // library's message. A thrown int, which is no exception type, becomes UnknownException with
    // no message.
    const Case cases[] = {
        {raised(RuntimeException("KeyNotFoundException", "no key KTRI")), "KeyNotFoundException",
         "KeyNotFoundException: no key KTRI"},
        {raised(RuntimeException("NilObjectException", "")), "NilObjectException", "NilObjectException"},
        {raised(Sqlite::Error("disk I/O error")), "DatabaseException", "DatabaseException: disk I/O error"},
        {raised(std::out_of_range("vector::at")), "OutOfBoundsException", "OutOfBoundsException: vector::at"},
        {raised(std::invalid_argument("stoi")), "InvalidArgumentException", "InvalidArgumentException: stoi"},
        {raised(std::bad_alloc()), "OutOfMemoryException", "OutOfMemoryException: std::bad_alloc"},
        {raised(std::logic_error("broken")), "LogicException", "LogicException: broken"},
        {raised(std::runtime_error("")), "RuntimeException", "RuntimeException"},
        {raised(std::bad_cast()), "TypeMismatchException", "TypeMismatchException: std::bad_cast"},
        {raised(42), "UnknownException", "UnknownException"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaultReport::ClassName(c.error), c.expectedClass) << c.expectedDescription;
        EXPECT_EQ(FaultReport::Description(c.error), c.expectedDescription);
    }
}

TEST(FaultReport, OwnExceptionsCarryTheStackWhereTheyWereMade) {
    // Frames start where the exception was made, so the first names the innermost function, and at
    // least three are expected for the three calls. Standard exceptions carry no stack and give an
    // empty list.
    std::vector<std::string> stack = FaultReport::StackLines(faultReportOutermost());
    ASSERT_GE(stack.size(), 3u);
    EXPECT_NE(stack[0].find("faultReportInnermost"), std::string::npos) << stack[0];
    EXPECT_TRUE(std::any_of(stack.begin(), stack.end(),
                            [](const std::string& line) { return line.find("faultReportOutermost") != std::string::npos; }));
    EXPECT_TRUE(FaultReport::StackLines(raised(std::out_of_range("x"))).empty());
}

TEST(FaultReport, NoteHasTheHeaderThenAtMostFifteenIndentedStackLines) {
    struct Case {
        std::size_t stackLines;
        std::size_t expectedIndented;
    };
    // Stacks of 16 and 40 lines are cut to 15, and an empty stack gives the header alone.
    const Case cases[] = {{0, 0}, {1, 1}, {15, 15}, {16, 15}, {40, 15}};
    for (const Case& c : cases) {
        std::vector<std::string> stack;
        for (std::size_t i = 0; i < c.stackLines; ++i) stack.push_back("frame " + std::to_string(i));
        // The header is the time, two spaces, the word version with the version, two spaces and
        // the description; each stack line follows, indented four spaces.
        std::string note = FaultReport::Note("2026-03-05 14:07:09", "0.2.0.51 alpha", "IOException: full", stack);
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits on line ends; start reaches the note's size only if the last character is a line
        // end.
        for (std::size_t end; (end = note.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(note.substr(start, end - start));
        EXPECT_EQ(start, note.size()) << "every line ends with a line end";
        ASSERT_EQ(lines.size(), 1 + c.expectedIndented) << c.stackLines << " stack lines";
        EXPECT_EQ(lines[0], "2026-03-05 14:07:09  version 0.2.0.51 alpha  IOException: full");
        for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], "    frame " + std::to_string(i - 1));
    }
}

}  // namespace
