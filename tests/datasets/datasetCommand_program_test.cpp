// Whole-program runs of datasets that save their output: the text file holds
// the run from its header to its summary, the PDF one section per step.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "support/CaseFolder.h"
#include "support/ChartPdfs.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace fs = std::filesystem;

namespace {

class SavedRun : public ::testing::Test {
protected:
    // Runs the whole program in the test home with its clock fixed through the environment, and
    // splits the output into one string per command typed.
    std::vector<std::string> Run(const std::string& input) {
        ProgramRun::Result result = ProgramRun::Run(home, input, {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}});
        return ProgramSession::CommandOutputs(result.output);
    }
    // Saved runs of the dataset named units go to a folder of that name under Documents.
    std::string Folder() const { return home.Path() + "/Documents/units"; }
    static std::string PdfText(const std::string& file) {
        std::string text;
        // Extracts the text of the PDF through a pipe. The path is quoted because file names hold
        // blanks, and 2>&1 puts error text into the result. A pipe that cannot be opened gives an
        // empty string.
        FILE* pipe = popen(("pdftotext '" + file + "' - 2>&1").c_str(), "r");
        char buffer[4096];
        for (std::size_t n; pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        if (pipe != nullptr) pclose(pipe);
        return text;
    }

    ProgramSession::Home home;
};

// Two steps with defaults, so a run without values converts 20 and looks up ovc.
const char* const addUnits = "dataset add units \"convert -f ${1:20}\" \"abb ${2:ovc}\" --description \"Two steps\"\n";

}  // namespace

TEST_F(SavedRun, TheTextFileHoldsTheRunFromHeaderToSummary) {
    // The file name is built from the fixed time in UTC, then 'dataset' and the dataset name.
    const std::string file = Folder() + "/20261030_2109 UTC dataset units.txt";
    // Three values for two placeholders: 30 and bkn fill them, and extra is reported as one unused
    // value.
    const std::vector<std::string> outputs = Run(std::string(addUnits) + "dataset run units 30 bkn extra --export\n");
    ASSERT_EQ(outputs.size(), 2u);
    const std::string run =
        "DATASET UNITS: 2 steps, 2026-10-30 21:09 local time\nTwo steps\n\n=== [1/2] convert -f 30 ===\n30 celsius = "
        "86.0 fahrenheit\n\n=== [2/2] abb bkn ===\nBKN = broken\n\nDataset UNITS: 2 of 2 steps run, none reported a "
        "problem or warning.\n";
    // The note and the closing 'Saved to' line appear on screen only; the file holds the run
    // itself.
    EXPECT_EQ(outputs[1], "Note: 1 extra value(s) at the end were not used by any step.\n" + run + "Saved to " +
                              file + "\n");
    EXPECT_EQ(ProgramRun::ReadFile(file), run);
    // The path of the last export is recorded in the program's data folder as well.
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/last_export.txt"), file);
}

TEST_F(SavedRun, AGivenNameIsUsedAsTypedAndReplacedOnlyAfterConsent) {
    // The second run writes to the same file and the n answers its question. The file must
    // therefore keep the first run, made with the default 20.
    Run(std::string(addUnits) + "dataset run units -o notes\ndataset run units 0 -o notes --append\nn\n");
    EXPECT_NE(ProgramRun::ReadFile(Folder() + "/notes").find("20 celsius"), std::string::npos)
        << "the declined run left the first file";
    // With --yes the file is replaced without a question and now holds the run for 0.
    Run("dataset run units 0 -o notes --yes\n");
    EXPECT_NE(ProgramRun::ReadFile(Folder() + "/notes").find("0 celsius = 32.0"), std::string::npos);
}

TEST_F(SavedRun, APdfHasASectionPerStepAndTheSummary) {
    const std::vector<std::string> outputs = Run(std::string(addUnits) + "dataset run units 20 --pdf\n");
    const std::string file = Folder() + "/20261030_2109 UTC dataset units.pdf";
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_NE(outputs[1].find("Saved to " + file + "\n"), std::string::npos) << outputs[1];
    const std::string text = PdfText(file);
    for (const char* expected : {"QUILLWING - DATASET OUTPUT", "Dataset UNITS", "Two steps", "2 steps, 2 run",
                                 "[1/2] convert -f 20", "20 celsius = 68.0 fahrenheit", "[2/2] abb ovc",
                                 "OVC = overcast", "Summary", "Dataset UNITS: 2 of 2 steps run"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // In a PDF each step is a section of its own, so the '===' markers of the text file must be
    // absent.
    EXPECT_EQ(text.find("=== [1/2]"), std::string::npos) << "the step lines are not sections";
}

TEST_F(SavedRun, APdfRunEndsWithTheChartsItsStepsQueued) {
    FakeServices::Server services("");
    ChartPdfs::ServeKtriDiagram(services);
    // A chart file an earlier export left behind goes before the run.
    const std::string folder = home.Path() + "/tmp/quillwing-" + std::to_string(getuid());
    fs::create_directories(folder);
    chmod(folder.c_str(), 0700);
    home.WriteFile("tmp/quillwing-" + std::to_string(getuid()) + "/.quillwing-attachment-a1B2c3", "%PDF left over");

    ProgramRun::Result result = ProgramRun::Run(
        home, "dataset add charts \"chart --diagram ${1:KTRI}\" \"convert -f 20\"\ndataset run charts --pdf\n",
        {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}, {"QUILLWING_SERVICE_ROOT", services.Root()}});
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    // A run whose steps queued charts is saved under Documents/charts, with 'with charts' in its
    // name.
    const std::string file = home.Path() + "/Documents/charts/20261030_2109 UTC Dataset charts with charts.pdf";
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_NE(outputs[1].find("Saved to " + file + "\n"), std::string::npos) << outputs[1];
    ChartPdfs::ExpectReadable(file);
    // Page 1 holds the run and page 2 the airport diagram the first step queued, matching the
    // outline.
    EXPECT_EQ(ChartPdfs::PageCount(file), 2);
    EXPECT_NE(ChartPdfs::PageText(file, 2).find("TRI-CITIES AIRPORT DIAGRAM"), std::string::npos);
    EXPECT_EQ(ChartPdfs::Outline(file),
              (std::vector<std::string>{"Dataset CHARTS @1 open", "  [1/2] chart --diagram KTRI @1",
                                        "  [2/2] convert -f 20 @1", "  Summary @1", "KTRI airport diagram @2"}));
    // The temporary folder must end empty, the leftover file included.
    EXPECT_TRUE(fs::is_empty(folder));
}

// The manual's runs of the dataset MORNING that save their output, with the
// answers, stations and home airport of the whole-program case that shows them.
TEST(ManualRuns, EachSavedFileHoldsTheRunAsTheScreenShowedIt) {
    // The case folder supplies the home files, the database seed, the service routes, the
    // environment and the typed input.
    const fs::path folder = CaseFolder::Of("dataset_examples_runs");
    ProgramRun::TempHome home;
    CaseFolder::CopyHome(folder, home);
    std::string error;
    ASSERT_TRUE(CaseFolder::SeedDatabase(folder, home, error)) << error;
    FakeServices::Server services;
    ASSERT_TRUE(services.LoadRoutes((folder / "services.txt").string(), error)) << error;
    auto environment = CaseFolder::Environment(folder);
    environment.emplace("QUILLWING_SERVICE_ROOT", services.Root());
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(
        ProgramRun::Run(home, ProgramRun::ReadFile((folder / "input.txt").string()), environment).output);
    ASSERT_EQ(outputs.size(), 4u) << "the dataset is added, then run three times";
    const std::string saved = home.Path() + "/Documents/morning/";
    // The third and fourth outputs are the saved runs, one under a time-stamped name and one under
    // a given name. Each file plus its 'Saved to' line must equal what the screen showed.
    for (const auto& [output, file] : {std::pair{outputs[2], saved + "20261030_1709 EDT dataset morning.txt"},
                                       std::pair{outputs[3], saved + "morning.txt"}}) {
        const std::string text = ProgramRun::ReadFile(file);
        EXPECT_EQ(text.rfind("DATASET MORNING: 4 steps", 0), 0u) << file;
        EXPECT_EQ(text + "Saved to " + file + "\n", output) << file;
    }
}
