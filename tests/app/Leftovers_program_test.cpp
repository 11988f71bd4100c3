// Whole-program start-up after a run was killed mid-download or mid-write:
// the partial and temporary files it left behind go once they are an hour
// old, and nothing else is touched.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace fs = std::filesystem;

namespace {

TEST(LeftoversProgram, StalePartialAndTemporaryFilesGoAtStartUp) {
    ProgramSession::Home home;
    const std::string sectionals = "Documents/Sectionals/";
    const std::string privateFolder = "tmp/quillwing-" + std::to_string(getuid()) + "/";
    const std::string data = ".local/share/Quillwing/";
    struct Case { std::string file; bool old; bool removed; };
    const Case cases[] = {
        {sectionals + ".Atlanta sectional 2026-11-27.pdf.part-Ab12Cd", true, true},
        {sectionals + ".Atlanta sectional 2026-11-27.zip.part-0aZ9x1", true, true},
        {sectionals + ".Denver sectional 2026-11-27.pdf.part-Qw12Er", false, false},  // a download under way
        {sectionals + "Atlanta sectional 2026-11-27.pdf", true, false},
        {sectionals + ".notes.part-1", true, false},
        {sectionals + "notes.pdf.part-Ab12Cd", true, false},  // not hidden: not ours
        {privateFolder + ".qwg_frq_20251127.zip.part-Zx98Yw", true, true},
        {privateFolder + ".qwg_attachment_1_55.pdf.part-Mn34Op", true, true},
        {privateFolder + "qwg_frq_20251127.zip", true, true},
        {privateFolder + "qwg_apt_20251030.zip", false, false},
        {privateFolder + "mine.zip", true, false},
        {data + "faa_frq_frq_20251127.csv.a1B2c3", true, true},  // a first cache cut off mid-write
        {data + "faa_frq_frq_20251127.csv.d4E5f6", false, false},
        {data + "faa_notes.txt.a1B2c3", true, false},
        {"tmp/qwg_frq_20251127.zip", true, false},  // the shared temporary folder is not ours to clear
    };
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const Case& c : cases) {
        home.WriteFile(c.file, "partial");
        if (c.old) fs::last_write_time(home.Path() + "/" + c.file, old);
    }
    fs::permissions(home.Path() + "/" + privateFolder, fs::perms::owner_all, fs::perm_options::replace);

    ProgramRun::Run(home, "exit\n");

    for (const Case& c : cases) EXPECT_EQ(fs::exists(home.Path() + "/" + c.file), !c.removed) << c.file;
}

}  // namespace
