/*
 * Exercises command cancellation, where each command is bracketed by Cancel::Begin and
 * Cancel::Finish. WillCreate records paths before they are made so that Undo can remove them and
 * report what went. Poll, Check, Settle and Finish read a Ctrl+C typed on a pseudo console,
 * turning it into Requested and a CancelledException. Acknowledge then reports, once, whether the
 * finished command was cancelled. The tests also pin how console input mode is switched for the
 * command's length, that piped input is never read, and which typed keys survive to the next
 * prompt.
 */
#include "console/Cancel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ConsoleInput.h"
#include "support/ProgramRun.h"
#include "support/PseudoTerminal.h"

namespace fs = std::filesystem;

namespace {

// One step of a command's file work: record a path, make a file or a folder.
struct Step {
    // Record calls WillCreate; MakeFile and MakeFolder create the item; steps run in order, so
    // recording before or after making is what each case tests.
    enum Kind { Record, MakeFile, MakeFolder } kind;
    const char* path;
};

}  // namespace

TEST(Cancel, UndoRemovesOnlyTheRecordedItemsAndSaysSo) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* note;
        const char* expected;
        std::vector<const char*> remaining;
        std::vector<const char*> gone;
    };
    // A single removed item reads as "The file", more read as a count of files and folders, and a
    // note is joined in front with one space. A path recorded after it already existed is never
    // removed or counted. A folder that still holds an unrecorded file is kept and not counted,
    // and a path recorded twice counts once.
    const Case cases[] = {
        {"nothing recorded", {{Step::MakeFile, "a.txt"}}, "", "", {"a.txt"}, {}},
        {"a note alone", {}, "The station list was left as it was.", "The station list was left as it was.", {}, {}},
        {"one file",
         {{Step::Record, "a.txt"}, {Step::MakeFile, "a.txt"}},
         "",
         "The file made by it was removed.",
         {},
         {"a.txt"}},
        {"one folder reads as one file",
         {{Step::Record, "d"}, {Step::MakeFolder, "d"}},
         "",
         "The file made by it was removed.",
         {},
         {"d"}},
        {"folder recorded before its files",
         {{Step::Record, "d"}, {Step::MakeFolder, "d"}, {Step::Record, "d/1"}, {Step::MakeFile, "d/1"},
          {Step::Record, "d/2"}, {Step::MakeFile, "d/2"}},
         "",
         "The 3 files and folders made by it were removed.",
         {},
         {"d/1", "d/2", "d"}},
        {"folder holding a file it did not record",
         {{Step::Record, "d"}, {Step::MakeFolder, "d"}, {Step::Record, "d/1"}, {Step::MakeFile, "d/1"},
          {Step::MakeFile, "d/other"}},
         "",
         "The file made by it was removed.",
         {"d", "d/other"},
         {"d/1"}},
        {"path recorded twice counts once",
         {{Step::Record, "a.txt"}, {Step::Record, "a.txt"}, {Step::MakeFile, "a.txt"}},
         "",
         "The file made by it was removed.",
         {},
         {"a.txt"}},
        {"path that existed before is left",
         {{Step::MakeFile, "old.txt"}, {Step::Record, "old.txt"}},
         "",
         "",
         {"old.txt"},
         {}},
        {"recorded but never made",
         {{Step::Record, "never.txt"}},
         "",
         "",
         {},
         {"never.txt"}},
        {"a note and two items",
         {{Step::Record, "a"}, {Step::MakeFile, "a"}, {Step::Record, "b"}, {Step::MakeFile, "b"}},
         "The route was kept.",
         "The route was kept. The 2 files and folders made by it were removed.",
         {},
         {"a", "b"}},
    };
    for (const auto& c : cases) {
        // A fresh temporary home per case keeps one case's files from affecting the next.
        ProgramRun::TempHome home;
        auto at = [&](const char* path) { return home.Path() + "/" + path; };
        Cancel::Begin();
        for (const Step& step : c.steps) {
            // The record happens when its step runs, so whether the path already exists at that
            // moment decides if Undo may remove it.
            if (step.kind == Step::Record) Cancel::WillCreate(at(step.path));
            if (step.kind == Step::MakeFile) std::ofstream(at(step.path)) << "x";
            if (step.kind == Step::MakeFolder) fs::create_directory(at(step.path));
        }
        Cancel::UndoNote = c.note;
        // Undo returns the full message and also clears UndoNote, as the next check requires.
        EXPECT_EQ(Cancel::Undo(), c.expected) << c.name;
        EXPECT_EQ(Cancel::UndoNote, "") << c.name;
        for (const char* path : c.remaining) EXPECT_TRUE(fs::exists(at(path))) << c.name << ": " << path;
        for (const char* path : c.gone) EXPECT_FALSE(fs::exists(at(path))) << c.name << ": " << path;
        // The recorded list is spent by the first Undo, so a second one removes and reports
        // nothing.
        EXPECT_EQ(Cancel::Undo(), "") << c.name << ": a second undo has nothing left";
    }
}

TEST(Cancel, BeginStartsCleanAndANormalEndRemovesNothing) {
    ProgramRun::TempHome home;
    std::string file = home.Path() + "/made.txt";
    Cancel::Begin();
    Cancel::WillCreate(file);
    std::ofstream(file) << "x";
    Cancel::UndoNote = "old note";
    // Finish here ends the command normally, so the recorded file must survive; the next Begin
    // must clear the leftover request and note.
    Cancel::Requested = true;
    Cancel::Finish();
    Cancel::Begin();
    EXPECT_FALSE(Cancel::Requested);
    EXPECT_EQ(Cancel::UndoNote, "");
    EXPECT_EQ(Cancel::Undo(), "");
    EXPECT_TRUE(fs::exists(file));
    Cancel::Finish();
}

TEST(Cancel, CheckRaisesUntilAcknowledged) {
    Cancel::Begin();
    EXPECT_NO_THROW(Cancel::Check());
    Cancel::Requested = true;
    // Check keeps throwing while Requested is set; only Acknowledge after Finish clears it, and it
    // returns true just the first time.
    EXPECT_THROW(Cancel::Check(), CancelledException);
    EXPECT_THROW(Cancel::Check(), CancelledException) << "every later check of the command raises again";
    Cancel::Finish();
    EXPECT_TRUE(Cancel::Acknowledge());
    EXPECT_FALSE(Cancel::Acknowledge());
    EXPECT_NO_THROW(Cancel::Check());
}

TEST(Cancel, RethrowRaisesTheSameObject) {
    const CancelledException* first = nullptr;
    const CancelledException* second = nullptr;
    try {
        try {
            throw CancelledException();
        } catch (const CancelledException& cancelled) {
            first = &cancelled;
            // Rethrow must throw the very object it was given, which the address comparison below
            // proves.
            Cancel::Rethrow(cancelled);
        }
    } catch (const CancelledException& cancelled) {
        second = &cancelled;
        EXPECT_EQ(cancelled.ClassName(), "CancelledException");
        // The exception carries an empty message, so nothing extra is printed from what().
        EXPECT_STREQ(cancelled.what(), "");
    }
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
}

TEST(Cancel, PipedInputIsNeverWatched) {
    // The piped bytes start with a Ctrl+C, but piped input is never read: Poll leaves Requested
    // false and all 7 bytes stay pending.
    PseudoTerminal::PipedInput input("\x03metar\n");
    Cancel::Begin();
    Cancel::Poll();
    EXPECT_FALSE(Cancel::Requested);
    EXPECT_NO_THROW(Cancel::Check());
    Cancel::Finish();
    EXPECT_FALSE(Cancel::Acknowledge());
    EXPECT_EQ(input.PendingBytes(), 7) << "nothing of the input was taken";
    // With no console there is no processed-input mode to switch off, so this returns false.
    EXPECT_FALSE(Cancel::ProcessedInputOff());
}

TEST(Cancel, CtrlCDuringACommandCancelsAndDropsTheKeysTypedBeforeIt) {
    PseudoTerminal::Console console(24, 80, false);
    ASSERT_TRUE(console.SignalsOn());
    Cancel::Begin();
    // Begin turns console signals off so Ctrl+C arrives as an ordinary key that Poll can see.
    EXPECT_FALSE(console.SignalsOn()) << "Ctrl+C must arrive as a key while a command runs";
    console.Type("taf");
    // Plain keys alone do not cancel.
    Cancel::Poll();
    EXPECT_FALSE(Cancel::Requested);
    console.Type("\x03" "after");
    // Check finds the Ctrl+C behind the earlier keys; the expected zero pending bytes show that
    // the keys before it and after it are both dropped.
    EXPECT_THROW(Cancel::Check(), CancelledException);
    Cancel::Finish();
    // Finish restores the mode Begin found.
    EXPECT_TRUE(console.SignalsOn()) << "the mode found by Begin comes back";
    EXPECT_TRUE(Cancel::Acknowledge());
    EXPECT_EQ(console.PendingBytes(), 0);
}

TEST(Cancel, KeysTypedDuringACommandReachTheNextPrompt) {
    PseudoTerminal::Console console(24, 80, false);
    Cancel::Begin();
    console.Type("ab");
    Cancel::Poll();
    Cancel::Finish();
    EXPECT_FALSE(Cancel::Acknowledge());
    // Without a Ctrl+C, keys read during the command are kept in order for the next ReadKey.
    ConsoleInput::Key first = ConsoleInput::ReadKey();
    ConsoleInput::Key second = ConsoleInput::ReadKey();
    EXPECT_EQ(first.code, 'a');
    EXPECT_EQ(second.code, 'b');
}

TEST(Cancel, FinishSeesACtrlCPressedAfterTheLastCheck) {
    PseudoTerminal::Console console(24, 80, false);
    Cancel::Begin();
    Cancel::Check();
    console.Type("\x03");
    // No Check runs after the key is typed, so only Finish's own look can turn it into a cancel.
    Cancel::Finish();
    EXPECT_TRUE(Cancel::Acknowledge());
}

TEST(Cancel, ACtrlCPressedWhileASaveRanCancelsNothingOnceItIsSettledButALaterOneDoes) {
    PseudoTerminal::Console console(24, 80, false);
    ProgramRun::TempHome home;
    const std::string file = home.Path() + "/saved.txt";
    Cancel::Begin();
    Cancel::WillCreate(file);
    Cancel::Check();
    console.Type("\x03");
    std::ofstream(file) << "saved";
    // Settle spends a Ctrl+C typed before the save completed, leaving nothing to cancel and no key
    // for the prompt.
    Cancel::Settle();
    EXPECT_FALSE(Cancel::Requested);
    EXPECT_NO_THROW(Cancel::Check());
    EXPECT_EQ(console.PendingBytes(), 0) << "the key is spent, not left for the next prompt";
    // A key typed after Settle is new and cancels as usual.
    console.Type("\x03");
    EXPECT_THROW(Cancel::Check(), CancelledException) << "a key pressed after the save still cancels";
    Cancel::Finish();
    EXPECT_TRUE(Cancel::Acknowledge());

    Cancel::Begin();
    console.Type("\x03");
    // Settle also spends a key typed just before it, so Finish's last look finds none.
    Cancel::Settle();
    Cancel::Finish();
    EXPECT_FALSE(Cancel::Acknowledge()) << "the last look at the end of the command finds no key either";
}

TEST(Cancel, CtrlCBehindTooMuchTypeAheadIsNotSeen) {
    PseudoTerminal::Console console(24, 80, false);
    Cancel::Begin();
    // The Ctrl+C sits past TypeAheadLimit keys, beyond what Poll looks at, so it is not seen and
    // every byte stays queued.
    console.Type(std::string(ConsoleInput::TypeAheadLimit, 'x') + "\x03");
    Cancel::Poll();
    Cancel::Finish();
    EXPECT_FALSE(Cancel::Acknowledge());
    // Processed input is switched off so the queued Ctrl+C reads back as key code 3 rather than
    // acting as a signal.
    Cancel::ProcessedInputOff();
    for (std::size_t i = 0; i < ConsoleInput::TypeAheadLimit; ++i) ASSERT_EQ(ConsoleInput::ReadKey().code, 'x') << i;
    EXPECT_EQ(ConsoleInput::ReadKey().code, 3) << "the key reaches the next prompt after the typed-ahead keys";
}

TEST(Cancel, ProcessedInputIsSwitchedOffOnceAndBackOn) {
    PseudoTerminal::Console console(24, 80, false);
    // Returns true only when it actually changes the mode; a second call finds it already off and
    // returns false.
    EXPECT_TRUE(Cancel::ProcessedInputOff());
    EXPECT_FALSE(console.SignalsOn());
    EXPECT_FALSE(Cancel::ProcessedInputOff()) << "already off";
    Cancel::RestoreProcessedInput();
    EXPECT_TRUE(console.SignalsOn());
}
