#include "support/ProgramMemory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "support/PeakMemory.h"
#include "support/ProgramRun.h"

namespace ProgramMemory {
namespace {

// A script in the home that starts the program under GNU time, which writes
// the program's own peak to the report file. The program is a child of the
// small time process, not of a copy of this test program, whose resident
// pages a child forked from it would count as its own until it starts the program.
std::string measuredProgram(const ProgramRun::TempHome& home, const std::string& report) {
    const std::string script = home.Path() + "/bin/measured";
    home.WriteFile("bin/measured", "#!/bin/sh\nexec /usr/bin/time -f %M -o '" + report + "' '" +
                                       QUILLWING_BINARY + "'\n");
    chmod(script.c_str(), 0755);
    return script;
}

// The peak in kilobytes from GNU time's report: its last line.
long peakOf(const std::string& report) {
    const std::vector<std::string> lines = Strings::Lines(Strings::Trim(report));
    return lines.empty() ? -1L : std::atol(lines.back().c_str());
}

}  // namespace

Outcome Run(const std::string& command, const std::vector<Served>& answers) {
    ProgramRun::TempHome home;
    home.WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
    home.WriteFile(".local/share/Quillwing/prefs.txt", "color=off\nunits=us\ntime=zulu\n");
    home.WriteFile(".local/share/Quillwing/pager.txt", "off\n");
    FakeServices::Server services;
    for (const Served& answer : answers) services.Route(answer.address, {FakeServices::Reply(200, answer.body)});
    std::map<std::string, std::string> environment = {{"ASAN_OPTIONS", "detect_leaks=1:quarantine_size_mb=0"}};
    environment["QUILLWING_SERVICE_ROOT"] = services.Root();
    environment["QUILLWING_NOW"] = "2026-11-09T15:40:00Z";
    const std::string report = home.Path() + "/peak.txt";
    const ProgramRun::Result result = ProgramRun::Run(home, command + "\nexit\n", environment, {},
                                                      measuredProgram(home, report));
    return {result.exitCode == 0 ? peakOf(ProgramRun::ReadFile(report)) : -1L, result.output};
}

void ExpectWithinMemory(const Outcome& ordinary, const std::vector<Case>& cases) {
    ASSERT_GT(ordinary.peakKilobytes, 0) << ordinary.output;
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.command, c.answers);
        ASSERT_GT(outcome.peakKilobytes, 0) << c.shape << ": " << outcome.output.substr(0, 400);
        EXPECT_NE(outcome.output.find(c.expected), std::string::npos)
            << c.shape << ": " << outcome.output.substr(0, 400);
        EXPECT_LT(outcome.peakKilobytes - ordinary.peakKilobytes, PeakMemory::ManyValuesBoundKilobytes)
            << c.shape << ": peak " << outcome.peakKilobytes << " KB, " << ordinary.peakKilobytes
            << " KB for the ordinary command";
    }
}

}  // namespace ProgramMemory
