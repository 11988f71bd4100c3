// Whole-program start-up after a run was killed mid-download or mid-write:
// the temporary files it left behind go once they are an hour old, and no
// file a person named is touched, whatever its name looks like.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace fs = std::filesystem;

namespace {

TEST(LeftoversProgram, OnlyTheProgramsOwnStaleTemporaryFilesGoAtStartUp) {
    ProgramSession::Home home;
    const std::string sectionals = "Documents/Sectionals/";
    const std::string privateFolder = "tmp/quillwing-" + std::to_string(getuid()) + "/";
    const std::string data = ".local/share/Quillwing/";
    struct Case { std::string file; bool old; bool removed; };
    const Case cases[] = {
        {sectionals + ".quillwing-download-Ab12Cd", true, true},
        {sectionals + ".quillwing-download-Qw12Er", false, false},  // a download under way
        {sectionals + "Atlanta sectional 2026-11-27.pdf", true, false},
        {sectionals + ".my.pdf.part-backup", true, false},
        {sectionals + ".Atlanta sectional 2026-11-27.pdf.part-Ab12Cd", true, false},
        {privateFolder + ".quillwing-faa-Zx98Yw", true, true},
        {privateFolder + ".quillwing-attachment-Mn34Op", true, true},  // a chart of an export cut short
        {privateFolder + ".quillwing-faa-Zx98Yq", false, false},
        {privateFolder + "qwg_frq_20251127.zip", true, false},
        {privateFolder + "mine.zip", true, false},
        {data + ".quillwing-save-a1B2c3", true, true},  // a cache or a setting cut off mid-write
        {data + ".quillwing-save-d4E5f6", false, false},
        {data + "QWG_Data.sqlite.backup", true, false},
        {data + "prefs.txt.before", true, false},
        {data + "notes.txt", true, false},
        {data + "notes.txt.v2copy", true, false},
        {data + "faa_frq_frq_20251127.csv.a1B2c3", true, false},
        {"Documents/.quillwing-save-m1Fr1S", true, true},  // an export killed before its rename
        {"Documents/KTRI/.quillwing-save-ig6w15", true, true},
        {"Documents/KTRI/a.txt.ig6w15", true, false},
        {"Documents/KTRI/deeper/.quillwing-save-ig6w15", true, false},  // no save of the program goes there
        {"tmp/.quillwing-save-a1B2c3", true, false},  // the shared temporary folder is not ours to clear
    };
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(3);
    for (const Case& c : cases) {
        home.WriteFile(c.file, "partial");
        if (c.old) fs::last_write_time(home.Path() + "/" + c.file, old);
    }
    fs::permissions(home.Path() + "/" + privateFolder, fs::perms::owner_all, fs::perm_options::replace);

    ProgramRun::Run(home, "exit\n");

    for (const Case& c : cases) EXPECT_EQ(fs::exists(home.Path() + "/" + c.file), !c.removed) << c.file;
}

}  // namespace
