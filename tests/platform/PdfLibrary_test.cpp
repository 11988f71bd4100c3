// The PDF libraries are loaded with the program's PDF module when the first
// PDF is made: the program starts without them, and says so at that PDF when
// the module is missing.

#include "platform/PdfLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/Strings.h"
#include "support/ChartPdfs.h"
#include "support/ProgramSession.h"

namespace fs = std::filesystem;

TEST(PdfLibrary, TheProgramDoesNotLinkThePdfLibraries) {
    const std::string needed = ChartPdfs::Shell("readelf -d '" + std::string(QUILLWING_BINARY) + "' | grep NEEDED");
    ASSERT_NE(needed.find("libc.so"), std::string::npos) << needed;
    for (const char* library : {"podofo", "poppler", "libquillwing_pdf"})
        EXPECT_EQ(needed.find(library), std::string::npos) << library << "\n" << needed;
}

TEST(PdfLibrary, DocumentsComeFromTheModule) {
    std::string error = "earlier";
    const std::unique_ptr<PdfEngine> document = PdfLibrary::NewDocument(error);
    ASSERT_NE(document, nullptr) << error;
    EXPECT_EQ(error, "");
    document->Append(612, 792);
    EXPECT_EQ(document->GetPageCount(), 1);
}

TEST(PdfLibrary, AProgramWithoutItsModuleStartsAndSaysWhyAtTheFirstPdf) {
    ProgramSession::Home home;
    const std::string program = home.Path() + "/bin/quillwing";
    fs::create_directories(home.Path() + "/bin");
    fs::copy_file(QUILLWING_BINARY, program);
    const ProgramRun::Result result =
        ProgramRun::Run(home, "convert -f 20\nexport --pdf -o " + home.Path() + "/x.pdf convert -f 20\n",
                        {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}}, {}, program);
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    ASSERT_EQ(outputs.size(), 2u) << result.output;
    EXPECT_EQ(outputs[0], "20 celsius = 68.0 fahrenheit\n");
    // Long lines come wrapped with an indent of two.
    EXPECT_EQ(Strings::ReplaceAll(outputs[1], "\n  ", " "), "20 celsius = 68.0 fahrenheit\nCould not create the PDF: the PDF module could not be loaded "
                          "(libquillwing_pdf.so is not beside the program in " + home.Path() + "/bin)\n");
    EXPECT_FALSE(fs::exists(home.Path() + "/x.pdf"));
    EXPECT_EQ(result.exitCode, 0);
}
