#include "app/Quillwing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "common/Errors.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/Busy.h"
#include "console/ConsoleOut.h"
#include "console/FaultReport.h"
#include "support/ProgramRun.h"
#include "support/ShellTestSupport.h"

namespace {

template <typename Exception>
std::exception_ptr raised(const Exception& exception) {
    return std::make_exception_ptr(exception);
}

// An exception thrown and caught, so that it carries the stack where it was made.
std::exception_ptr thrownWithStack() {
    try {
        throw RuntimeException("NilObjectException", "nothing there");
    } catch (...) {
        return std::current_exception();
    }
}

TEST(ReportFault, ShowsTheFaultLineAndAppendsANoteForEachFault) {
    ShellTest::DataHome home;
    std::string printed =
        ShellTest::PrintedAroundAFault([] { App().ReportFault(raised(RuntimeException("NilObjectException", ""))); });
    printed += ShellTest::PrintedAroundAFault([] { App().ReportFault(thrownWithStack()); });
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
    App().ReportFault(raised(std::runtime_error("boom")));
    EXPECT_TRUE(ConsoleOut::Capturing) << "the outer capture stays open";
    std::string outer = ConsoleOut::EndCapture();
    EXPECT_FALSE(ConsoleOut::Capturing);
    EXPECT_EQ(outer.find("half-made output"), std::string::npos);
    EXPECT_EQ(outer.rfind("outer text\nThat command stopped because of an unexpected error (RuntimeException: boom).", 0),
              0u)
        << outer;
}

TEST(ReportFault, AnUnwritableLogLeavesOnlyTheFaultLine) {
    ShellTest::DataHome home;
    std::filesystem::create_directories(home.Folder() + "/errors.log");  // a folder cannot be appended to
    std::string printed =
        ShellTest::PrintedAroundAFault([] { App().ReportFault(raised(std::runtime_error("boom"))); });
    EXPECT_EQ(printed, "That command stopped because of an unexpected error (RuntimeException: boom).\n");
}

TEST(UnhandledException, EndsEveryCaptureAndReportsOnScreen) {
    ShellTest::DataHome home;
    ConsoleOut::BeginCapture(true);
    ConsoleOut::BeginCapture(true);
    ConsoleOut::BeginCapture(false);
    Busy::Start("Working");
    EXPECT_TRUE(App().Event_UnhandledException(raised(std::runtime_error("late"))));
    EXPECT_FALSE(ConsoleOut::Capturing) << "no capture may swallow the lines after a fault";
    EXPECT_NE(ProgramRun::ReadFile(home.Folder() + "/errors.log").find("RuntimeException: late"), std::string::npos);
}

}  // namespace
