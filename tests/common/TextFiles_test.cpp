/*
 * Exercises the text-file layer against real files in a temporary home. It covers whole
 * replacement, appending in place, and reading whole files, heads and settings files under size
 * limits. It also covers removing the program's stale temporary files, and refusing to save to
 * pipes, loops and write-protected files. Saves wait on an exclusive flock taken on the file.
 * OtherSave plays another run holding that lock, and WaiterScope swaps in a waiter of the test's
 * own. A test thus sees the notice, can try the turn, and decides when the other run lets go. Hard
 * links and stat show afterwards which file each save reached and which permissions it kept.
 */
#include "common/TextFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "common/FileTurns.h"
#include "support/FailingFiles.h"
#include "support/OrdinaryUser.h"
#include "support/PeakMemory.h"
#include "support/ProgramRun.h"

namespace {

// Names come in directory order, which is unspecified, so tests that compare more than one name
// sort them first.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// Another run's save of the file under way: its own open file, locked, until it lets go.
class OtherSave {
public:
    // Read-only by default. A blocking LOCK_EX is taken on this open file. flock locks belong to
    // the open file, so another open of the same file in this process still conflicts with it.
    explicit OtherSave(const std::string& path, int flags = O_RDONLY) : file(::open(path.c_str(), flags | O_CLOEXEC)) {
        // False if the open failed or the lock was refused; tests assert it before relying on the
        // save having to wait.
        locked = file >= 0 && ::flock(file, LOCK_EX) == 0;
    }
    ~OtherSave() { LetGo(); }
    bool Locked() const { return locked; }
    // Closing the descriptor releases the lock. Setting it to -1 makes a second call do nothing,
    // such as the destructor's after an explicit LetGo.
    void LetGo() {
        if (file >= 0) ::close(file);
        file = -1;
    }

private:
    int file;
    bool locked = false;
};

// Whether the file at the path is free for a save: nothing holds its turn.
bool turnFree(const std::string& path) {
    // A separate open, so that a lock this process holds through another descriptor still counts
    // as taken.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // LOCK_NB makes the check return at once instead of waiting. A file that can't be opened
    // counts as not free.
    const bool free = file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) == 0;
    if (file >= 0) ::close(file);
    return free;
}

// The waiter of the program for the span of a test.
class WaiterScope {
public:
    // Installs the test's waiter and keeps the program's. The destructor restores it, even when a
    // failed assertion ends the test early.
    explicit WaiterScope(decltype(FileTurns::Waiter) waiter) : saved(std::exchange(FileTurns::Waiter, std::move(waiter))) {}
    ~WaiterScope() { FileTurns::Waiter = std::move(saved); }

private:
    decltype(FileTurns::Waiter) saved;
};

}  // namespace

TEST(TextFiles, ReplacesWholeAndLeavesNoTemporaryFile) {
    ProgramRun::TempHome home;
    const std::string folder = home.Path() + "/files";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/settings.txt";
    std::string error;

    // The first text is longer and ends in CRLF, none of which may survive: reading back must give
    // exactly the second.
    ASSERT_TRUE(TextFiles::ReplaceWhole(path, "first\r\n", error)) << error;
    ASSERT_TRUE(TextFiles::ReplaceWhole(path, "second", error)) << error;
    std::string text;
    ASSERT_TRUE(TextFiles::ReadWhole(path, text));
    EXPECT_EQ(text, "second");
    // Only the target remains, with no temporary file from either replace.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"settings.txt"});
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // A file made by the replace gets 0644.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(TextFiles, AReplacedFileKeepsItsPermissions) {
    ProgramRun::TempHome home;
    struct Case { const char* name; mode_t before; mode_t after; };
    const Case cases[] = {
        {"private.txt", 0600, 0600},
        {"shared.txt", 0644, 0644},
        {"script.sh", 0750, 0750},
        {"new.txt", 0, 0644},  // no file yet
    };
    for (const Case& c : cases) {
        const std::string path = home.Path() + "/" + c.name;
        // A before of 0 stands for no file, which the replace then creates.
        if (c.before != 0) {
            home.WriteFile(c.name, "old");
            ASSERT_EQ(chmod(path.c_str(), c.before), 0);
        }
        std::string error;
        ASSERT_TRUE(TextFiles::ReplaceWhole(path, "new", error)) << c.name << ": " << error;
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        // 07777 also takes in the setuid, setgid and sticky bits, so the mode must match in those
        // too.
        EXPECT_EQ(status.st_mode & 07777, c.after) << c.name;
        EXPECT_EQ(home.ReadFile(c.name), "new") << c.name;
    }
}

TEST(TextFiles, ALinkStaysAndTheFileItPointsToGetsTheText) {
    namespace fs = std::filesystem;
    ProgramRun::TempHome home;
    home.WriteFile("real/notes.txt", "old");
    ASSERT_EQ(chmod((home.Path() + "/real/notes.txt").c_str(), 0600), 0);
    fs::create_directories(home.Path() + "/links");
    // A relative link resolves from its own folder, links, to real/notes.txt.
    fs::create_symlink("../real/notes.txt", home.Path() + "/links/relative.txt");
    fs::create_symlink(home.Path() + "/links/relative.txt", home.Path() + "/absolute.txt");  // a link to a link
    // A dangling link: the replace creates the file at the place it points to.
    fs::create_symlink(home.Path() + "/real/later.txt", home.Path() + "/links/dangling.txt");
    struct Case { const char* link; const char* target; const char* text; };
    const Case cases[] = {
        {"links/relative.txt", "real/notes.txt", "through the relative link"},
        {"absolute.txt", "real/notes.txt", "through two links"},
        {"links/dangling.txt", "real/later.txt", "made where the link points"},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(TextFiles::ReplaceWhole(home.Path() + "/" + c.link, c.text, error)) << c.link << ": " << error;
        // The link itself stays a link, and the text lands in the file it resolves to.
        EXPECT_TRUE(fs::is_symlink(home.Path() + "/" + c.link)) << c.link;
        EXPECT_EQ(home.ReadFile(c.target), c.text) << c.link;
    }
    struct stat status {};
    ASSERT_EQ(stat((home.Path() + "/real/notes.txt").c_str(), &status), 0);
    // The target's private mode survives being replaced through links.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // Only relative.txt and dangling.txt are in that folder.
    EXPECT_EQ(namesIn(home.Path() + "/links").size(), 2u) << "nothing written beside the links";

    fs::create_symlink("loop-b", home.Path() + "/loop-a");
    // Two links that point at each other never reach a file. The replace must fail with a reason
    // and leave the link as it is.
    fs::create_symlink("loop-a", home.Path() + "/loop-b");
    std::string error;
    EXPECT_FALSE(TextFiles::ReplaceWhole(home.Path() + "/loop-a", "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_symlink(home.Path() + "/loop-a"));
}

TEST(TextFiles, FailuresSayWhyAndKeepTheOldFile) {
    ProgramRun::TempHome home;
    std::string error, text = "unchanged";
    // The folder is missing, so nothing at all can be written there.
    EXPECT_FALSE(TextFiles::ReplaceWhole(home.Path() + "/missing/settings.txt", "x", error));
    EXPECT_FALSE(error.empty());

    // A folder where the file should be: the rename fails and the temporary file goes.
    const std::string folder = home.Path() + "/busy";
    // A non-empty folder at the target's name, which no rename of a file can replace.
    std::filesystem::create_directories(folder + "/settings.txt/inside");
    error.clear();
    EXPECT_FALSE(TextFiles::ReplaceWhole(folder + "/settings.txt", "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"settings.txt"});

    EXPECT_FALSE(TextFiles::ReadWhole(home.Path() + "/missing/settings.txt", text));
    EXPECT_FALSE(TextFiles::ReadWhole(folder + "/settings.txt", text));
    // Failed reads leave the output string as it was.
    EXPECT_EQ(text, "unchanged");
}

TEST(TextFiles, OnlyTheProgramsOwnTemporaryFilesAreRemovedOnceAnHourOld) {
    namespace fs = std::filesystem;
    ProgramRun::TempHome home;
    const std::string folder = home.Path() + "/leftovers";
    fs::create_directories(folder);
    // Three hours back, far past the age limit.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(3);
    struct Case { const char* name; bool old; bool removed; };
    // The removed names share a leading dot, the lower-case prefix, a kind, a dash and six letters
    // or digits. Each old name that is kept departs from that form in some way. The young one is
    // kept by its age alone.
    const Case cases[] = {
        {".quillwing-save-a1B2c3", true, true},        // a save killed between write and rename
        {".quillwing-download-Zz9999", true, true},
        {".quillwing-attachment-Q1w2E3", true, true},
        {".quillwing-save-d4E5f6", false, false},       // young: maybe a running instance's
        // Names a person chose, beside the files they copied.
        {"QWG_Data.sqlite", true, false},
        {"QWG_Data.sqlite.backup", true, false},
        {"prefs.txt", true, false},
        {"prefs.txt.before", true, false},
        {"notes.txt", true, false},
        {"notes.txt.v2copy", true, false},
        {"prefs.txt.a1B2c3", true, false},              // the form of earlier versions, which a person may choose
        {".my.pdf.part-backup", true, false},
        {".quillwing-notes", true, false},
        {".quillwing-save-ab-123", true, false},
        {".quillwing-Save-a1B2c3", true, false},
        {"quillwing-save-a1B2c3", true, false},
    };
    for (const auto& c : cases) {
        std::ofstream(folder + "/" + c.name) << "x";
        if (c.old) fs::last_write_time(folder + "/" + c.name, old);
    }
    // Never a folder or a link of that form.
    fs::create_directory(folder + "/.quillwing-save-Folder");
    fs::create_symlink("notes.txt", folder + "/.quillwing-save-Linked");
    fs::last_write_time(folder + "/.quillwing-save-Folder", old);

    // The count is exactly the three old temporary files.
    EXPECT_EQ(TextFiles::RemoveLeftovers(folder, TextFiles::LeftoverAgeSeconds), 3);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(folder + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(folder + "/.quillwing-save-Folder"));
    EXPECT_TRUE(fs::is_symlink(folder + "/.quillwing-save-Linked"));
}

TEST(TextFiles, TemporaryFilesHaveTheProgramsOwnFormAndGoUnlessKept) {
    ProgramRun::TempHome home;
    const std::string folder = home.Path() + "/temporary";
    std::filesystem::create_directories(folder);
    std::string kept;
    {
        // Each TemporaryFile makes a file in the folder whose name has the form of its kind.
        TextFiles::TemporaryFile first(folder, "faa");
        TextFiles::TemporaryFile second(folder, "attachment");
        ASSERT_FALSE(first.Path().empty());
        ASSERT_FALSE(second.Path().empty());
        // The name fits its own kind and not another one.
        EXPECT_TRUE(TextFiles::IsTemporaryName(std::filesystem::path(first.Path()).filename(), "faa"));
        EXPECT_FALSE(TextFiles::IsTemporaryName(std::filesystem::path(first.Path()).filename(), "attachment"));
        // Keep stops the destructor from removing the file. The first file goes at the end of the
        // scope.
        second.Keep();
        kept = second.Path();
    }
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{std::filesystem::path(kept).filename()});
    // No folder is no place at all, never the root folder.
    TextFiles::TemporaryFile nowhere("", "faa");
    EXPECT_EQ(nowhere.Path(), "");
}

TEST(TextFiles, ASaveClearsItsFolderOfStaleTemporaryFiles) {
    namespace fs = std::filesystem;
    ProgramRun::TempHome home;
    const std::string folder = home.Path() + "/given";
    fs::create_directories(folder);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(3);
    // Both are stale: one has the program's temporary form, the other a form it leaves alone.
    for (const char* name : {".quillwing-save-m1Fr1S", "a.txt.ig6w15"}) {
        std::ofstream(folder + "/" + name) << "x";
        fs::last_write_time(folder + "/" + name, old);
    }
    std::string error;
    ASSERT_TRUE(TextFiles::ReplaceWhole(folder + "/a.txt", "text", error)) << error;
    std::vector<std::string> names = namesIn(folder);
    std::sort(names.begin(), names.end());
    // The replace swept the stale file of the temporary form from its folder and left the other
    // name.
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "a.txt.ig6w15"}));
}

TEST(TextFiles, APipeOrALinkToOneIsNeverReplaced) {
    namespace fs = std::filesystem;
    ProgramRun::TempHome home;
    const std::string folder = home.Path() + "/given";
    fs::create_directories(folder);
    // A FIFO: opening it for writing would block until a reader came.
    ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", folder + "/to-pipe");
    std::string error;
    TextFiles::Kept kept = TextFiles::Kept::Nothing;
    // The same refusal must come through a link, once it is resolved to the pipe.
    for (const char* target : {"pipe", "to-pipe"}) {
        EXPECT_FALSE(TextFiles::ReplaceWhole(folder + "/" + target, "text", error)) << target;
        // Both calls share one error string, so each must set it afresh for the check to mean
        // anything.
        EXPECT_EQ(error, "it is not a regular file");
        // Nor written to when a text is added: no reader is waited for.
        EXPECT_FALSE(TextFiles::AppendTo(folder + "/" + target, "text", error, kept)) << target;
        EXPECT_EQ(error, "it is not a regular file");
    }
    EXPECT_TRUE(fs::is_fifo(folder + "/pipe"));
    EXPECT_TRUE(fs::is_symlink(folder + "/to-pipe"));
    std::vector<std::string> names = namesIn(folder);
    std::sort(names.begin(), names.end());
    // Nothing was made beside them.
    EXPECT_EQ(names, (std::vector<std::string>{"pipe", "to-pipe"}));
}

TEST(TextFiles, AFileNoOneMayWriteIsWriteProtectedForEveryUser) {
    namespace fs = std::filesystem;
    ProgramRun::TempHome home;
    struct Case { const char* name; mode_t mode; bool isProtected; };
    const Case cases[] = {
        {"shared.txt", 0644, false},
        {"private.txt", 0600, false},
        {"read-only.txt", 0444, true},
        {"owner-only.txt", 0400, true},
        {"nothing.txt", 0000, true},
        {"missing.txt", 0, false},  // nothing there
    };
    for (const Case& c : cases) {
        const std::string path = home.Path() + "/" + c.name;
        // nothing.txt has mode 0 but must exist, hence the second condition. Only missing.txt is
        // never made.
        if (c.mode != 0 || c.isProtected) {
            home.WriteFile(c.name, "kept");
            ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        }
        // A file counts as protected only with no write bit for owner, group or others. The
        // owner's write bit alone keeps private.txt writable.
        EXPECT_EQ(TextFiles::IsWriteProtected(path), c.isProtected) << c.name;
    }
    // A link is judged by the file it leads to.
    fs::create_symlink("read-only.txt", home.Path() + "/to-read-only.txt");
    fs::create_symlink("shared.txt", home.Path() + "/to-shared.txt");
    // The link is judged by the file it leads to.
    EXPECT_TRUE(TextFiles::IsWriteProtected(home.Path() + "/to-read-only.txt"));
    EXPECT_FALSE(TextFiles::IsWriteProtected(home.Path() + "/to-shared.txt"));
}

TEST(TextFiles, AWriteProtectedFileIsNeverReplaced) {
    namespace fs = std::filesystem;
    ProgramRun::TempHome home;
    const std::string folder = home.Path() + "/given";
    home.WriteFile("given/read-only.txt", "kept");
    ASSERT_EQ(chmod((folder + "/read-only.txt").c_str(), 0444), 0);
    fs::create_symlink("read-only.txt", folder + "/link.txt");
    for (const char* target : {"read-only.txt", "link.txt"}) {
        std::string error;
        TextFiles::Kept kept = TextFiles::Kept::Nothing;
        // Refused, through the link as well. The file keeps its text, as checked after the loop.
        EXPECT_FALSE(TextFiles::ReplaceWhole(folder + "/" + target, "new", error)) << target;
        EXPECT_EQ(error, "it is write-protected");
        // Nor added to, which the administrator could otherwise do.
        EXPECT_FALSE(TextFiles::AppendTo(folder + "/" + target, "new", error, kept)) << target;
        EXPECT_EQ(error, "it is write-protected");
    }
    EXPECT_EQ(home.ReadFile("given/read-only.txt"), "kept");
    EXPECT_TRUE(fs::is_symlink(folder + "/link.txt"));
    std::vector<std::string> names = namesIn(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link.txt", "read-only.txt"})) << "no temporary file is left";
}

TEST(TextFiles, AFolderRefusalIsTheSystemsReasonAtTheNearestFolderThatIsThere) {
    ProgramRun::TempHome home;
    home.WriteFile("plain-file", "not a folder");
    struct Case { std::string folder; std::string refusal; };
    const Case cases[] = {
        {home.Path(), ""},
        {home.Path() + "/not/made/yet", ""},  // it can be made in the home
        {home.Path() + "/plain-file/Quillwing", "Not a directory"},
        {home.Path() + "/plain-file/deeper/Quillwing", "Not a directory"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFiles::FolderRefusal(c.folder), c.refusal) << c.folder;
    EXPECT_EQ(namesIn(home.Path()).size(), 3u) << "the probe leaves nothing behind and makes no folder";
}

TEST(TextFiles, AHeadIsTheWholeLinesWithinItsReach) {
    ProgramRun::TempHome home;
    struct Case { const char* name; std::string content; std::string head; };
    const Case cases[] = {
        {"short.txt", "on\n24\n", "on\n24\n"},
        {"exact.txt", "on\n24\n1234", "on\n24\n1234"},     // ends at the reach: read whole
        {"cut.txt", "on\n24\n12345", "on\n24\n"},          // a line cut at the reach is left out
        {"ends.txt", "on\n24\n1234\n", "on\n24\n"},        // its line end lies beyond the reach
        {"oneline.txt", "0123456789abc", ""},              // no line end within the reach
    };
    for (const Case& c : cases) {
        home.WriteFile(c.name, c.content);
        // Replaced on success, so the stale value would show a head that was never written.
        std::string text = "stale";
        ASSERT_TRUE(TextFiles::ReadHead(home.Path() + "/" + c.name, 10, text)) << c.name;
        EXPECT_EQ(text, c.head) << c.name;
    }
    std::string text;
    EXPECT_FALSE(TextFiles::ReadHead(home.Path() + "/missing.txt", 10, text));
    // A folder is refused just as a missing file is.
    EXPECT_FALSE(TextFiles::ReadHead(home.Path(), 10, text)) << "a folder";
}

TEST(TextFiles, AHeadOfAHugeSparseFileTakesOnlyItsReach) {
    ProgramRun::TempHome home;
    const std::string path = home.Path() + "/huge.txt";
    home.WriteFile("huge.txt", "on\n24\n");
    // 64 GiB of zeros after the text, held sparsely; reading the file whole would need all of it
    // in memory.
    std::filesystem::resize_file(path, std::uintmax_t{64} << 30);
    std::string text;
    ASSERT_TRUE(TextFiles::ReadHead(path, TextFiles::SettingsReach, text));
    // The zeros after the lines hold no line end within the reach.
    EXPECT_EQ(text, "on\n24\n");
}

TEST(TextFiles, ASettingsFileIsReadWholeUpToTheLimitAndOnlyItsHeadPastIt) {
    ProgramRun::TempHome home;
    const std::string folder = home.Path();
    // A single line of 70,002 bytes: a file within the limit must come back whole, however long
    // its lines.
    const std::string longLine = "#" + std::string(70000, 'x') + "\n";
    home.WriteFile("long.txt", longLine + "units=metric\n");
    home.WriteFile("limit.txt", "");
    // Exactly at the limit, filled with zeros: still read whole.
    std::filesystem::resize_file(folder + "/limit.txt", TextFiles::SettingsLimit);
    home.WriteFile("past.txt", "on\n24\n" + longLine);
    // One byte past the limit.
    std::filesystem::resize_file(folder + "/past.txt", TextFiles::SettingsLimit + 1);
    ASSERT_EQ(mkfifo((folder + "/pipe.txt").c_str(), 0600), 0);
    std::filesystem::create_directory(folder + "/folder.txt");
    // A link to itself, which loops.
    std::filesystem::create_symlink("loop.txt", folder + "/loop.txt");

    using TextFiles::SettingsRead;
    struct Case { const char* name; SettingsRead found; std::string text; };
    const Case cases[] = {
        {"long.txt", SettingsRead::Read, longLine + "units=metric\n"},
        {"limit.txt", SettingsRead::Read, std::string(TextFiles::SettingsLimit, '\0')},
        // Past the limit: the whole lines of its head, as ReadHead gives them.
        {"past.txt", SettingsRead::Head, "on\n24\n"},
        {"missing.txt", SettingsRead::Missing, ""},
        // Never waited on, though no one writes to it.
        {"pipe.txt", SettingsRead::Unusable, ""},
        {"folder.txt", SettingsRead::Unusable, ""},
        {"loop.txt", SettingsRead::Unusable, ""},
    };
    for (const Case& c : cases) {
        std::string text = "stale";
        EXPECT_EQ(TextFiles::ReadSettings(folder + "/" + c.name, text), c.found) << c.name;
        // Compared with == and reported by size, so a mismatch doesn't print whole files of text.
        EXPECT_TRUE(text == c.text) << c.name << ": " << text.size() << " bytes";
    }
}

TEST(TextFiles, AppendingAddsAtTheEndAndKeepsEveryByteBefore) {
    ProgramRun::TempHome home;
    struct Case { const char* name; std::string before; };
    const Case cases[] = {
        {"empty", ""},
        {"no line end", "last line"},
        {"line ends of both kinds", "a\r\nb\n\r\n"},
        {"bytes of every kind", std::string("\0\xff\x01\x1b[0m\n", 8)},
    };
    for (const Case& c : cases) {
        const std::string path = home.Path() + "/files/" + c.name + ".txt";
        home.WriteFile("files/" + std::string(c.name) + ".txt", c.before);
        // A private mode the appends must keep.
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        std::string error;
        TextFiles::Kept kept = TextFiles::Kept::Nothing;
        // Two appends in a row: the second lands right after the first, with no line end put
        // between them.
        ASSERT_TRUE(TextFiles::AppendTo(path, "added\r\n", error, kept)) << c.name << ": " << error;
        ASSERT_TRUE(TextFiles::AppendTo(path, "again", error, kept)) << c.name << ": " << error;
        EXPECT_EQ(home.ReadFile("files/" + std::string(c.name) + ".txt"), c.before + "added\r\nagain") << c.name;
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u) << c.name;
    }
    // One file per case and nothing else in the folder.
    EXPECT_EQ(namesIn(home.Path() + "/files").size(), std::size(cases)) << "nothing written beside the files";
}

TEST(TextFiles, AppendingToALargeFileTakesOnlyTheTextAdded) {
    ProgramRun::TempHome home;
    const std::string path = home.Path() + "/large.txt";
    // 256 MiB, all but the first line held sparsely.
    const std::uintmax_t large = std::uintmax_t{256} << 20;
    home.WriteFile("large.txt", "first line\n");
    std::filesystem::resize_file(path, large);
    const std::string added(1500, 'x');
    // Runs in a child, so the peak measured is that of the append alone.
    const PeakMemory::Outcome appending = PeakMemory::OfChild([&] {
        std::string error;
        TextFiles::Kept kept = TextFiles::Kept::Nothing;
        return TextFiles::AppendTo(path, added, error, kept) ? 1L : 0L;
    });
    ASSERT_EQ(appending.result, 1);
    ASSERT_GE(appending.growthKilobytes, 0);
    // Reading the file to write it again would take all of its 256 MB and more.
    EXPECT_LT(appending.growthKilobytes, 16 * 1024);
    // The size grew by exactly the added text.
    ASSERT_EQ(std::filesystem::file_size(path), large + added.size());
    std::ifstream file(path, std::ios::binary);
    std::string head(11, '\0'), tail(added.size() + 1, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // One byte before the old end, a zero left by the resize, then the added text right after it.
    file.seekg(static_cast<std::streamoff>(large - 1));
    file.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    EXPECT_EQ(head, "first line\n");
    EXPECT_EQ(tail, std::string(1, '\0') + added);
}

TEST(TextFiles, AnAppendThatFailsPartWayLeavesTheFileAsItWas) {
    ProgramRun::TempHome home;
    const std::string path = home.Path() + "/notes.txt";
    const std::string before(1000, 'o');
    home.WriteFile("notes.txt", before);
    std::string error;
    TextFiles::Kept kept = TextFiles::Kept::Nothing;
    bool appended = true;
    {
        // Room for ten more bytes, as on a disk that fills while the text is added.
        FailingFiles::SizeLimit full(before.size() + 10);
        appended = TextFiles::AppendTo(path, std::string(100, 'n'), error, kept);
    }
    EXPECT_FALSE(appended);
    // The error is the system's text for EFBIG. Kept::Nothing says none of the 100 bytes stay, and
    // the ten that fit are gone from the file too.
    EXPECT_EQ(error, std::strerror(EFBIG));
    EXPECT_EQ(kept, TextFiles::Kept::Nothing);
    EXPECT_EQ(home.ReadFile("notes.txt"), before);
}

TEST(TextFiles, AppendingNeedsAFileThereAndFollowsTheUsersOwnLink) {
    namespace fs = std::filesystem;
    ProgramRun::TempHome home;
    const std::string folder = home.Path() + "/given";
    fs::create_directories(folder + "/folder");
    struct Case { const char* name; int reason; };
    // A folder and a missing name each fail with the system's reason. No file is created for the
    // missing one.
    const Case cases[] = {{"folder", EISDIR}, {"missing.txt", ENOENT}};
    for (const Case& c : cases) {
        std::string error;
        TextFiles::Kept kept = TextFiles::Kept::Nothing;
        EXPECT_FALSE(TextFiles::AppendTo(folder + "/" + c.name, "text", error, kept)) << c.name;
        EXPECT_EQ(error, std::strerror(c.reason)) << c.name;
    }
    EXPECT_FALSE(fs::exists(folder + "/missing.txt"));

    home.WriteFile("given/notes.txt", "old ");
    fs::create_symlink("notes.txt", folder + "/link.txt");
    std::string error;
    TextFiles::Kept kept = TextFiles::Kept::Nothing;
    // The link is followed, and the text is added to the file it leads to.
    ASSERT_TRUE(TextFiles::AppendTo(folder + "/link.txt", "new", error, kept)) << error;
    EXPECT_TRUE(fs::is_symlink(folder + "/link.txt"));
    EXPECT_EQ(home.ReadFile("given/notes.txt"), "old new");
}

TEST(TextFiles, ASaveWaitsItsTurnAndThenSavesToTheFileThenAtTheName) {
    namespace fs = std::filesystem;
    // What the test does to the file at the name while the save waits.
    enum class Meanwhile { Nothing, Replaced, Removed };
    // What the name leads to afterwards, and what the file first at the name holds.
    struct Case { const char* name; bool appending; Meanwhile meanwhile; bool saved; const char* atName; const char* inOld; };
    const Case cases[] = {
        {"an append", true, Meanwhile::Nothing, true, "old\nadded\n", "old\nadded\n"},
        // The replace that had its turn first put a new file at the name: the
        // text goes there, not into the old file that the name no longer leads to.
        {"an append after a replace", true, Meanwhile::Replaced, true, "new\nadded\n", "old\n"},
        {"an append to a file removed meanwhile", true, Meanwhile::Removed, false, "", "old\n"},
        {"a replace", false, Meanwhile::Nothing, true, "added\n", "old\n"},
    };
    ProgramRun::TempHome home;
    for (const Case& c : cases) {
        const std::string folder = home.Path() + "/" + c.name;
        const std::string path = folder + "/notes.txt";
        home.WriteFile(std::string(c.name) + "/notes.txt", "old\n");
        // The old file under a second name, to see what it holds once it is no longer at the first.
        fs::create_hard_link(path, folder + "/old.txt");
        // Takes the turn on notes.txt before the save starts, so the save has to go through the
        // waiter.
        OtherSave other(path);
        ASSERT_TRUE(other.Locked()) << c.name;
        std::string notice;
        std::vector<std::string> whileWaiting;
        // Runs only while the save waits. The test acts here as the other run: it looks at the
        // folder, tries the turn, changes the file, then lets go.
        const WaiterScope waiter([&](const std::string& said, const std::function<bool()>& tryTurn) {
            notice = said;
            // Listed inside the wait, before the save has its turn.
            whileWaiting = namesIn(folder);
            EXPECT_FALSE(tryTurn()) << c.name << ": the other save still holds the file";
            if (c.meanwhile == Meanwhile::Replaced) {
                home.WriteFile(std::string(c.name) + "/new.txt", "new\n");
                // The rename puts a new file at the name. old.txt keeps the old file, which the
                // name no longer leads to.
                fs::rename(folder + "/new.txt", path);
            }
            // With the name gone, the append must fail rather than make a file there.
            if (c.meanwhile == Meanwhile::Removed) fs::remove(path);
            other.LetGo();
            EXPECT_TRUE(tryTurn()) << c.name << ": the turn comes once the other lets go";
        });
        std::string error;
        TextFiles::Kept kept = TextFiles::Kept::Nothing;
        // The same text either way. An append writes into whatever file is at the name once the
        // turn comes. A replace puts a new file at the name and leaves the old one as it was.
        const bool saved = c.appending ? TextFiles::AppendTo(path, "added\n", error, kept)
                                       : TextFiles::ReplaceWhole(path, "added\n", error);
        EXPECT_EQ(saved, c.saved) << c.name << ": " << error;
        EXPECT_EQ(notice, "Another save to '" + path + "' is under way; waiting for it to end") << c.name;
        std::sort(whileWaiting.begin(), whileWaiting.end());
        EXPECT_EQ(whileWaiting, (std::vector<std::string>{"notes.txt", "old.txt"})) << c.name << ": nothing written before the turn";
        EXPECT_EQ(fs::exists(path), c.meanwhile != Meanwhile::Removed) << c.name;
        EXPECT_EQ(home.ReadFile(std::string(c.name) + "/notes.txt"), c.atName) << c.name;
        EXPECT_EQ(home.ReadFile(std::string(c.name) + "/old.txt"), c.inOld) << c.name;
        // After a save succeeds the lock is released, as turnFree's own non-blocking attempt
        // shows.
        if (c.saved) EXPECT_TRUE(turnFree(path)) << c.name << ": the turn ends with the save";
        else EXPECT_EQ(error, std::strerror(ENOENT)) << c.name;
    }
}

// A replace holds the turn of a file its user may write but not read as it
// does of one it may read: another run's append under way makes it wait, or
// that append would be said as saved and lost under the new file. The file
// it holds the turn by keeps its text. Run as an ordinary user: the system
// refuses root the reading of no file.
TEST(TextFiles, AReplaceOfAFileItsUserMayNotReadWaitsItsTurn) {
    namespace fs = std::filesystem;
    struct Case { const char* name; mode_t mode; };
    // 0200: the user may write the file but not read it.
    const Case cases[] = {{"write-only", 0200}, {"readable", 0600}};
    for (const Case& c : cases) {
        ProgramRun::TempHome home;
        const std::string folder = home.Path() + "/saved";
        const std::string path = folder + "/notes.txt";
        home.WriteFile("saved/notes.txt", "old\n");
        fs::create_hard_link(path, folder + "/old.txt");
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        // The child runs as an ordinary user and returns everything it saw as one string for the
        // parent to check.
        const std::string said = OrdinaryUser::InChild(home, [&] {
            // The other run's append, its file open for writing.
            OtherSave other(path, O_WRONLY | O_APPEND);
            // A refused lock goes into the result, so the expected string would show it.
            std::string seen = other.Locked() ? "" : "the other run holds no turn\n";
            const WaiterScope waiter([&](const std::string& notice, const std::function<bool()>& tryTurn) {
                seen += notice + "\n";
                // Each outcome of tryTurn is written into the string, which must show only the
                // attempt after the other run lets go succeeding.
                if (tryTurn()) seen += "the turn came while the other held it\n";
                other.LetGo();
                if (tryTurn()) seen += "the turn came once the other let go\n";
            });
            std::string error;
            return seen + (TextFiles::ReplaceWhole(path, "added\n", error) ? "saved" : "not saved: " + error);
        });
        EXPECT_EQ(said, "Another save to '" + path + "' is under way; waiting for it to end\n"
                        "the turn came once the other let go\nsaved") << c.name;
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0) << c.name;
        // The new file keeps the old one's permissions, write-only included.
        EXPECT_EQ(status.st_mode & 07777, c.mode) << c.name << ": the new file keeps the old one's permissions";
        // Made readable for the suite, which may not be root.
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        ASSERT_EQ(chmod((folder + "/old.txt").c_str(), 0600), 0);
        EXPECT_EQ(home.ReadFile("saved/notes.txt"), "added\n") << c.name;
        EXPECT_EQ(home.ReadFile("saved/old.txt"), "old\n") << c.name << ": the file that held the turn is not cut";
    }
}

TEST(TextFiles, AFailedSaveSaysWhatStaysOfItsText) {
    using TextFiles::Kept;
    struct Case { Kept kept; const char* ending; };
    const Case cases[] = {
        {Kept::Nothing, "Nothing was saved."},
        {Kept::PartAtEnd, "The part written stays at the file's end."},
        {Kept::PartBeforeAnother, "The part written stays in the file, before what another program added after it."},
    };
    // The message is the action, the path in quotes, the reason, then the sentence for what of the
    // text stays.
    for (const Case& c : cases)
        EXPECT_EQ(TextFiles::NotSavedMessage("Could not write the file", "/x/log.txt", "No space left on device", c.kept),
                  std::string("Could not write the file '/x/log.txt': No space left on device. ") + c.ending);
}
