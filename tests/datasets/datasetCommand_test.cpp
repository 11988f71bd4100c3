/*
 * Tests the dataset command through its interpreter, with the program's dispatcher replaced by
 * fakeDispatcher so the lines a run would execute are recorded instead. Each test gets a database
 * in a temporary home and an open console capture. Run parses one line, interprets it and returns
 * the text printed since the last call, and Refusal joins wrapped lines into one message. The
 * tests cover sub-command words, the checks of add and edit, the checks made before a run, filling
 * in and summarising steps, and how warnings, errors, Ctrl+C, quit and nesting end or mark a run.
 * Copy, rename, delete and the step-word plural close the file.
 */
#include "datasets/datasetCommand.h"
#include "datasets/datasetCommandParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CommandParser.h"
#include "command/NestedRun.h"
#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "support/ProgramRun.h"

namespace {

// Lines "run" by the dataset go to this stand-in for the dispatcher, which
// prints them and acts on a few words: "warn" prints a yellow line, "fail"
// throws, "cancel" is a Ctrl+C, "quit" asks the program to stop.
std::vector<std::string> ranLines;

// Records the line before acting on it, so a step that throws or cancels still shows up in
// ranLines.
void fakeDispatcher(const std::string& line) {
    ranLines.push_back(line);
    ConsoleOut::WriteLine("(ran " + line + ")");
    if (line.find("warn") != std::string::npos) ShellFormat::PrintYellow("a warning\n");
    if (line.find("fail") != std::string::npos) throw std::runtime_error("it broke");
    if (line.find("cancel") != std::string::npos) throw CancelledException();
    if (line.find("quit") != std::string::npos) NestedRun::QuitRequested = true;
}

// A database of its own, the stand-in dispatcher, and the console text caught meanwhile.
class DatasetCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(AppDatabase::Connection().Open(home.Path() + "/datasets.sqlite", error)) << error;
        // The previous dispatcher is kept so TearDown can put it back for later tests.
        previousDispatcher = NestedRun::Dispatcher;
        NestedRun::Dispatcher = fakeDispatcher;
        ranLines.clear();
        ConsoleOut::BeginCapture(true);
    }
    void TearDown() override {
        AppDatabase::Connection().Close();
        NestedRun::Dispatcher = previousDispatcher;
        // Clears the quit request, which a 'quit' step leaves set.
        NestedRun::QuitRequested = false;
    }
    // Runs one dataset line; what it printed.
    std::string Run(const std::string& line) {
        ParsedCommand command = CommandParser::Parse(line);
        datasetCommand::InterpretDatasetCommand(command);
        // The capture is started again at once, so one is always open between calls.
        std::string text = ConsoleOut::EndCapture();
        ConsoleOut::BeginCapture(true);
        return text;
    }
    // The one message a refused line printed, its wrapped lines joined again.
    std::string Refusal(const std::string& line) { return Strings::ReplaceAll(Run(line), "\n  ", " "); }
    // The steps of a saved dataset.
    static std::vector<std::string> StepsOf(const std::string& name) {
        // A missing dataset gives an empty step list instead of an exception.
        return DatasetStore::Load(name).value_or(DatasetRecord{}).Steps;
    }

    ProgramRun::TempHome home;
    NestedRun::Interpreter previousDispatcher = nullptr;
};

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

}  // namespace

TEST_F(DatasetCommandTest, SubCommandWordsAndUsage) {
    struct Case { const char* line; const char* printed; };
    // Sub-command words match in any case. Aliases such as ls, mv, rm, go and set are accepted and
    // get the usage of the sub-command they name. Extra words after list are ignored.
    const Case cases[] = {
        {"dataset", "Usage: dataset add|edit|show|list|run|delete|rename|copy. See 'man dataset'.\n"},
        {"dataset --stop", "Usage: dataset add|edit|show|list|run|delete|rename|copy. See 'man dataset'.\n"},
        {"dataset Foo", "Unknown dataset command 'Foo'. Use add, edit, show, list, run, delete, rename or copy.\n"},
        {"dataset LIST extra words", "No datasets saved. Save one with: dataset add NAME \"metar KTRI\" \"taf KTRI\"\n"},
        {"dataset Ls", "No datasets saved. Save one with: dataset add NAME \"metar KTRI\" \"taf KTRI\"\n"},
        {"dataset show", "Usage: dataset show NAME\n"},
        {"dataset show a b", "Usage: dataset show NAME\n"},
        {"dataset copy a", "Usage: dataset copy NAME NEWNAME\n"},
        {"dataset mv a b c", "Usage: dataset rename NAME NEWNAME\n"},
        {"dataset rm", "Usage: dataset delete NAME\n"},
        {"dataset go", "Usage: dataset run NAME [VALUE ...] [--export] [-o FILE] [--stop]. See 'man dataset'.\n"},
        {"dataset set", "Usage: dataset edit NAME --append \"command\"...  |  --insert N \"command\"...  |  --remove "
                        "N...  |  --replace N \"command\"  |  --description TEXT. See 'man dataset'.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.line), c.printed) << c.line;
}

TEST_F(DatasetCommandTest, AddingRefusesAndSavesNothing) {
    ASSERT_TRUE(startsWith(Run("dataset add morning \"metar KTRI\""), "Dataset MORNING saved with 1 step.\n"));
    struct Case { const char* line; const char* printed; };
    // Unquoted words become separate steps, so unquoted metar KTRI is read as the steps 'metar'
    // and 'KTRI', and 'KTRI' fails as a command. --last takes 1 to 50, so 0, 51, abc and nan are
    // all refused. The existing-name check ignores case.
    const Case cases[] = {
        {"dataset add Morning \"taf KTRI\"",
         "Dataset 'morning' already exists. To change it use: dataset edit morning --append \"command\" ... See "
         "'man dataset'.\n"},
        {"dataset add trip metar KTRI",
         "'KTRI': 'KTRI' is not a command. Nothing was saved.\n"},
        {"dataset add trip \"metar KTRI\" --last 3", "Use either --last or commands in quotes, not both. Nothing was saved.\n"},
        {"dataset add trip --last 0", "--last needs a number from 1 to 50. Nothing was saved.\n"},
        {"dataset add trip --last 51", "--last needs a number from 1 to 50. Nothing was saved.\n"},
        {"dataset add trip --last abc", "--last needs a number from 1 to 50. Nothing was saved.\n"},
        {"dataset add trip --last nan", "--last needs a number from 1 to 50. Nothing was saved.\n"},
        {"dataset add \"my set\" \"metar KTRI\"",
         "'my set' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no spaces.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.line), c.printed) << c.line;
    // No refusal may leave a trip record behind or touch the first save.
    EXPECT_FALSE(DatasetStore::Load("trip").has_value());
    EXPECT_EQ(StepsOf("morning"), std::vector<std::string>{"metar KTRI"});
}

TEST_F(DatasetCommandTest, EditingRefusalsChangeNothing) {
    ASSERT_TRUE(startsWith(Run("dataset add morning \"metar KTRI\" \"taf KTRI\" \"pirep\" --description home"),
                           "Dataset MORNING saved"));
    struct Case { const char* line; const char* printed; };
    // The step text is checked before the step number, so '--insert x exit' reports exit, not the
    // number. --insert accepts 1 to the step count plus one, here 1 to 4 for 3 steps. Every
    // --remove number is checked, and removing all the steps is refused. An empty step refuses the
    // whole line, the description included.
    const Case cases[] = {
        {"dataset edit nosuch --append abb", "No dataset named 'nosuch'. Saved datasets: morning.\n"},
        {"dataset edit MORNING \"abb ovc\"",
         "Nothing to change: give one of --append, --insert N, --remove, --replace N or --description. See 'man "
         "dataset'.\n"},
        {"dataset edit morning -a -d 2",
         "Use only one of --append, --insert, --remove and --replace at a time. Nothing was changed.\n"},
        {"dataset edit morning --append --description x",
         "Give the command(s) to add, each in quotes. Nothing was changed.\n"},
        {"dataset edit morning --insert x pirep",
         "--insert needs a step number, for example --insert 2. Nothing was changed.\n"},
        {"dataset edit morning --insert x exit", "'exit': exit cannot be used in a dataset. Nothing was changed.\n"},
        {"dataset edit morning --insert 0 pirep",
         "--insert 0: the dataset has 3 steps, so use 1 to 4. Nothing was changed.\n"},
        {"dataset edit morning --remove 2 x", "'x' is not a step number of MORNING (1 to 3). Nothing was changed.\n"},
        {"dataset edit morning --remove 1 2 3",
         "A dataset needs at least one command. Use 'dataset delete morning' to remove the whole dataset. Nothing "
         "was changed.\n"},
        {"dataset edit morning --replace 5 pirep",
         "--replace needs a step number from 1 to 3, then the new command in quotes. Nothing was changed.\n"},
        {"dataset edit morning --replace 2", "--replace takes one new command, in quotes. Nothing was changed.\n"},
        {"dataset edit morning --replace 2 a b", "--replace takes one new command, in quotes. Nothing was changed.\n"},
        {"dataset edit morning --append \" \" --description changed",
         "A step cannot be empty. Nothing was changed.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.line), c.printed) << c.line;
    // After all the refusals, the steps and the description must be as saved.
    const DatasetRecord record = DatasetStore::Load("morning").value();
    EXPECT_EQ(record.Steps, (std::vector<std::string>{"metar KTRI", "taf KTRI", "pirep"}));
    EXPECT_EQ(record.Description, "home");
}

TEST_F(DatasetCommandTest, StepOperations) {
    Run("dataset add morning \"metar KTRI\" \"taf KTRI\" \"pirep\"");
    struct Case { const char* line; const char* note; std::vector<std::string> steps; };
    // --remove 4 1 4 removes step 4 once and lists the removed steps in step order, leaving two
    // steps. -i and -a are short forms, and the --description value is trimmed to Home.
    const Case cases[] = {
        {"dataset edit morning --insert 4 abb", "  added 1 step at number 4",
         {"metar KTRI", "taf KTRI", "pirep", "abb"}},
        {"dataset edit morning --remove 4 1 4", "  removed: metar KTRI  |  abb", {"taf KTRI", "pirep"}},
        {"dataset edit morning -i 1 \"metar KTRI\" \"taf KATL\"", "  added 2 steps at number 1",
         {"metar KTRI", "taf KATL", "taf KTRI", "pirep"}},
        {"dataset edit morning --replace 3 \"taf KCLT\"", "  step 3 was: taf KTRI",
         {"metar KTRI", "taf KATL", "taf KCLT", "pirep"}},
        {"dataset edit morning -a windtemp --description \" Home \"", "  added 1 step at number 5",
         {"metar KTRI", "taf KATL", "taf KCLT", "pirep", "windtemp"}},
    };
    for (const auto& c : cases) {
        const std::string printed = Run(c.line);
        // Each change prints the update notice, one note line, then the listing of the dataset.
        EXPECT_TRUE(startsWith(printed, std::string("Dataset MORNING updated.\n") + c.note + "\nDATASET MORNING"))
            << c.line << "\n" << printed;
        EXPECT_EQ(StepsOf("morning"), c.steps) << c.line;
    }
    EXPECT_EQ(DatasetStore::Load("morning").value().Description, "Home");
    // Clearing the description alone prints no note line, and the extra word is ignored.
    EXPECT_TRUE(startsWith(Run("dataset edit morning --description \"\" extra"),
                           "Dataset MORNING updated.\nDATASET MORNING\n  1.  metar KTRI"));
}

TEST_F(DatasetCommandTest, ARunChecksEveryStepBeforeTheFirstRuns) {
    // Step 1 needs $1 while step 2 has a default, so a run without values is refused on step 1.
    Run("dataset add morning \"metar $1\" \"taf ${2:KTRI}\"");
    DatasetRecord one;
    one.Name = "one";
    one.Steps = {"$1"};  // the command refuses such a step; only its filled-in text can be checked
    ASSERT_TRUE(DatasetStore::Save(one));
    struct Case { const char* line; const char* printed; };
    // Values fill the placeholders before the check, so 'one exit' makes step 1 'exit', which is
    // refused. An -o name with ? is refused before anything runs.
    const Case cases[] = {
        {"dataset run nosuch", "No dataset named 'nosuch'. Saved datasets: morning, one.\n"},
        {"dataset run morning",
         "Step 1 (metar $1) needs a value for $1. Give the values after the name, for example: dataset run morning "
         "KTRI. Nothing was run.\n"},
        {"dataset run one exit", "Step 1: 'exit': exit cannot be used in a dataset. Nothing was run.\n"},
        {"dataset run morning KCLT -o a?b",
         "'a?b' has a character that Windows does not allow in a file name (?). Nothing was saved.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.line), c.printed) << c.line;
    // The fake dispatcher saw no line, so every check ran before any step.
    EXPECT_TRUE(ranLines.empty());
}

TEST_F(DatasetCommandTest, ARunFillsInRunsAndSummarises) {
    Run("dataset add morning \"metar $1\" \"taf ${2:KTRI}\" --description \"Home airports\"");
    // KCLT fills $1 and KAVL overrides the default KTRI of $2. KGSP has no placeholder left, which
    // gives one extra value.
    const std::string printed = Run("dataset run MORNING KCLT KAVL KGSP");
    EXPECT_EQ(ranLines, (std::vector<std::string>{"metar KCLT", "taf KAVL"}));
    // The header holds the current time, so the body is compared from 'local time' on.
    const std::string body = printed.substr(printed.find("local time\n"));
    EXPECT_TRUE(startsWith(printed, "Note: 1 extra value(s) at the end were not used by any step.\nDATASET "
                                    "MORNING: 2 steps, "))
        << printed;
    EXPECT_EQ(body,
              "local time\nHome airports\n\n=== [1/2] metar KCLT ===\n(ran metar KCLT)\n\n=== [2/2] taf "
              "KAVL ===\n(ran taf KAVL)\n\nDataset MORNING: 2 of 2 steps run, none reported a problem or "
              "warning.\n");
    // The running flag is cleared once the run ends.
    EXPECT_FALSE(RunFlags::RunningDataset);
}

TEST_F(DatasetCommandTest, ProblemStepsAndStop) {
    // In three, step 1 prints yellow and step 2 throws, and a thrown step is flagged like a yellow
    // one. In last the warning comes on the final step.
    Run("dataset add three \"abb warn\" \"abb fail\" \"abb ok\"");
    Run("dataset add last \"abb ok\" \"abb warn\"");
    struct Case { const char* line; const char* summary; std::size_t ran; };
    // With --stop the run ends after the first flagged step. In last that step is the final one,
    // so no 'Stopped early' note is added.
    const Case cases[] = {
        {"dataset run three",
         "Dataset THREE: 3 of 3 steps run; reported a problem or warning (yellow text): step 1, 2.\n", 3},
        {"dataset run three --stop",
         "Dataset THREE: 1 of 3 steps run; reported a problem or warning (yellow text): step 1. Stopped early "
         "because of --stop.\n", 1},
        {"dataset run last --stop",
         "Dataset LAST: 2 of 2 steps run; reported a problem or warning (yellow text): step 2.\n", 2},
    };
    for (const auto& c : cases) {
        ranLines.clear();
        const std::string printed = Run(c.line);
        EXPECT_TRUE(printed.ends_with(c.summary)) << c.line << "\n" << printed;
        EXPECT_EQ(ranLines.size(), c.ran) << c.line;
    }
    ranLines.clear();
    // A step that throws prints its error text after its own output, and the run goes on to the
    // next step.
    EXPECT_NE(Run("dataset run three").find("(ran abb fail)\nThis step stopped with an error: it broke\n"),
              std::string::npos);
}

TEST_F(DatasetCommandTest, CtrlCEndsTheRunWithoutASummary) {
    Run("dataset add trip \"abb a\" \"abb cancel\" \"abb c\"");
    // The cancel leaves the command as an exception after the cancelling step, so step 3 never
    // runs and no summary follows.
    EXPECT_THROW(Run("dataset run trip"), CancelledException);
    EXPECT_EQ(ranLines, (std::vector<std::string>{"abb a", "abb cancel"}));
    EXPECT_FALSE(RunFlags::RunningDataset);
    // The test's own capture is still open; it is checked for the missing summary, then begun
    // again as the fixture does after every Run.
    EXPECT_EQ(ConsoleOut::EndCapture().find("Dataset TRIP:"), std::string::npos);
    ConsoleOut::BeginCapture(true);
}

TEST_F(DatasetCommandTest, CtrlCInAnyModeLeavesNoCaptureOrFlagBehind) {
    Run("dataset add trip \"abb a\" \"abb cancel\" \"abb c\"");
    // A cancel in plain, --export and --pdf mode must leave no running flag, no attachment
    // collection and no capture other than the test's own.
    for (const char* line : {"dataset run trip", "dataset run trip --export", "dataset run trip --pdf"}) {
        EXPECT_THROW(Run(line), CancelledException) << line;
        EXPECT_FALSE(RunFlags::RunningDataset) << line;
        EXPECT_FALSE(RunFlags::CollectAttachments) << line;
        ConsoleOut::EndCapture();
        EXPECT_FALSE(ConsoleOut::Capturing) << line << ": only the test's own capture was open";
        ConsoleOut::BeginCapture(true);
    }
}

TEST_F(DatasetCommandTest, AQuitEndsTheRunAfterItsStep) {
    Run("dataset add trip \"abb quit\" \"abb b\"");
    // The quit step finishes, the remaining step is skipped, and the summary still reports 1 of 2.
    EXPECT_TRUE(Run("dataset run trip").ends_with("Dataset TRIP: 1 of 2 steps run, none reported a problem or warning.\n"));
    EXPECT_EQ(ranLines, std::vector<std::string>{"abb quit"});
}

TEST_F(DatasetCommandTest, ADatasetNeverRunsInsideARunningDataset) {
    Run("dataset add loop \"abb a\"");
    // Set by hand, as if this command came from a step of another dataset.
    RunFlags::RunningDataset = true;
    const std::int64_t notices = ShellFormat::NoticeCount;
    EXPECT_EQ(Run("dataset run loop"), "A dataset cannot be run from inside a running dataset. Nothing was run.\n");
    EXPECT_GT(ShellFormat::NoticeCount, notices) << "the refusal counts as the outer step's problem";
    // Nothing reached the dispatcher.
    EXPECT_TRUE(ranLines.empty());
}

TEST_F(DatasetCommandTest, CopyRenameAndDelete) {
    Run("dataset add morning \"metar KTRI\" \"taf KTRI\" --description home");
    Run("dataset add other \"abb\"");
    struct Case { const char* line; const char* printed; };
    // Copy looks up the source before it checks the new name. Rename refuses a new name that
    // differs only in case. Each refusal ends with its own 'Nothing was ...' wording.
    const Case refusals[] = {
        {"dataset copy nosuch \"bad name\"", "No dataset named 'nosuch'. Saved datasets: morning, other.\n"},
        {"dataset copy morning \"bad name\"",
         "'bad name' is not a usable name. Use 1 to 20 letters, digits, hyphens or underscores, with no spaces.\n"},
        {"dataset copy morning morning", "Dataset 'morning' already exists. Nothing was copied.\n"},
        {"dataset rename morning MORNING", "Dataset 'morning' already exists. Nothing was renamed.\n"},
        {"dataset rename morning other", "Dataset 'other' already exists. Nothing was renamed.\n"},
    };
    for (const auto& c : refusals) EXPECT_EQ(Refusal(c.line), c.printed) << c.line;
    const Case outcomes[] = {
        {"dataset copy morning Evening",
         "Dataset MORNING copied to EVENING. Change the copy with 'dataset edit evening ...'.\n"},
        {"dataset rename evening night", "Dataset EVENING is now NIGHT.\n"},
        {"dataset delete night --yes", "Dataset NIGHT deleted.\n  It had: metar KTRI  |  taf KTRI\n"},
        {"dataset delete other --yes", "Dataset OTHER deleted.\n  It had: abb\n"},
    };
    for (const auto& c : outcomes) EXPECT_EQ(Run(c.line), c.printed) << c.line;
    // Copying, then renaming and deleting the copy, leaves the source intact.
    EXPECT_EQ(StepsOf("morning"), (std::vector<std::string>{"metar KTRI", "taf KTRI"}));
    EXPECT_FALSE(DatasetStore::Load("evening").has_value());
    EXPECT_FALSE(DatasetStore::Load("night").has_value());
}

TEST(DatasetCommand, StepWord) {
    // Zero takes the plural, as in 0 steps.
    EXPECT_EQ(datasetCommand::StepWord(0), "steps");
    EXPECT_EQ(datasetCommand::StepWord(1), "step");
    EXPECT_EQ(datasetCommand::StepWord(2), "steps");
}
