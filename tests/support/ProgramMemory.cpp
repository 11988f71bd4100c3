#include "support/ProgramMemory.h"

#include <sys/resource.h>

#include <map>

#include "fakes/FakeServices.h"
#include "support/PeakMemory.h"
#include "support/ProgramRun.h"

namespace ProgramMemory {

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
    Outcome outcome;
    ProgramRun::TempHome report;
    const PeakMemory::Outcome measured = PeakMemory::OfChild([&] {
        const ProgramRun::Result result = ProgramRun::Run(home, command + "\nexit\n", environment);
        report.WriteFile("output.txt", result.output);
        rusage children{};
        getrusage(RUSAGE_CHILDREN, &children);
        return result.exitCode == 0 ? children.ru_maxrss : -1L;
    });
    outcome.peakKilobytes = measured.result;
    outcome.output = ProgramRun::ReadFile(report.Path() + "/output.txt");
    return outcome;
}

}  // namespace ProgramMemory
