/*
 * Tests EndingCleanup::Append, which takes an append's text back out of a file when the append
 * ends without Keep, whether by leaving scope, by an exception or by RemoveAll. afterAppend runs
 * one append while another writer's text lands before or after it, then returns the file's
 * contents. The cases show that the cut happens only while the file still ends with the append's
 * own bytes, and that the descriptor is closed on every path.
 */
#include "common/EndingCleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "support/ProgramRun.h"

namespace {

const std::string before = "notes written before\n";
const std::string ours = "the append's own text\n";
const std::string theirs = "another program's saved text\n";

// Where another writer's text lands while the append is under way.
enum class Other { None, Before, After };

// O_APPEND puts each write at the current end of the file, so the order of the two writers' text
// follows the order of the calls.
int openToAppend(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC); }

// A separate descriptor with a single write, closed at once, acts as another program saving text.
void appendOnce(const std::string& path, const std::string& text) {
    const int file = openToAppend(path);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(file);
}

// Starts an append to the file that held the earlier text, lets the other
// writer's text land where the case says, writes the append's own text and
// ends it as the case says; the file then.
std::string afterAppend(const ProgramRun::TempHome& home, Other other, bool bySignalsCleanup) {
    // Rewrites the file to the earlier text on each call, so the cases can run one after another
    // in one home.
    home.WriteFile("notes.txt", before);
    const std::string path = home.Path() + "/notes.txt";
    std::string found;
    {
        // Takes the descriptor and the file's length before anything is appended.
        EndingCleanup::Append append(openToAppend(path), static_cast<off_t>(before.size()));
        if (other == Other::Before) appendOnce(path, theirs);
        EXPECT_EQ(append.Write(ours.data(), ours.size()), static_cast<ssize_t>(ours.size()));
        if (other == Other::After) appendOnce(path, theirs);
        // Followed is true only when another writer's text came after the append's own.
        EXPECT_EQ(append.Followed(), other == Other::After);
        // Runs the clean-up while the append is still in scope and reads the file at once, before
        // the destructor runs.
        if (bySignalsCleanup) {
            EndingCleanup::RemoveAll();
            found = home.ReadFile("notes.txt");
        }
    }
    // Otherwise the file is read after the destructor has ended the append.
    return bySignalsCleanup ? found : home.ReadFile("notes.txt");
}

}  // namespace

TEST(EndingCleanup, AnAppendIsCutBackOnlyWhileTheFileEndsWithItsOwnText) {
    ProgramRun::TempHome home;
    struct Case { const char* name; Other other; std::string expected; };
    const Case cases[] = {
        {"alone", Other::None, before},
        // Text said as saved by another program is never removed, so ours stays before it.
        {"another's text after it", Other::After, before + ours + theirs},
        // Where ours begins is not known, so nothing is cut.
        {"another's text before it", Other::Before, before + theirs + ours},
    };
    // Each case runs twice, once ended by the destructor and once by RemoveAll, and both must
    // leave the same file.
    for (const Case& c : cases) {
        EXPECT_EQ(afterAppend(home, c.other, false), c.expected) << c.name << ", ended unkept";
        EXPECT_EQ(afterAppend(home, c.other, true), c.expected) << c.name << ", ended by a signal's clean-up";
    }
}

TEST(EndingCleanup, AnAppendThatWroteNothingLeavesNothingOfItsOwn) {
    ProgramRun::TempHome home;
    home.WriteFile("notes.txt", before);
    const std::string path = home.Path() + "/notes.txt";
    {
        EndingCleanup::Append append(openToAppend(path), static_cast<off_t>(before.size()));
        appendOnce(path, theirs);
        EXPECT_FALSE(append.Followed()) << "no text of its own for another's to follow";
        // When another writer's text arrives before the append writes anything, CutBack reports
        // success and leaves that text in place.
        EXPECT_TRUE(append.CutBack()) << "nothing of its own stays";
    }
    EXPECT_EQ(home.ReadFile("notes.txt"), before + theirs);
}

TEST(EndingCleanup, AKeptAppendStaysAndEveryWayOutClosesTheFile) {
    ProgramRun::TempHome home;
    home.WriteFile("notes.txt", before);
    const std::string path = home.Path() + "/notes.txt";
    int file = openToAppend(path);
    {
        EndingCleanup::Append append(file, static_cast<off_t>(before.size()));
        ASSERT_EQ(append.Write(ours.data(), ours.size()), static_cast<ssize_t>(ours.size()));
        // Keep makes the text permanent, so the RemoveAll that follows leaves it.
        append.Keep();
        EndingCleanup::RemoveAll();
    }
    // F_GETFD fails with -1 on a closed descriptor, which shows the kept append still closed its
    // file.
    EXPECT_EQ(::fcntl(file, F_GETFD), -1) << "closed once kept";
    EXPECT_EQ(home.ReadFile("notes.txt"), before + ours);

    file = openToAppend(path);
    try {
        EndingCleanup::Append append(file, static_cast<off_t>((before + ours).size()));
        ASSERT_EQ(append.Write(theirs.data(), theirs.size()), static_cast<ssize_t>(theirs.size()));
        // Throwing leaves the scope unkept, so unwinding cuts the file back to before + ours and
        // closes it.
        throw std::runtime_error("the writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(::fcntl(file, F_GETFD), -1) << "closed when an exception leaves it";
    EXPECT_EQ(home.ReadFile("notes.txt"), before + ours) << "cut back when an exception leaves it";
}
