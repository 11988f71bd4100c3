// The export of a forecast whose raw text is megabytes long (the real
// forecast of KTRI with its sky group repeated up to the answer's size cap),
// run through the whole program: saved as a text file and as a PDF, by
// export and by a dataset run, within 100 MB of the same command on the
// ordinary forecast, every group of the forecast in the file; a PDF of more
// pages than one may have is refused before its pages are made. An append
// that a signal ends takes back only its own text, never what another
// program saved after it, and a Ctrl+C typed while the file is written
// leaves it saved and said so. A second run's append to the same file waits
// until the first's is whole, and Ctrl+C ends that wait with nothing saved.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "e2e/ProgramInTerminal.h"
#include "export/OutputPDF.h"
#include "fakes/FakeServices.h"
#include "support/ChartPdfs.h"
#include "support/LongAnswers.h"
#include "support/ProgramMemory.h"
#include "support/ProgramRun.h"
#include "support/TmuxSession.h"

namespace {

using ProgramInTerminal::Eventually;
using ProgramInTerminal::IsStopped;
using ProgramInTerminal::Prepare;
using ProgramInTerminal::ServedEnvironment;
using ProgramInTerminal::UnderShell;
using ProgramInTerminal::UnreadInput;
using ProgramMemory::ExpectWithinMemory;
using ProgramMemory::Outcome;

const char* const address = "https://aviationweather.gov/api/data/taf?ids=KQ01&format=xml";
const std::string group = "BKN020";
// 9.2 MB of raw text: within the 10 MiB an answer may have.
constexpr std::size_t groups = 1310000;

// The answer of the real forecast of KTRI, named KQ01, with the sky group so
// many times more in its raw text.
std::string forecastAnswer(std::size_t more) {
    const std::string answer = ProgramRun::ReadFile(LongAnswers::jsonAnswers + "taf?format=xml&ids=KTRI");
    const std::string raw = "P6SM SKC";
    std::string text = answer.substr(0, answer.find(raw)) + "P6SM";
    text.reserve(answer.size() + more * (group.size() + 1));
    for (std::size_t i = 0; i < more; ++i) text += " " + group;
    text += answer.substr(answer.find(raw) + raw.size());
    return Strings::ReplaceAll(text, "KTRI", "KQ01");
}

// A program that starts quillwing in the background with the script's input,
// sends it the signal as soon as a line has been added to the file (its
// append under way) and says how it ended. The file's lines are read up to
// its end first; the shell's own read then sees the first added line without
// starting a process per look, so a loaded machine does not let the append
// finish before it is seen. With a second command given, the program is held
// where it is in its append while the command runs to its end, and gets the
// signal after that.
std::string signalDuringAppend(const std::string& file, int signalNumber, const std::string& second = "") {
    const std::string signal = "kill -" + std::to_string(signalNumber) + " $program && echo 'signal sent while it grew'\n";
    return "#!/bin/sh\n"
           "exec 3<&0 4<'" + file + "'\n"
           "while read -r line <&4; do :; done\n"
           "'" QUILLWING_BINARY "' <&3 3<&- 4<&- &\n"
           "program=$!\n"
           "until read -r line <&4; do\n"
           "  kill -0 $program 2>/dev/null || break\n"
           "done\n" +
           (second.empty() ? signal : "kill -STOP $program\n" + second + "\n" + signal + "kill -CONT $program\n") +
           "wait $program\n"
           "echo \"ended by signal $(($? - 128))\"\n";
}

// The script in the home's bin folder, ready to run; its path.
std::string writeScript(const ProgramRun::TempHome& home, const std::string& name, const std::string& script) {
    home.WriteFile("bin/" + name, script);
    const std::string path = home.Path() + "/bin/" + name;
    chmod(path.c_str(), 0755);
    return path;
}

// How many times the group stands in the text.
std::size_t groupsIn(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find(group); at != std::string::npos; at = text.find(group, at + group.size())) ++count;
    return count;
}

// The bytes of every file in the folder, a save's temporary among them.
std::uintmax_t bytesIn(const std::string& folder) {
    std::uintmax_t bytes = 0;
    std::error_code gone;
    for (const auto& entry : std::filesystem::directory_iterator(folder, gone)) bytes += entry.file_size(gone);
    return bytes;
}

// Stops the program as soon as its save has put more than the earlier bytes
// in the folder; false when no write began or it did not stop.
bool heldWhileWriting(int program, const std::string& folder, std::uintmax_t earlier) {
    return Eventually([&] { return bytesIn(folder) > earlier; }) && kill(program, SIGSTOP) == 0 &&
           Eventually([&] { return IsStopped(program); });
}

// Types the line into the program under the session's shell and holds the
// program once its save has put more than the earlier bytes in the folder;
// the program's process, 0 when none was held.
int heldSaving(TmuxSession::Session& session, const std::string& line, const std::string& folder,
               std::uintmax_t earlier) {
    if (!session.WaitUntil(ProgramInTerminal::AtPrompt)) return 0;
    const int program = ProgramInTerminal::ProgramUnder(session.PanePid());
    if (program <= 0) return 0;
    session.Type(line);
    session.Keys({"Enter"});
    return heldWhileWriting(program, folder, earlier) ? program : 0;
}

TEST(LongExports, AForecastOfMegabytesIsSavedWholeWithinMemory) {
    ProgramRun::TempHome folder;
    const std::string text = folder.Path() + "/forecast.txt";
    const std::string pdf = folder.Path() + "/forecast.pdf";
    const std::string datasetPdf = folder.Path() + "/dataset.pdf";
    const std::string answer = forecastAnswer(groups);
    const Outcome ordinary =
        ProgramMemory::Run("export -o " + folder.Path() + "/ordinary.txt taf KQ01", {{address, forecastAnswer(1)}});
    const std::string exportText = "export -o " + text + " taf KQ01";
    const std::string exportPdf = "export --pdf -o " + pdf + " taf KQ01";
    const std::string datasetRun = "dataset add long \"taf KQ01\"\ndataset run long --pdf -o " + datasetPdf;
    ExpectWithinMemory(ordinary, {
        {"text file", exportText.c_str(), {{address, answer}}, "Saved to " + text},
        {"PDF", exportPdf.c_str(), {{address, answer}}, "Saved to " + pdf},
        {"PDF of a dataset run", datasetRun.c_str(), {{address, answer}}, "Saved to " + datasetPdf},
    });
    EXPECT_GE(groupsIn(ProgramRun::ReadFile(text)), groups) << "the text file holds every group";
    for (const std::string& file : {pdf, datasetPdf}) {
        ChartPdfs::ExpectReadable(file);
        EXPECT_GT(ChartPdfs::PageCount(file), 100) << file;
        EXPECT_EQ(groupsIn(ChartPdfs::Shell("pdftotext '" + file + "' -")), groupsIn(ProgramRun::ReadFile(text)))
            << file << ": the PDF holds every group the text file does";
    }
}

TEST(LongExports, APdfOfMorePagesThanOneMayHaveIsRefusedBeforeItIsMade) {
    // Each run of the forecast of megabytes makes about a thousand pages; two make more than a PDF may have.
    ProgramRun::TempHome folder;
    const std::string file = folder.Path() + "/two.pdf";
    const std::string answer = forecastAnswer(groups);
    const Outcome ordinary = ProgramMemory::Run("taf KQ01", {{address, answer}});
    const std::string datasetRun =
        "dataset add two \"taf KQ01\" \"taf KQ01\"\ndataset run two --pdf -o " + file;
    ExpectWithinMemory(ordinary, {
        {"two forecasts of megabytes in one PDF", datasetRun.c_str(), {{address, answer}},
         "pages, more than the " + std::to_string(OutputPDF::MaxPages) + " a PDF may have, so it was not made."},
    });
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(LongExports, ADatasetRunPastThePageBoundRunsEveryStepAndSaysWhatSavesItsOutput) {
    // Two forecasts of megabytes pass the bound; the step after them still runs and shows.
    ProgramRun::TempHome folder;
    const std::string answer = forecastAnswer(groups);
    struct Case { std::string options; const char* advice; };
    const Case cases[] = {
        {"dataset run three --pdf", "Give --export in place of --pdf to save the output as text."},
        {"dataset run three --pdf -o " + folder.Path() + "/run.pdf", "Leave out --pdf to save the output as text."},
        {"dataset run three --pdf --export", "Leave out --pdf to save the output as text."},
        // The export's own PDF counts its pages as the steps print, as the dataset's does.
        {"export --pdf -o " + folder.Path() + "/run.pdf dataset run three", "Leave out --pdf to save the output as text."},
    };
    for (const Case& c : cases) {
        const Outcome run = ProgramMemory::Run(
            "dataset add three \"taf KQ01\" \"taf KQ01\" \"convert -f 30\"\n" + c.options, {{address, answer}});
        const std::string& out = run.output;
        for (const char* header : {"=== [1/3] taf KQ01 ===", "=== [2/3] taf KQ01 ===", "=== [3/3] convert -f 30 ==="})
            EXPECT_NE(out.find(header), std::string::npos) << c.options << ": " << header;
        EXPECT_NE(out.find("30 celsius = 86.0 fahrenheit"), std::string::npos) << c.options << ": the last step shows its result";
        const std::size_t summary = out.find("Dataset THREE: 3 of 3 steps run, none reported a problem or warning.");
        const std::size_t refusal = out.find("The PDF would have at least ");
        ASSERT_NE(summary, std::string::npos) << c.options;
        ASSERT_NE(refusal, std::string::npos) << c.options;
        EXPECT_LT(summary, refusal) << c.options;
        // The warning as one line: it is wrapped to the screen's width, continuations indented.
        std::string said = Strings::ReplaceAll(out.substr(refusal), "\n  ", " ");
        said = said.substr(0, said.find('\n'));
        EXPECT_TRUE(said.ends_with(std::string(" pages, more than the 1500 a PDF may have, so it was not made. ") +
                                                c.advice))
            << said;
        EXPECT_EQ(out.find("Saved to"), std::string::npos) << c.options;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/run.pdf"));
}

TEST(LongExports, EveryTextSaverWritesACaptureOfSeveralBlocksWhole) {
    // 2.8 MB of raw text: the capture spans several blocks, and the file must hold every group in order.
    constexpr std::size_t some = 400000;
    ProgramRun::TempHome folder;
    const std::string answer = forecastAnswer(some);
    const std::string file = folder.Path() + "/saved.txt";
    const std::string add = "dataset add one \"taf KQ01\"\n";
    struct Case { const char* saver; std::string lines; std::size_t copies; };
    const Case cases[] = {
        {"export", "export -o " + file + " taf KQ01", 1},
        {"export --append", "export -o " + file + " taf KQ01\nexport --append -o " + file + " taf KQ01", 2},
        {"dataset run -o", add + "dataset run one -o " + file, 1},
        {"dataset run --export", add + "dataset run one --export -o " + file, 1},
        {"export of a dataset run, -o first", add + "export -o " + file + " dataset run one", 1},
        {"export of a dataset run, -o after it", add + "export dataset run one -o " + file, 1},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        const Outcome run = ProgramMemory::Run(c.lines, {{address, answer}});
        ASSERT_NE(run.output.find("Saved to " + file), std::string::npos) << c.saver << "\n" << run.output.substr(0, 2000);
        const std::string saved = ProgramRun::ReadFile(file);
        EXPECT_EQ(groupsIn(saved), c.copies * groupsIn(run.output) / (c.copies == 2 ? 2 : 1)) << c.saver;
        EXPECT_GE(groupsIn(saved), c.copies * some) << c.saver;
        // Every copy whole and in order: the forecast's head, its groups, then what follows them.
        std::size_t at = 0;
        for (std::size_t copy = 0; copy < c.copies; ++copy) {
            at = saved.find("KQ01", at);
            ASSERT_NE(at, std::string::npos) << c.saver << ", copy " << copy;
            const std::string run = " " + group;
            const std::size_t groupsStart = saved.find(run, at);
            ASSERT_NE(groupsStart, std::string::npos) << c.saver;
            std::size_t end = groupsStart;
            while (saved.compare(end, run.size(), run) == 0) end += run.size();
            EXPECT_GE((end - groupsStart) / run.size(), some) << c.saver << ": the groups run unbroken, copy " << copy;
            at = end;
        }
        EXPECT_EQ(saved.find('\x1b'), std::string::npos) << c.saver << ": a text file holds no colours";
    }
}

TEST(LongExports, EveryPdfSaverDrawsACaptureOfSeveralBlocksWhole) {
    // 2.8 MB of raw text, coloured: the capture spans several blocks, and the
    // PDF must hold every group the text file of the same forecast holds.
    constexpr std::size_t some = 400000;
    ProgramRun::TempHome folder;
    const std::string answer = forecastAnswer(some);
    const std::string text = folder.Path() + "/saved.txt";
    const std::string file = folder.Path() + "/saved.pdf";
    const std::string add = "dataset add one \"taf KQ01\"\n";
    const Outcome saved = ProgramMemory::Run("export -o " + text + " taf KQ01", {{address, answer}});
    ASSERT_NE(saved.output.find("Saved to " + text), std::string::npos) << saved.output.substr(0, 2000);
    const std::size_t groupsOfText = groupsIn(ProgramRun::ReadFile(text));
    ASSERT_GE(groupsOfText, some);
    struct Case { const char* saver; std::string lines; };
    const Case cases[] = {
        {"export --pdf", "export --pdf -o " + file + " taf KQ01"},
        {"dataset run --pdf", add + "dataset run one --pdf -o " + file},
        {"export --pdf of a dataset run", add + "export --pdf -o " + file + " dataset run one"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        const Outcome run = ProgramMemory::Run(c.lines, {{address, answer}});
        ASSERT_NE(run.output.find("Saved to " + file), std::string::npos) << c.saver << "\n" << run.output.substr(0, 2000);
        ChartPdfs::ExpectReadable(file);
        const std::string drawn = ChartPdfs::Shell("pdftotext '" + file + "' -");
        EXPECT_EQ(groupsIn(drawn), groupsOfText) << c.saver << ": every group, none doubled";
        // The forecast's head comes before its groups.
        const std::size_t head = drawn.find("KQ01");
        ASSERT_NE(head, std::string::npos) << c.saver;
        EXPECT_LT(head, drawn.find(group)) << c.saver;
    }
}

// An append that a signal ends while its text goes in leaves the file as it
// was: the ending clean-up cuts it back to its old end.
TEST(LongExports, AnAppendEndedByASignalLeavesTheFileAsItWas) {
    const std::string answer = forecastAnswer(groups);
    for (int signalNumber : {SIGTERM, SIGHUP}) {
        ProgramRun::TempHome home;
        Prepare(home);
        FakeServices::Server services("");
        services.Route(address, {FakeServices::Reply(200, answer)});
        const std::string file = home.Path() + "/log.txt";
        const std::string before = "notes written before\n";
        home.WriteFile("log.txt", before);
        const std::string script =
            writeScript(home, "signal-during-append", signalDuringAppend(file, signalNumber));
        // Two forecasts of megabytes: the signal comes long before the text is all in.
        const ProgramRun::Result result = ProgramRun::Run(
            home, "dataset add two \"taf KQ01\" \"taf KQ01\"\nexport --append -o " + file + " dataset run two\nexit\n",
            {{"QUILLWING_SERVICE_ROOT", services.Root()}, {"QUILLWING_NOW", "2026-11-09T15:40:00Z"}}, {}, script);
        EXPECT_NE(result.output.find("signal sent while it grew"), std::string::npos) << result.output.substr(0, 2000);
        EXPECT_NE(result.output.find("ended by signal " + std::to_string(signalNumber)), std::string::npos)
            << result.output.substr(0, 2000);
        EXPECT_TRUE(ProgramRun::ReadFile(file) == before)
            << "signal " << signalNumber << " left " << ProgramRun::ReadFile(file).size() << " bytes";
    }
}

// The text another program that takes no turns (the shell's ">>") added
// while the first one's long append was under way stays when a signal then
// ends the first: the first's text written so far is no longer at the file's
// end, so it stays too.
TEST(LongExports, AnAppendEndedByASignalKeepsWhatAnotherProgramSavedAfterIt) {
    ProgramRun::TempHome home;
    Prepare(home);
    FakeServices::Server services("");
    services.Route(address, {FakeServices::Reply(200, forecastAnswer(groups))});
    const std::string file = home.Path() + "/log.txt";
    home.WriteFile("log.txt", "");
    const std::string secondText = "30 celsius = 86.0 fahrenheit\n";
    const std::string second = "printf '30 celsius = 86.0 fahrenheit\\n' >>'" + file + "'";
    const std::string script =
        writeScript(home, "append-of-another", signalDuringAppend(file, SIGTERM, second));
    const ProgramRun::Result result = ProgramRun::Run(
        home, "dataset add two \"taf KQ01\" \"taf KQ01\"\nexport --append -o " + file + " dataset run two\nexit\n",
        {{"QUILLWING_SERVICE_ROOT", services.Root()}, {"QUILLWING_NOW", "2026-11-09T15:40:00Z"}}, {}, script);
    ASSERT_NE(result.output.find("ended by signal " + std::to_string(SIGTERM)), std::string::npos)
        << result.output.substr(0, 2000);
    EXPECT_EQ(result.output.find("Saved to"), std::string::npos) << "the first never finished";

    const std::string saved = ProgramRun::ReadFile(file);
    ASSERT_TRUE(saved.ends_with(secondText)) << "the second program's text is kept: " << saved.substr(0, 200);
    const std::string first = saved.substr(0, saved.size() - secondText.size());
    EXPECT_TRUE(first.starts_with("DATASET TWO: 2 steps")) << first.substr(0, 200);
    EXPECT_LT(groupsIn(first), 2 * groups) << "the first was ended part way";
}

// A second program's append to the file, typed while the first's long append
// is under way, waits for its turn with a busy notice that says why. Let
// wait, it adds its text whole after the first's, and both are said as
// saved; ended by Ctrl+C, it saves nothing and says "Cancelled.". The first is
// held part way through its save until the second is seen waiting.
TEST(LongExports, AnAppendTypedWhileAnotherIsUnderWayWaitsItsTurn) {
    const std::string answer = forecastAnswer(groups);
    const std::string before = "notes written before\n";
    const std::string secondText = "30 celsius = 86.0 fahrenheit\n";
    struct Case { const char* wait; bool cancelled; };
    const Case cases[] = {{"let wait", false}, {"ended by Ctrl+C", true}};
    for (const Case& c : cases) {
        ProgramRun::TempHome home, other;
        Prepare(home);
        Prepare(other);
        FakeServices::Server services("");
        services.Route(address, {FakeServices::Reply(200, answer)});
        const std::string folder = home.Path() + "/saved";
        const std::string file = folder + "/log.txt";
        home.WriteFile("saved/log.txt", before);
        TmuxSession::Session first(UnderShell, ServedEnvironment(home, services.Root()), 30, 200);
        const int program = heldSaving(first, "export --append -o " + file + " taf KQ01", folder, before.size());
        ASSERT_GT(program, 0) << c.wait << ": no write began, or it went on\n" << first.LastScreen();

        TmuxSession::Session second({QUILLWING_BINARY}, ProgramInTerminal::Environment(other), 30, 200);
        ASSERT_TRUE(second.WaitUntil(ProgramInTerminal::AtPrompt)) << second.LastScreen();
        second.Type("export --append -o " + file + " convert -f 30");
        second.Keys({"Enter"});
        ASSERT_TRUE(second.WaitFor("Another save to '" + file + "' is under way; waiting for it to end...  (Ctrl+C cancels)"))
            << c.wait << "\n" << second.LastScreen();
        if (c.cancelled) {
            second.Keys({"C-c"});
            ASSERT_TRUE(second.WaitFor("Cancelled.")) << second.LastScreen();
        }
        ASSERT_EQ(kill(program, SIGCONT), 0);
        ASSERT_TRUE(first.WaitFor("Saved to " + file, 120000)) << c.wait << "\n" << first.LastScreen();
        ASSERT_TRUE(second.WaitUntil(ProgramInTerminal::AtPrompt)) << c.wait << "\n" << second.LastScreen();
        EXPECT_EQ(second.Screen().find("Saved to " + file) != std::string::npos, !c.cancelled) << second.Screen();

        const std::string saved = ProgramRun::ReadFile(file);
        EXPECT_TRUE(saved.starts_with(before + "TAF")) << c.wait << ": " << saved.substr(0, 200);
        EXPECT_EQ(saved.find(secondText), c.cancelled ? std::string::npos : saved.size() - secondText.size())
            << c.wait << ": the second's text stands once, whole after the first's, or nowhere";
        EXPECT_GE(groupsIn(saved), groups) << c.wait << ": the first's text whole";
        for (TmuxSession::Session* session : {&first, &second}) {
            session->Type("exit");
            session->Keys({"Enter"});
            EXPECT_TRUE(session->WaitForExit()) << c.wait << "\n" << session->Screen();
        }
    }
}

// An append to a file that is not there yet makes it whole, beside it first;
// should another run's append make the file meanwhile, the first's text goes
// at its end, and neither run's saved text is lost.
TEST(LongExports, AnAppendThatMakesItsFileKeepsWhatAnotherRunSavedThereMeanwhile) {
    const std::string secondText = "30 celsius = 86.0 fahrenheit\n";
    ProgramRun::TempHome home, other;
    Prepare(home);
    Prepare(other);
    FakeServices::Server services("");
    services.Route(address, {FakeServices::Reply(200, forecastAnswer(groups))});
    const std::string folder = home.Path() + "/saved";
    const std::string file = folder + "/log.txt";
    std::filesystem::create_directories(folder);
    TmuxSession::Session first(UnderShell, ServedEnvironment(home, services.Root()), 30, 200);
    const int program = heldSaving(first, "export --append -o " + file + " taf KQ01", folder, 0);
    ASSERT_GT(program, 0) << "no write began, or it went on\n" << first.LastScreen();
    ASSERT_FALSE(std::filesystem::exists(file)) << "the file shows before it is whole";

    const ProgramRun::Result second = ProgramRun::Run(other, "export --append -o " + file + " convert -f 30\nexit\n");
    EXPECT_NE(second.output.find("Saved to " + file), std::string::npos) << second.output;
    ASSERT_EQ(kill(program, SIGCONT), 0);
    ASSERT_TRUE(first.WaitFor("Saved to " + file, 120000)) << first.LastScreen();

    const std::string saved = ProgramRun::ReadFile(file);
    EXPECT_TRUE(saved.starts_with(secondText + "TAF")) << saved.substr(0, 200);
    EXPECT_GE(groupsIn(saved), groups) << "the first's text whole";
    first.Type("exit");
    first.Keys({"Enter"});
    EXPECT_TRUE(first.WaitForExit()) << first.Screen();
}

// Ctrl+C pressed while an export writes its file comes too late to stop the
// write: the file is saved whole, the screen says so, and nothing calls the
// save cancelled or takes the file away. The program is held part way
// through the write while the key is typed, so the key always comes then.
TEST(LongExports, CtrlCWhileAnExportWritesItsFileLeavesItSavedAndSaidSo) {
    const std::string answer = forecastAnswer(groups);
    const std::string before = "notes written before\n";
    struct Case { const char* saver; const char* options; std::string earlier; };
    const Case cases[] = {
        {"an append", "--append ", before},
        {"a new file", "", ""},
    };
    for (const Case& c : cases) {
        ProgramRun::TempHome home;
        Prepare(home);
        FakeServices::Server services("");
        services.Route(address, {FakeServices::Reply(200, answer)});
        const std::string folder = home.Path() + "/saved";
        const std::string file = folder + "/log.txt";
        std::filesystem::create_directories(folder);
        if (!c.earlier.empty()) home.WriteFile("saved/log.txt", c.earlier);
        TmuxSession::Session session(UnderShell, ServedEnvironment(home, services.Root()), 30, 200);
        const int program =
            heldSaving(session, "export " + std::string(c.options) + "-o " + file + " taf KQ01", folder, c.earlier.size());
        ASSERT_GT(program, 0) << c.saver << ": no write began, or it went on\n" << session.LastScreen();
        const std::uintmax_t whenTyped = bytesIn(folder);
        session.Keys({"C-c"});
        ASSERT_TRUE(Eventually([&] { return UnreadInput(program) > 0; })) << c.saver << ": the key never came";
        ASSERT_EQ(kill(program, SIGCONT), 0);

        ASSERT_TRUE(session.WaitFor("Saved to " + file, 120000)) << c.saver << "\n" << session.LastScreen();
        ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << c.saver << "\n" << session.LastScreen();
        EXPECT_EQ(session.Screen().find("Cancelled."), std::string::npos) << c.saver << "\n" << session.Screen();
        const std::string saved = ProgramRun::ReadFile(file);
        EXPECT_GT(saved.size(), whenTyped) << c.saver << ": the key came while the file was written";
        EXPECT_TRUE(saved.starts_with(c.earlier + "TAF")) << c.saver << ": " << saved.substr(0, 200);
        EXPECT_GE(groupsIn(saved), groups) << c.saver << ": the file is whole";
        session.Type("exit");
        session.Keys({"Enter"});
        EXPECT_TRUE(session.WaitForExit()) << c.saver << "\n" << session.Screen();
    }
}

}  // namespace
