// Whole-program runs about where the program keeps its files: a relative
// XDG_DATA_HOME is passed over for the folder in the home.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace
