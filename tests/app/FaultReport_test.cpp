/*
 * Checks how faults are turned into words and notes: FaultReport maps each kind of exception to a
 * class name and a description, reads the stack that the program's own exceptions carry, and lays
 * out a log note. App().ReportFault then prints one fault line and appends such a note to
 * errors.log in the data folder, ending only the innermost console capture.
 * Event_UnhandledException ends every capture instead. Each ReportFault test makes its own data
 * home first, so the log it reads was written by that test alone.
 */
#include "console/FaultReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "app/Quillwing.h"
#include "support/ShellTestSupport.h"
#include "common/Errors.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "common/Sqlite.h"
#include "console/Busy.h"
#include "console/ConsoleOut.h"
#include "support/ProgramRun.h"

// Three nested calls, so the stack of the exception made at the bottom has
// frames to show; outside the unnamed namespace so their names are exported.
[[gnu::noinline]] void faultReportInnermost() { throw RuntimeException("NilObjectException", "nothing there"); }
[[gnu::noinline]] void faultReportMiddle() { faultReportInnermost(); }
// The exception is caught here and handed back as an exception_ptr, so the stack recorded at the
// throw two calls down travels with it; the final nullptr is never reached, since
// faultReportInnermost always throws.
[[gnu::noinline]] std::exception_ptr faultReportOutermost() {
    try {
        faultReportMiddle();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

namespace {

// Wraps any value, even a plain int, as an exception_ptr without a throw, so each case can be made
// inline in a table.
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
    // A description is the class name alone when the message is empty, otherwise "Class: message".
    // std::bad_alloc and std::bad_cast get their what() text, and a thrown int becomes
    // UnknownException with no message.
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
    // stack[0] must be the frame that threw. The outer caller only has to appear somewhere, since
    // other frames may come between. Standard exceptions carry no stack, so they give an empty
    // list.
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
    // Cases on both sides of the limit of fifteen: 0 gives the header alone, and 16 and 40 are
    // both cut to 15 lines.
    const Case cases[] = {{0, 0}, {1, 1}, {15, 15}, {16, 15}, {40, 15}};
    for (const Case& c : cases) {
        std::vector<std::string> stack;
        for (std::size_t i = 0; i < c.stackLines; ++i) stack.push_back("frame " + std::to_string(i));
        std::string note = FaultReport::Note("2026-03-05 14:07:09", "0.2.0.51 alpha", "IOException: full", stack);
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits on line ends; after the loop, start equals the note's size only if the last line
        // ended with '\n'.
        for (std::size_t end; (end = note.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(note.substr(start, end - start));
        EXPECT_EQ(start, note.size()) << "every line ends with a line end";
        ASSERT_EQ(lines.size(), 1 + c.expectedIndented) << c.stackLines << " stack lines";
        // The header joins the time, "version " and the version, and the description, two spaces
        // between each; every stack line follows with four spaces of indent.
        EXPECT_EQ(lines[0], "2026-03-05 14:07:09  version 0.2.0.51 alpha  IOException: full");
        for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], "    frame " + std::to_string(i - 1));
    }
}

TEST(ReportFault, ShowsTheFaultLineAndAppendsANoteForEachFault) {
    ShellTest::DataHome home;
    std::string printed =
        ShellTest::PrintedAroundAFault([] { App().ReportFault(raised(RuntimeException("NilObjectException", ""))); });
    // The first fault has an empty message and the second carries a stack, so the log gets one
    // note with no stack lines and one with some.
    printed += ShellTest::PrintedAroundAFault([] { App().ReportFault(faultReportOutermost()); });
    std::string logPath = home.Folder() + "/errors.log";
    // The gray note is wrapped to the width, and a long path wraps it.
    EXPECT_EQ(ShellTest::Unwrapped(printed),
              "That command stopped because of an unexpected error (NilObjectException). "
              "A note about it was added to " + logPath + " "
              "That command stopped because of an unexpected error (NilObjectException: nothing there). "
              "A note about it was added to " + logPath + " ");
    std::vector<std::string> lines = Strings::Split(ProgramRun::ReadFile(logPath), '\n');
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.back(), "") << "the log ends with a line end";
    lines.pop_back();
    static const Regex header("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  version (.+?)  (.+)$");
    std::vector<std::string> descriptions;
    std::size_t stackLines = 0;
    // A line not indented by four spaces must be a header, and it resets the count, so the limit
    // of stack lines is checked for each note on its own.
    for (const std::string& line : lines) {
        RegexMatch match;
        if (line.rfind("    ", 0) == 0) {
            ++stackLines;
            EXPECT_LE(stackLines, FaultReport::MaximumStackLines);
        } else {
            ASSERT_TRUE(header.Search(line, match)) << line;
            EXPECT_EQ(match.Group(1), App().CurrentAppVersion());
            descriptions.push_back(match.Group(2));
            stackLines = 0;
        }
    }
    EXPECT_EQ(descriptions, (std::vector<std::string>{"NilObjectException", "NilObjectException: nothing there"}));
}

TEST(ReportFault, EndsOnlyTheInnermostCaptureAndDropsItsText) {
    ShellTest::DataHome home;
    ConsoleOut::BeginCapture(true);
    ConsoleOut::WriteLine("outer text");
    ConsoleOut::BeginCapture(true);
    ConsoleOut::WriteLine("half-made output");
    // Only the inner capture is ended and its half-made text dropped. The fault line then lands in
    // the outer capture after "outer text", with "\r\n" as its line end.
    App().ReportFault(raised(std::runtime_error("boom")));
    EXPECT_TRUE(ConsoleOut::Capturing) << "the outer capture stays open";
    std::string outer = ConsoleOut::EndCapture();
    EXPECT_FALSE(ConsoleOut::Capturing);
    EXPECT_EQ(outer.find("half-made output"), std::string::npos);
    EXPECT_EQ(outer.rfind("outer text\r\nThat command stopped because of an unexpected error (RuntimeException: boom).", 0),
              0u)
        << outer;
}

TEST(ReportFault, AnUnwritableLogLeavesOnlyTheFaultLine) {
    ShellTest::DataHome home;
    // With a folder at the log's path the append fails, and the fault line is printed without the
    // sentence naming the log.
    std::filesystem::create_directories(home.Folder() + "/errors.log");  // a folder cannot be appended to
    std::string printed =
        ShellTest::PrintedAroundAFault([] { App().ReportFault(raised(std::runtime_error("boom"))); });
    EXPECT_EQ(printed, "That command stopped because of an unexpected error (RuntimeException: boom).\r\n");
}

TEST(UnhandledException, EndsEveryCaptureAndReportsOnScreen) {
    ShellTest::DataHome home;
    ConsoleOut::BeginCapture(true);
    ConsoleOut::BeginCapture(true);
    // Three nested captures, one begun with false, and a busy indicator left running: the
    // unhandled fault must still close them all and write its note to the log.
    ConsoleOut::BeginCapture(false);
    Busy::Start("Working");
    EXPECT_TRUE(App().Event_UnhandledException(raised(std::runtime_error("late"))));
    EXPECT_FALSE(ConsoleOut::Capturing) << "no capture may swallow the lines after a fault";
    EXPECT_NE(ProgramRun::ReadFile(home.Folder() + "/errors.log").find("RuntimeException: late"), std::string::npos);
}

}  // namespace
