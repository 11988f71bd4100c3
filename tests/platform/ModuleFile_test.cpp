// A module cut short is found by its own ELF headers before it is mapped,
// and a pipe or a folder in a module's place before it is opened.

#include "platform/ModuleFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ProgramRun.h"

namespace fs = std::filesystem;

TEST(ModuleFile, AModuleIsWholeOnlyAsLongAsItsHeadersSay) {
    ProgramRun::TempHome home;
    const std::string module = (fs::path(QUILLWING_BINARY).parent_path() / "libquillwing_pdf.so").string();
    const std::string whole = ProgramRun::ReadFile(module);
    ASSERT_GT(whole.size(), 4096u);
    struct Case { std::string name; std::string bytes; bool cut; };
    const Case cases[] = {
        {"whole.so", whole, false},
        {"most.so", whole.substr(0, whole.size() * 6 / 10), true},
        {"allButOne.so", whole.substr(0, whole.size() - 1), true},
        {"header.so", whole.substr(0, 64), true},
        {"magic.so", whole.substr(0, 10), true},
        {"text.so", "not a module at all", false},  // the dynamic linker says what it is
        {"empty.so", "", false},
    };
    for (const Case& c : cases) {
        const std::string path = home.Path() + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        const std::string problem = ModuleFile::Problem(path);
        if (!c.cut) {
            EXPECT_EQ(problem, "") << c.name;
            continue;
        }
        const std::string start = path + " is cut short: " + std::to_string(c.bytes.size()) + " of its ";
        EXPECT_EQ(problem.rfind(start, 0), 0u) << problem;
        EXPECT_TRUE(problem.ends_with(" bytes are there")) << problem;
    }
    // What the headers of the whole module ask for is just what it has.
    EXPECT_EQ(ModuleFile::Problem(home.Path() + "/most.so"),
              home.Path() + "/most.so is cut short: " + std::to_string(whole.size() * 6 / 10) + " of its " +
                  std::to_string(whole.size()) + " bytes are there");
}

TEST(ModuleFile, WhatIsNoRegularFileIsRefusedWithoutWaitingForIt) {
    ProgramRun::TempHome home;
    struct Case { std::string name; int (*make)(const char*); };
    const Case cases[] = {
        // Opened to read, a pipe would wait for a writer for ever.
        {"pipe.so", [](const char* path) { return mkfifo(path, 0644); }},
        {"folder.so", [](const char* path) { return mkdir(path, 0755); }},
    };
    for (const Case& c : cases) {
        const std::string path = home.Path() + "/" + c.name;
        ASSERT_EQ(c.make(path.c_str()), 0) << c.name;
        EXPECT_EQ(ModuleFile::Problem(path), path + " is not a regular file");
    }
    // A link to a whole module is the module.
    const std::string module = (fs::path(QUILLWING_BINARY).parent_path() / "libquillwing_pdf.so").string();
    fs::create_symlink(module, home.Path() + "/link.so");
    EXPECT_EQ(ModuleFile::Problem(home.Path() + "/link.so"), "");
}
