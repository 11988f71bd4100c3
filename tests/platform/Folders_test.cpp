#include "platform/Folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "support/EnvironmentScope.h"

namespace {

TEST(Folders, WithoutHomeTheUsersOwnHomeFromThePasswordDatabaseIsUsed) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string ownHome = entry->pw_dir;
    struct Case { const char* home; const char* data; std::string expected; };
    const Case cases[] = {
        {"/home/pilot", nullptr, "/home/pilot/.local/share"},
        {"/home/pilot", "/data", "/data"},
        {nullptr, nullptr, ownHome + "/.local/share"},
        {"", nullptr, ownHome + "/.local/share"},
        {nullptr, "/data", "/data"},
        // A relative value would name another folder from every folder the program starts in.
        {"/home/pilot", "data", "/home/pilot/.local/share"},
        {"/home/pilot", "./data", "/home/pilot/.local/share"},
        {"/home/pilot", "~/data", "/home/pilot/.local/share"},
    };
    for (const auto& c : cases) {
        EnvironmentScope environment{{"HOME", c.home}, {"XDG_DATA_HOME", c.data}};
        EXPECT_EQ(Folders::ApplicationData(), c.expected) << (c.home ? c.home : "(unset)");
        EXPECT_NE(Folders::ApplicationData().rfind("/tmp", 0), 0u);
    }
}

TEST(Folders, ARelativeDocumentsFolderIsPassedOverForTheOneInTheHome) {
    struct Case { const char* documents; std::string expected; };
    const Case cases[] = {
        {nullptr, "/home/pilot/Documents"},
        {"/srv/papers", "/srv/papers"},
        {"papers", "/home/pilot/Documents"},
        {"", "/home/pilot/Documents"},
    };
    for (const auto& c : cases) {
        EnvironmentScope environment{{"HOME", "/home/pilot"}, {"XDG_DOCUMENTS_DIR", c.documents}};
        EXPECT_EQ(Folders::Documents(), c.expected) << (c.documents ? c.documents : "(unset)");
    }
}

}  // namespace
