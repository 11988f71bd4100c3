// Whole-program runs about where the program keeps its files: a relative
// XDG_DATA_HOME is passed over for the folder in the home, and a data folder
// that takes no file is reported with the system's own reason.

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/OrdinaryUser.h"
#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

const std::string agreed = "Agreed to the terms of use.\n";

TEST(DataFolderProgram, ARelativeDataFolderIsPassedOverForTheOneInTheHome) {
    ProgramRun::TempHome home;
    home.WriteFile(".local/share/Quillwing/terms_accepted.txt", agreed);
    // Were it taken, the program would make its folder here, in the folder the suite runs in.
    const std::string relative = "quillwing-relative-data-" + std::to_string(getpid());
    const ProgramRun::Result result = ProgramRun::Run(home, "exit\n", {{"XDG_DATA_HOME", relative}});
    const bool madeRelative = fs::exists(relative);
    fs::remove_all(relative);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(madeRelative);
    EXPECT_TRUE(fs::exists(home.Path() + "/.local/share/Quillwing/QWG_Data.sqlite")) << result.output;
}

TEST(DataFolderProgram, ADataFolderTheUserMayNotWriteSaysSoUnderTheDatabaseError) {
    // The new database cannot be made; the one there cannot have its write-ahead log beside it.
    for (const bool databaseThere : {false, true}) {
        ProgramRun::TempHome home;
        home.WriteFile(".local/share/Quillwing/terms_accepted.txt", agreed);
        home.WriteFile(".local/share/Quillwing/prefs.txt", "color=off\nunits=us\n");
        // As root, permissions would not bind: the program runs as an ordinary user.
        const std::string program = OrdinaryUser::Program(home);
        if (databaseThere) {
            ASSERT_EQ(ProgramRun::Run(home, "exit\n", {}, {}, program).exitCode, 0);
        }
        const std::string folder = home.Path() + "/.local/share/Quillwing";
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        const ProgramRun::Result result = ProgramRun::Run(home, "\n", {}, {}, program);
        EXPECT_NE(result.output.find("Database error. Press return to quit.\n" + folder +
                                     "/QWG_Data.sqlite: Permission denied\n"),
                  std::string::npos)
            << databaseThere << "\n" << result.output;
        EXPECT_EQ(result.exitCode, 1) << databaseThere;
    }
}

}  // namespace
