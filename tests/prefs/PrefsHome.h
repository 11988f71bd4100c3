#pragma once
// PrefsHome: a temporary per-user folder for in-process tests of the
// preferences, with the store forgotten before and after each test.

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "prefs/Prefs.h"
#include "support/EnvironmentScope.h"
#include "support/ProgramRun.h"

class PrefsHome {
public:
    PrefsHome() {
        const char* old = std::getenv("XDG_DATA_HOME");
        hadOld = old != nullptr;
        if (hadOld) oldValue = old;
        setenv("XDG_DATA_HOME", DataFolder().c_str(), 1);
        Prefs::ForgetForTests();
    }
    ~PrefsHome() {
        Prefs::ForgetForTests();
        if (hadOld) setenv("XDG_DATA_HOME", oldValue.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
    PrefsHome(const PrefsHome&) = delete;
    PrefsHome& operator=(const PrefsHome&) = delete;

    std::string DataFolder() const { return home.Path() + "/.local/share"; }
    std::string PrefsPath() const { return DataFolder() + "/Quillwing/prefs.txt"; }
    // Writes prefs.txt and makes the store read it again.
    void WritePrefs(const std::string& content) const {
        home.WriteFile(".local/share/Quillwing/prefs.txt", content);
        Prefs::ForgetForTests();
    }
    std::string ReadPrefs() const { return ProgramRun::ReadFile(PrefsPath()); }
    const ProgramRun::TempHome& Home() const { return home; }

private:
    ProgramRun::TempHome home;
    bool hadOld = false;
    std::string oldValue;
};
