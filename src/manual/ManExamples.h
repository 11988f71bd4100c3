#pragma once
// ManExamples: the examples of the manual pages, run live or taken from the
// stored sample outputs.

#include <functional>
#include <string>
#include <vector>

namespace ManExamples {

// Live runs keep at most this many output lines, then a "... (N more lines)" line.
inline constexpr std::size_t MaxLiveLines = 60;

// Why an example is never run live (a history recall, a download or opening,
// a file output or export, a listing of the user's own saved routes, a change
// of preferences, quitting, clearing the screen, another manual page); "" when
// it may run.
std::string NotRunReason(const std::string& example);

// The output lines shown under an example: the stored lines, or with
// RunFlags::LiveExamples the captured output of running it (cut at MaxLiveLines).
// Sets shownLine to the line to show for the example (its shown-as line
// when its stored output was captured with other arguments).
std::vector<std::string> OutputOf(const std::string& example, std::string& shownLine);

// The lines of one example as the page shows it: the line, the output lines
// indented four blanks, an empty line.
std::vector<std::string> RenderLines(const std::string& shownLine, const std::vector<std::string>& output);

// One example as the page shows it: the example line, its output lines
// indented four blanks, then an empty line; lines joined with ConsoleOut::LineEnd.
std::string Render(const std::string& example);

// Runs the body with live examples kept away from the user's own data: the
// commands see a scratch copy of the database and a scratch Documents folder,
// both thrown away afterwards, and the user's database is open again on
// return (also when the body throws). Without RunFlags::LiveExamples, or inside another
// such run, it only runs the body.
void WithScratchData(const std::function<void()>& body);

// Prints the progress line of a command's live examples while RunFlags::ShowProgress is set.
void ReportProgress(const std::string& word);

// A line cut short leaves no scratch run open: the next line's live examples get scratch data of their own.
void ResetLineState();

}  // namespace ManExamples
