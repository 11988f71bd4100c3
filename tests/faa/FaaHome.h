#pragma once
// FaaHome: a temporary per-user and temporary folder, the local zone UTC and
// the program clock set, for tests of the FAA list files.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/Clock.h"
#include "support/EnvironmentScope.h"
#include "support/ProgramRun.h"

class FaaHome {
public:
    FaaHome()
        : scope({{"XDG_DATA_HOME", (home.Path() + "/.local/share").c_str()},
                 {"TMPDIR", (home.Path() + "/tmp").c_str()},
                 {"TZ", "UTC"}}) {
        tzset();
        home.WriteFile("tmp/.keep", "");
    }
    ~FaaHome() {
        Clock::ResetNowForTests();
        tzset();
    }
    static void SetClock(std::int64_t unixSeconds) {
        Clock::SetNowForTests(std::chrono::system_clock::from_time_t(unixSeconds));
    }
    std::string Folder() const { return home.QuillwingFolder(); }
    const ProgramRun::TempHome& Home() const { return home; }

private:
    ProgramRun::TempHome home;
    EnvironmentScope scope;
};
