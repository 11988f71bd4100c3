// The PDF libraries are loaded with the program's PDF module when the first
// PDF is made: the program starts without them, and says so at that PDF when
// the module is missing.

#include "platform/PdfLibrary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/Strings.h"
#include "support/ChartPdfs.h"
#include "support/ProgramSession.h"

namespace fs = std::filesystem;

namespace {

// A copy of the program in the home's bin folder, without the module beside it; its path.
std::string copiedProgram(const ProgramSession::Home& home) {
    const std::string program = home.Path() + "/bin/quillwing";
    fs::create_directories(home.Path() + "/bin");
    // copy_file with default options fails when the target exists, so each home takes one copy.
    fs::copy_file(QUILLWING_BINARY, program);
    return program;
}

}  // namespace

TEST(PdfLibrary, TheProgramDoesNotLinkThePdfLibraries) {
    // readelf -d lists the dynamic section; its NEEDED lines are the libraries loaded when the
    // program starts.
    const std::string needed = ChartPdfs::Shell("readelf -d '" + std::string(QUILLWING_BINARY) + "' | grep NEEDED");
    // Finding libc proves the command printed the list, so the missing names below mean something.
    ASSERT_NE(needed.find("libc.so"), std::string::npos) << needed;
    for (const char* library : {"podofo", "poppler", "libquillwing_pdf"})
        EXPECT_EQ(needed.find(library), std::string::npos) << library << "\n" << needed;
}

TEST(PdfLibrary, DocumentsComeFromTheModule) {
    // The error starts out non-empty, so the next check shows that a successful call clears it.
    std::string error = "earlier";
    const std::unique_ptr<PdfEngine> document = PdfLibrary::NewDocument(error);
    ASSERT_NE(document, nullptr) << error;
    EXPECT_EQ(error, "");
    // 612 by 792 points is a US Letter page.
    document->Append(612, 792);
    EXPECT_EQ(document->GetPageCount(), 1);
}

TEST(PdfLibrary, AProgramWithoutItsModuleStartsAndSaysWhyAtTheFirstPdf) {
    ProgramSession::Home home;
    const std::string program = copiedProgram(home);
    const ProgramRun::Result result =
        ProgramRun::Run(home, "convert -f 20\nexport --pdf -o " + home.Path() + "/x.pdf convert -f 20\n",
                        {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}}, {}, program);
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    // Two outputs show that the program went on after the failed export instead of stopping.
    ASSERT_EQ(outputs.size(), 2u) << result.output;
    EXPECT_EQ(outputs[0], "20 celsius = 68.0 fahrenheit\n");
    // Long lines come wrapped with an indent of two.
    EXPECT_EQ(Strings::ReplaceAll(outputs[1], "\n  ", " "),
              "20 celsius = 68.0 fahrenheit\nCould not create the PDF '" + home.Path() +
                  "/x.pdf': the PDF module could not be loaded (libquillwing_pdf.so is not beside the program in " +
                  home.Path() + "/bin). Nothing was saved.\n");
    EXPECT_FALSE(fs::exists(home.Path() + "/x.pdf"));
    // A refused PDF is reported in the output and still ends the run with exit code 0.
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PdfLibrary, AModuleCutShortIsRefusedAndTheCommandsAfterItRun) {
    ProgramSession::Home home;
    const std::string program = copiedProgram(home);
    // An install or a copy interrupted at 60 % of the module.
    const std::string whole =
        ProgramRun::ReadFile((fs::path(QUILLWING_BINARY).parent_path() / "libquillwing_pdf.so").string());
    const std::string module = home.Path() + "/bin/libquillwing_pdf.so";
    // Sixty percent of the bytes stay: a 1,000,000-byte module would leave 600,000, and the
    // message would read "600000 of its 1000000 bytes are there".
    home.WriteFile("bin/libquillwing_pdf.so", whole.substr(0, whole.size() * 6 / 10));
    const ProgramRun::Result result = ProgramRun::Run(
        home, "export --pdf -o " + home.Path() + "/x.pdf convert -f 20\nexport --man --pdf -o " + home.Path() +
                  "/m.pdf\nconvert -f 30\n",
        {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}}, {}, program);
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    ASSERT_EQ(outputs.size(), 3u) << result.output;
    const std::string refusal = "Could not create the PDF '" + home.Path() +
                                "/x.pdf': the PDF module could not be loaded (" + module + " is cut short: " +
                                std::to_string(whole.size() * 6 / 10) + " of its " + std::to_string(whole.size()) +
                                " bytes are there). Nothing was saved.\n";
    EXPECT_EQ(Strings::ReplaceAll(outputs[0], "\n  ", " "), "20 celsius = 68.0 fahrenheit\n" + refusal);
    // The manual export is refused for the same module; only its reason with the module's path is
    // checked.
    EXPECT_NE(Strings::ReplaceAll(outputs[1], "\n  ", " ").find("the PDF module could not be loaded (" + module),
              std::string::npos)
        << outputs[1];
    // The command after the two refusals runs as usual.
    EXPECT_EQ(outputs[2], "30 celsius = 86.0 fahrenheit\n");
    EXPECT_FALSE(fs::exists(home.Path() + "/x.pdf"));
    EXPECT_FALSE(fs::exists(home.Path() + "/m.pdf"));
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PdfLibrary, APipeInTheModulesPlaceIsRefusedAtOnceAndTheCommandsAfterItRun) {
    ProgramSession::Home home;
    const std::string program = copiedProgram(home);
    const std::string module = home.Path() + "/bin/libquillwing_pdf.so";
    // A reader that opened this pipe would block until a writer came, so the run ends only if the
    // module is refused for what it is before it is opened.
    ASSERT_EQ(mkfifo(module.c_str(), 0644), 0);
    const ProgramRun::Result result =
        ProgramRun::Run(home, "export --pdf -o " + home.Path() + "/x.pdf convert -f 20\nconvert -f 30\n",
                        {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}}, {}, program);
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    ASSERT_EQ(outputs.size(), 2u) << result.output;
    EXPECT_EQ(Strings::ReplaceAll(outputs[0], "\n  ", " "),
              "20 celsius = 68.0 fahrenheit\nCould not create the PDF '" + home.Path() +
                  "/x.pdf': the PDF module could not be loaded (" + module +
                  " is not a regular file). Nothing was saved.\n");
    EXPECT_EQ(outputs[1], "30 celsius = 86.0 fahrenheit\n");
    EXPECT_FALSE(fs::exists(home.Path() + "/x.pdf"));
    EXPECT_EQ(result.exitCode, 0);
}
