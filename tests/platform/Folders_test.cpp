/*
 * Tests how Folders finds the application data folder, the documents folder and a path typed with
 * a leading tilde, from the environment, the desktop's user-dirs file and the password database.
 * Each case sets its variables through an EnvironmentScope that lasts one pass of the loop, so no
 * case sees the variables of another. Whenever HOME is unset or empty, the account's home from
 * getpwuid takes its place. A relative value from the environment or the file is passed over for
 * the default under the home.
 */
#include "platform/Folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "support/EnvironmentScope.h"
#include "support/ProgramRun.h"

namespace {

TEST(Folders, WithoutHomeTheUsersOwnHomeFromThePasswordDatabaseIsUsed) {
    // The account's home is what every case without HOME expects; the assertion stops the test
    // where the password database has no entry for the user.
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string ownHome = entry->pw_dir;
    struct Case { const char* home; const char* data; std::string expected; };
    // An absolute XDG_DATA_HOME is taken as it is; otherwise the result is the home plus
    // "/.local/share". For example, {"/home/pilot", nullptr} gives "/home/pilot/.local/share".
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
        // A null value stands for a variable that is unset, as the "(unset)" failure message
        // shows.
        EnvironmentScope environment{{"HOME", c.home}, {"XDG_DATA_HOME", c.data}};
        EXPECT_EQ(Folders::ApplicationData(), c.expected) << (c.home ? c.home : "(unset)");
        // rfind with a start of 0 returns 0 only when the result begins with "/tmp", so no case
        // may fall back to a temporary folder.
        EXPECT_NE(Folders::ApplicationData().rfind("/tmp", 0), 0u);
    }
}

TEST(Folders, ARelativeDocumentsFolderIsPassedOverForTheOneInTheHome) {
    struct Case { const char* documents; std::string expected; };
    // Only an absolute XDG_DOCUMENTS_DIR is used; unset, empty or relative values all give the
    // home's Documents folder.
    const Case cases[] = {
        {nullptr, "/home/pilot/Documents"},
        {"/srv/papers", "/srv/papers"},
        {"papers", "/home/pilot/Documents"},
        {"", "/home/pilot/Documents"},
    };
    for (const auto& c : cases) {
        // Unsetting XDG_CONFIG_HOME keeps the runner's own config folder, and any user-dirs file
        // in it, out of the result.
        EnvironmentScope environment{
            {"HOME", "/home/pilot"}, {"XDG_DOCUMENTS_DIR", c.documents}, {"XDG_CONFIG_HOME", nullptr}};
        EXPECT_EQ(Folders::Documents(), c.expected) << (c.documents ? c.documents : "(unset)");
    }
}

TEST(Folders, DocumentsIsWhereTheDesktopsUserDirsFileSaysWhenTheEnvironmentDoesNot) {
    // A real temporary home is needed because the user-dirs file is read from disk under it.
    ProgramRun::TempHome temporary;
    const std::string home = temporary.Path();
    struct Case { const char* file; const char* documents; std::string expected; };
    // The parser expands "$HOME" only when a slash or the end of the value follows, needs the
    // value in quotes, and accepts CRLF endings, spaces around "=", a trailing slash and escaped
    // quotes. When a name appears twice, the last line it accepts wins, and an absolute
    // environment value beats the file.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", nullptr,
         home + "/Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"/srv/papers\"\n", nullptr, "/srv/papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/srv/papers", "/srv/papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "papers", home + "/Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\r\n", nullptr, home + "/Dokumente"},
        {"  XDG_DOCUMENTS_DIR = \"$HOME/Dokumente/\"\n", nullptr, home + "/Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"papers\\\"\"\n", nullptr, home + "/My \"papers\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", nullptr, home},
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", nullptr, home + "/B"},
        // Lines the desktop passes over leave the folder another line named, or ~/Documents.
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"B\"\n", nullptr, home + "/A"},
        {"XDG_DOCUMENTS_DIR=\"Dokumente\"\n", nullptr, home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=$HOME/Dokumente\n", nullptr, home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEDokumente\"\n", nullptr, home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"~/Dokumente\"\n", nullptr, home + "/Documents"},
        {"# XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", nullptr, home + "/Documents"},
        {"XDG_DOCUMENTS_DIRS=\"$HOME/Dokumente\"\nXDG_DOWNLOAD_DIR=\"$HOME/Dokumente\"\n", nullptr,
         home + "/Documents"},
        {"", nullptr, home + "/Documents"},
    };
    for (const auto& c : cases) {
        // Each pass overwrites the same file, so a case reads only its own lines.
        temporary.WriteFile(".config/user-dirs.dirs", c.file);
        EnvironmentScope environment{
            {"HOME", home.c_str()}, {"XDG_DOCUMENTS_DIR", c.documents}, {"XDG_CONFIG_HOME", nullptr}};
        EXPECT_EQ(Folders::Documents(), c.expected) << c.file;
    }
}

TEST(Folders, TheUserDirsFileIsReadFromTheConfigFolderTheDesktopUses) {
    ProgramRun::TempHome temporary;
    const std::string home = temporary.Path();
    temporary.WriteFile(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // Two files with different folders show which config folder was read: ~/.config gives
    // Dokumente, the settings folder gives Papiers.
    temporary.WriteFile("settings/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n");
    struct Case { std::string config; std::string expected; };
    const Case cases[] = {
        {home + "/settings", home + "/Papiers"},
        {home + "/nothing-here", home + "/Documents"},
        // A relative XDG_CONFIG_HOME is passed over for ~/.config.
        {"settings", home + "/Dokumente"},
    };
    for (const auto& c : cases) {
        EnvironmentScope environment{
            {"HOME", home.c_str()}, {"XDG_DOCUMENTS_DIR", nullptr}, {"XDG_CONFIG_HOME", c.config.c_str()}};
        EXPECT_EQ(Folders::Documents(), c.expected) << c.config;
    }
}

TEST(Folders, WithoutHomeTheUserDirsFileAndTildeUseTheHomeOfThePasswordDatabase) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string ownHome = entry->pw_dir;
    ProgramRun::TempHome temporary;
    // The file sits directly in the folder named by XDG_CONFIG_HOME; with HOME unset, the file's
    // "$HOME" must still expand to the password-database home.
    temporary.WriteFile("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EnvironmentScope environment{
        {"HOME", nullptr}, {"XDG_DOCUMENTS_DIR", nullptr}, {"XDG_CONFIG_HOME", temporary.Path().c_str()}};
    // Join builds the expectation, so a home ending in a slash is not doubled.
    EXPECT_EQ(Folders::Documents(), Folders::Join(ownHome, "Dokumente"));
    EXPECT_EQ(Folders::ExpandHome("~/notes.txt"), Folders::Join(ownHome, "notes.txt"));
}

TEST(Folders, TildeStandsForTheHomeOnlyAtTheStartOfAPath) {
    struct Case { const char* home; const char* typed; std::string expected; };
    // Only "~" alone or "~/" at the start expands. "~pilot" is left as typed rather than looked
    // up, and a trailing slash on HOME is not doubled: "/home/pilot/" with "~/notes.txt" gives
    // "/home/pilot/notes.txt".
    const Case cases[] = {
        {"/home/pilot", "~/notes.txt", "/home/pilot/notes.txt"},
        {"/home/pilot/", "~/notes.txt", "/home/pilot/notes.txt"},
        {"/home/pilot", "~/", "/home/pilot/"},
        {"/", "~/notes.txt", "/notes.txt"},
        {"/home/pilot", "~", "/home/pilot"},
        {"/home/pilot", "~~", "~~"},
        {"/home/pilot", "~pilot/notes.txt", "~pilot/notes.txt"},
        {"/home/pilot", "/srv/~/notes.txt", "/srv/~/notes.txt"},
        {"/home/pilot", "notes/~/x", "notes/~/x"},
    };
    for (const auto& c : cases) {
        EnvironmentScope environment{{"HOME", c.home}};
        EXPECT_EQ(Folders::ExpandHome(c.typed), c.expected) << c.home << " " << c.typed;
    }
}

}  // namespace
