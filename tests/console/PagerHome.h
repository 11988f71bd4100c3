#pragma once
// PagerHome: a temporary home for pager.txt, with XDG_DATA_HOME pointing into
// it and the pager's settings forgotten before and after, so they are read
// afresh from this home.

#include <string>

#include "console/Pager.h"
#include "support/EnvironmentScope.h"
#include "support/ProgramRun.h"

class PagerHome {
public:
    // A home without the program's folder.
    PagerHome() { ConsoleOut::ForgetPagerSettings(); }
    // A home with the program's folder and pager.txt as given ("" for no file).
    explicit PagerHome(const std::string& settings) {
        MakeFolder();
        if (!settings.empty()) WriteSettings(settings);
        ConsoleOut::ForgetPagerSettings();
    }
    ~PagerHome() { ConsoleOut::ForgetPagerSettings(); }
    PagerHome(const PagerHome&) = delete;
    PagerHome& operator=(const PagerHome&) = delete;

    void WriteSettings(const std::string& content) const { home.WriteFile(settingsFile, content); }
    // pager.txt as it is now; "" when missing.
    std::string ReadSettings() const { return home.ReadFile(settingsFile); }
    void MakeFolder() const { home.QuillwingFolder(); }
    // The program's folder in this home (not made here).
    std::string Folder() const { return dataFolder() + "/Quillwing"; }

private:
    static constexpr const char* settingsFile = ".local/share/Quillwing/pager.txt";
    std::string dataFolder() const { return home.Path() + "/.local/share"; }

    ProgramRun::TempHome home;
    EnvironmentScope dataHome{{{"XDG_DATA_HOME", dataFolder().c_str()}}};
};
